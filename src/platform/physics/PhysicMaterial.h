#pragma once

namespace engine {

// How a surface grips and bounces. Bullet combines the two sides of a contact by
// multiplying friction and bounciness. `extraDrag` is linear drag added to every body
// touching the surface (mud: low friction plus extra drag, so trucks slow down and slide).
struct PhysicMaterial {
    float friction = 0.6f;
    float bounciness = 0.0f;
    float extraDrag = 0.0f;

    static PhysicMaterial Default() { return {}; }
    static PhysicMaterial Mud() { return {0.25f, 0.0f, 1.5f}; }
    static PhysicMaterial Ice() { return {0.05f, 0.0f, 0.0f}; }
    static PhysicMaterial Bouncy() { return {0.6f, 0.8f, 0.0f}; }
};

}  // namespace engine
