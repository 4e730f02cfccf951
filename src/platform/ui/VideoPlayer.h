#pragma once

#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/render/Texture.h"

namespace engine {

// The least video player the game needs: a short generated sequence of frames played into
// a texture at a frame rate, with prepare, play, stop, looping and an end-of-clip event.
// Preparation takes `prepareFrames` engine frames, as decoding would.
class VideoPlayer final : public Component {
public:
    using FrameGenerator = std::function<void(Texture& target, int frame, int frameCount)>;

    int width = 256;
    int height = 144;
    int frameCount = 48;
    float frameRate = 24.f;
    bool isLooping = false;
    bool playOnAwake = false;
    int prepareFrames = 1;
    // Draws one frame; a moving colour sweep when not set.
    FrameGenerator generator;

    Event<> prepareCompleted;
    // Raised each time playback reaches the last frame (looping or not).
    Event<> loopPointReached;

    void Prepare();
    void Play();
    void Pause() { playing_ = false; }
    void Stop();
    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    int frame() const { return frame_; }
    double time() const { return time_; }
    float length() const { return frameRate > 0.f ? frameCount / frameRate : 0.f; }
    // The output picture; made when preparation starts.
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    void Start() override;
    void Update() override;

private:
    void RenderFrame(int frame);

    std::shared_ptr<Texture> texture_;
    bool preparing_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool playWhenPrepared_ = false;
    int prepareCountdown_ = 0;
    int frame_ = -1;
    double time_ = 0.0;
};

}  // namespace engine
