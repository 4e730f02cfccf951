// A --replay file: any bytes are either a recording or a refusal with a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "driver/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    fuzz::Quiet();
    const std::string text(fuzz::Text(data, size));
    std::string error;
    const auto recording = InputRecording::Parse(text, error);
    if (!recording) {
        if (error.empty()) fuzz::Fail("a refused recording gives no reason");
        return 0;
    }
    // What was accepted is written back as a recording that reads the same.
    std::string again;
    const auto reread = InputRecording::Parse(recording->ToText(), again);
    if (!reread) fuzz::Fail("an accepted recording does not read back");
    if (reread->ToText() != recording->ToText()) fuzz::Fail("an accepted recording reads back differently");
    return 0;
}
