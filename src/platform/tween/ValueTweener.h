#pragma once

#include <cmath>
#include <functional>
#include <utility>

#include "platform/core/MathTypes.h"
#include "platform/tween/Tween.h"

namespace engine {

// Tweens a value of type T (float, Vector2, Vector3, Vector4) read and written through
// functions. The getter is read once, when the tween starts.
template <class T>
class ValueTweener final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTweener(Getter getter, Setter setter, const T& end, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), endInput_(end) {
        duration_ = duration;
    }

    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void Startup() override {
        start_ = getter_ ? getter_() : T{};
        end_ = relative_ ? start_ + endInput_ : endInput_;
    }

    bool Apply(float eased, int /*loop*/, int incrementalLoops) override {
        const T change = end_ - start_;
        T value = start_ + change * static_cast<float>(incrementalLoops) + change * eased;
        if (snapping_) value = Snap(value);
        if (setter_) setter_(value);
        return true;
    }

private:
    static float Snap(float v) { return std::round(v); }
    template <class V>
    static V Snap(const V& v) {
        return glm::round(v);
    }

    Getter getter_;
    Setter setter_;
    T endInput_;
    T start_{};
    T end_{};
};

}  // namespace engine
