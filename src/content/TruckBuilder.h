#pragma once

#include <memory>
#include <string>

#include "data/TruckCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathTypes.h"
#include "platform/render/Material.h"

// Drivable trucks from the catalogue: the vehicle layer's physics truck, tuned from the
// entry, dressed in the entry's own procedural body, wheels and paint. Each truck gets its
// own copy of its body meshes (they are dented one truck at a time).
class TruckBuilder {
public:
    // Builds onto an existing root (a prefab's root); the root's placement is kept.
    static void Dress(engine::GameObject& root, const TruckEntry& entry, const std::string& tag);
    static engine::GameObject& Build(const TruckEntry& entry, const std::string& name, const std::string& tag,
                                     const engine::Vector3& position, float yawDegrees);
    // The exhaust's smoke, rising from `at` in the truck's space.
    static void AddExhaustSmoke(engine::Transform* root, const engine::Vector3& at);
    // The body material: painting it repaints the truck.
    static std::shared_ptr<engine::Material> PaintMaterial(engine::GameObject& truck);
    static void Paint(engine::GameObject& truck, const engine::Vector4& color);
};
