/*
 * Turns one prop record into a game object. Build creates the object at the prop's position and
 * yaw, then a chain of comparisons on the kind string picks which looks, colliders, tag and
 * behaviour it gets. Looks are child objects with a mesh and a material but no collider; colliders
 * and behaviours go on the prop object itself. The origin lies at the foot of the prop, so
 * standing pieces are raised by half their height.
 */
#include "content/LevelPropBuilder.h"

#include <memory>

#include "combat/HealthPickup.h"
#include "combat/ProbesDamage.h"
#include "combat/RepairVehicle.h"
#include "combat/ResetManager.h"
#include "combat/ShieldCollected.h"
#include "combat/chasePlayer.h"
#include "combat/fireRing.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/SurfaceFactory.h"

using namespace engine;

namespace {

// Each call makes a new Material, which lets Surfaced change the texture and gloss of one look
// without altering another. The offset is local to the parent, so the look turns with the prop's
// yaw.
GameObject& Look(GameObject& parent, const char* name, std::shared_ptr<Mesh> mesh, const Vector4& color,
                 const Vector3& at = Vector3(0.f), const char* shader = "Standard") {
    GameObject& go = parent.CreateChild(name);
    go.transform().localPosition(at);
    go.AddComponent<MeshFilter>(std::move(mesh));
    go.AddComponent<MeshRenderer>(std::make_shared<Material>(shader, color));
    return go;
}

// Lays a surface on a look's material (the look's colour tints it).
GameObject& Surfaced(GameObject& look, SurfaceFactory::Surface surface, float metresPerTile, float gloss = 0.25f) {
    const auto& material = look.GetComponent<MeshRenderer>()->sharedMaterial();
    material->mainTexture(SurfaceFactory::Get(surface));
    // The shader takes tiles per metre, the inverse of the argument: 1.4 metres per tile gives
    // about 0.71. Zero, which the drum passes, skips the division and leaves the material's scale
    // as it was.
    if (metresPerTile > 0.f) material->SetFloat("_ProjScale", 1.f / metresPerTile);
    material->SetFloat("_Gloss", gloss);
    return look;
}

// The size is taken whole or not at all: a record of {2, 0, 2} falls back to the kind's own size
// on all three axes, not just on the missing one.
Vector3 SizeOr(const LevelData::Prop& prop, const Vector3& own) {
    return prop.size.x > 0.f && prop.size.y > 0.f && prop.size.z > 0.f ? prop.size : own;
}

// A trigger box standing on the ground at the prop's place.
BoxCollider& Volume(GameObject& go, const Vector3& size) {
    auto& box = go.AddComponent<BoxCollider>(size);
    // Raising the centre by half the height puts the bottom face at the origin: a box 3 high is
    // centred at 1.5 and spans 0 to 3.
    box.center({0.f, size.y * 0.5f, 0.f});
    box.isTrigger(true);
    return box;
}

// The x size is the drum's diameter, for both the mesh and the cylinder. The z size shapes only
// the trigger box, yet it must still be positive for SizeOr to accept the record.
void Drum(GameObject& go, const LevelData::Prop& prop) {
    go.tag("Drum");
    const Vector3 size = SizeOr(prop, {0.9f, 1.2f, 0.9f});
    Surfaced(Look(go, "Barrel", MeshFactory::Drum(size.x * 0.5f, size.y), {0.78f, 0.12f, 0.08f, 1.f},
                  {0.f, size.y * 0.5f, 0.f}),
             SurfaceFactory::Surface::PaintedMetal, 0.f, 0.7f);
    auto& solid = go.AddComponent<CylinderCollider>(size.x * 0.5f, size.y);
    solid.center({0.f, size.y * 0.5f, 0.f});
    // Unlike the wooden box, the drum has a rigid body, so physics can move it.
    go.AddComponent<RigidBody>(40.f);
    // The larger trigger is entered before the solid is touched: the default 0.9 x 1.2 x 0.9 drum
    // gets a 1.44 x 1.92 x 1.44 box, with all the extra height above the drum because Volume keeps
    // the bottom at the origin.
    if (prop.isTrigger) Volume(go, size * 1.6f);
    GameObject& boom = go.CreateChild("Explosion");
    boom.transform().localPosition({0.f, size.y, 0.f});
    auto& ps = boom.AddComponent<ParticleSystem>();
    // With looping off this is one short burst: 160 a second for 0.4 seconds is about 64
    // particles.
    ps.emissionRate = 160.f;
    ps.duration = 0.4f;
    ps.loop = false;
    ps.startSpeed = 7.f;
    ps.startSize = 0.8f;
    ps.endSizeFactor = 3.f;
    ps.coneAngle = 80.f;
    ps.startLifetime = 0.9f;
    ps.startColor = {1.f, 0.7f, 0.2f, 1.f};
    ps.endColor = {0.3f, 0.3f, 0.3f, 0.f};
    // The effect is built in advance and kept inactive, so it does not play when the level is
    // built; ProbesDamage receives it below.
    boom.SetActive(false);
    auto& damage = go.AddComponent<ProbesDamage>();
    damage.damage = prop.damage;
    damage.isTrigger = prop.isTrigger;
    damage.Explosion = &boom;
}

void WoodBox(GameObject& go, const LevelData::Prop& prop) {
    go.tag("WoodBox");
    const Vector3 size = SizeOr(prop, {1.4f, 1.4f, 1.4f});
    // The wood surface carries its own colour.
    const Vector4 wood(1.f);
    // Child 0: the broken pieces, child 1: the whole box.
    GameObject& pieces = go.CreateChild("Pieces");
    // Two rows of three planks: i % 3 picks the column and i / 3 the row. In the default box,
    // plank 4 lies at x 0, z 0.42 and is turned by 140 degrees.
    for (int i = 0; i < 6; ++i) {
        const float x = (static_cast<float>(i % 3) - 1.f) * size.x * 0.4f;
        const float z = (static_cast<float>(i / 3) - 0.5f) * size.z * 0.6f;
        Surfaced(Look(pieces, "Plank", MeshFactory::Box({size.x * 0.5f, 0.08f, 0.25f}), wood * 0.9f, {x, 0.05f, z}),
                 SurfaceFactory::Surface::Wood, 1.4f)
            .transform()
            .localEulerAngles({0.f, 35.f * static_cast<float>(i), 0.f});
    }
    pieces.SetActive(false);
    // The crate look hangs under this child, so hiding the child hides the whole crate. The
    // colliders are on the prop itself and do not change with either child.
    GameObject& whole = go.CreateChild("Box");
    Surfaced(Look(whole, "Crate", MeshFactory::Box(size), wood, {0.f, size.y * 0.5f, 0.f}),
             SurfaceFactory::Surface::Wood, size.y);
    auto& solid = go.AddComponent<BoxCollider>(size);
    solid.center({0.f, size.y * 0.5f, 0.f});
    if (prop.isTrigger) Volume(go, size * 1.3f);
    auto& damage = go.AddComponent<ProbesDamage>();
    damage.damage = prop.damage;
    damage.isTrigger = prop.isTrigger;
}

}  // namespace

