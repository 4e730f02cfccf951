#pragma once

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/MathTypes.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

// The few steps every built scene repeats: a lit material, an object drawing a mesh, the
// floor's checker tile.
class MeshObjects {
public:
    static std::shared_ptr<engine::Material> Lit(const engine::Vector4& color);
    static engine::GameObject& Make(const char* name, std::shared_ptr<engine::Mesh> mesh,
                                    std::shared_ptr<engine::Material> material, const engine::Vector3& position,
                                    engine::Transform* parent);
    // The gradient sky: top, horizon and below-the-horizon colours.
    static std::shared_ptr<engine::Material> GradientSky(const engine::Vector4& top, const engine::Vector4& horizon,
                                                         const engine::Vector4& ground);
    // A two-tone tile so distances and speed read on the floor.
    static std::shared_ptr<engine::Texture> Checker(const engine::Vector4& a, const engine::Vector4& b);
};
