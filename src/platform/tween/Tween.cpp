/*
 * Runs the life of a tween: settings, delay, loops, callbacks, completion and killing, and builds
 * the ready-made tweens. GotoPosition is the centre: it turns a time into a loop and an eased
 * progress, hands them to the subclass through Startup and Apply, then fires the callbacks. Since
 * any callback may kill the tween or destroy its target, each Fire is followed by a check before
 * going on. The factories give their tweens to the manager, while a tween with a parent_ is
 * controlled through its sequence.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/RotationTweener.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/ShakeTweener.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/ValueTweener.h"

namespace engine {

namespace {

// Frame times add up in floats: a moment this close counts as reached.
constexpr double kReachedSlack = 1e-6;

// More step callbacks than this in one frame are skipped: the frame was absurdly long.
constexpr int kMaxStepCallbacksPerFrame = 1000;

// Turns NaN, infinite and negative times into 0, which GotoPosition handles as a tween that ends
// at once. Without this a NaN duration would spread into the progress and the values written.
float Sanitized(float seconds, const char* what) {
    if (!std::isfinite(seconds) || seconds < 0.f) {
        Log::Warning(std::string("Tween: ") + what + " of " + std::to_string(seconds) + " s treated as 0 s");
        return 0.f;
    }
    return seconds;
}

}  // namespace

// The default ease is copied here, so changing defaultEase later leaves existing tweens as they
// are.
Tween::Tween() : ease_(defaultEase) {}

Tween::~Tween() = default;

// ---- settings ----

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // The sequence sized its timeline from fullDuration when the tween was placed, so the loop
    // count must not change afterwards.
    if (parent_) {
        Log::Warning("Tween: SetLoops ignored on a tween inside a sequence");
        return *this;
    }
    // Any negative count becomes -1, the mark for endless, and 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Progress is measured from the end of the delay, so moving it midway would make the value
    // jump.
    if (started_) {
        Log::Warning("Tween: SetDelay ignored, the tween has already started");
        return *this;
    }
    delay_ = Sanitized(seconds, "delay");
    return *this;
}

Tween& Tween::SetUpdate(bool independentUpdate) {
    independent_ = independentUpdate;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    relative_ = relative;
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    snapping_ = snapping;
    return *this;
}

Tween& Tween::SetTarget(Object& target) {
    // The flag records that a target was set at all; with the handle alone, a target that is gone
    // would look like one never given.
    target_ = Handle<Object>(target);
    hasTarget_ = true;
    return *this;
}

Tween& Tween::SetLink(Object& owner) {
    link_ = Handle<Object>(owner);
    hasLink_ = true;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    id_ = std::move(id);
    return *this;
}

Tween& Tween::OnStart(Callback fn) {
    onStart_ = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(Callback fn) {
    onUpdate_ = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(Callback fn) {
    onStepComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(Callback fn) {
    onComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(Callback fn) {
    onKill_ = std::move(fn);
    return *this;
}

double Tween::fullDuration() const {
    // A delay of 0.5, a duration of 2 and 3 loops give 6.5 s; the delay counts once, not per loop.
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay_) + static_cast<double>(duration_) * std::max(1, loops_);
}

// ---- control ----

void Tween::Play() {
    if (parent_) {
        Log::Warning("Tween: Play ignored on a tween inside a sequence; play the sequence");
        return;
    }
    // Killing is final: a killed tween cannot be set playing again.
    if (!killed_) playing_ = true;
}

void Tween::Pause() {
    if (parent_) {
        Log::Warning("Tween: Pause ignored on a tween inside a sequence; pause the sequence");
        return;
    }
    playing_ = false;
}

// Jumps to the end through GotoPosition, so a tween that has not started yet still runs Startup
// and its callbacks, and then kills it.
void Tween::Complete() {
    if (killed_) return;
    if (parent_) {
        Log::Warning("Tween: Complete ignored on a tween inside a sequence; complete the sequence");
        return;
    }
    if (loops_ < 0) {
        // Endless: finish the loop being played.
        const double played = std::max(0.0, elapsed_ - delay_);
        // With a duration of 1 and 2.5 s played, loop is 2 and loops_ becomes 3, so the tween ends
        // at the close of its third loop. The cap keeps the conversion to int in range.
        const int loop = duration_ > 0.f ? static_cast<int>(std::min(std::floor(played / duration_), 1e8)) : 0;
        loops_ = loop + 1;
    }
    // Callbacks fired from here mark no lag: they happen now.
    TweenManager* manager = TweenManager::Find();
    const double savedDt = manager ? manager->stepDt_ : 0.0;
    if (manager) manager->stepDt_ = 0.0;
    const bool alive = GotoPosition(fullDuration());
    // Restored because Complete can be called from a callback in the middle of a manager step,
    // whose later callbacks still need the real step length.
    if (manager) manager->stepDt_ = savedDt;
    // If the target or link was lost on the way, onKill_ is not fired. If a callback has already
    // killed the tween, this does nothing.
    MarkKilled(!alive);
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (parent_) {
        Log::Warning("Tween: Kill ignored on a tween inside a sequence; kill the sequence");
        return;
    }
    if (complete && !complete_) {
        Complete();
        return;
    }
    MarkKilled(false);
}

// Marks the tween dead without destroying it, because the call may come from one of its own
// callbacks with GotoPosition still on the stack. holes_ tells the manager that a tween has died.
void Tween::MarkKilled(bool quietly) {
    if (killed_) return;
    killed_ = true;
    playing_ = false;
    if (TweenManager* manager = TweenManager::Find()) manager->holes_ = true;
    if (!quietly && onKill_) {
        // Taken out of the member first: if the callback calls Kill again, onKill_ is already
        // empty and cannot fire a second time.
        Callback fn = std::move(onKill_);
        onKill_ = nullptr;
        killed_ = false;  // let Fire run it
        Fire(fn, 0.0);
        killed_ = true;
    }
}

// A nested tween is killed through the outermost sequence, so the killed_ flag that matters while
// playing is found up there.
Tween& Tween::root() {
    Tween* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// A target or link that was never set does not count against the tween; one that was set and is
// gone does.
bool Tween::LifelinesAlive() const { return (!hasTarget_ || target_) && (!hasLink_ || link_); }

// Runs a callback and tells the caller whether to carry on: false once the outermost tween is
// killed or this tween's target or link is gone. An empty callback still reports a kill that
// happened earlier.
bool Tween::Fire(const Callback& fn, double lag) {
    Tween& top = root();
    if (!fn) return !top.killed_;
    TweenManager* manager = TweenManager::Find();
    float savedLag = 0.f;
    if (manager) {
        savedLag = manager->eventLag_;
        const double dt = manager->stepDt_;
        // The lag is published as a share of the step: 0.01 s late in a 0.04 s step gives 0.25.
        // Outside a step dt is 0, and so is the lag.
        manager->eventLag_ = dt > 0.0 ? static_cast<float>(std::clamp(lag / dt, 0.0, 1.0)) : 0.f;
    }
    // An exception is logged and stops here, so the tween plays on and eventLag_ is still restored
    // below.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("A tween callback threw: ") + e.what());
    } catch (...) {
        Log::Error("A tween callback threw");
    }
    // Callbacks can nest, for instance when one completes another tween, so the outer one gets its
    // own lag back.
    if (manager) manager->eventLag_ = savedLag;
    return !top.killed_ && LifelinesAlive();
}

void Tween::RewindValues() { Apply(Easing::Evaluate(ease_, 0.f), 0, 0); }

// Goes back to the start but keeps started_, so Startup and onStart_ do not run again and the
// start value first read is reused. A tween that never started has written nothing and is left
// alone.
void Tween::RewindAll() {
    elapsed_ = 0.0;
    completedLoops_ = 0;
    complete_ = false;
    if (started_) RewindValues();
}

// Shows the tween at a position in seconds, delay included, which may jump or lie before the last
// one. False means that the target or link was lost or Apply failed; a kill from a callback ends
// the work early but still returns true while both are alive.
bool Tween::GotoPosition(double position) {
    if (!LifelinesAlive()) return false;
    elapsed_ = position;
    if (position + kReachedSlack < delay_) {
        // Only a sequence playing backwards brings a started tween back before its start.
        if (started_) {
            completedLoops_ = 0;
            complete_ = false;
            RewindValues();
        }
        return LifelinesAlive();
    }
    if (!started_) {
        // Startup waits until the delay is over, so it reads the value of that moment and not the
        // one at creation. The flag is set first, so code run from Startup or onStart_ already
        // finds the tween started.
        started_ = true;
        Startup();
        if (!Fire(onStart_, position - delay_)) return LifelinesAlive();
    }

    const double t = std::max(0.0, position - delay_);
    int loop = 0;
    double p = 1.0;
    bool done = false;
    if (duration_ <= 0.f) {
        // Nothing to play: a zero-length tween ends at once, whatever its loops.
        loop = std::max(loops_, 1) - 1;
        // p stays 1 here. A yoyo with 2 loops therefore lands on loop 1, which runs backwards, and
        // ends at its start value.
        done = true;
    } else {
        // With a duration of 2 and 4 loops, t = 5 gives k = 2 and p = 0.5, while t = 8 gives k =
        // 4, which is past the last loop, so loop is 3 and the tween is done.
        const double k = std::floor((t + kReachedSlack) / duration_);
        if (loops_ >= 0 && k >= loops_) {
            loop = loops_ - 1;
            done = true;
        } else {
            loop = static_cast<int>(std::min(k, 1e8));
            // The slack above can round k up just before a boundary, which makes the difference
            // slightly negative; the clamp brings it back to 0.
            p = std::clamp((t - k * duration_) / duration_, 0.0, 1.0);
        }
    }

    // Odd loops mirror the progress before easing, so the way back retraces the same curve: in
    // loop 3, p = 0.25 is shown as 0.75.
    const bool backward = loopType_ == LoopType::Yoyo && (loop % 2) == 1;
    const float progress = static_cast<float>(backward ? 1.0 - p : p);
    const int incremental = loopType_ == LoopType::Incremental ? loop : 0;
    if (!Apply(Easing::Evaluate(ease_, progress), loop, incremental)) return false;
    // A setter, or a callback inside a sequence, may have killed the tween during Apply; no
    // further callbacks run then.
    if (root().killed_) return LifelinesAlive();
    if (!Fire(onUpdate_, 0.0)) return LifelinesAlive();

    const int nowCompleted = done ? std::max(loops_, 1) : loop;
    // When a sequence plays backwards the count drops too, so the same loops report again on the
    // next way forwards.
    if (nowCompleted < completedLoops_) completedLoops_ = nowCompleted;
    // After 5000 loops in one call the count jumps to 4000 and only the last 1000 are reported.
    if (nowCompleted - completedLoops_ > kMaxStepCallbacksPerFrame)
        completedLoops_ = nowCompleted - kMaxStepCallbacksPerFrame;
    while (completedLoops_ < nowCompleted) {
        ++completedLoops_;
        // One call per finished loop, oldest first, each with its own lag: at t = 5 with a
        // duration of 2, loop 1 ended 3 s ago and loop 2 ended 1 s ago.
        if (!Fire(onStepComplete_, t - static_cast<double>(completedLoops_) * duration_)) return LifelinesAlive();
    }
    // complete_ keeps onComplete_ from firing on each later call past the end. It is cleared once
    // the position is back inside, so a replay can complete again.
    if (done && !complete_) {
        complete_ = true;
        if (!Fire(onComplete_, t - static_cast<double>(std::max(loops_, 1)) * duration_)) return LifelinesAlive();
    } else if (!done) {
        complete_ = false;
    }
    return true;
}

// ---- ready-made tweens ----

namespace {

// The manager owns the tween from here on; callers get only a reference, which must not outlive it
// there.
Tween& AddTween(std::unique_ptr<Tween> tween) { return TweenManager::Instance().Add(std::move(tween)); }

// Builds a tween from a getter and a setter. Setting the target matters for more than lookup: it
// makes GotoPosition stop before using lambdas that point to a destroyed object.
template <class T>
Tween& AddValue(Object& target, std::function<T()> getter, std::function<void(const T&)> setter, const T& to,
                float duration) {
    auto tween = std::make_unique<ValueTweener<T>>(std::move(getter), std::move(setter), to, duration);
    tween->SetTarget(target);
    return AddTween(std::move(tween));
}

float Duration(float seconds) { return Sanitized(seconds, "duration"); }

}  // namespace

Tween& Tween::Move(Transform& t, const Vector3& to, float duration, bool snapping) {
    // The lambdas keep a bare pointer and do not check it themselves; they rely on the target that
    // AddValue sets.
    Transform* tr = &t;
    return AddValue<Vector3>(
               t, [tr] { return tr->position(); }, [tr](const Vector3& v) { tr->position(v); }, to, Duration(duration))
        .SetSnapping(snapping);
}

Tween& Tween::LocalMove(Transform& t, const Vector3& to, float duration, bool snapping) {
    Transform* tr = &t;
    return AddValue<Vector3>(
               t, [tr] { return tr->localPosition(); }, [tr](const Vector3& v) { tr->localPosition(v); }, to,
               Duration(duration))
        .SetSnapping(snapping);
}

namespace {

// One coordinate of a vector property; the others are read afresh on every write, so they
// stay wherever something else puts them.
template <class Get, class Set>
Tween& AxisTween(Transform& t, int axis, float to, float duration, Get get, Set set) {
    Transform* tr = &t;
    return AddValue<float>(
        t, [tr, axis, get] { return get(*tr)[axis]; },
        [tr, axis, get, set](const float& v) {
            // The vector is a copy, so it has to be written back whole: from (1, 2, 3), axis 1 and
            // v = 5 write (1, 5, 3).
            Vector3 value = get(*tr);
            value[axis] = v;
            set(*tr, value);
        },
        to, Duration(duration));
}

// Getter and setter share one overloaded name, which cannot be passed to a template as it is;
// these lambdas pick the overload.
auto GetPosition = [](const Transform& t) { return t.position(); };
auto SetPosition = [](Transform& t, const Vector3& v) { t.position(v); };
auto GetLocalPosition = [](const Transform& t) { return t.localPosition(); };
auto SetLocalPosition = [](Transform& t, const Vector3& v) { t.localPosition(v); };
auto GetScale = [](const Transform& t) { return t.localScale(); };
auto SetScale = [](Transform& t, const Vector3& v) { t.localScale(v); };

}  // namespace

Tween& Tween::MoveX(Transform& t, float to, float d) { return AxisTween(t, 0, to, d, GetPosition, SetPosition); }
Tween& Tween::MoveY(Transform& t, float to, float d) { return AxisTween(t, 1, to, d, GetPosition, SetPosition); }
Tween& Tween::MoveZ(Transform& t, float to, float d) { return AxisTween(t, 2, to, d, GetPosition, SetPosition); }
Tween& Tween::LocalMoveX(Transform& t, float to, float d) {
    return AxisTween(t, 0, to, d, GetLocalPosition, SetLocalPosition);
}
Tween& Tween::LocalMoveY(Transform& t, float to, float d) {
    return AxisTween(t, 1, to, d, GetLocalPosition, SetLocalPosition);
}
Tween& Tween::LocalMoveZ(Transform& t, float to, float d) {
    return AxisTween(t, 2, to, d, GetLocalPosition, SetLocalPosition);
}
Tween& Tween::ScaleX(Transform& t, float to, float d) { return AxisTween(t, 0, to, d, GetScale, SetScale); }
Tween& Tween::ScaleY(Transform& t, float to, float d) { return AxisTween(t, 1, to, d, GetScale, SetScale); }
Tween& Tween::ScaleZ(Transform& t, float to, float d) { return AxisTween(t, 2, to, d, GetScale, SetScale); }

Tween& Tween::Rotate(Transform& t, const Vector3& to, float duration, RotateMode mode) {
    // No SetTarget is needed here, because the RotationTweener constructor sets the Transform as
    // its own target.
    return AddTween(std::make_unique<RotationTweener>(t, to, Duration(duration), mode, false));
}

Tween& Tween::LocalRotate(Transform& t, const Vector3& to, float duration, RotateMode mode) {
    return AddTween(std::make_unique<RotationTweener>(t, to, Duration(duration), mode, true));
}

Tween& Tween::Scale(Transform& t, const Vector3& to, float duration) {
    Transform* tr = &t;
    return AddValue<Vector3>(
        t, [tr] { return tr->localScale(); }, [tr](const Vector3& v) { tr->localScale(v); }, to, Duration(duration));
}

Tween& Tween::Scale(Transform& t, float uniform, float duration) { return Scale(t, Vector3(uniform), duration); }

Tween& Tween::ShakeLocalPosition(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                                 bool snapping, bool fadeOut) {
    Transform* tr = &t;
    // The duration goes on unchecked because ShakeVector3 cleans it up.
    return ShakeVector3(
        t, [tr] { return tr->localPosition(); }, [tr](const Vector3& v) { tr->localPosition(v); }, duration, strength,
        vibrato, randomness, snapping, fadeOut);
}

Tween& Tween::ToFloat(Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                      float duration) {
    // Adapts a setter that takes its value by copy to the reference form AddValue expects, and
    // turns an empty one into a call that does nothing.
    std::function<void(const float&)> set = [s = std::move(setter)](const float& v) {
        if (s) s(v);
    };
    return AddValue<float>(target, std::move(getter), std::move(set), to, Duration(duration));
}

Tween& Tween::ToVector2(Object& target, std::function<Vector2()> getter, std::function<void(const Vector2&)> setter,
                        const Vector2& to, float duration) {
    return AddValue<Vector2>(target, std::move(getter), std::move(setter), to, Duration(duration));
}

Tween& Tween::ToVector3(Object& target, std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                        const Vector3& to, float duration) {
    return AddValue<Vector3>(target, std::move(getter), std::move(setter), to, Duration(duration));
}

Tween& Tween::ShakeVector2(Object& target, std::function<Vector2()> getter, std::function<void(const Vector2&)> setter,
                           float duration, const Vector2& strength, int vibrato, float randomness, bool snapping,
                           bool fadeOut) {
    // The shake works on three components, so z is filled with 0 here and dropped again in the
    // setter.
    auto get = [g = std::move(getter)] { return g ? Vector3(g(), 0.f) : Vector3(0.f); };
    auto set = [s = std::move(setter)](const Vector3& v) {
        if (s) s(Vector2(v));
    };
    // With no strength along z and planar points, the whole swing stays in the two components that
    // are kept.
    auto tween = std::make_unique<ShakeTweener>(get, set, Duration(duration), Vector3(strength, 0.f), vibrato,
                                                randomness, fadeOut, true);
    tween->SetTarget(target);
    tween->SetSnapping(snapping);
    return AddTween(std::move(tween));
}

Tween& Tween::ShakeVector3(Object& target, std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                           float duration, const Vector3& strength, int vibrato, float randomness, bool snapping,
                           bool fadeOut) {
    auto tween = std::make_unique<ShakeTweener>(std::move(getter), std::move(setter), Duration(duration), strength,
                                                vibrato, randomness, fadeOut, false);
    tween->SetTarget(target);
    tween->SetSnapping(snapping);
    return AddTween(std::move(tween));
}

// The cast holds only as long as Add returns a reference to the very tween it was given.
Sequence& Tween::CreateSequence() { return static_cast<Sequence&>(AddTween(std::make_unique<Sequence>())); }

Tween& Tween::Delay(float seconds) {
    // Has nothing to read or write: it only lets time pass, so its use lies in its callbacks or in
    // filling time in a sequence.
    auto tween = std::make_unique<ValueTweener<float>>(nullptr, nullptr, 0.f, Duration(seconds));
    tween->SetEase(Ease::Linear);
    return AddTween(std::move(tween));
}

// ---- by target ----

int Tween::KillTweensOf(const Object& target, bool complete) {
    // With no manager there are no held tweens to act on, so this and the calls below answer 0.
    TweenManager* m = TweenManager::Find();
    return m ? m->Kill(target, complete) : 0;
}
int Tween::CompleteTweensOf(const Object& target) {
    TweenManager* m = TweenManager::Find();
    return m ? m->Complete(target) : 0;
}
int Tween::PauseTweensOf(const Object& target) {
    TweenManager* m = TweenManager::Find();
    return m ? m->Pause(target) : 0;
}
int Tween::PlayTweensOf(const Object& target) {
    TweenManager* m = TweenManager::Find();
    return m ? m->Play(target) : 0;
}
int Tween::CountTweensOf(const Object& target) {
    TweenManager* m = TweenManager::Find();
    return m ? m->Count(target) : 0;
}

}  // namespace engine
