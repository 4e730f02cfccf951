/*
 * Checks JSON values against types, ranges and list lengths and copies out the ones that pass. The
 * keyed readers share one path: Field finds the value, Number or Numbers checks it, and the output
 * is written only after success. Faults go through Fail, which either stores the first one or logs
 * it, depending on whether an owner is set. Once a fault is stored, ok() turns false and Field
 * yields nothing, which is what makes later reads harmless.
 */
#include "data/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "platform/core/Log.h"

namespace {

// Ten digits keep limits readable: the stream's default of six would print 1000000 as 1e+06.
std::string Figure(double value) {
    std::ostringstream out;
    out.precision(10);
    out << value;
    return out.str();
}

}  // namespace

// Only the lower bound can be exclusive: Positive() refuses 0, while Unit() accepts both 0 and 1.
bool JsonFieldReader::Range::Contains(double value) const {
    if (!std::isfinite(value)) return false;
    if (minExclusive ? value <= min : value < min) return false;
    return value <= max;
}

std::string JsonFieldReader::Range::Describe() const {
    // Limits near the 1e30 defaults count as no limit, so {0, 1e30, exclusive} reads "above 0" and
    // Any() gives an empty text.
    const bool hasMax = max < 1e29;
    const bool hasMin = min > -1e29;
    if (hasMin && hasMax)
        return minExclusive ? "above " + Figure(min) + " and up to " + Figure(max)
                            : "from " + Figure(min) + " to " + Figure(max);
    if (hasMin) return minExclusive ? "above " + Figure(min) : "of at least " + Figure(min);
    if (hasMax) return "of at most " + Figure(max);
    return {};
}

// The size is checked before parsing, so an oversized text costs no parse. The library's
// exceptions end here and become faults.
std::optional<JsonFieldReader::Json> JsonFieldReader::Parse(const std::string& text) {
    if (text.size() > kMaxTextBytes) {
        Fail("", "is larger than " + std::to_string(kMaxTextBytes >> 20) + " MiB");
        return std::nullopt;
    }
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        Fail("", std::string("is not valid JSON (") + e.what() + ")");
        return std::nullopt;
    }
}

// A non-empty owner is the switch Fail looks at; with an empty one the reader would behave as a
// strict one.
JsonFieldReader JsonFieldReader::KeepingDefaults(std::string file, std::string owner) {
    JsonFieldReader r(std::move(file));
    r.keepDefaultsOwner_ = std::move(owner);
    return r;
}

// With an owner, each fault is counted and logged and error_ stays empty, so ok() stays true.
// Without one, only the first fault is stored and counted, since later ones may merely follow from
// it.
void JsonFieldReader::Fail(const std::string& path, const std::string& what) {
    if (!keepDefaultsOwner_.empty()) {
        ++faults_;
        engine::Log::Warning(keepDefaultsOwner_ + ": " + file_ +
                             (path.empty() ? " " + what + "; the built-in defaults are used"
                                           : ": field '" + path + "' " + what + "; the default is kept"));
        return;
    }
    if (!error_.empty()) return;
    ++faults_;
    error_ = file_ + ": " + (path.empty() ? what : path + ": " + what);
}

