/*
 * Assembles a truck model from simple meshes, with sizes and colours taken from one TruckEntry.
 * Build works upwards: the wheel radius and body size fix the body's height, the body carries the
 * cab, and the style string picks the cab's proportions and any extra part. The parts hang on one
 * root, with y 0 at the bottom of the tyres and +z as the front. Build adds a single component to
 * the root, a Vehicle holding the paint material.
 */
#include "content/ShowroomTruck.h"

#include <memory>

#include "content/MeshObjects.h"
#include "garage/Vehicle.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"

using namespace engine;

namespace {

std::shared_ptr<Material> Lit(const Vector4& color) { return MeshObjects::Lit(color); }

GameObject& Part(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                 const Vector3& position, Transform& parent) {
    return MeshObjects::Make(name, std::move(mesh), std::move(material), position, &parent);
}

// Where each body style puts its cab, as a share of the body: length, height, centre along
// the body (+ forward).
struct CabShape {
    float length, height, centre;
};

// A style not listed here gets the pickup's cab shape. It does not get the pickup's bed rail,
// because Build tests for that name itself.
CabShape CabOf(const std::string& body) {
    if (body == "van") return {0.85f, 1.5f, -0.05f};
    if (body == "muscle") return {0.4f, 0.9f, -0.05f};
    if (body == "sport") return {0.35f, 0.75f, -0.1f};
    if (body == "buggy") return {0.45f, 1.1f, 0.f};
    if (body == "tanker") return {0.3f, 1.2f, 0.32f};
    return {0.45f, 1.1f, 0.22f};  // pickup
}

}  // namespace

