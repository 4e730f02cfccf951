#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/AnimationClip.h"

namespace engine {

// Plays named clips on its object. The default clip plays each time the component is
// enabled when playAutomatically is set. Time follows the game clock unless told otherwise.
class Animation final : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string clip;  // the default clip's name
    bool playAutomatically = true;
    bool useUnscaledTime = false;
    // For a clip that only shows (a spinning decoration nothing else reads): in frames nobody
    // sees its time and events go on but nothing is moved; the next drawn frame shows where it
    // has got to.
    bool onlyWhenSeen = false;

    AnimationClip& AddClip(AnimationClip c);
    const AnimationClip* GetClip(std::string_view name) const;

    // Plays the default clip; false (and a log line) when there is none.
    bool Play();
    // Plays a clip from its start; false (and a log line) when it does not exist.
    bool Play(std::string_view name);
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(std::string_view name) const { return playing_ && current_ == name; }
    float time() const { return time_; }
    // Jumps the playing clip to a time and applies it.
    void Sample(float time);

    void OnEnable() override;
    void Update() override;

private:
    void Advance(float dt);
    void Apply(const AnimationClip& c, float t);
    std::string current_;
    // Where Apply held current_ back while no frame was drawn (only Play changes current_,
    // and it drops what was held).
    float unshownTime_ = 0.f;
    bool unshown_ = false;
    float time_ = 0.f;
    bool playing_ = false;
};

}  // namespace engine
