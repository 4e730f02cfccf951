#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"

// Reads designer data out of parsed JSON and checks it as it goes: types, ranges, list
// lengths, required and unknown fields. By default a fault refuses the file whole: the first
// is kept as "<file>: <field path>: <what is wrong>" and later reads change nothing, so a
// caller reads everything and looks at ok() once. A reader made by KeepingDefaults instead
// logs each fault as a warning and reads on; the faulty field keeps its default.
class JsonFieldReader {
public:
    using Json = nlohmann::json;

    // For files whose every field is optional and has a sensible default (the menu texts).
    // `owner` starts each logged line.
    static JsonFieldReader KeepingDefaults(std::string file, std::string owner);

    // Allowed values of a number.
    struct Range {
        double min = -1e30;
        double max = 1e30;
        bool minExclusive = false;

        static Range Any() { return {}; }
        static Range Positive() { return {0.0, 1e30, true}; }
        static Range NonNegative() { return {0.0, 1e30, false}; }
        static Range Unit() { return {0.0, 1.0, false}; }
        static Range Between(double lo, double hi) { return {lo, hi, false}; }
        bool Contains(double value) const;
        // "from 0 to 1", "above 0", "of at least 1"; empty for Any.
        std::string Describe() const;
    };

    explicit JsonFieldReader(std::string file) : file_(std::move(file)) {}

    // Parses text; on a syntax error records it and returns nullopt. Texts beyond the size
    // limit are refused unread.
    std::optional<Json> Parse(const std::string& text);

    // Never false for a reader that keeps defaults.
    bool ok() const { return error_.empty(); }
    // Faults met so far (the ones logged, for a reader that keeps defaults).
    int faults() const { return faults_; }
    const std::string& error() const { return error_; }
    const std::string& file() const { return file_; }
    // Records a fault at a field path (the first one stands).
    void Fail(const std::string& path, const std::string& what);

    static std::string Child(const std::string& path, const std::string& key);
    static std::string Index(const std::string& path, size_t index);

    // `value` must be an object whose keys are all in `known`.
    bool Object(const Json& value, const std::string& path, std::initializer_list<const char*> known);
    bool Has(const Json& object, const char* key) const;
    // The array at `object[key]` (absent: empty unless required). Calls `each` per entry.
    template <class Fn>
    void Array(const Json& object, const std::string& path, const char* key, bool required, Fn&& each);

    // Scalar fields: absent leaves `out` unchanged (or faults when required).
    void Float(const Json& object, const std::string& path, const char* key, float& out, Range range,
               bool required = false);
    void Int(const Json& object, const std::string& path, const char* key, int& out, Range range,
             bool required = false);
    void Bool(const Json& object, const std::string& path, const char* key, bool& out, bool required = false);
    // A non-empty string; `allowed` (when not empty) lists the values that may appear.
    void String(const Json& object, const std::string& path, const char* key, std::string& out, bool required = false,
                const std::vector<std::string>& allowed = {});
    void Vec2(const Json& object, const std::string& path, const char* key, engine::Vector2& out, Range range,
              bool required = false);
    void Vec3(const Json& object, const std::string& path, const char* key, engine::Vector3& out, Range range,
              bool required = false);
    // [r, g, b] or [r, g, b, a], each from 0 to 1.
    void Color(const Json& object, const std::string& path, const char* key, engine::Vector4& out,
               bool required = false);
    // A bare [x, y, z] (list entries).
    bool Vec3Value(const Json& value, const std::string& path, engine::Vector3& out, Range range);

    // Coordinates of level geometry: finite and within a sane distance of the origin.
    static Range Coordinate() { return Range::Between(-5000.0, 5000.0); }

    static constexpr size_t kMaxTextBytes = 4u << 20;

private:
    bool Number(const Json& value, const std::string& path, double& out, Range range, bool integer);
    // A list of minCount..maxCount numbers (3 to 4 is a colour).
    bool Numbers(const Json& value, const std::string& path, float* out, size_t minCount, size_t maxCount, Range range);
    const Json* Field(const Json& object, const std::string& path, const char* key, bool required);

    std::string file_;
    std::string error_;
    int faults_ = 0;
    // Set: faults are logged with this owner and the reading goes on.
    std::string keepDefaultsOwner_;
};

template <class Fn>
void JsonFieldReader::Array(const Json& object, const std::string& path, const char* key, bool required, Fn&& each) {
    const std::string at = Child(path, key);
    const Json* value = Field(object, path, key, required);
    if (!value) return;
    if (!value->is_array()) {
        Fail(at, "must be a list");
        return;
    }
    for (size_t i = 0; i < value->size() && ok(); ++i) each((*value)[i], Index(at, i));
}
