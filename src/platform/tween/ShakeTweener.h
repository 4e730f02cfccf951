#pragma once

#include <functional>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/tween/Tween.h"

namespace engine {

// Shakes a value around the one it finds at the start: a zig-zag through random points that
// ends back at the start value. The points are drawn from engine::Random when it starts, so a
// seeded run shakes the same way each time.
class ShakeTweener final : public Tween {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(const Vector3&)>;

    // planar: the points stay in the x-y plane (user-interface positions).
    ShakeTweener(Getter getter, Setter setter, float duration, const Vector3& strength, int vibrato, float randomness,
                 bool fadeOut, bool planar);

    const std::vector<Vector3>& points() const { return points_; }
    const Vector3& startValue() const { return start_; }

protected:
    void Startup() override;
    bool Apply(float eased, int loop, int incrementalLoops) override;

private:
    Getter getter_;
    Setter setter_;
    Vector3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    bool planar_;

    Vector3 start_{0.f};
    std::vector<Vector3> points_;  // offsets from the start value, first and last zero
};

}  // namespace engine
