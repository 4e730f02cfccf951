/*
 * Turns a Transform through quaternions or Euler angles. Startup reads the current rotation once
 * as the base, and Apply works out each pose from that base instead of from the last pose, so
 * frames add up no drift and poses can be asked for in any order. Read and Write go through the
 * handle in the chosen space; once the Transform is gone, Apply returns false.
 */
#include "platform/tween/RotationTweener.h"

#include <cmath>

namespace engine {

namespace {

// Spherical interpolation that also extrapolates (overshooting eases) and always takes the
// short way round.
Quaternion Slerp(const Quaternion& a, Quaternion b, float t) {
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.f) {
        b = -b;
        cosTheta = -cosTheta;
    }
    // Nearly equal quaternions bring sin(theta) close to zero, and the divisions below would lose
    // all precision. A normalized straight blend is close enough at such small angles.
    if (cosTheta > 0.9995f) return glm::normalize(a + (b - a) * t);
    const float theta = std::acos(cosTheta);
    const float s = std::sin(theta);
    return glm::normalize(a * (std::sin((1.f - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

// The rotation `delta` applied `times` times, through its angle and axis.
Quaternion Power(const Quaternion& delta, float times) {
    const float angle = glm::angle(delta);
    // A rotation this small has no dependable axis, so it counts as no turn.
    if (std::abs(angle) < 1e-6f) return Quaternion(1.f, 0.f, 0.f, 0.f);
    return glm::angleAxis(angle * times, glm::axis(delta));
}

}  // namespace

RotationTweener::RotationTweener(Transform& transform, const Vector3& endEuler, float duration, RotateMode mode,
                                 bool local)
    : transform_(transform), endInput_(endEuler), mode_(mode), local_(local) {
    duration_ = duration;
    SetTarget(transform);
}

Quaternion RotationTweener::Read() const {
    Transform* t = transform_.get();
    if (!t) return Quaternion(1.f, 0.f, 0.f, 0.f);
    return local_ ? t->localRotation() : t->rotation();
}

void RotationTweener::Write(const Quaternion& q) {
    Transform* t = transform_.get();
    if (!t) return;
    if (local_)
        t->localRotation(q);
    else
        t->rotation(q);
}

void RotationTweener::Startup() {
    startQ_ = Read();
    startEuler_ = math::ToEuler(startQ_);
    switch (mode_) {
        case RotateMode::Fast: endQ_ = relative_ ? startQ_ * math::Euler(endInput_) : math::Euler(endInput_); break;
        case RotateMode::FastBeyond360: endEuler_ = relative_ ? startEuler_ + endInput_ : endInput_; break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd: break;  // the angles are always added
    }
}

bool RotationTweener::Apply(float eased, int /*loop*/, int incrementalLoops) {
    if (!transform_) return false;
    const float inc = static_cast<float>(incrementalLoops);
    switch (mode_) {
        case RotateMode::Fast: {
            Quaternion from = startQ_, to = endQ_;
            if (incrementalLoops > 0) {
                // delta carries the start to the end, and each finished loop applies it once more:
                // with incrementalLoops 2 the pass runs from delta squared times the start to
                // delta cubed times the start.
                const Quaternion delta = endQ_ * glm::inverse(startQ_);
                from = Power(delta, inc) * startQ_;
                to = delta * from;
            }
            Write(Slerp(from, to, eased));
            break;
        }
        case RotateMode::FastBeyond360: {
            const Vector3 change = endEuler_ - startEuler_;
            // The angles are blended as plain numbers, so whole turns survive: from 0 to 720
            // degrees, eased 0.25 gives 180.
            Write(math::Euler(startEuler_ + change * (inc + eased)));
            break;
        }
        // Multiplying on the left turns about the fixed axes; on the right, as in LocalAxisAdd,
        // about the object's own.
        case RotateMode::WorldAxisAdd: Write(math::Euler(endInput_ * (inc + eased)) * startQ_); break;
        case RotateMode::LocalAxisAdd: Write(startQ_ * math::Euler(endInput_ * (inc + eased))); break;
    }
    return true;
}

}  // namespace engine
