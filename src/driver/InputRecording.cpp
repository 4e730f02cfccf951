/*
 * Keeps a run's inputs as sparse lists and turns them into text and back. NoteButtons stores
 * changes and MaskAt fills in the frames between them, so both depend on `buttons` staying in
 * frame order, and Parse refuses text that would break it. Load checks and reads the file before
 * handing its text to Parse, which gives a recording back only when the text is complete. Failures
 * come back as a message in `error`; nothing is logged here.
 */
#include "driver/InputRecording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "data/LevelFile.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ExactNumber.h"
#include "platform/vehicle/DrivingControls.h"
#include "progress/Constant.h"

namespace {

// One bit for each button, all set: five buttons would give 31. Parse refuses a larger mask, which
// would name a button that does not exist.
constexpr int kAllButtons = (1 << engine::DrivingControls::kButtonCount) - 1;

}  // namespace

std::uint8_t InputRecording::MaskAt(std::int64_t frame) const {
    // Finds the first change after `frame` and steps back one. With changes at 0, 10 and 25, frame
    // 12 finds 25 and takes the mask of 10. Before the first change there is nothing to step back
    // to, so no button is held.
    auto it = std::upper_bound(buttons.begin(), buttons.end(), frame,
                               [](std::int64_t f, const Change& c) { return f < c.frame; });
    return it == buttons.begin() ? 0 : std::prev(it)->mask;
}

bool InputRecording::PlayAt(std::int64_t frame) const {
    return std::find(plays.begin(), plays.end(), frame) != plays.end();
}

// Frames must be passed in rising order: the change goes at the end, and the binary search in
// MaskAt needs the list sorted. A run that starts with nothing held stores no entry until the
// first press, as MaskAt already answers 0 there.
void InputRecording::NoteButtons(std::int64_t frame, std::uint8_t mask) {
    if (MaskAt(frame) == mask) return;
    buttons.push_back({frame, mask});
}

std::string InputRecording::ToText() const {
    std::ostringstream out;
    out << kMagic << ' ' << kVersion << '\n';
    out << "mode " << mode << '\n' << "level " << level << '\n' << "truck " << truck << '\n' << "seed " << seed << '\n';
    // Changes and presses in frame order, so the file reads as the run went.
    size_t b = 0, p = 0;
    // Merges two lists that are each in frame order. On a tie PLAY goes first: buttons at 0 and 10
    // with a PLAY at 10 come out as buttons 0, play 10, buttons 10.
    while (b < buttons.size() || p < plays.size()) {
        if (p < plays.size() && (b >= buttons.size() || plays[p] <= buttons[b].frame))
            out << "play " << plays[p++] << '\n';
        else {
            out << "buttons " << buttons[b].frame << ' ' << static_cast<int>(buttons[b].mask) << '\n';
            ++b;
        }
    }
    out << "end " << frames << '\n';
    return out.str();
}

