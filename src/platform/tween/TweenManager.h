#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace engine {

class Object;
class Tween;

// Owns and plays every tween of an engine, once per frame after the components' Update.
// Each tween advances by the frame's game time, or by its real time when it was set to
// update independently of the time scale.
class TweenManager final : public EngineSystem {
public:
    TweenManager();
    ~TweenManager() override;

    // The current engine's manager, made on first use.
    static TweenManager& Instance();
    // The current engine's manager if it exists.
    static TweenManager* Find();

    int order() const override { return 100; }
    void Update() override;

    // Takes a new tween; it plays from this frame on.
    Tween& Add(std::unique_ptr<Tween> tween);
    // Hands a tween over (to a sequence); empty when this manager does not hold it.
    std::unique_ptr<Tween> Release(Tween& tween);

    // Over the tweens (not those inside sequences) whose target is `target`.
    int Kill(const Object& target, bool complete = false);
    int Complete(const Object& target);
    int Pause(const Object& target);
    int Play(const Object& target);
    int Count(const Object& target) const;
    int KillAll(bool complete = false);

    // Tweens still active.
    int activeCount() const;

private:
    friend class Tween;

    void Step(Tween& tween, double dt);
    void Sweep();

    std::vector<std::unique_ptr<Tween>> tweens_;
    bool passing_ = false;
    bool holes_ = false;
    std::int64_t lastPassFrame_ = -1;
    double stepDt_ = 0.0;   // time of the tween being stepped, for callbacks' lag
    float eventLag_ = 0.f;  // fraction of the frame left after the callback being fired
};

}  // namespace engine
