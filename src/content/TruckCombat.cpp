/*
 * Adds the fighting side to a truck that has already been built. Both entry points go through
 * Common, which attaches the health component, hidden smoke and fire effects and a hidden wreck
 * shell, then add what is particular to the player or an opponent. The health component is the
 * hub: it receives pointers to these objects, which start switched off. It also marks a truck as
 * equipped, so a second call changes nothing. The wheels must exist beforehand, since they are
 * found by name.
 */
#include "content/TruckCombat.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/BoostEffect.h"
#include "combat/CarStunts.h"
#include "combat/EnemyDamage.h"
#include "combat/HealthScript.h"
#include "combat/PlayerDents.h"
#include "combat/StuntCamHandler.h"
#include "combat/TruckContactStep.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/ImpactSparks.h"
#include "presentation/SkidMarks.h"
#include "presentation/WheelSpray.h"
#include "presentation/WreckBurst.h"

using namespace engine;

namespace {

// Makes a new material on each call, so recolouring one of these objects leaves the others alone.
GameObject& MeshChild(GameObject& parent, const char* name, std::shared_ptr<Mesh> mesh, const Vector4& color,
                      const Vector3& at, const char* shader = "Standard") {
    GameObject& go = parent.CreateChild(name);
    go.transform().localPosition(at);
    go.AddComponent<MeshFilter>(std::move(mesh));
    go.AddComponent<MeshRenderer>(std::make_shared<Material>(shader, color));
    return go;
}

// The effect is returned switched off, so nothing is emitted until its object is activated. The
// particles swell to 2.5 times their size while fading from one colour to the other.
GameObject& Effect(GameObject& truck, const char* name, const Vector3& at, const Vector4& from, const Vector4& to,
                   float rate, float size, float rise) {
    GameObject& go = truck.CreateChild(name);
    go.transform().localPosition(at);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.emissionRate = rate;
    ps.startLifetime = 1.4f;
    ps.startSpeed = rise;
    ps.startSize = size;
    ps.endSizeFactor = 2.5f;
    ps.coneAngle = 18.f;
    ps.startColor = from;
    ps.endColor = to;
    go.SetActive(false);
    return go;
}

float StartHealth(float wanted, const std::string& who) {
    // Turns away zero, negative, infinite and NaN values, so a bad data entry gives a truck with
    // 100 health and a logged error.
    if (std::isfinite(wanted) && wanted > 0.f) return wanted;
    Log::Error("TruckCombat: '" + who + "' has starting health " + std::to_string(wanted) + "; using 100");
    return 100.f;
}

// Tries numbers 0 to 7 and leaves out the missing ones, so a place in the result equals the
// wheel's number only when there are no gaps.
std::vector<Handle<Transform>> Wheels(GameObject& truck) {
    std::vector<Handle<Transform>> wheels;
    for (int i = 0; i < 8; ++i)
        if (Transform* w = truck.transform().Find("Wheel_" + std::to_string(i))) wheels.emplace_back(w);
    return wheels;
}

// What every truck has: health, its effects, the wreck shell and the game's contact step.
HealthScript& Common(GameObject& truck, const TruckEntry& entry, float health) {
    auto& hs = truck.AddComponent<HealthScript>();
    hs.startingHealth = hs.currentHealth = StartHealth(health, truck.name());
    // Half a body height above the roof of a body centred at 1.55: with a height of 1.0 the roof
    // is at 2.05 and the effects start at 2.55.
    const Vector3 top(0.f, 1.55f + entry.bodySize.y, 0.f);
    hs.SmokeParticle =
        &Effect(truck, "Smoke", top, {0.25f, 0.25f, 0.25f, 0.7f}, {0.5f, 0.5f, 0.5f, 0.f}, 18.f, 0.6f, 1.5f);
    hs.FireParticle = &Effect(truck, "Fire", top, {1.f, 0.75f, 0.2f, 1.f}, {0.9f, 0.15f, 0.05f, 0.f}, 50.f, 0.5f, 2.5f);
    hs.FireSmoke =
        &Effect(truck, "FireSmoke", top, {0.15f, 0.15f, 0.15f, 0.8f}, {0.4f, 0.4f, 0.4f, 0.f}, 20.f, 0.7f, 1.8f);
    // The wreck: a charred shell over the body, shown when the truck is destroyed.
    GameObject& wreck = MeshChild(truck, "Wreck", MeshFactory::Box(entry.bodySize * Vector3(1.04f, 1.1f, 1.02f)),
                                  {0.08f, 0.07f, 0.07f, 1.f}, {0.f, 1.55f, 0.f});
    // A child of the shell, so it is shown and hidden with it, and its position is measured from
    // the shell's centre.
    MeshChild(wreck, "WreckCab", MeshFactory::Box({entry.bodySize.x * 0.8f, 0.5f, entry.bodySize.z * 0.4f}),
              {0.12f, 0.1f, 0.09f, 1.f}, {0.f, entry.bodySize.y * 0.5f + 0.2f, 0.1f});
    wreck.SetActive(false);
    wreck.AddComponent<WreckBurst>().paint = entry.paint;
    hs.destroyedObjects = &wreck;
    truck.AddComponent<ImpactSparks>();
    truck.AddComponent<WheelSpray>();
    truck.AddComponent<SkidMarks>();
    truck.AddComponent<TruckContactStep>();
    return hs;
}

}  // namespace

