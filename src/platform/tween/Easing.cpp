/*
 * Maps progress in 0..1 to an eased value for a curve chosen by enum, and converts curves to and
 * from names. Evaluate settles both ends first, so its formulas see only t strictly between 0 and
 * 1. The in-out curves fit an in-curve into the first half and an out-curve into the second,
 * meeting at 0.5. Back and elastic curves leave 0..1 on the way, so callers must not assume a
 * bounded result.
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
// InOutBack halves its output, so it needs this larger constant to keep its dip near 0.1, about
// the same as InBack has with kBack.
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
    // n is d squared, so the first arc reaches 1 at t = 1/d. Later arcs are the same parabola
    // shifted and raised: the second is 0.25 + 0.75 = 1 at both ends and 0.75 in the middle.
    // Changing one constant alone breaks the joins.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    // At t = 1 the formula would give about 1.0005, so the end values are returned directly.
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    // The period is 0.3 and the shift of 0.075 is a quarter of it, so at t = 0 the sine is -1 and
    // cancels the + 1.
    constexpr float c = (2.f * kPi) / 0.3f;
    return std::pow(2.f, -10.f * t) * std::sin((t - 0.075f) * c) + 1.f;
}

float InElastic(float t) { return 1.f - OutElastic(1.f - t); }

// The order must match the numeric values of Ease, because Name indexes with them and Parse casts
// the index back.
const char* const kNames[Easing::kCount] = {
    "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",   "OutElastic",
    "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
};

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    if (!(t > 0.f)) return 0.f;  // also catches NaN
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutCubic: {
            // The factor makes the halves meet: 4 * 0.5^3 = 0.5, as 8 does for the fourth power
            // and 16 for the fifth.
            if (t < 0.5f) return 4.f * t * t * t;
            const float u = 1.f - t;
            return 1.f - 4.f * u * u * u;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            const float u = 1.f - t;
            return 1.f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.f * t * t * t * t;
            const float u = 1.f - t;
            return 1.f - 8.f * u * u * u * u;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = 1.f - t;
            return 1.f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.f * t * t * t * t * t;
            const float u = 1.f - t;
            return 1.f - 16.f * u * u * u * u * u;
        }
        // The exponential curves are rescaled so they meet 0 and 1 exactly.
        case Ease::InExpo: return (std::pow(2.f, 10.f * (t - 1.f)) - 0.0009765625f) / (1.f - 0.0009765625f);
        case Ease::OutExpo: return 1.f - Evaluate(Ease::InExpo, 1.f - t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * Evaluate(Ease::InExpo, 2.f * t)
                            : 0.5f + 0.5f * Evaluate(Ease::OutExpo, 2.f * t - 1.f);
        case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc: {
            const float u = t - 1.f;
            return std::sqrt(1.f - u * u);
        }
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * Evaluate(Ease::InCirc, 2.f * t)
                            : 0.5f + 0.5f * Evaluate(Ease::OutCirc, 2.f * t - 1.f);
        case Ease::InElastic: return InElastic(t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return t < 0.5f ? 0.5f * InElastic(2.f * t) : 0.5f + 0.5f * OutElastic(2.f * t - 1.f);
        // Negative until t is about 0.63, with its lowest point near -0.1 at t = 0.42.
        case Ease::InBack: return t * t * ((kBack + 1.f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.f;
            return u * u * ((kBack + 1.f) * u + kBack) + 1.f;
        }
        case Ease::InOutBack: {
            float u = 2.f * t;
            if (u < 1.f) return 0.5f * (u * u * ((kBackInOut + 1.f) * u - kBackInOut));
            u -= 2.f;
            return 0.5f * (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f);
        }
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        // At t = 0.25, OutBounce(0.5) is 0.765625, so the result is 0.5 * 0.234375, about 0.117.
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t)) : 0.5f + 0.5f * OutBounce(2.f * t - 1.f);
    }
    // A value that matches no case eases linearly, in line with the "Linear" that Name gives for
    // one out of range.
    return t;
}

const char* Easing::Name(Ease ease) {
    const int i = static_cast<int>(ease);
    return i >= 0 && i < kCount ? kNames[i] : "Linear";
}

bool Easing::Parse(const char* name, Ease& out) {
    if (!name) return false;
    // The match is exact, including case; out keeps its old value when nothing matches.
    for (int i = 0; i < kCount; ++i)
        if (std::strcmp(name, kNames[i]) == 0) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

}  // namespace engine
