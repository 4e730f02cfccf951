/*
 * Keeps the list of running tweens and moves the playing ones on by the frame's time. Update walks
 * the list and Step advances one tween, ending it when its target is gone or it has completed.
 * Killed and released tweens stay as dead entries until Sweep removes them after the pass, so
 * positions in the list hold while callbacks add, kill or release tweens. The by-target calls work
 * on the same list and skip dead entries.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

namespace engine {

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    // Tweens die with the engine without calling back: the objects they would call are gone.
    tweens_.clear();
}

TweenManager& TweenManager::Instance() { return Engine::Current().System<TweenManager>(); }

TweenManager* TweenManager::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindSystem<TweenManager>() : nullptr;
}

// Records when the tween was made, which Update needs to size its first step. The reference stays
// good when the list grows, since the list holds pointers and not the tweens themselves.
Tween& TweenManager::Add(std::unique_ptr<Tween> tween) {
    Tween& t = *tween;
    const Engine* engine = Engine::TryCurrent();
    const bool inFrame = engine && engine->inFrame();
    t.bornFrame_ = Time::frameCount();
    t.bornInPass_ = passing_;
    t.bornLag_ = passing_ ? eventLag_ : 0.f;
    // Made earlier in this frame (in an Update): the frame's time passed before it existed.
    t.bornBeforePass_ = inFrame && !passing_ && lastPassFrame_ != Time::frameCount();
    tweens_.push_back(std::move(tween));
    return t;
}

// Leaves an empty slot instead of erasing it, because a callback may call this during Update and
// erasing would shift the tweens still to be stepped. The search runs from the back, where newly
// made tweens are.
std::unique_ptr<Tween> TweenManager::Release(Tween& tween) {
    for (std::size_t i = tweens_.size(); i-- > 0;) {
        if (tweens_[i].get() == &tween) {
            holes_ = true;
            return std::move(tweens_[i]);
        }
    }
    return nullptr;
}

void TweenManager::Update() {
    const std::int64_t frame = Time::frameCount();
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    passing_ = true;
    // By index: callbacks may add tweens, which play from the moment they were made.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        if (!t || t->killed_ || !t->playing_) continue;
        double dt = t->independent_ ? unscaled : scaled;
        // Only the first step is cut short. With a frame of 0.016 s, a tween made by a callback
        // with a quarter of the frame left (bornLag_ 0.25) moves 0.004 s.
        if (t->bornFrame_ == frame) {
            if (t->bornInPass_)
                dt *= t->bornLag_;
            else if (t->bornBeforePass_)
                dt = 0.0;
        }
        Step(*t, dt);
    }
    passing_ = false;
    lastPassFrame_ = frame;
    Sweep();
}

void TweenManager::Step(Tween& tween, double dt) {
    stepDt_ = dt;
    const bool alive = tween.GotoPosition(tween.elapsed_ + dt);
    if (!alive) {
        // Both ways of ending only mark the tween, so the reference stays valid until Sweep.
        tween.MarkKilled(true);  // its target is gone: end without calling anyone
    } else if (!tween.killed_ && tween.complete_) {
        // The check on killed_ comes first because a callback fired on the way may have killed the
        // tween already.
        tween.MarkKilled(false);
    }
    stepDt_ = 0.0;
}

void TweenManager::Sweep() {
    if (!holes_) return;
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t || t->killed_; });
    holes_ = false;
}

// Goes by index because Kill may fire callbacks that add tweens, which would invalidate an
// iterator. The size is read anew each time, so a tween added meanwhile for the same target is
// killed and counted too.
int TweenManager::Kill(const Object& target, bool complete) {
    int n = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        if (t && !t->killed_ && t->target_.get() == &target) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

int TweenManager::Complete(const Object& target) {
    int n = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        if (t && !t->killed_ && t->target_.get() == &target) {
            t->Complete();
            ++n;
        }
    }
    return n;
}

// Counts only tweens that were playing; ones already paused are left out.
int TweenManager::Pause(const Object& target) {
    int n = 0;
    for (auto& t : tweens_)
        if (t && !t->killed_ && t->playing_ && t->target_.get() == &target) {
            t->Pause();
            ++n;
        }
    return n;
}

int TweenManager::Play(const Object& target) {
    int n = 0;
    for (auto& t : tweens_)
        if (t && !t->killed_ && !t->playing_ && t->target_.get() == &target) {
            t->Play();
            ++n;
        }
    return n;
}

int TweenManager::Count(const Object& target) const {
    int n = 0;
    for (auto& t : tweens_)
        if (t && !t->killed_ && t->target_.get() == &target) ++n;
    return n;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        if (t && !t->killed_) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

int TweenManager::activeCount() const {
    int n = 0;
    for (auto& t : tweens_)
        if (t && !t->killed_) ++n;
    return n;
}

}  // namespace engine
