/*
 * Assembles a truck from simple meshes as children of one root object, sized and placed from a
 * TruckLook. Heights build on each other: the wheel radius and body height place the body, the
 * body carries the cab, and the cab carries the windscreen and roll bars. Positions are part
 * centres, with positive z towards the front.
 */
#include "garage/ShowroomTruck.h"

#include <memory>

#include "garage/Vehicle.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

namespace {

std::shared_ptr<Material> Lit(const Vector4& color) { return std::make_shared<Material>("Standard", color); }

GameObject& Part(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                 const Vector3& position, Transform& parent) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().localPosition(position);
    go.AddComponent<MeshFilter>(std::move(mesh));
    go.AddComponent<MeshRenderer>(std::move(material));
    return go;
}

}  // namespace

GameObject& ShowroomTruck::Build(const TruckLook& look, Transform* parent) {
    GameObject& truck = GameObject::Create(look.name, parent);
    Transform& root = truck.transform();
    auto paint = Lit(look.bodyColor);
    auto trim = Lit(look.trimColor);
    auto glass = Lit({0.25f, 0.35f, 0.45f, 1.f});
    auto chrome = Lit({0.78f, 0.78f, 0.8f, 1.f});

    const Vector3 body = look.bodySize;
    // Monster-truck stance: the body rides above the wheel tops.
    const float bodyY = look.wheelRadius * 2.f + 0.05f + body.y * 0.5f - 0.25f;
    // With the default look, radius 0.85 and body height 0.7, bodyY is 1.7 + 0.05 + 0.35 - 0.25 =
    // 1.85. The cab, 0.75 high, then gets 1.85 + 0.35 + 0.375 = 2.575 and stands on the body's top
    // at 2.2.
    Part("Body", MeshFactory::SubdividedBox(body, 4), paint, {0.f, bodyY, 0.f}, root);
    const float cabZ = look.cabOffset;
    const float cabY = bodyY + body.y * 0.5f + look.cabSize.y * 0.5f;
    Part("Cab", MeshFactory::SubdividedBox(look.cabSize, 3), paint, {0.f, cabY, cabZ}, root);
    // Centred 0.01 beyond the cab's front face, so the 0.05 thick pane stands 0.035 proud of it
    // instead of sharing its plane.
    Part("Windscreen", MeshFactory::Box({look.cabSize.x - 0.15f, look.cabSize.y * 0.7f, 0.05f}), glass,
         {0.f, cabY + 0.02f, cabZ + look.cabSize.z * 0.5f + 0.01f}, root);
    Part("Headlights", MeshFactory::Box({body.x - 0.5f, 0.16f, 0.06f}), Lit({1.f, 0.95f, 0.7f, 1.f}),
         {0.f, bodyY + 0.1f, body.z * 0.5f + 0.01f}, root);
    Part("Bumper", MeshFactory::Box({body.x + 0.1f, 0.25f, 0.25f}), chrome, {0.f, bodyY - body.y * 0.5f, body.z * 0.5f + 0.05f},
         root);
    Part("Chassis", MeshFactory::Box({body.x * 0.6f, 0.35f, body.z * 0.85f}), trim,
         {0.f, look.wheelRadius + 0.15f, 0.f}, root);
    for (float z : {look.wheelbase, -look.wheelbase})
        Part("Axle", MeshFactory::Box({look.track * 2.f - 0.2f, 0.16f, 0.16f}), trim, {0.f, look.wheelRadius, z}, root);
    // The factor 0.45 keeps the bars just inside the cab's sides, which lie at 0.5 of its width.
    if (look.rollBar)
        for (float x : {-0.45f, 0.45f})
            Part("RollBar", MeshFactory::Cylinder(0.06f, 0.6f, 8), chrome,
                 {x * (look.cabSize.x), cabY + look.cabSize.y * 0.5f + 0.3f, cabZ - look.cabSize.z * 0.3f}, root);
    if (look.flatBed)
        Part("BedRail", MeshFactory::Box({body.x, 0.2f, 0.08f}), trim,
             {0.f, bodyY + body.y * 0.5f + 0.1f, -body.z * 0.5f + 0.04f}, root);
    auto tyre = Lit(Vector4(1.f));
    // One mesh and one material serve all four wheels; Part takes its pointers by value, so moving
    // them there leaves these usable for the next wheel.
    auto wheel = MeshFactory::Wheel(look.wheelRadius, look.wheelWidth, 28);
    for (float x : {-look.track, look.track})
        for (float z : {look.wheelbase, -look.wheelbase}) Part("Tyre", wheel, tyre, {x, look.wheelRadius, z}, root);

    truck.AddComponent<Vehicle>().vehicleMaterial = paint;
    return truck;
}
