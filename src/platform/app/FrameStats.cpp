/*
 * Adds up wall time, main thread time and the highest view count over a run, and formats them as
 * one line.
 */
#include "platform/app/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void FrameStats::Add(double seconds, double cpuSeconds, int views) {
    if (!sawFirst_) {
        sawFirst_ = true;
        return;
    }
    ++frames_;
    total_ += seconds;
    cpu_ += cpuSeconds;
    mostViews_ = std::max(mostViews_, views);
    // Strictly greater, so the earliest of equally long frames is named. Its number leaves out the
    // skipped first frame.
    if (seconds > longest_) {
        longest_ = seconds;
        longestFrame_ = frames_;
    }
}

std::string FrameStats::Summary() const {
    char text[192];
    // Text beyond 191 characters would be cut off, not overflow the buffer.
    std::snprintf(text, sizeof text,
                  "Frames: %d in %.1f s, %.1f fps, longest %.1f ms (frame %d), main thread %.1f ms CPU a frame, "
                  "at most %d view%s a frame",
                  frames_, total_, framesPerSecond(), longestMs(), longestFrame_, cpuMsPerFrame(), mostViews_,
                  mostViews_ == 1 ? "" : "s");
    return text;
}

}  // namespace engine