// Child("sky", "top") gives "sky.top"; at the root the key stands alone, without a leading dot.
std::string JsonFieldReader::Child(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string JsonFieldReader::Index(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Stops at the first unknown key and returns false in both modes, so a caller that tests the
// result skips the whole object.
bool JsonFieldReader::Object(const Json& value, const std::string& path, std::initializer_list<const char*> known) {
    if (!ok()) return false;
    if (!value.is_object()) {
        Fail(path, "must be an object");
        return false;
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        const bool isKnown = std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
        // Typos must not pass silently: a misspelt field would quietly keep its default.
        if (!isKnown) {
            Fail(Child(path, it.key()), "is not a known field");
            return false;
        }
    }
    return true;
}

// A key whose value is null still counts as present.
bool JsonFieldReader::Has(const Json& object, const char* key) const {
    return object.is_object() && object.contains(key);
}

// The pointer leads into `object` and is good only as long as that is. A non-object gives null
// without a fault here, because Object is the one that reports it. An explicit null is found like
// any other value and then fails the type check.
const JsonFieldReader::Json* JsonFieldReader::Field(const Json& object, const std::string& path, const char* key,
                                                    bool required) {
    if (!ok() || !object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) Fail(Child(path, key), "is required");
        return nullptr;
    }
    return &*it;
}

bool JsonFieldReader::Number(const Json& value, const std::string& path, double& out, Range range, bool integer) {
    // The message is only put together for a fault: most fields are fine.
    auto fail = [&] {
        const std::string bounds = range.Describe();
        Fail(path,
             std::string("must be ") + (integer ? "an integer" : "a number") + (bounds.empty() ? "" : " " + bounds));
        return false;
    };
    // The JSON type decides, not the value: 3.0 is refused where an integer is wanted, while 3 is
    // accepted as a number.
    if (integer ? !value.is_number_integer() : !value.is_number()) return fail();
    const double v = value.get<double>();
    // Stored as float: a double beyond float's range would turn into infinity.
    const bool fits =
        integer ? std::abs(v) <= std::numeric_limits<int>::max() : std::abs(v) <= std::numeric_limits<float>::max();
    if (!fits || !range.Contains(v)) return fail();
    out = v;
    return true;
}

// `out` needs room for maxCount floats. A fault part-way leaves the earlier entries written, so
// callers pass a local array and copy it only on true.
bool JsonFieldReader::Numbers(const Json& value, const std::string& path, float* out, size_t minCount, size_t maxCount,
                              Range range) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
        if (minCount == 3 && maxCount == 4) {
            Fail(path, "must be a colour: 3 or 4 numbers from 0 to 1");
        } else {
            const std::string bounds = range.Describe();
            Fail(path,
                 "must be a list of " + std::to_string(minCount) + " numbers" + (bounds.empty() ? "" : " " + bounds));
        }
        return false;
    }
    for (size_t i = 0; i < value.size(); ++i) {
        double v = 0.0;
        if (!Number(value[i], Index(path, i), v, range, false)) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

void JsonFieldReader::Float(const Json& object, const std::string& path, const char* key, float& out, Range range,
                            bool required) {
    double v = 0.0;
    if (const Json* value = Field(object, path, key, required))
        if (Number(*value, Child(path, key), v, range, false)) out = static_cast<float>(v);
}

// A double holds every int exactly, so going through Number loses nothing.
void JsonFieldReader::Int(const Json& object, const std::string& path, const char* key, int& out, Range range,
                          bool required) {
    double v = 0.0;
    if (const Json* value = Field(object, path, key, required))
        if (Number(*value, Child(path, key), v, range, true)) out = static_cast<int>(v);
}

void JsonFieldReader::Bool(const Json& object, const std::string& path, const char* key, bool& out, bool required) {
    if (const Json* value = Field(object, path, key, required)) {
        if (value->is_boolean())
            out = value->get<bool>();
        else
            Fail(Child(path, key), "must be true or false");
    }
}

// An empty string is a fault even when the field is optional; leaving the key out is the way to
// keep the default.
void JsonFieldReader::String(const Json& object, const std::string& path, const char* key, std::string& out,
                             bool required, const std::vector<std::string>& allowed) {
    const Json* value = Field(object, path, key, required);
    if (!value) return;
    if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
        Fail(Child(path, key), "must be a non-empty text");
        return;
    }
    const std::string& text = value->get_ref<const std::string&>();
    if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), text) == allowed.end()) {
        std::string list;
        for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + ("\"" + a + "\"");
        Fail(Child(path, key), "must be one of " + list);
        return;
    }
    out = text;
}

void JsonFieldReader::Vec2(const Json& object, const std::string& path, const char* key, engine::Vector2& out,
                           Range range, bool required) {
    float v[2];
    if (const Json* value = Field(object, path, key, required))
        if (Numbers(*value, Child(path, key), v, 2, 2, range)) out = {v[0], v[1]};
}

void JsonFieldReader::Vec3(const Json& object, const std::string& path, const char* key, engine::Vector3& out,
                           Range range, bool required) {
    if (const Json* value = Field(object, path, key, required)) Vec3Value(*value, Child(path, key), out, range);
}

// List entries have no key and so bypass Field; the ok() test here takes over its part in stopping
// after a fault.
bool JsonFieldReader::Vec3Value(const Json& value, const std::string& path, engine::Vector3& out, Range range) {
    if (!ok()) return false;
    float v[3];
    if (!Numbers(value, path, v, 3, 3, range)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

void JsonFieldReader::Color(const Json& object, const std::string& path, const char* key, engine::Vector4& out,
                            bool required) {
    // Alpha starts at 1 because Numbers leaves the fourth entry alone for a list of three: [1, 0,
    // 0] becomes opaque red.
    float v[4] = {0.f, 0.f, 0.f, 1.f};
    if (const Json* value = Field(object, path, key, required))
        if (Numbers(*value, Child(path, key), v, 3, 4, Range::Unit())) out = {v[0], v[1], v[2], v[3]};
}
