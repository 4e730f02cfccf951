#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/MathTypes.h"

namespace Kestrel {

// Reads one of the game's data files field by field. The first problem is kept, naming the
// file and the field ("data/garage.json: trucks[2].price: ..."); later reads return their
// fallback so a loader can run to its end and then look at ok().
class DataFileReader {
public:
    // The shipped file of that name under data/.
    static std::filesystem::path Shipped(const std::string& name);

    // `shownName` is how errors name the file.
    DataFileReader(const std::filesystem::path& file, std::string shownName);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const nlohmann::json& root() const { return root_; }
    // Logs the problem as an error line; returns ok().
    bool Report() const;

    const nlohmann::json* Field(const nlohmann::json& parent, const std::string& field, const std::string& path);
    const nlohmann::json* Array(const nlohmann::json& parent, const std::string& field, const std::string& path,
                                std::size_t minSize = 0);
    int Int(const nlohmann::json& parent, const std::string& field, const std::string& path, int min, int max);
    float Float(const nlohmann::json& parent, const std::string& field, const std::string& path, float min,
                float max);
    std::string String(const nlohmann::json& parent, const std::string& field, const std::string& path);
    // An optional field: absent gives the fallback, present must be valid.
    float FloatOr(const nlohmann::json& parent, const std::string& field, const std::string& path, float min,
                  float max, float fallback);
    // Three or four numbers from 0 to 1 (red, green, blue, alpha); alpha defaults to 1.
    engine::Vector4 Color(const nlohmann::json& parent, const std::string& field, const std::string& path);
    void Fail(const std::string& path, const std::string& problem);

private:
    std::string shown_;
    nlohmann::json root_;
    std::string error_;
};

}  // namespace Kestrel
