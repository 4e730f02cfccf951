#pragma once

#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace engine {

// Turns a Transform, locally or in world space, to Euler angles (degrees) in one of the
// rotate modes.
class RotationTweener final : public Tween {
public:
    RotationTweener(Transform& transform, const Vector3& endEuler, float duration, RotateMode mode, bool local);

    RotateMode mode() const { return mode_; }

protected:
    void Startup() override;
    bool Apply(float eased, int loop, int incrementalLoops) override;

private:
    Quaternion Read() const;
    void Write(const Quaternion& q);

    Handle<Transform> transform_;
    Vector3 endInput_;
    RotateMode mode_;
    bool local_;

    Quaternion startQ_{1.f, 0.f, 0.f, 0.f};
    Quaternion endQ_{1.f, 0.f, 0.f, 0.f};
    Vector3 startEuler_{0.f};
    Vector3 endEuler_{0.f};
};

}  // namespace engine
