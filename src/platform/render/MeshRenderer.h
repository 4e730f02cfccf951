#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/Material.h"

namespace engine {

// Draws the MeshFilter's mesh on the same object with its first material.
// sharedMaterial() is the material other renderers may hold too; material() gives this
// renderer its own copy on first use, so changing it touches nothing else.
class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) { sharedMaterial(std::move(material)); }

    const std::shared_ptr<Material>& sharedMaterial() const;
    void sharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void sharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of the first material (made once, on first call).
    std::shared_ptr<Material> material();
    void material(std::shared_ptr<Material> m) { sharedMaterial(std::move(m)); }
    bool hasInstancedMaterial() const { return instanced_; }

    bool shadowCasting() const { return shadowCasting_; }
    void shadowCasting(bool v) { shadowCasting_ = v; }
    bool receiveShadows() const { return receiveShadows_; }
    void receiveShadows(bool v) { receiveShadows_ = v; }

    // The mesh of the MeshFilter on this object, or null.
    std::shared_ptr<Mesh> mesh() const;
    // World-space box around the mesh (its local bounds through the object's transform).
    Bounds worldBounds() const;

    // Renderers enabled on active objects, in enabling order.
    static const std::vector<MeshRenderer*>& active();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool instanced_ = false;
    bool shadowCasting_ = true;
    bool receiveShadows_ = true;
};

}  // namespace engine
