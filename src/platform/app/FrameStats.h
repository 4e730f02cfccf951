#pragma once

#include <string>

namespace engine {

// How fast a windowed run drew: frame times and the main thread's own CPU time per frame,
// summed up in one log line when the run ends (scripts/bench-render reads it). The first
// frame is left out: it pays for the scene's start.
class FrameStats {
public:
    // One frame of `seconds` on the wall clock, `cpuSeconds` of it on the main thread, that
    // drew `views` 3D cameras.
    void Add(double seconds, double cpuSeconds, int views);
    // Frames counted (the first is not).
    int frames() const { return frames_; }
    double framesPerSecond() const { return total_ > 0.0 ? frames_ / total_ : 0.0; }
    double longestMs() const { return longest_ * 1000.0; }
    double cpuMsPerFrame() const { return frames_ > 0 ? cpu_ * 1000.0 / frames_ : 0.0; }
    int mostViews() const { return mostViews_; }
    // "Frames: 612 in 20.1 s, 30.4 fps, longest 48.2 ms (frame 233), main thread 21.3 ms CPU a
    // frame, at most 1 view a frame".
    std::string Summary() const;

private:
    bool sawFirst_ = false;
    int frames_ = 0;
    int longestFrame_ = 0;
    int mostViews_ = 0;
    double total_ = 0.0, longest_ = 0.0, cpu_ = 0.0;
};

}  // namespace engine
