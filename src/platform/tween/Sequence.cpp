/*
 * Lays child tweens and callbacks on one timeline and plays them from it. The adding methods ask
 * CanAdd first, Place takes a child over from the manager, and duration_ grows to cover what was
 * added. While playing, Apply turns eased progress into seconds and AdvanceTo moves the children
 * there. time_ and loop_ remember what was last shown, which tells AdvanceTo the callbacks just
 * crossed and Apply that an old pass must be finished first.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"

namespace engine {

Sequence::Sequence() { SetEase(Ease::Linear); }

Sequence::~Sequence() = default;

bool Sequence::CanAdd(const Tween* tween, const char* what) {
    // Refusing changes after the start also keeps items_ fixed while AdvanceTo holds references
    // into it and callbacks run.
    if (hasStarted() || !IsActive()) {
        Log::Warning(std::string("Sequence: ") + what + " ignored, the sequence has already started or was killed");
        return false;
    }
    if (!tween) return true;
    if (tween == this) {
        Log::Warning(std::string("Sequence: ") + what + " ignored, a sequence cannot hold itself");
        return false;
    }
    if (tween->isNested() || tween->hasStarted() || !tween->IsActive()) {
        Log::Warning(std::string("Sequence: ") + what +
                     " ignored, the tween is already in a sequence, has started or was killed");
        return false;
    }
    return true;
}

Sequence& Sequence::Place(double at, Tween& tween) {
    TweenManager* manager = TweenManager::Find();
    std::unique_ptr<Tween> owned = manager ? manager->Release(tween) : nullptr;
    if (!owned) {
        Log::Warning("Sequence: the tween is not held by the tween manager; not added");
        return *this;
    }
    // The fullDuration of an endless child is infinite and would make duration_ infinite too, so
    // this must come before the end is computed.
    if (owned->loops_ < 0) {
        Log::Warning("Sequence: a tween with endless loops plays once inside a sequence");
        owned->loops_ = 1;
    }
    owned->parent_ = this;
    owned->playing_ = true;
    const double end = at + owned->fullDuration();
    duration_ = static_cast<float>(std::max<double>(duration_, end));
    lastPlaced_ = at;
    Item item;
    item.at = at;
    item.tween = std::move(owned);
    // upper_bound lands behind equal times, which keeps insertion order: with items at 0, 1 and 1,
    // a new one at 1 goes in fourth.
    auto pos = std::upper_bound(items_.begin(), items_.end(), at, [](double a, const Item& i) { return a < i.at; });
    items_.insert(pos, std::move(item));
    return *this;
}

Sequence& Sequence::Append(Tween& tween) {
    if (!CanAdd(&tween, "Append")) return *this;
    return Place(duration_, tween);
}

Sequence& Sequence::Join(Tween& tween) {
    if (!CanAdd(&tween, "Join")) return *this;
    return Place(lastPlaced_, tween);
}

Sequence& Sequence::Insert(float at, Tween& tween) {
    if (!CanAdd(&tween, "Insert")) return *this;
    return Place(std::max(0.f, at), tween);
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!CanAdd(nullptr, "AppendInterval")) return *this;
    duration_ += std::max(0.f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!CanAdd(nullptr, "PrependInterval")) return *this;
    const double shift = std::max(0.f, seconds);
    // One shift for all items leaves them sorted, so no new sort is needed.
    for (auto& item : items_) item.at += shift;
    lastPlaced_ += shift;
    duration_ += static_cast<float>(shift);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) { return InsertCallback(duration_, std::move(fn)); }

Sequence& Sequence::InsertCallback(float at, Callback fn) {
    if (!CanAdd(nullptr, "InsertCallback")) return *this;
    Item item;
    item.at = std::max(0.f, at);
    item.callback = std::move(fn);
    duration_ = static_cast<float>(std::max<double>(duration_, item.at));
    auto pos =
        std::upper_bound(items_.begin(), items_.end(), item.at, [](double a, const Item& i) { return a < i.at; });
    items_.insert(pos, std::move(item));
    return *this;
}

bool Sequence::AdvanceTo(double time) {
    if (time >= time_) {
        const double from = time_;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            Item& item = items_[i];
            if (!item.tween) {
                // A callback fires when the timeline reaches it (one at 0 as soon as it starts).
                if (item.at > from && item.at <= time + 1e-9) {
                    // The second argument is how long ago the moment passed. A false result means
                    // the callback killed the sequence or its target is gone, so the remaining
                    // items are not played.
                    if (!Fire(item.callback, time - item.at)) return true;
                }
                continue;
            }
            Tween& child = *item.tween;
            const double local = time - item.at;
            // A child is not touched before its moment, so its Startup reads the value that
            // earlier children have left by then.
            if (local < 0.0 && !child.hasStarted()) continue;
            // A finished child is not written again, which leaves its property free for whatever
            // runs after it.
            if (child.IsComplete() && local >= child.fullDuration()) continue;
            if (!child.GotoPosition(local)) return false;
            if (!IsActive()) return true;  // a callback killed the sequence
        }
    } else {
        // Playing backwards (yoyo): later children first, so earlier ones have the last word.
        for (std::size_t i = items_.size(); i-- > 0;) {
            Item& item = items_[i];
            if (!item.tween || !item.tween->hasStarted()) continue;
            if (!item.tween->GotoPosition(time - item.at)) return false;
            if (!IsActive()) return true;
        }
    }
    time_ = time;
    return true;
}

void Sequence::RewindChildren() {
    // Last to first, so when two children drive the same property the start value of the earlier
    // one is written last and stays.
    for (std::size_t i = items_.size(); i-- > 0;)
        if (items_[i].tween) items_[i].tween->RewindAll();
    // A callback needs a time greater than time_, so only a value below 0 lets one at 0 fire again
    // in the next pass.
    time_ = -1.0;
}

void Sequence::RewindValues() {
    RewindChildren();
    loop_ = -1;
}

bool Sequence::Apply(float eased, int loop, int /*incrementalLoops*/) {
    const double time = static_cast<double>(eased) * duration_;
    if (loop_ >= 0 && loop != loop_) {
        if (loopType() == LoopType::Yoyo) {
            // Finish the pass that just ended before turning round.
            const bool wasForward = (loop_ % 2) == 0;
            // Even loops run forwards and end at duration_, odd ones run back and end at 0.
            if (!AdvanceTo(wasForward ? duration_ : 0.0)) return false;
        } else {
            // With a duration of 2, a jump from 1.9 in loop 0 to 0.1 in loop 1 first plays up to
            // 2, so an item at 1.95 is not lost. Then the children are rewound and played to 0.1.
            if (!AdvanceTo(duration_)) return false;
            if (!IsActive()) return true;
            RewindChildren();
        }
    }
    loop_ = loop;
    if (!IsActive()) return true;
    return AdvanceTo(time);
}

}  // namespace engine
