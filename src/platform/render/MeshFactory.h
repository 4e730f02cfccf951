#pragma once

#include <memory>

#include "platform/core/MathTypes.h"
#include "platform/geometry/Mesh.h"

namespace engine {

// Procedural meshes, centred on the origin unless noted, with outward normals, UVs and
// clockwise front faces. Every call returns a fresh mesh the caller may dent.
class MeshFactory {
public:
    static std::shared_ptr<Mesh> Box(const Vector3& size);
    // A box whose faces are split into divisions × divisions quads (a truck body that dents).
    static std::shared_ptr<Mesh> SubdividedBox(const Vector3& size, int divisions);
    // Upright (along Y), with caps.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
    // Axle along X: a dark tyre with lighter rims painted in vertex colours.
    static std::shared_ptr<Mesh> Wheel(float radius, float width, int segments = 24);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16);
    // A wedge on the ground (y = 0) rising along +Z to `size.y` at the back.
    static std::shared_ptr<Mesh> Ramp(const Vector3& size);
    // An upright barrel with two raised hoops.
    static std::shared_ptr<Mesh> Drum(float radius, float height, int segments = 24);
    // A ring around Y: `radius` to the tube's centre, `tube` its thickness.
    static std::shared_ptr<Mesh> Torus(float radius, float tube, int segments = 32, int sides = 12);
    // A cloth in the XY plane hanging from x = 0, both sides visible.
    static std::shared_ptr<Mesh> Flag(float width, float height, int columns = 8, int rows = 4);
    // A floor in the XZ plane facing up; UVs repeat once per cell.
    static std::shared_ptr<Mesh> PlaneGrid(float width, float depth, int cellsX, int cellsZ);
};

}  // namespace engine
