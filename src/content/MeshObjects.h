#pragma once

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/MathTypes.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "presentation/SurfaceFactory.h"

// The few steps every built scene repeats: a lit material (plain or with a surface), an
// object drawing a mesh, the sky.
class MeshObjects {
public:
    static std::shared_ptr<engine::Material> Lit(const engine::Vector4& color);
    // A lit material with a surface's texture: a tinted surface takes `color`, the others keep
    // their own (times `color`). `metresPerTile` > 0 lays the texture by the mesh's metres
    // (boxes, floors, ramps); 0 keeps the mesh's UVs (wheels, drums).
    static std::shared_ptr<engine::Material> Surfaced(SurfaceFactory::Surface surface, const engine::Vector4& color,
                                                      float metresPerTile, float gloss = 0.25f);
    static engine::GameObject& Make(const char* name, std::shared_ptr<engine::Mesh> mesh,
                                    std::shared_ptr<engine::Material> material, const engine::Vector3& position,
                                    engine::Transform* parent);
    // The gradient sky: top, horizon and below-the-horizon colours.
    static std::shared_ptr<engine::Material> GradientSky(const engine::Vector4& top, const engine::Vector4& horizon,
                                                         const engine::Vector4& ground);
};
