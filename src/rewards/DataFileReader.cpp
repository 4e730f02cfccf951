/*
 * Opens a JSON file and hands out its fields after checking their type and range. The constructor
 * parses the file, and the typed readers reach their values through Field, which reports a missing
 * one. All problems go into a single error text, where the first one stays. Failed reads return a
 * usable value or a null pointer, so a loader has to check ok() or Report() before it trusts the
 * result.
 */
#include "rewards/DataFileReader.h"

#include <cmath>
#include <fstream>

#include "platform/core/Log.h"

namespace Kestrel {

using nlohmann::json;

std::filesystem::path DataFileReader::Shipped(const std::string& name) {
    return std::filesystem::path(KT_SOURCE_DIR) / "data" / name;
}

DataFileReader::DataFileReader(const std::filesystem::path& file, std::string shownName) : shown_(std::move(shownName)) {
    std::ifstream in(file);
    if (!in) {
        // root_ stays a JSON null here and after a parse error. Reads from it then fail as
        // missing, but this first message is kept.
        error_ = shown_ + ": cannot be read";
        return;
    }
    try {
        root_ = json::parse(in);
    } catch (const json::parse_error& e) {
        error_ = shown_ + ": not valid JSON (" + e.what() + ")";
        return;
    }
    if (!root_.is_object()) error_ = shown_ + ": the top level must be an object";
}

bool DataFileReader::Report() const {
    if (!ok()) engine::Log::Error(error_);
    return ok();
}

void DataFileReader::Fail(const std::string& path, const std::string& problem) {
    // Later problems are often only consequences of the first, so they do not overwrite it.
    if (error_.empty()) error_ = shown_ + ": " + path + ": " + problem;
}

const json* DataFileReader::Field(const json& parent, const std::string& field, const std::string& path) {
    // Builds the full name for errors: path "trucks[2]" with field "price" gives
    // "trucks[2].price", and an empty path gives the field alone.
    const std::string where = path.empty() ? field : path + "." + field;
    if (!parent.is_object() || !parent.contains(field)) {
        Fail(where, "missing");
        return nullptr;
    }
    // Points into the parent's own tree, so it is valid only while that JSON value lives
    // unchanged.
    return &parent.at(field);
}

const json* DataFileReader::Array(const json& parent, const std::string& field, const std::string& path,
                                  std::size_t minSize) {
    const json* v = Field(parent, field, path);
    const std::string where = path.empty() ? field : path + "." + field;
    // A missing field leaves v null, which skips both checks and is returned as it is.
    if (v && !v->is_array()) {
        Fail(where, "expected a list");
        return nullptr;
    }
    if (v && v->size() < minSize) {
        Fail(where, "expected at least " + std::to_string(minSize) + " entries");
        return nullptr;
    }
    return v;
}

int DataFileReader::Int(const json& parent, const std::string& field, const std::string& path, int min, int max) {
    const json* v = Field(parent, field, path);
    if (!v) return min;
    // The type test comes first because get throws on a text or a list. The range is compared as
    // long long, so 5000000000 is refused before it could be cut down to an int. A value written
    // 3.0 is refused too, as it parses as a floating-point number.
    if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > max) {
        Fail(path.empty() ? field : path + "." + field,
             "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return min;
    }
    return v->get<int>();
}

float DataFileReader::Float(const json& parent, const std::string& field, const std::string& path, float min,
                            float max) {
    const json* v = Field(parent, field, path);
    if (!v) return min;
    // Whole numbers are accepted as well, so 2 reads as 2.0. The limits are compared in double,
    // before the value is narrowed to float.
    if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < min || v->get<double>() > max) {
        Fail(path.empty() ? field : path + "." + field,
             "expected a number from " + std::to_string(min) + " to " + std::to_string(max));
        return min;
    }
    return v->get<float>();
}

float DataFileReader::FloatOr(const json& parent, const std::string& field, const std::string& path, float min,
                              float max, float fallback) {
    // The fallback covers absence only. A field that is present but wrong records an error and
    // gives min.
    if (!parent.is_object() || !parent.contains(field)) return fallback;
    return Float(parent, field, path, min, max);
}

std::string DataFileReader::String(const json& parent, const std::string& field, const std::string& path) {
    const json* v = Field(parent, field, path);
    if (!v) return {};
    // An empty text counts as a problem, so an empty result means an error has been recorded.
    if (!v->is_string() || v->get<std::string>().empty()) {
        Fail(path.empty() ? field : path + "." + field, "expected a non-empty text");
        return {};
    }
    return v->get<std::string>();
}

}  // namespace Kestrel

namespace Kestrel {

engine::Vector4 DataFileReader::Color(const json& parent, const std::string& field, const std::string& path) {
    // Starting from all ones supplies the missing alpha: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    engine::Vector4 out(1.f);
    const json* v = Field(parent, field, path);
    const std::string where = path.empty() ? field : path + "." + field;
    if (!v) return out;
    if (!v->is_array() || v->size() < 3 || v->size() > 4) {
        Fail(where, "expected a colour: three or four numbers from 0 to 1");
        return out;
    }
    for (std::size_t k = 0; k < v->size(); ++k) {
        const json& c = (*v)[k];
        if (!c.is_number() || c.get<double>() < 0.0 || c.get<double>() > 1.0) {
            Fail(where + "[" + std::to_string(k) + "]", "expected a number from 0 to 1");
            // Components before the bad one are already copied, so the returned colour may be a
            // mix.
            return out;
        }
        out[static_cast<int>(k)] = c.get<float>();
    }
    return out;
}

}  // namespace Kestrel