// The kind is matched exactly, including case, and also names the object. Position and yaw are
// local to the parent.
GameObject& LevelPropBuilder::Build(const LevelData::Prop& prop, Transform* parent) {
    GameObject& go = GameObject::Create(prop.kind, parent);
    go.transform().localPosition(prop.position);
    go.transform().localEulerAngles({0.f, prop.yaw, 0.f});
    const std::string& k = prop.kind;
    if (k == "drum") {
        Drum(go, prop);
    } else if (k == "woodbox") {
        WoodBox(go, prop);
    } else if (k == "boost") {
        // No behaviour is added for this kind; the tag and the trigger are all that marks the pad.
        go.tag("boost");
        // The volume stands tall enough to meet a high monster-truck chassis.
        const Vector3 size = SizeOr(prop, {4.f, 3.f, 5.f});
        Look(go, "Pad", MeshFactory::Box({size.x, 0.06f, size.z}), {1.f, 0.65f, 0.05f, 1.f}, {0.f, 0.03f, 0.f});
        // The arrow's top is at 0.085 and the pad's at 0.06, so the arrow shows above the pad
        // instead of sharing its surface.
        Look(go, "Arrow", MeshFactory::Box({size.x * 0.3f, 0.07f, size.z * 0.6f}), {1.f, 0.95f, 0.4f, 1.f},
             {0.f, 0.05f, 0.f});
        Volume(go, size);
    } else if (k == "firering") {
        const Vector3 size = SizeOr(prop, {7.f, 7.f, 1.f});
        GameObject& ring = Look(go, "Ring", MeshFactory::Torus(size.x * 0.5f, 0.25f), {1.f, 0.35f, 0.05f, 1.f},
                                {0.f, size.y * 0.5f, 0.f}, "Unlit/Color");
        // The torus is made lying flat, so it is turned about x to stand upright across the way
        // through.
        ring.transform().localEulerAngles({90.f, 0.f, 0.f});
        // The trigger is narrower than the ring: at the default size it reaches 2.8 to each side,
        // inside the ring's radius of 3.5.
        Volume(go, {size.x * 0.8f, size.y * 0.8f, size.z});
        go.AddComponent<fireRing>();
    } else if (k == "shield") {
        Look(go, "Orb", MeshFactory::Sphere(0.8f, 16, 10), {0.3f, 0.7f, 1.f, 1.f}, {0.f, 1.2f, 0.f});
        // For the shield, repair and health pickups a size in the record changes only this
        // trigger; the look keeps its fixed dimensions.
        Volume(go, SizeOr(prop, {2.5f, 2.5f, 2.5f}));
        go.AddComponent<ShieldCollected>();
    } else if (k == "repair") {
        Look(go, "Wrench", MeshFactory::Box({1.2f, 0.3f, 0.3f}), {0.85f, 0.85f, 0.9f, 1.f}, {0.f, 1.2f, 0.f});
        Volume(go, SizeOr(prop, {2.5f, 2.5f, 2.5f}));
        go.AddComponent<RepairVehicle>().pickup = true;
    } else if (k == "health") {
        const Vector4 green{0.2f, 0.85f, 0.3f, 1.f};
        Look(go, "CrossV", MeshFactory::Box({0.35f, 1.1f, 0.35f}), green, {0.f, 1.2f, 0.f});
        Look(go, "CrossH", MeshFactory::Box({1.1f, 0.35f, 0.35f}), green, {0.f, 1.2f, 0.f});
        Volume(go, SizeOr(prop, {2.5f, 2.5f, 2.5f}));
        go.AddComponent<HealthPickup>();
    } else if (k == "checkpoint") {
        const Vector3 size = SizeOr(prop, {8.f, 4.f, 2.f});
        // The posts stand at half the width on each side, at x -4 and 4 by default, and the
        // trigger fills the gap. They have no collider, so a truck can drive through them.
        for (float x : {-0.5f, 0.5f})
            Look(go, "Post", MeshFactory::Box({0.3f, size.y, 0.3f}), {0.95f, 0.95f, 0.95f, 1.f},
                 {x * size.x, size.y * 0.5f, 0.f});
        Volume(go, size);
        go.AddComponent<ResetManager>();
    } else if (k == "chase") {
        Volume(go, SizeOr(prop, {8.f, 4.f, 8.f}));
        // The target is made beside the prop, not under it, so prop.target is in the same space as
        // prop.position and the prop's yaw does not swing it round.
        GameObject& target = GameObject::Create("ChaseTarget", parent);
        target.transform().localPosition(prop.target);
        go.AddComponent<chasePlayer>().target = &target.transform();
    } else if (k == "flip") {
        go.tag("Flip");
        const Vector3 size = SizeOr(prop, {6.f, 0.5f, 1.f});
        Look(go, "Bar", MeshFactory::Box(size), {0.95f, 0.8f, 0.1f, 1.f}, {0.f, size.y * 0.5f, 0.f});
        // This box is solid, not a trigger, and matches the visible bar.
        go.AddComponent<BoxCollider>(size).center({0.f, size.y * 0.5f, 0.f});
    } else if (k == "stunt" || k == "flipstunt") {
        // The two stunt kinds differ only in their tag; both are trigger volumes with no look.
        go.tag(k == "stunt" ? "Stunt" : "FlipStunt");
        Volume(go, SizeOr(prop, {8.f, 5.f, 3.f}));
    } else {
        // An unknown kind does not stop the level from being built: the caller still gets a valid
        // object with its name and pose.
        Log::Error("LevelPropBuilder: unknown prop kind '" + k + "'; placed as an empty object");
    }
    return go;
}
