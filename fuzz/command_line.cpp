// The command line: arguments separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    fuzz::Quiet();
    // Starting with one empty argument keeps args.back() valid. The bytes a, NUL, b give two
    // arguments; empty input gives one empty argument, and a trailing NUL adds another.
    std::vector<std::string> args(1);
    for (const char c : fuzz::Text(data, size)) {
        if (c == '\0')
            args.emplace_back();
        else
            args.back() += c;
    }
    AppOptions options;
    std::string error;
    const bool parsed = CommandLine::Parse(args, options, error);
    if (!parsed && error.empty()) fuzz::Fail("a refused command line gives no reason");
    // Sizes are checked only after a successful parse; a refusal may leave options half filled.
    if (parsed && (options.width <= 0 || options.height <= 0)) fuzz::Fail("a window size that is not positive");
    return 0;
}
