#pragma once

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/MathTypes.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/Material.h"

// What every built screen places most: one object with a mesh and a lit material.
class MeshObject {
public:
    static engine::GameObject& Make(const char* name, std::shared_ptr<engine::Mesh> mesh,
                                    std::shared_ptr<engine::Material> material, const engine::Vector3& position,
                                    engine::Transform* parent = nullptr);
    // A fresh material of the standard lit shader in one colour.
    static std::shared_ptr<engine::Material> Lit(const engine::Vector4& color);
};
