#pragma once

namespace engine {

// Easing curves: map the normalized time of a tween (0..1) to its progress. Back and Elastic
// curves overshoot, so progress may leave 0..1 in between; every curve is 0 at 0 and 1 at 1.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    // Progress at normalized time t; t is clamped to 0..1.
    static float Evaluate(Ease ease, float t);
    // Name as written in code ("OutBack"), for logs and data files.
    static const char* Name(Ease ease);
    // Parses a name; false (and `out` untouched) when unknown.
    static bool Parse(const char* name, Ease& out);
    static constexpr int kCount = static_cast<int>(Ease::InOutBounce) + 1;
};

}  // namespace engine