std::optional<InputRecording> InputRecording::Parse(const std::string& text, std::string& error) {
    InputRecording r;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool seenHeader = false, seenEnd = false;
    bool seen[4] = {false, false, false, false};  // mode, level, truck, seed
    std::int64_t lastFrame = 0;
    // Sets the message and yields the empty result, so `return fail(...)` ends the parse at the
    // current line.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Lets a file with Windows line ends through, since getline strips only the newline.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) return fail("a line of only blanks");
        if (!seenHeader) {
            int version = 0;
            if (w.size() != 2 || w[0] != kMagic || !engine::ExactNumber::Parse(w[1], version))
                return fail("not a recording (expected '" + std::string(kMagic) + " " + std::to_string(kVersion) +
                            "')");
            if (version != kVersion) return fail("recording version " + w[1] + " is not supported");
            seenHeader = true;
            continue;
        }
        if (seenEnd) return fail("text after 'end'");
        const std::string& key = w[0];
        if (key == "mode" || key == "level" || key == "truck" || key == "seed") {
            // The four settings may come in any order, but each must be given exactly once; `seen`
            // is indexed by this slot.
            const int slot = key == "mode" ? 0 : key == "level" ? 1 : key == "truck" ? 2 : 3;
            if (w.size() != 2) return fail("'" + key + "' takes one value");
            if (seen[slot]) return fail("'" + key + "' given twice");
            seen[slot] = true;
            bool ok = false;
            if (slot == 3) {
                ok = engine::ExactNumber::Parse(w[1], r.seed);
            } else {
                // The value is stored before `ok` is tested. That does no harm, because a bad
                // value returns without handing `r` out.
                int v = 0;
                ok = engine::ExactNumber::Parse(w[1], v);
                if (slot == 0) ok = ok && Constant::IsValidMode(v);
                if (slot == 1) ok = ok && v >= 1 && v <= LevelFile::kLevelsPerMode;
                if (slot == 2) ok = ok && v >= 0 && v < 1000;
                (slot == 0 ? r.mode : slot == 1 ? r.level : r.truck) = v;
            }
            if (!ok) return fail("bad " + key + " '" + w[1] + "'");
            continue;
        }
        if (!(seen[0] && seen[1] && seen[2] && seen[3])) return fail("mode, level, truck and seed come first");
        std::int64_t frame = -1;
        if (w.size() < 2 || !engine::ExactNumber::Parse(w[1], frame) || frame < 0) return fail("bad frame number");
        // Equal frames pass, since a PLAY and a button change can share one. The `end` line goes
        // through the same check, so it cannot lie before the last entry.
        if (frame < lastFrame) return fail("frame " + w[1] + " comes after frame " + std::to_string(lastFrame));
        lastFrame = frame;
        if (key == "buttons") {
            int mask = -1;
            if (w.size() != 3 || !engine::ExactNumber::Parse(w[2], mask) || mask < 0 || mask > kAllButtons)
                return fail("'buttons' takes a frame and a mask of 0 to " + std::to_string(kAllButtons));
            r.buttons.push_back({frame, static_cast<std::uint8_t>(mask)});
        } else if (key == "play") {
            if (w.size() != 2) return fail("'play' takes a frame");
            r.plays.push_back(frame);
        } else if (key == "end") {
            if (w.size() != 2) return fail("'end' takes a frame");
            r.frames = frame;
            seenEnd = true;
        } else {
            return fail("unknown entry '" + key + "'");
        }
    }
    if (!seenHeader) {
        error = "empty recording";
        return std::nullopt;
    }
    // The `end` line is written last, so its absence shows that the tail is missing even when
    // every line before it reads well.
    if (!seenEnd) {
        error = "the recording has no 'end' line (cut short?)";
        return std::nullopt;
    }
    return r;
}

std::optional<InputRecording> InputRecording::Load(const std::string& path, std::string& error) {
    // Not blocking on the open, so a FIFO is refused rather than waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::string text, problem;
    const std::string tooLarge =
        "'" + path + "' is larger than a recording can be (" + std::to_string(kMaxBytes / (1024 * 1024)) + " MiB)";
    // Asked of the open descriptor and not of the path, so the answer is about the very file that
    // is read below, even if the path is replaced meanwhile.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "'" + path + "' is not a regular file";
    } else if (info.st_size > kMaxBytes) {
        problem = tooLarge;
    } else {
        // The size is read again as the file is: it may grow while it is read.
        char buffer[65536];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
            // A signal can interrupt the read before any data arrives; that is no failure, so the
            // read is tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = "cannot read '" + path + "': " + std::strerror(errno);
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
            // Checked after each piece, so memory use stays within the limit plus about one
            // buffer.
            if (text.size() > static_cast<std::size_t>(kMaxBytes)) {
                problem = tooLarge;
                break;
            }
        }
    }
    ::close(fd);
    if (!problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    auto r = Parse(text, error);
    // Parse knows only the line, so the path is put in front here.
    if (!r) error = path + ": " + error;
    return r;
}

bool InputRecording::Save(const std::string& path, std::string& error) const {
    // Written beside and renamed over, so a crash never leaves half a recording.
    if (engine::AtomicFile::Write(path, [&](std::ostream& out) { out << ToText(); })) return true;
    error = "cannot write '" + path + "'";
    return false;
}
