#pragma once

#include <filesystem>
#include <string>

namespace engine {

// A path in double quotes for log lines. Appended piece by piece: GCC 12 at -O3 reports a
// false -Wrestrict overlap on the `"\"" + s + "\""` form.
inline std::string QuotedPath(const std::filesystem::path& path) {
    const std::string text = path.string();
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

}  // namespace engine
