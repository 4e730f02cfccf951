#include "presentation/FlyingPart.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

void FlyingPart::Update() {
    const float dt = Time::deltaTime();
    age_ += dt;
    if (age_ >= lifetime) {
        Destroy(gameObject());
        return;
    }
    velocity.y -= 9.81f * dt;
    Vector3 p = transform().position() + velocity * dt;
    if (p.y < groundY) {
        // A skip: most of the fall is lost, and the ground drags the piece along.
        p.y = groundY;
        velocity = {velocity.x * 0.6f, -velocity.y * 0.35f, velocity.z * 0.6f};
        spin *= 0.6f;
    }
    transform().position(p);
    transform().Rotate(spin * dt);
    // The last half second it shrinks away.
    const float left = lifetime - age_;
    if (left < 0.5f) transform().localScale(Vector3(left / 0.5f));
}
