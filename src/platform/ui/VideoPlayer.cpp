/*
 * Turns elapsed time into a frame number and paints that frame into one reused texture. Prepare
 * makes the texture and sets a countdown that Update runs down; a Play that comes too early only
 * leaves a wish, which Update honours once preparation ends. From then on Update adds each engine
 * frame's delta to time_ and calls RenderFrame only when the frame number changes.
 */
#include "platform/ui/VideoPlayer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

void VideoPlayer::Start() {
    if (playOnAwake) Play();
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    if (width <= 0 || height <= 0 || frameCount <= 0 || frameRate <= 0.f) {
        Log::Error("VideoPlayer on '" + gameObject().name() + "': empty or invalid clip; nothing to play");
        return;
    }
    texture_ = std::make_shared<Texture>(width, height, "Video");
    texture_->Fill({0.f, 0.f, 0.f, 1.f});
    texture_->MarkChanged();
    preparing_ = true;
    prepareCountdown_ = std::max(0, prepareFrames);
    // With no frames to wait, the countdown goes from 0 to -1 inside this call, so preparation
    // completes, and its event is raised, before Prepare returns.
    if (prepareCountdown_ == 0) Update();
}

void VideoPlayer::Play() {
    if (!prepared_) {
        // Set before Prepare, which may finish at once and read this flag.
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    playing_ = true;
    // frame_ is negative only before the first picture or after Stop, so resuming from Pause keeps
    // the current one.
    if (frame_ < 0) RenderFrame(0);
}

void VideoPlayer::Stop() {
    // The texture and prepared_ survive: the last picture stays, and the next Play starts from
    // frame 0 without preparing again.
    playing_ = false;
    playWhenPrepared_ = false;
    time_ = 0.0;
    frame_ = -1;
}

void VideoPlayer::Update() {
    if (preparing_) {
        if (--prepareCountdown_ > 0) return;
        preparing_ = false;
        prepared_ = true;
        prepareCompleted.Raise();
        if (playWhenPrepared_) {
            playWhenPrepared_ = false;
            Play();
        }
        return;
    }
    if (!playing_) return;
    if (frameCount <= 0 || frameRate <= 0.f) {
        // The clip was emptied while playing: nothing left to show or divide time by.
        Log::Error("VideoPlayer on '" + gameObject().name() + "': the clip lost its frames or rate; stopped");
        Stop();
        return;
    }
    time_ += Time::deltaTime();
    int f = static_cast<int>(std::floor(time_ * frameRate));
    if (f >= frameCount) {
        if (isLooping) {
            // Keeps the overshoot: 48 frames at 24 per second last 2 s, so 2.05 s becomes 0.05 s
            // and frame 1. The modulo below catches rounding that would land on frameCount itself.
            time_ = std::fmod(time_, static_cast<double>(length()));
            f = static_cast<int>(std::floor(time_ * frameRate)) % frameCount;
        } else {
            f = frameCount - 1;
            playing_ = false;
        }
        if (f != frame_) RenderFrame(f);
        loopPointReached.Raise();
        return;
    }
    if (f != frame_) RenderFrame(f);
}

void VideoPlayer::RenderFrame(int f) {
    frame_ = f;
    if (!texture_ || frameCount <= 0) return;
    if (generator) {
        generator(*texture_, f, frameCount);
    } else {
        // A diagonal colour sweep that moves with the frame number, over the picture made at
        // preparation (the size fields may have been edited since).
        const float phase = static_cast<float>(f) / static_cast<float>(frameCount);
        const int w = texture_->width(), h = texture_->height();
        auto& px = texture_->mutablePixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float t = std::fmod((x + y) / float(w + h) + phase, 1.f);
                const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
                px[i + 0] = static_cast<std::uint8_t>(255 * t);
                px[i + 1] = static_cast<std::uint8_t>(255 * (1.f - t));
                // The sine swings the value between 1 and 255, so it fits the byte.
                px[i + 2] = static_cast<std::uint8_t>(128 + 127 * std::sin(t * 6.2831853f));
                px[i + 3] = 255;
            }
    }
    texture_->MarkChanged();
}

}  // namespace engine
