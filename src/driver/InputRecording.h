#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A run's inputs: which driving buttons were held in each frame of the gameplay screen, the
// frames in which PLAY closed the objective dialog, and what the run needs to start the
// same way (mode, level, truck, seed). Written as text, one change per line:
//   kestrel-recording 1
//   mode 0 / level 1 / truck 0 / seed 1
//   buttons <frame> <mask>      the held buttons from that frame on (bit i = button i)
//   play <frame>                PLAY on the objective dialog
//   end <frame>                 the first frame that was not recorded
class InputRecording {
public:
    static constexpr int kVersion = 1;
    static constexpr const char* kMagic = "kestrel-recording";
    // A recording is about 12 bytes a change; a run of an hour with a change every frame
    // stays under 3 MiB. Anything larger is not one of ours.
    static constexpr long kMaxBytes = 4L * 1024 * 1024;

    int mode = 0;
    int level = 1;
    int truck = 0;
    std::uint32_t seed = 1;
    struct Change {
        std::int64_t frame = 0;
        std::uint8_t mask = 0;
    };
    std::vector<Change> buttons;
    std::vector<std::int64_t> plays;
    std::int64_t frames = 0;

    // The buttons held in `frame`: the last change at or before it.
    std::uint8_t MaskAt(std::int64_t frame) const;
    bool PlayAt(std::int64_t frame) const;
    // Adds a frame's buttons (only a change is kept).
    void NoteButtons(std::int64_t frame, std::uint8_t mask);

    std::string ToText() const;
    // Null with `error` naming the line on anything that is not a whole, well-formed recording.
    static std::optional<InputRecording> Parse(const std::string& text, std::string& error);
    // Reads a regular file of at most kMaxBytes; null with `error` set otherwise.
    static std::optional<InputRecording> Load(const std::string& path, std::string& error);
    bool Save(const std::string& path, std::string& error) const;
};
