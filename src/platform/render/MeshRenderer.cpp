/*
 * Keeps the material list with a flag telling whether its first entry is a private copy, and works
 * out the mesh and its world box on demand from the MeshFilter and the transform. Setting shared
 * materials clears the flag, so a later material() call copies again. Enabling and disabling add
 * and remove the renderer in the registry that active() reads.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"

namespace engine {

namespace {
// Gives sharedMaterial() something to return by reference when the list is empty.
const std::shared_ptr<Material> kNoMaterial;
}  // namespace

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? kNoMaterial : materials_.front();
}

void MeshRenderer::sharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
    instanced_ = false;
}

void MeshRenderer::sharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_ = false;
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (materials_.empty()) materials_.push_back(std::make_shared<Material>());
    if (!instanced_) {
        // A null first entry is replaced by a default material, so the caller gets a usable one
        // either way.
        if (materials_.front())
            materials_.front() = std::make_shared<Material>(*materials_.front());
        else
            materials_.front() = std::make_shared<Material>();
        instanced_ = true;
    }
    return materials_.front();
}

std::shared_ptr<Mesh> MeshRenderer::mesh() const {
    if (auto* filter = GetComponent<MeshFilter>()) return filter->mesh();
    return nullptr;
}

Bounds MeshRenderer::worldBounds() const {
    auto m = mesh();
    // Without a mesh the box shrinks to a point at the object's position.
    if (!m) return {transform().position(), Vector3(0.f)};
    const Bounds local = m->bounds();
    const Matrix4& world = transform().localToWorldMatrix();
    const Vector3 center = Vector3(world * Vector4(local.center, 1.f));
    // Extents of a rotated box: |M| * e.
    Vector3 ext(0.f);
    // Columns come first in world[c][r]. Local extents (2, 1, 1) turned 90 degrees about Z give
    // (1, 2, 1).
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) ext[r] += std::abs(world[c][r]) * local.extents[c];
    return {center, ext};
}

const std::vector<MeshRenderer*>& MeshRenderer::active() { return Registry<MeshRenderer>::Items(); }

void MeshRenderer::OnEnable() { Registry<MeshRenderer>::Add(*this); }

void MeshRenderer::OnDisable() { Registry<MeshRenderer>::Remove(*this); }

}  // namespace engine
