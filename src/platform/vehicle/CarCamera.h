#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"

namespace engine {

// Follow camera rig: keeps the object it sits on behind and above a truck, easing after it
// as it moves and turns, and in front of anything solid that would come between them (a
// cast from the truck back to the camera). It never comes closer than `minimumDistance`, so
// a truck backing into it or against a wall is not seen from inside: with no room behind,
// the camera swings up over the truck. Only the transform moves; the camera that renders is
// whatever the object carries. Without a target it takes the object tagged "Player".
// While no frame is drawn it stays where it is, and it snaps behind the truck when frames
// are drawn again: nothing but the picture reads where it stands.
class CarCamera final : public Component {
public:
    // Metres behind and above the truck, and the height above the truck's origin it looks at.
    float distance = 8.0f;
    float height = 3.5f;
    float lookAtHeight = 1.2f;
    // How quickly the rig closes the gap, per second (larger is stiffer).
    float positionDamping = 6.0f;
    float rotationDamping = 3.0f;
    // How far in front of an obstacle the camera stays, metres.
    float obstacleMargin = 0.4f;
    // Closest the camera comes to the point it looks at, metres.
    float minimumDistance = 5.5f;
    // Something solid this close in front of the truck (metres) lifts the rig, by up to
    // wallRise when the truck touches it, so the view looks down past the truck rather than
    // at the wall.
    float wallLook = 7.f;
    float wallRise = 4.f;
    // Tag of the truck to take when none was given.
    std::string targetTag = "Player";

    // Follows this truck from now on, jumping straight behind it.
    void SetPlayerCar(GameObject& car);
    // Takes the object tagged `targetTag` when there is no target; true when one is set.
    bool FindTarget();
    GameObject* playerCar() const { return target_.get(); }
    // Places the rig at its resting spot behind the target at once.
    void Snap();

    void LateUpdate() override;

private:
    Vector3 DesiredPosition(float yawDegrees) const;
    // 0 with the way ahead open, rising to 1 with the truck's nose on something solid.
    float WallAhead() const;
    static float HeadingOf(const Transform& t, float fallback);
    // `wanted` pulled in along the line from `aim` until nothing solid lies between, and
    // swung up when that leaves less than `minimumDistance`.
    Vector3 Unobstructed(const Vector3& aim, const Vector3& wanted) const;
    // Distance to the first solid thing that is not the truck, or `length`.
    float FirstHit(const Vector3& from, const Vector3& direction, float length) const;

    Handle<GameObject> target_;
    float yaw_ = 0.f;        // smoothed heading, degrees about Y
    float rise_ = 0.f;       // smoothed lift for a wall ahead, metres
    bool unplaced_ = false;  // frames went undrawn since the rig last moved
};

}  // namespace engine
