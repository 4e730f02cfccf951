#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

namespace engine {

// A whole text read as one number: no sign, space or trailing character the number does not
// have, and nothing out of the type's range.
class ExactNumber {
public:
    template <class T>
    static bool Parse(std::string_view text, T& out) {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && ptr == end;
    }
};

}  // namespace engine
