/*
 * Init gathers the truck's mesh filters, gives them private mesh copies and wraps those for
 * deforming; Dent turns a hard enough contact into one shared dent vector and applies it to the
 * wrapped meshes; Repair steps them back a frame at a time. Filters, nodes and meshes are parallel
 * lists, so one index must mean the same part in all three.
 */
#include "combat/TruckDents.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshFilter.h"

using namespace engine;

namespace {
// True for a wheel itself and for anything below it in the hierarchy.
bool UnderAny(const Transform& t, const std::vector<Handle<Transform>>& wheels) {
    for (const auto& w : wheels)
        if (w && (&t == w.get() || t.IsChildOf(*w))) return true;
    return false;
}
}  // namespace

void TruckDents::Init(GameObject& truck, std::vector<Handle<MeshFilter>>& filters,
                      const std::vector<Handle<Transform>>& wheels) {
    // The picked filters are written into the caller's list, so a later Init with that list skips
    // the search.
    if (filters.empty())
        for (MeshFilter* f : truck.GetComponentsInChildren<MeshFilter>()) {
            if (UnderAny(f->transform(), wheels) || f->CompareTag("Health")) continue;
            filters.emplace_back(f);
        }
    filters_.clear();
    nodes_.clear();
    meshes_.clear();
    for (auto& f : filters) {
        filters_.push_back(f);
        nodes_.emplace_back(f ? &f->transform() : nullptr);
        if (!f || !f->mesh()) {
            // A null entry keeps the three lists in step; Dent and Repair skip it.
            meshes_.push_back(nullptr);
            continue;
        }
        // Filters share meshes; this truck dents a copy of its own.
        auto own = std::make_shared<Mesh>(*f->mesh());
        f->mesh(own);
        meshes_.push_back(std::make_unique<DeformableMesh>(own));
        meshes_.back()->Prepare(settings);
    }
    initialised_ = true;
}

TruckDents::Result TruckDents::Dent(const Collision& collision, const Transform& truck, float minimumCollisionForce,
                                    Vector3* localVectorOut) {
    Result result;
    if (collision.contactCount() == 0) return result;
    const Vector3 r = collision.relativeVelocity();
    const Vector3 n = collision.contacts().front().normal;
    const Vector3 up = truck.up();
    // The whole velocity is scaled by how far the normal leans from the up axis: a wall (dot 0)
    // keeps all of it, a 45 degree slope about 29%, flat ground (dot 1) nothing.
    const Vector3 flat = r * (1.f - std::abs(glm::dot(up, n)));
    const float len = glm::length(flat);
    // A contact along the up axis (a landing, a roof) or a degenerate vector: no dent.
    if (!std::isfinite(len) || len < 1e-6f) return result;
    const float cos = std::abs(glm::dot(n, flat / len));
    // The product is the speed into the surface: 10 m/s at 60 degrees from the normal counts as 5.
    // A long scrape therefore stays below the threshold.
    if (!std::isfinite(cos) || len * cos < minimumCollisionForce) return result;
    const Vector3 localVector = truck.InverseTransformDirection(flat) * (damageMultiplier / 50.f);
    // Written only when the contact dents; otherwise the caller's vector is left as it was.
    if (localVectorOut) *localVectorOut = localVector;
    result.dented = true;
    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        if (!meshes_[i] || !filters_[i] || !nodes_[i]) continue;
        // A filter given another mesh since: dent that one from now on.
        if (filters_[i]->mesh() != meshes_[i]->mesh()) {
            if (!filters_[i]->mesh()) continue;
            meshes_[i] = std::make_unique<DeformableMesh>(filters_[i]->mesh());
        }
        points_.clear();
        // The contact points are in world space, and the meshes have different transforms, so they
        // are converted again for each mesh.
        const Matrix4 toMesh = nodes_[i]->worldToLocalMatrix();
        for (const ContactPoint& c : collision.contacts()) points_.push_back(Vector3(toMesh * Vector4(c.point, 1.f)));
        meshes_[i]->Dent(points_, localVector, cos, rot, settings, Random::NextUInt());
        ++result.meshesDented;
    }
    return result;
}

bool TruckDents::Repair(float dt) {
    bool done = true;
    for (auto& m : meshes_)
        if (m && m->RepairStep(dt, minimumVertDistanceForDamagedMesh)) done = false;
    return done;
}