GameObject& ShowroomTruck::Build(const TruckEntry& entry, Transform* parent) {
    GameObject& truck = GameObject::Create(entry.name, parent);
    Transform& root = truck.transform();
    auto paint = Lit(entry.paint);
    auto accent = Lit(entry.accent);
    auto glass = Lit({0.22f, 0.3f, 0.4f, 1.f});
    auto chrome = Lit(entry.rim);
    const Vector3 body = entry.bodySize;
    const float r = entry.wheelRadius;
    const float halfTrack = entry.track * 0.5f, halfBase = entry.wheelbase * 0.5f;
    // Monster-truck stance: the body rides on the wheel tops.
    const float bodyY = r * 1.75f + body.y * 0.5f;
    // The body's underside is at 1.75 times the wheel radius. With a radius of 0.8 and a body 0.6
    // high, the underside is at 1.4 and the centre at 1.7, so the body reaches a little below the
    // tyre tops at 1.6.
    Part("Body", MeshFactory::SubdividedBox(body, 4), paint, {0.f, bodyY, 0.f}, root);

    const CabShape shape = CabOf(entry.body);
    // For a van body 5 long and 0.8 high this gives a cab 4.25 long and 1.2 high, with its centre
    // 0.25 behind the body's.
    const Vector3 cab{body.x * 0.9f, body.y * shape.height, body.z * shape.length};
    const float cabY = bodyY + body.y * 0.5f + cab.y * 0.5f;
    const float cabZ = body.z * shape.centre;
    if (entry.body == "buggy") {
        // Open frame: a roll cage instead of a closed cab.
        for (float x : {-cab.x * 0.45f, cab.x * 0.45f})
            for (float z : {cabZ - cab.z * 0.45f, cabZ + cab.z * 0.45f})
                Part("Cage", MeshFactory::Cylinder(0.07f, cab.y, 8), accent, {x, cabY, z}, root);
        Part("CageTop", MeshFactory::Box({cab.x, 0.1f, cab.z}), accent, {0.f, cabY + cab.y * 0.5f, cabZ}, root);
        Part("Seat", MeshFactory::Box({0.6f, 0.5f, 0.5f}), accent, {0.f, cabY - cab.y * 0.2f, cabZ}, root);
    } else {
        Part("Cab", MeshFactory::SubdividedBox(cab, 3), paint, {0.f, cabY, cabZ}, root);
        // Set 0.01 ahead of the cab's front face, so the glass stands proud instead of sharing a
        // plane with the paint, which would flicker.
        Part("Windscreen", MeshFactory::Box({cab.x - 0.12f, cab.y * 0.6f, 0.05f}), glass,
             {0.f, cabY + cab.y * 0.08f, cabZ + cab.z * 0.5f + 0.01f}, root);
        // One box through the whole cab serves both sides: it is 0.02 wider, so 0.01 of glass
        // shows on each side while the rest stays hidden inside.
        Part("SideWindows", MeshFactory::Box({cab.x + 0.02f, cab.y * 0.45f, cab.z * 0.6f}), glass,
             {0.f, cabY + cab.y * 0.1f, cabZ}, root);
    }
    // The cylinder stands upright until turned 90 degrees about x to lie along the body. Its
    // centre is 0.8 body heights above the body's top and its radius 0.85, so it sinks in slightly
    // and leaves no gap.
    if (entry.body == "tanker")
        Part("Tank", MeshFactory::Cylinder(body.y * 0.85f, body.z * 0.55f, 20), chrome,
             {0.f, bodyY + body.y * 0.5f + body.y * 0.8f, -body.z * 0.18f}, root)
            .transform()
            .localEulerAngles({90.f, 0.f, 0.f});
    if (entry.body == "sport")
        Part("Spoiler", MeshFactory::Box({body.x, 0.08f, 0.45f}), accent,
             {0.f, bodyY + body.y * 0.5f + 0.45f, -body.z * 0.46f}, root);
    // Half the rail's 0.22 height and half its 0.08 depth are added, so it stands on the body with
    // its back flush with the rear face.
    if (entry.body == "pickup")
        Part("BedRail", MeshFactory::Box({body.x, 0.22f, 0.08f}), accent,
             {0.f, bodyY + body.y * 0.5f + 0.11f, -body.z * 0.5f + 0.04f}, root);
    if (entry.body == "muscle")
        Part("Scoop", MeshFactory::Box({0.7f, 0.2f, 0.9f}), accent, {0.f, bodyY + body.y * 0.5f + 0.1f, body.z * 0.3f},
             root);

    Part("Headlights", MeshFactory::Box({body.x - 0.5f, 0.16f, 0.06f}), Lit({1.f, 0.95f, 0.7f, 1.f}),
         {0.f, bodyY + 0.1f, body.z * 0.5f + 0.01f}, root);
    Part("TailLights", MeshFactory::Box({body.x - 0.3f, 0.14f, 0.06f}), Lit({0.85f, 0.08f, 0.06f, 1.f}),
         {0.f, bodyY + 0.1f, -body.z * 0.5f - 0.01f}, root);
    Part("Bumper", MeshFactory::Box({body.x + 0.1f, 0.25f, 0.25f}), chrome,
         {0.f, bodyY - body.y * 0.5f, body.z * 0.5f + 0.05f}, root);
    Part("Chassis", MeshFactory::Box({body.x * 0.55f, 0.3f, body.z * 0.85f}), accent, {0.f, r + 0.1f, 0.f}, root);
    for (float z : {halfBase, -halfBase})
        Part("Axle", MeshFactory::Box({entry.track - 0.2f, 0.16f, 0.16f}), accent, {0.f, r, z}, root);
    auto tyre = Lit(Vector4(1.f));
    // The four tyres share one mesh and one material, so a change to either shows on all of them.
    auto wheel = MeshFactory::Wheel(r, entry.wheelWidth, 28);
    for (float x : {-halfTrack, halfTrack})
        for (float z : {halfBase, -halfBase}) Part("Tyre", wheel, tyre, {x, r, z}, root);

    // This is the material given to the body and the closed cab, so recolouring it through Vehicle
    // changes both. On a buggy just the body uses it, as the cage and seat take the accent.
    truck.AddComponent<Vehicle>().vehicleMaterial = paint;
    return truck;
}
