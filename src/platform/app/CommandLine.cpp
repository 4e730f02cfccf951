/*
 * Turns the argument list into AppOptions in one pass from left to right, stopping with a message
 * at the first argument it cannot accept. Options with a value take the next argument through
 * local helpers that advance the loop index, so the value is not read again as an option. Fields
 * are filled as they are met: a repeated option keeps its last value, and after a failure `out`
 * may hold part of the command line. The rule that spans two options waits until the loop is over.
 */
#include "platform/app/CommandLine.h"

#include <cmath>
#include <limits>

#include "platform/app/InputScript.h"
#include "platform/core/ExactNumber.h"

namespace engine {

namespace {

// `out` may already be changed when this returns false, so callers must not use it then.
bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    try {
        std::size_t used = 0;
        out = std::stof(text, &used);
        // stof stops at the first character it cannot use: "1.5s" gives 1.5 with 3 of 4 characters
        // read, and the length test refuses it. It also accepts "inf" and "nan", which isfinite
        // turns away.
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        // stof throws when the text holds no number or one too large for a float, such as "1e50".
        return false;
    }
}

}  // namespace

bool CommandLine::Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes whatever comes next, even text that starts with dashes: "--scene --headless" asks
        // for a scene named "--headless".
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Moves the loop's own index. `a` stays bound to the option, so later messages still
            // name it and not the value.
            v = args[++i];
            return true;
        };
        // Both limits are included. The number lands in `v` before the range test, so "--width 10"
        // fails with 10 already stored.
        auto intValue = [&](int& v, int lo, int hi) {
            std::string text;
            if (!value(text)) return false;
            if (!ExactNumber::Parse(text, v) || v < lo || v > hi) {
                error = a + " expects a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                        ", not '" + text + "'";
                return false;
            }
            return true;
        };
        std::string text;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option behind --help still fails the call.
            out.help = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--gles") {
            out.gles = true;
        } else if (a == "--ads-preview") {
            out.adsPreview = true;
        } else if (a == "--no-vsync") {
            out.vsync = false;
        } else if (a == "--fixed-step") {
            out.fixedStep = true;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
            // An empty string is also the field's default, so accepting one would look the same as
            // leaving the option out.
            if (out.dataDir.empty()) {
                error = "--data-dir needs a directory";
                return false;
            }
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
            if (out.scene.empty()) {
                error = "--scene needs a scene name";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(text)) return false;
            // The 32-bit type sets the upper limit given in the message, 2^32 - 1. The optional
            // field stays unset until the text has parsed.
            std::uint32_t seed = 0;
            if (!ExactNumber::Parse(text, seed)) {
                error = "--seed expects a whole number from 0 to 4294967295, not '" + text + "'";
                return false;
            }
            out.seed = seed;
        } else if (a == "--width") {
            if (!intValue(out.width, 64, 16384)) return false;
        } else if (a == "--height") {
            if (!intValue(out.height, 64, 16384)) return false;
        } else if (a == "--device-memory") {
            // The field is an optional, which intValue cannot fill, so the number goes through a
            // plain int.
            int mb = 0;
            if (!intValue(mb, 1, std::numeric_limits<int>::max())) return false;
            out.deviceMemory = mb;
        } else if (a == "--quality") {
            if (!value(text)) return false;
            // Has no value until RenderQuality::Parse succeeds; the failing branch returns without
            // reading it.
            RenderQuality::Tier tier;
            if (!RenderQuality::Parse(text, tier)) {
                error = "--quality expects auto, low, medium or high, not '" + text + "'";
                return false;
            }
            out.quality = tier;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
            if (out.screenshot.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
        } else if (a == "--after") {
            if (!value(text)) return false;
            // A negative number means "not set" in AppOptions, so "--after -1" is refused while 0
            // is allowed. The upper limit is 24 hours.
            if (!ParseFloat(text, out.after) || out.after < 0.f || out.after > 86400.f) {
                error = "--after expects seconds from 0 to 86400, not '" + text + "'";
                return false;
            }
        } else if (a == "--input") {
            if (!value(out.input)) return false;
            // Parsed only to report a bad step together with the other command line errors. The
            // steps are dropped and the text itself stays in `out.input`.
            InputScript script;
            if (!InputScript::Parse(out.input, script, error)) return false;
        } else if (a == "--log-level") {
            if (!value(text)) return false;
            // Names are compared with LogLevelName, so the accepted spellings follow the log's
            // own. A new level has to be added to this array and to the message below.
            const LogLevel levels[] = {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error};
            bool known = false;
            for (LogLevel level : levels)
                if (text == LogLevelName(level)) {
                    out.logLevel = level;
                    known = true;
                }
            if (!known) {
                error = "--log-level expects debug, info, warning or error, not '" + text + "'";
                return false;
            }
        } else if (a == "--frames") {
            // Zero is a real count here; only the negative default means no limit.
            if (!intValue(out.frames, 0, std::numeric_limits<int>::max())) return false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Checked after the loop so that the two options conflict in either order.
    if (!out.screenshot.empty() && out.headless) {
        error = "--screenshot needs a window; leave out --headless (use xvfb-run without a display)";
        return false;
    }
    return true;
}

// Nothing ties this text to Parse or AppOptions: a new option, a changed default such as 1280x720
// or another accepted value has to be edited here as well.
std::string CommandLine::Usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "  --headless            run without a window or renderer (fixed 1/60 s frames)\n"
           "  --frames N            run N frames, then exit\n"
           "  --scene NAME          scene to open first\n"
           "  --data-dir DIR        where saved progress and logs live\n"
           "  --seed N              seed of the random source\n"
           "  --width W, --height H window size in pixels (default 1280x720)\n"
           "  --fullscreen          start fullscreen (F11 toggles)\n"
           "  --gles                draw through OpenGL ES 3.0 (as on a phone) instead of OpenGL 3.3\n"
           "  --no-vsync            do not wait for the display's refresh\n"
           "  --ads-preview         draw the banner and interstitial ad places as labelled frames\n"
           "  --fixed-step          window: every frame is 1/60 s of game time, as headless\n"
           "  --device-memory MB    report this much memory (graphics quality tier)\n"
           "  --quality TIER        what the 3D scene may cost: auto (by the GL driver), low (half\n"
           "                        resolution, no shadows), medium, high (full resolution)\n"
           "  --screenshot PATH     write a PNG of the screen and exit (with --after)\n"
           "  --after SECONDS       seconds to run before the screenshot or exit\n"
           "  --log-level LEVEL     lowest log level written: debug, info (default), warning, error\n"
           "  --input STEPS         simulated presses and taps, e.g. 0.5:Enter,1:Up+3,2:click@640x360\n"
           "                        (KEY+S holds the key S seconds)\n"
           "  --help                show this text\n";
}

}  // namespace engine
