#pragma once

#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace engine {

// Tweens, intervals and callbacks laid out on one timeline and played as a single tween.
// A tween added here leaves the manager: the sequence plays it, and it cannot be played,
// paused or killed on its own any more. Build the timeline before the sequence starts.
// Callbacks fire when the timeline passes them going forwards (not on a yoyo's way back).
class Sequence final : public Tween {
public:
    Sequence();
    ~Sequence() override;

    // At the end of the timeline.
    Sequence& Append(Tween& tween);
    // At the same moment as the last tween appended, joined or inserted.
    Sequence& Join(Tween& tween);
    // At `at` seconds from the start of the timeline.
    Sequence& Insert(float at, Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything already laid out later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(float at, Callback fn);

    int itemCount() const { return static_cast<int>(items_.size()); }

protected:
    bool Apply(float eased, int loop, int incrementalLoops) override;
    void RewindValues() override;

private:
    struct Item {
        double at = 0.0;
        std::unique_ptr<Tween> tween;  // empty for a callback
        Callback callback;
    };

    bool CanAdd(const Tween* tween, const char* what);
    Sequence& Place(double at, Tween& tween);
    // Plays the children to `time` seconds of the timeline; false when one lost its target.
    bool AdvanceTo(double time);
    void RewindChildren();

    std::vector<Item> items_;  // kept sorted by `at`, insertion order among equals
    double lastPlaced_ = 0.0;
    double time_ = -1.0;  // timeline position last shown; -1 before the first
    int loop_ = -1;
};

}  // namespace engine
