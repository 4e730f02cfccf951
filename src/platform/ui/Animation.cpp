/*
 * Plays one clip at a time on the component's object. Play selects a clip and shows its start,
 * then Update calls Advance, which moves the time, fires the events passed and poses the object
 * through Apply. With onlyWhenSeen, Apply may only note the time, and Update shows that pose once
 * frames are drawn again. Event actions can change the clips or this component, so Advance checks
 * its footing after each one.
 */
#include "platform/ui/Animation.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

// A clip with a known name replaces the old one in place and leaves the default alone. Adding a
// new one may move the vector's storage, so references and pointers from earlier calls must not be
// kept.
AnimationClip& Animation::AddClip(AnimationClip c) {
    for (auto& existing : clips)
        if (existing.name == c.name) return existing = std::move(c);
    clips.push_back(std::move(c));
    if (clip.empty()) clip = clips.back().name;
    return clips.back();
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animation::Play() {
    if (clip.empty()) {
        Log::Warning("Animation on '" + gameObject().name() + "': no default clip to play");
        return false;
    }
    return Play(clip);
}

// An unknown name leaves the current clip playing. The first pose is shown at once, even with
// onlyWhenSeen.
bool Animation::Play(std::string_view name) {
    const AnimationClip* c = GetClip(name);
    if (!c) {
        Log::Warning("Animation on '" + gameObject().name() + "': no clip named '" + std::string(name) + "'");
        return false;
    }
    current_ = std::string(name);
    time_ = 0.f;
    playing_ = true;
    unshown_ = false;
    c->Sample(gameObject(), 0.f);
    return true;
}

void Animation::Stop() { playing_ = false; }

// Fires no events for the stretch jumped over, and leaves a stopped clip stopped.
void Animation::Sample(float t) {
    const AnimationClip* c = GetClip(current_);
    if (!c) return;
    time_ = t;
    unshown_ = false;
    c->Sample(gameObject(), t);
}

void Animation::OnEnable() {
    // Looks the clip up first so that a missing default is passed over without the warning Play
    // would log.
    if (playAutomatically && !clip.empty() && GetClip(clip)) Play(clip);
}

void Animation::Update() {
    if (playing_) Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    // Still set here when the clip stopped while nothing was drawn, since Advance no longer runs
    // to show its last pose.
    if (unshown_ && Engine::FramesDrawn()) {
        unshown_ = false;
        if (const AnimationClip* c = GetClip(current_)) c->Sample(gameObject(), unshownTime_);
    }
}

void Animation::Apply(const AnimationClip& c, float t) {
    if (onlyWhenSeen && !Engine::FramesDrawn()) {
        unshown_ = true;
        unshownTime_ = t;
        return;
    }
    unshown_ = false;
    c.Sample(gameObject(), t);
}

void Animation::Advance(float dt) {
    const AnimationClip* c = GetClip(current_);
    if (!c) {
        playing_ = false;
        return;
    }
    float len = c->length();
    const float before = time_;
    time_ += dt;
    // Events between the previous time and now, once each (per loop for looping clips).
    // An event may play another clip, add clips or edit this one, so after each the clip
    // is looked up again instead of trusting what we held.
    Handle<Animation> self(this);
    const std::string playingName = current_;
    // The handle is tested first: if the action destroyed this component, its members must not be
    // read. For the same reason the callers return at once on false.
    auto stillPlaying = [&] {
        if (!self || !playing_ || current_ != playingName) return false;
        c = GetClip(playingName);
        if (!c) {
            playing_ = false;
            return false;
        }
        len = c->length();
        return true;
    };
    auto fire = [&](auto&& due) {
        for (std::size_t i = 0; i < c->events.size(); ++i) {
            if (!due(c->events[i].time) || !c->events[i].action) continue;
            const auto action = c->events[i].action;  // the event list may change under the call
            action(gameObject());
            if (!stillPlaying()) return false;
        }
        return true;
    };
    auto between = [&](float from, float to) { return fire([=](float t) { return t > from && t <= to; }); };
    // The ranges below leave out their lower end, so events at exactly 0 are fired here. At time
    // scale 0 dt is 0, and they wait until time moves.
    if (before == 0.f && dt > 0.f && !fire([](float t) { return t == 0.f; })) return;

    switch (c->wrapMode) {
        case AnimationClip::WrapMode::Once:
        case AnimationClip::WrapMode::ClampForever:
            if (!between(before, std::min(time_, len))) return;
            if (time_ >= len) {
                Apply(*c, len);
                if (c->wrapMode == AnimationClip::WrapMode::Once) playing_ = false;
                // Puts the time back to the end, so for ClampForever the next range is empty and
                // no event repeats, while the end pose is still applied each frame.
                time_ = len;
                return;
            }
            Apply(*c, time_);
            break;
        case AnimationClip::WrapMode::Loop:
            if (len <= 0.f) {
                Apply(*c, 0.f);
                return;
            }
            if (!between(before, std::min(time_, len))) return;
            if (time_ >= len) {
                time_ = std::fmod(time_, len);
                // Starting from -1 takes in events at 0. With a length of 1, going from 0.9 to 1.1
                // fires those in (0.9, 1], wraps to 0.1, then fires those from 0 to 0.1.
                if (!between(-1.f, time_)) return;
            }
            Apply(*c, time_);
            break;
        case AnimationClip::WrapMode::PingPong: {
            if (len <= 0.f) return;
            // A full cycle is there and back. With a length of 2, time 5 gives phase 1 and shows 1
            // going forward; time 3 gives phase 3 and shows 4 - 3 = 1 on the way back.
            const float phase = std::fmod(time_, 2.f * len);
            Apply(*c, phase <= len ? phase : 2.f * len - phase);
            break;
        }
    }
}

}  // namespace engine
