#include "presentation/SkidMarks.h"

#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

void SkidMarks::Start() {
    auto* vc = GetComponent<VehicleController>();
    if (!vc) return;
    last_.assign(static_cast<std::size_t>(vc->wheelCount()), std::nullopt);
    mesh_ = std::make_shared<Mesh>();
    // Unlaid segments are folded to a point, so they draw nothing.
    std::vector<Vector3> vertices(kSegments * 4, transform().position());
    std::vector<Vector3> normals(kSegments * 4, Vector3(0.f, 1.f, 0.f));
    std::vector<std::uint32_t> triangles;
    // Both windings: a mark faces up whichever way the truck slid.
    triangles.reserve(kSegments * 12);
    for (std::uint32_t s = 0; s < kSegments; ++s)
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u, 0u, 2u, 1u, 0u, 3u, 2u}) triangles.push_back(s * 4 + k);
    mesh_->vertices(std::move(vertices));
    mesh_->normals(std::move(normals));
    mesh_->triangles(std::move(triangles));
    mesh_->RecalculateBounds();
    GameObject& go = GameObject::Create(gameObject().name() + " SkidMarks");
    go.AddComponent<MeshFilter>(mesh_);
    auto& renderer =
        go.AddComponent<MeshRenderer>(std::make_shared<Material>("Transparent", Vector4(0.04f, 0.04f, 0.04f, 0.55f)));
    renderer.shadowCasting(false);
    renderer.receiveShadows(false);
    marks_ = Handle<GameObject>(&go);
}

void SkidMarks::OnDestroy() {
    // The marks stay on the ground after a wreck a while, then go with it.
    if (GameObject* go = marks_.get()) Destroy(*go, 5.f);
}

void SkidMarks::LateUpdate() {
    // Headless runs draw nothing: the marks would cost time and show nowhere.
    if (!Engine::FramesDrawn()) return;
    auto* vc = GetComponent<VehicleController>();
    auto* body = GetComponent<RigidBody>();
    if (!vc || !body || !mesh_) return;
    const Vector3 right = transform().right();
    const bool handbrake = vc->handbrakeInput() > 0.5f && vc->speed() > 15.f;
    for (int i = 0; i < vc->wheelCount() && i < static_cast<int>(last_.size()); ++i) {
        auto& last = last_[static_cast<std::size_t>(i)];
        const Vector3 at = vc->WheelContactPoint(i);
        const bool sliding = std::abs(glm::dot(body->GetPointVelocity(at), right)) > slideSpeed;
        if (!vc->WheelGrounded(i) || !(sliding || handbrake)) {
            last.reset();
            continue;
        }
        // Just above the ground, so the mark never flickers through it.
        const Vector3 point = at + Vector3(0.f, 0.03f, 0.f);
        if (last && glm::length(point - *last) > 0.25f) {
            Lay(*last, point);
            last = point;
        } else if (!last) {
            last = point;
        }
    }
}

void SkidMarks::Lay(const Vector3& from, const Vector3& to) {
    const Vector3 along = to - from;
    if (glm::length(along) > 3.f) return;  // a jump or a reset, not a slide
    const Vector3 side = glm::normalize(glm::cross(Vector3(0.f, 1.f, 0.f), along)) * (width * 0.5f);
    const int slot = laid_ % kSegments;
    auto& v = mesh_->mutableVertices();
    const std::size_t base = static_cast<std::size_t>(slot) * 4;
    v[base + 0] = from - side;
    v[base + 1] = to - side;
    v[base + 2] = to + side;
    v[base + 3] = from + side;
    mesh_->MarkVerticesChanged(slot * 4, 4);
    mesh_->GrowBounds(glm::min(from, to) - Vector3(width), glm::max(from, to) + Vector3(width));
    ++laid_;
}
