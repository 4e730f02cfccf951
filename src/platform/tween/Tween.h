#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenTypes.h"

namespace engine {

class Transform;
class Sequence;
class TweenManager;

// One running animation, owned by the TweenManager (or by the Sequence it was added to).
// Tweens play on their own as soon as they are made, start after their delay (capturing the
// animated value only then), and are killed once complete. Keep a Handle<Tween> to refer to
// one on a later frame; a killed tween is inert (IsActive() false) until it is swept away.
//
// A tween with a target (every ready-made tween has one) ends quietly, without callbacks,
// as soon as the target is destroyed; SetLink adds a second object it must not outlive,
// typically the component whose callbacks it calls.
class Tween : public Object {
public:
    using Callback = std::function<void()>;

    ~Tween() override;

    // ---- settings (fluent; make them before the tween starts) ----
    Tween& SetEase(Ease ease);
    // loops: number of plays, -1 for endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // true: runs on real time, so it keeps playing at time scale 0.
    Tween& SetUpdate(bool independentUpdate);
    // The end value becomes an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Values are rounded to whole units (pixels) when applied.
    Tween& SetSnapping(bool snapping);
    Tween& SetTarget(Object& target);
    Tween& SetLink(Object& owner);
    Tween& SetId(std::string id);
    Tween& OnStart(Callback fn);
    Tween& OnUpdate(Callback fn);
    Tween& OnStepComplete(Callback fn);
    Tween& OnComplete(Callback fn);
    Tween& OnKill(Callback fn);

    // ---- control ----
    void Play();
    void Pause();
    // Goes to the end (firing what is left of the callbacks) and is killed. A tween with
    // endless loops ends at the end of its current loop.
    void Complete();
    // Stops at once; with complete, goes to the end first.
    void Kill(bool complete = false);

    // ---- state ----
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && playing_; }
    bool IsComplete() const { return complete_; }
    bool hasStarted() const { return started_; }
    bool isNested() const { return parent_ != nullptr; }
    bool isIndependentUpdate() const { return independent_; }
    Ease ease() const { return ease_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    float delay() const { return delay_; }
    // One loop, without the delay.
    float duration() const { return duration_; }
    // Delay plus every loop; infinity for endless loops.
    double fullDuration() const;
    // Time played so far, delay included.
    double elapsed() const { return elapsed_; }
    int completedLoops() const { return completedLoops_; }
    const std::string& id() const { return id_; }
    Object* target() const { return target_.get(); }

    // The ease a tween gets when none is set.
    static inline Ease defaultEase = Ease::OutQuad;

    // ---- ready-made tweens of a Transform (the transform is their target) ----
    static Tween& Move(Transform& t, const Vector3& to, float duration, bool snapping = false);
    static Tween& MoveX(Transform& t, float to, float duration);
    static Tween& MoveY(Transform& t, float to, float duration);
    static Tween& MoveZ(Transform& t, float to, float duration);
    static Tween& LocalMove(Transform& t, const Vector3& to, float duration, bool snapping = false);
    static Tween& LocalMoveX(Transform& t, float to, float duration);
    static Tween& LocalMoveY(Transform& t, float to, float duration);
    static Tween& LocalMoveZ(Transform& t, float to, float duration);
    // Euler angles in degrees.
    static Tween& Rotate(Transform& t, const Vector3& to, float duration, RotateMode mode = RotateMode::Fast);
    static Tween& LocalRotate(Transform& t, const Vector3& to, float duration, RotateMode mode = RotateMode::Fast);
    static Tween& Scale(Transform& t, const Vector3& to, float duration);
    static Tween& Scale(Transform& t, float uniform, float duration);
    static Tween& ScaleX(Transform& t, float to, float duration);
    static Tween& ScaleY(Transform& t, float to, float duration);
    static Tween& ScaleZ(Transform& t, float to, float duration);
    static Tween& ShakeLocalPosition(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                                     float randomness = 90.f, bool snapping = false, bool fadeOut = true);

    // ---- tweens of any value, read and written through functions ----
    static Tween& ToFloat(Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                          float duration);
    static Tween& ToVector2(Object& target, std::function<Vector2()> getter, std::function<void(const Vector2&)> setter,
                            const Vector2& to, float duration);
    static Tween& ToVector3(Object& target, std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                            const Vector3& to, float duration);
    // Shakes around the value it finds at the start and comes back to it. vibrato: direction
    // changes per second; randomness: degrees of spread of each new direction (0 shakes along
    // one line); fadeOut: the swing shrinks towards the end. Draws from engine::Random.
    static Tween& ShakeVector2(Object& target, std::function<Vector2()> getter,
                               std::function<void(const Vector2&)> setter, float duration, const Vector2& strength,
                               int vibrato = 10, float randomness = 90.f, bool snapping = false, bool fadeOut = true);
    static Tween& ShakeVector3(Object& target, std::function<Vector3()> getter,
                               std::function<void(const Vector3&)> setter, float duration, const Vector3& strength,
                               int vibrato = 10, float randomness = 90.f, bool snapping = false, bool fadeOut = true);
    static Sequence& CreateSequence();
    // A tween that only waits (for callbacks).
    static Tween& Delay(float seconds);

    // ---- by target ----
    static int KillTweensOf(const Object& target, bool complete = false);
    static int CompleteTweensOf(const Object& target);
    static int PauseTweensOf(const Object& target);
    static int PlayTweensOf(const Object& target);
    // Tweens with this target that are still active (paused ones included).
    static int CountTweensOf(const Object& target);

protected:
    Tween();

    // Captures start values; called once, when the delay has passed.
    virtual void Startup() {}
    // Shows the tween at `eased` progress of loop `loop` (progress already mirrored for a
    // backward yoyo loop). `incrementalLoops` is how many whole changes an Incremental tween
    // has gathered. Returns false when a target it writes to is gone.
    virtual bool Apply(float eased, int loop, int incrementalLoops) = 0;
    // Back to the captured start values (a sequence rewinding its children).
    virtual void RewindValues();

    float duration_ = 0.f;
    bool relative_ = false;
    bool snapping_ = false;

private:
    friend class TweenManager;
    friend class Sequence;

    // Moves to `position` (seconds, delay included) and fires what is crossed on the way
    // forward. False when a target or link is gone.
    bool GotoPosition(double position);
    bool LifelinesAlive() const;
    // Fires a callback; `lag` is how far the tween has already run past the moment it marks.
    bool Fire(const Callback& fn, double lag);
    void MarkKilled(bool quietly);
    Tween& root();
    // Back to the start: nothing played, the start values shown again.
    void RewindAll();

    float delay_ = 0.f;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_;
    bool independent_ = false;

    double elapsed_ = 0.0;
    int completedLoops_ = 0;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool playing_ = true;
    Sequence* parent_ = nullptr;

    Handle<Object> target_, link_;
    bool hasTarget_ = false, hasLink_ = false;
    std::string id_;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

    // When the tween was made, so its first step covers only the time it has existed.
    std::int64_t bornFrame_ = -1;
    bool bornBeforePass_ = false;
    bool bornInPass_ = false;
    float bornLag_ = 0.f;  // fraction of the frame left after the event that made it
};

}  // namespace engine