void TruckCombat::EquipPlayer(GameObject& truck, const TruckEntry& entry) {
    if (truck.GetComponent<HealthScript>()) return;  // equipped already
    HealthScript& hs = Common(truck, entry, entry.health);
    // The radius is three quarters of the body length, with lengths under 3 counted as 3: a body
    // of 4 gives 3, a body of 2 gives 2.25.
    GameObject& shield =
        MeshChild(truck, "Shield", MeshFactory::Sphere(std::max(entry.bodySize.z, 3.f) * 0.75f, 20, 12),
                  {0.3f, 0.7f, 1.f, 0.3f}, {0.f, 1.6f, 0.f}, "Transparent");
    shield.tag("Health");  // not a body panel: it never dents
    // The shield pickup shows the truck's first child.
    shield.transform().SetAsFirstSibling();
    shield.SetActive(false);
    hs.ShieldParticle = &shield;
    GameObject& back = truck.CreateChild("BackCamera");
    back.transform().localPosition({0.f, 3.3f, -2.3f});
    back.transform().localEulerAngles({10.f, 180.f, 0.f});
    // The mirror: a small view of the road behind, over the top of the screen.
    auto& mirror = back.AddComponent<Camera>();
    // Centred across the screen, from 0.36 to 0.64, and from 0.6 to 0.8 of its height. The depth
    // of 2 draws it after cameras of lower depth, so it lies over their picture.
    mirror.rect({0.36f, 0.6f, 0.28f, 0.2f});
    mirror.depth(2.f);
    mirror.fieldOfView(50.f);
    mirror.farClipPlane(200.f);
    back.SetActive(false);
    hs.BackCameraObject = &back;

    auto& dents = truck.AddComponent<PlayerDents>();
    dents.wheels = Wheels(truck);
    truck.AddComponent<CarStunts>();
    auto& push = truck.AddComponent<ConstantForce>();
    // Prefers the mass the physics body really has; the catalogue's figure serves only when there
    // is no body.
    const float mass = truck.GetComponent<RigidBody>() ? truck.GetComponent<RigidBody>()->mass() : entry.mass;
    // Force grows with mass, so light and heavy trucks gain speed alike: 1500 kg gets 45000 N,
    // which is 30 m/s² as for any other truck. It stays disabled until something switches it on.
    push.relativeForce({0.f, 0.f, mass * kBoostPerKg});
    push.enabled(false);
    auto& boost = truck.AddComponent<BoostEffect>();
    boost.myPlayer = &truck;
    truck.AddComponent<StuntCamHandler>();
}

void TruckCombat::EquipOpponent(GameObject& truck, const TruckEntry& entry, const LevelData::Opponent& opponent) {
    if (truck.GetComponent<HealthScript>()) return;
    // The level's value wins if it is above zero, otherwise the catalogue's is used, and Common
    // checks the result. A level value of 0 with 250 in the catalogue gives 250; 0 in both gives
    // 100.
    HealthScript& hs = Common(truck, entry, opponent.health > 0.f ? opponent.health : entry.health);
    GameObject& bar = truck.CreateChild("HealthBar");
    // Clear of the smoke and fire: with a body height of 1.0 the bar is at 4.6 and the effects at
    // 2.55.
    bar.transform().localPosition({0.f, 2.4f + entry.bodySize.y + 1.2f, 0.f});
    MeshChild(bar, "Fill", MeshFactory::Box({0.35f, 0.18f, 2.6f}), {0.25f, 0.9f, 0.2f, 1.f}, Vector3(0.f),
              "Unlit/Color")
        .tag("Health");
    hs.HealthBar = &bar;

    auto& dents = truck.AddComponent<EnemyDamage>();
    dents.useDamage = true;
    const auto wheels = Wheels(truck);
    // Relies on the numbering 0 front left, 1 front right, 2 rear left, 3 rear right. The size
    // checks leave the remaining fields untouched on a truck with fewer wheels, and wheels past
    // the fourth are ignored.
    if (wheels.size() > 0) dents.FrontLeftWheelTransform = wheels[0];
    if (wheels.size() > 1) dents.FrontRightWheelTransform = wheels[1];
    if (wheels.size() > 2) dents.RearLeftWheelTransform = wheels[2];
    if (wheels.size() > 3) dents.RearRightWheelTransform = wheels[3];
}
