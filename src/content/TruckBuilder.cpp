/*
 * Turns a catalogue entry into a drivable truck. Build creates and places a root, then Dress has
 * the vehicle layer make the physics truck from SpecFor's numbers and hangs meshes on it. A Look
 * carries the measures and shared materials through one body-drawing function, picked by the
 * entry's body name, and through the parts common to the trucks. Wheel meshes go onto the wheel
 * objects the vehicle layer made, so physics must come before dressing. Repainting later finds the
 * body by its object name and changes the material it shares with the other painted panels.
 */
#include "content/TruckBuilder.h"

#include <string>

#include "content/MeshObjects.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

namespace {

// The look was drawn round wheels of this radius; other wheels lift or lower the body.
constexpr float kReferenceWheel = 0.85f;

// Fields are filled by position in Dress, so their order matters: swapping two materials here
// would still compile and quietly exchange their colours.
struct Look {
    Transform* root;
    float lift;  // body height change from the wheel size
    Vector3 body;
    std::shared_ptr<Material> paint, accent, dark, glass, chrome, light, tail;

    // Adds the lift to every part placed through here, so the drawing functions give heights as if
    // the wheels had the reference radius. With wheels of 1.05 the lift is 0.2, and a part asked
    // for at 1.55 sits at 1.75.
    GameObject& Part(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                     const Vector3& at) const {
        return MeshObjects::Make(name, std::move(mesh), std::move(material), at + Vector3(0.f, lift, 0.f), root);
    }
    // Painted panels are subdivided: they get dented.
    GameObject& Panel(const char* name, const Vector3& size, const Vector3& at, int divisions = 4) const {
        return Part(name, MeshFactory::SubdividedBox(size, divisions), paint, at);
    }
    GameObject& Trim(const char* name, const Vector3& size, std::shared_ptr<Material> material,
                     const Vector3& at) const {
        return Part(name, MeshFactory::Box(size), std::move(material), at);
    }
    // Roll cages and bars: thin chrome boxes.
    void Bar(const char* name, const Vector3& size, const Vector3& at) const { Trim(name, size, chrome, at); }
    // The cylinder is placed by its middle, so half the height is added to keep the foot at 1.9. A
    // height of 0.9 gives a centre at 2.35 and a tip at 2.8, before the lift.
    void Stack(float x, float z, float height) const {
        Part("Exhaust", MeshFactory::Cylinder(0.09f, height, 10), chrome, {x, 1.9f + height * 0.5f, z});
    }
    void LightBar(float y, float z, float width) const {
        Trim("LightBar", {width, 0.12f, 0.18f}, dark, {0.f, y, z});
        // Three lamps, at -0.35, 0 and 0.35 of the width. The limit is 0.36 rather than 0.35 so
        // that rounding in the float steps cannot drop the last one.
        for (float x = -width * 0.35f; x <= width * 0.36f; x += width * 0.35f)
            Trim("LightBarLamp", {0.22f, 0.12f, 0.05f}, light, {x, y, z + 0.1f});
    }
    float Front() const { return body.z * 0.5f; }
    // Top of a body centred at 1.55, as the pickup's is: a body 1.0 high gives 2.05. The lift is
    // left out because Part adds it; including it here would count it twice.
    float Top() const { return 1.55f + body.y * 0.5f; }
};

// Also the fallback shape for body names Dress does not know.
void DrawPickup(const Look& l) {
    l.Panel("Body", l.body, {0.f, 1.55f, 0.f}, 6);
    // Half the cab's height is 0.375 but it is raised by 0.37, so it sinks 0.005 into the body and
    // leaves no seam.
    l.Panel("Cab", {l.body.x * 0.86f, 0.75f, 1.9f}, {0.f, l.Top() + 0.37f, 0.35f});
    // The cab's front face is at 0.35 + 0.95 = 1.30. Centred at 1.31, the glass stands slightly
    // proud of it and does not vanish inside the cab. Moving or resizing the cab means moving this
    // too.
    l.Trim("Windscreen", {l.body.x * 0.8f, 0.55f, 0.05f}, l.glass, {0.f, l.Top() + 0.4f, 1.31f});
    // The open bed with its side rails and a roll bar over it.
    for (float x : {-1.f, 1.f})
        l.Trim("BedRail", {0.12f, 0.3f, l.body.z * 0.4f}, l.accent,
               {x * (l.body.x * 0.5f - 0.06f), l.Top() + 0.15f, -1.2f});
    l.Bar("RollBar", {l.body.x * 0.9f, 0.12f, 0.12f}, {0.f, l.Top() + 0.85f, -0.7f});
    for (float x : {-1.f, 1.f})
        l.Bar("RollBarPost", {0.12f, 0.85f, 0.12f}, {x * l.body.x * 0.42f, l.Top() + 0.42f, -0.7f});
    l.LightBar(l.Top() + 0.95f, -0.7f, l.body.x * 0.8f);
    l.Stack(l.body.x * 0.38f, -0.5f, 0.9f);
}

void DrawMuscle(const Look& l) {
    l.Panel("Body", l.body, {0.f, 1.5f, 0.f}, 6);
    l.Panel("Cab", {l.body.x * 0.8f, 0.55f, 1.7f}, {0.f, l.Top() + 0.22f, -0.35f});
    // Follows the cab in the same way: the cab's front is at -0.35 + 0.85 = 0.50, the glass at
    // 0.51.
    l.Trim("Windscreen", {l.body.x * 0.75f, 0.45f, 0.05f}, l.glass, {0.f, l.Top() + 0.22f, 0.51f});
    l.Trim("HoodScoop", {0.7f, 0.25f, 1.0f}, l.accent, {0.f, l.Top() + 0.08f, 1.3f});
    l.Trim("Spoiler", {l.body.x, 0.08f, 0.45f}, l.accent, {0.f, l.Top() + 0.45f, -l.Front() + 0.25f});
    for (float x : {-1.f, 1.f})
        l.Trim("SpoilerPost", {0.08f, 0.4f, 0.1f}, l.accent, {x * l.body.x * 0.4f, l.Top() + 0.2f, -l.Front() + 0.25f});
    for (float x : {-0.45f, 0.45f}) l.Stack(x, -l.Front() + 0.4f, 0.5f);
}

void DrawVan(const Look& l) {
    l.Panel("Body", l.body, {0.f, 1.75f, 0.f}, 6);
    // The van's body is centred at 1.75, not the 1.55 that Top() assumes, so heights here are
    // worked out from 1.75 directly. Change that number in each place together.
    l.Panel("Roof", {l.body.x * 0.96f, 0.25f, l.body.z * 0.94f}, {0.f, 1.75f + l.body.y * 0.5f + 0.12f, 0.f});
    l.Trim("Windscreen", {l.body.x * 0.85f, 0.5f, 0.05f}, l.glass, {0.f, 1.95f, l.Front() + 0.01f});
    for (float x : {-1.f, 1.f})
        l.Trim("SideStripe", {0.03f, 0.18f, l.body.z * 0.8f}, l.accent, {x * (l.body.x * 0.5f + 0.01f), 1.6f, 0.f});
    l.LightBar(1.75f + l.body.y * 0.5f + 0.32f, 1.2f, l.body.x * 0.85f);
    l.Trim("RoofRack", {l.body.x * 0.8f, 0.1f, 1.8f}, l.dark, {0.f, 1.75f + l.body.y * 0.5f + 0.3f, -0.8f});
}

void DrawBuggy(const Look& l) {
    l.Panel("Body", l.body, {0.f, 1.45f, 0.f}, 6);
    // A tube cage instead of a cab.
    const float y = l.Top(), w = l.body.x * 0.42f;
    for (float x : {-w, w})
        for (float z : {0.6f, -0.7f}) l.Bar("CagePost", {0.1f, 0.95f, 0.1f}, {x, y + 0.47f, z});
    for (float z : {0.6f, -0.7f}) l.Bar("CageBar", {w * 2.f + 0.1f, 0.1f, 0.1f}, {0.f, y + 0.95f, z});
    // Runs from z = 0.65 to -0.75, the outer faces of posts 0.1 thick standing at 0.6 and -0.7.
    for (float x : {-w, w}) l.Bar("CageRail", {0.1f, 0.1f, 1.4f}, {x, y + 0.95f, -0.05f});
    l.Trim("Seat", {0.6f, 0.5f, 0.5f}, l.accent, {0.f, y + 0.25f, -0.2f});
    l.Trim("Engine", {1.0f, 0.5f, 0.8f}, l.dark, {0.f, y + 0.25f, -l.Front() + 0.5f});
    l.LightBar(y + 1.05f, 0.6f, w * 2.f);
    for (float x : {-0.3f, 0.3f}) l.Stack(x, -l.Front() + 0.3f, 0.7f);
}

void DrawTanker(const Look& l) {
    l.Panel("Body", l.body, {0.f, 1.5f, 0.f}, 6);
    l.Panel("Cab", {l.body.x * 0.9f, 0.95f, 1.5f}, {0.f, l.Top() + 0.47f, l.Front() - 0.8f});
    l.Trim("Windscreen", {l.body.x * 0.8f, 0.6f, 0.05f}, l.glass, {0.f, l.Top() + 0.55f, l.Front() - 0.04f});
    auto& tank =
        l.Part("Tank", MeshFactory::Cylinder(0.75f, l.body.z * 0.6f, 20), l.accent, {0.f, l.Top() + 0.75f, -0.55f});
    // Cylinders stand upright by default, as the exhausts do; the quarter turn lays the tank along
    // the truck. Its radius equals its height above Top(), so its underside lies at that level.
    tank.transform().localEulerAngles({90.f, 0.f, 0.f});
    // The cab's back is at Front() - 1.55, so pipes of radius 0.09 centred at Front() - 1.65 clear
    // it by 0.01.
    for (float x : {-1.f, 1.f}) l.Stack(x * l.body.x * 0.4f, l.Front() - 1.65f, 1.4f);
}

void DrawSport(const Look& l) {
    l.Panel("Body", l.body, {0.f, 1.45f, 0.f}, 6);
    l.Panel("Cab", {l.body.x * 0.82f, 0.45f, 1.8f}, {0.f, l.Top() + 0.2f, -0.2f});
    l.Trim("Windscreen", {l.body.x * 0.78f, 0.38f, 0.05f}, l.glass, {0.f, l.Top() + 0.2f, 0.71f});
    l.Trim("Stripe", {0.5f, 0.02f, l.body.z * 0.98f}, l.accent, {0.f, l.Top() + 0.01f, 0.f});
    l.Trim("Wing", {l.body.x * 1.05f, 0.06f, 0.55f}, l.accent, {0.f, l.Top() + 0.6f, -l.Front() + 0.3f});
    for (float x : {-1.f, 1.f})
        l.Trim("WingPost", {0.07f, 0.55f, 0.12f}, l.dark, {x * l.body.x * 0.35f, l.Top() + 0.3f, -l.Front() + 0.3f});
    // Centred 0.08 behind the tail with a half depth of 0.1, so it stays 0.02 inside the body and
    // looks attached.
    l.Trim("Diffuser", {l.body.x * 0.8f, 0.15f, 0.2f}, l.dark, {0.f, 1.2f, -l.Front() - 0.08f});
}

// Translates the entry into the vehicle layer's terms. Fields not set here keep TruckSpec's
// defaults.
TruckSpec SpecFor(const TruckEntry& entry, const std::string& tag) {
    TruckSpec spec;
    spec.tag = tag;
    spec.mass = entry.mass;
    const float lift = entry.wheelRadius - kReferenceWheel;
    // Width and length come from the entry but the height is fixed at 1.1. The entry's own height
    // reaches the drawn body, not the spec.
    spec.bodySize = {entry.bodySize.x, 1.1f, entry.bodySize.z};
    spec.bodyCenter = {0.f, 1.6f + lift, 0.f};
    // Takes only half the lift, so bigger wheels raise the weight less than the body: with wheels
    // of 1.05 the body centre goes from 1.6 to 1.8 and the centre of mass from 0.7 to 0.8.
    spec.centerOfMass = {0.f, 0.7f + lift * 0.5f, 0.f};
    spec.wheelRadius = entry.wheelRadius;
    spec.engineTorque = entry.engineTorque;
    spec.maxspeed = entry.maxspeed;
    spec.brakeTorque = entry.brakeTorque;
    spec.minEngineRPM = entry.minEngineRPM;
    spec.wheels = spec.DefaultWheels();
    // Wheels stand out past the body, as on a monster truck.
    for (WheelSpec& w : spec.wheels) {
        // Only the sign of the default position is kept, to tell left from right and, on the next
        // line, front from rear. A track of 3 puts the wheels at -1.5 and 1.5; a default of
        // exactly 0 would go to the positive side.
        w.position.x = w.position.x < 0.f ? -entry.track * 0.5f : entry.track * 0.5f;
        w.position.z = w.position.z < 0.f ? -entry.wheelbase * 0.5f : entry.wheelbase * 0.5f;
        // Scales the default instead of replacing it: a grip of 1 leaves it alone, and 0 would
        // leave no friction.
        w.frictionSlip *= entry.grip;
    }
    return spec;
}

}  // namespace

// The position is local to the root and gets no lift here; the caller adds it. At 9 particles a
// second living 1 second, about 9 are in the air at once.
void TruckBuilder::AddExhaustSmoke(Transform* root, const Vector3& at) {
    GameObject& smoke = GameObject::Create("ExhaustSmoke", root);
    smoke.transform().localPosition(at);
    auto& ps = smoke.AddComponent<ParticleSystem>();
    // A thin wisp that stays low: a thick, tall plume hid whatever was straight ahead.
    ps.emissionRate = 9.f;
    ps.startLifetime = 1.f;
    ps.startSpeed = 0.8f;
    ps.startSize = 0.2f;
    ps.endSizeFactor = 1.8f;
    ps.coneAngle = 12.f;
    // Negative gravity makes the smoke drift upwards.
    ps.gravityModifier = -0.05f;
    ps.startColor = {0.55f, 0.55f, 0.55f, 0.55f};
    ps.endColor = {0.7f, 0.7f, 0.7f, 0.f};
}

void TruckBuilder::Dress(GameObject& root, const TruckEntry& entry, const std::string& tag) {
    // Must come first: the wheel objects looked up further down are made by this call.
    VehicleController& vc = VehicleController::BuildTruck(root, SpecFor(entry, tag));
    Look l{&root.transform(),
           entry.wheelRadius - kReferenceWheel,
           entry.bodySize,
           MeshObjects::Lit(entry.paint),
           MeshObjects::Lit(entry.accent),
           MeshObjects::Lit({0.1f, 0.1f, 0.11f, 1.f}),
           MeshObjects::Lit({0.25f, 0.35f, 0.45f, 1.f}),
           MeshObjects::Lit({0.75f, 0.75f, 0.78f, 1.f}),
           MeshObjects::Lit({1.f, 0.95f, 0.7f, 1.f}),
           MeshObjects::Lit({0.85f, 0.08f, 0.06f, 1.f})};
    // Names are matched exactly, and an unknown or empty one gets the pickup without a warning.
    if (entry.body == "muscle")
        DrawMuscle(l);
    else if (entry.body == "van")
        DrawVan(l);
    else if (entry.body == "buggy")
        DrawBuggy(l);
    else if (entry.body == "tanker")
        DrawTanker(l);
    else if (entry.body == "sport")
        DrawSport(l);
    else
        DrawPickup(l);

    // What every truck has: chassis, axles, bumpers, lights and the wheels.
    const float front = l.Front();
    l.Trim("Chassis", {entry.bodySize.x * 0.64f, 0.35f, entry.bodySize.z * 0.86f}, l.dark, {0.f, 1.05f, 0.f});
    // With the lift the axles sit at wheelRadius + 0.05, so they follow the wheel centres as the
    // radius changes.
    for (float z : {entry.wheelbase * 0.5f, -entry.wheelbase * 0.5f})
        l.Trim("Axle", {entry.track - 0.2f, 0.16f, 0.16f}, l.dark, {0.f, 0.9f, z});
    l.Trim("Bumper", {entry.bodySize.x + 0.1f, 0.25f, 0.25f}, l.chrome, {0.f, 1.25f, front + 0.05f});
    l.Trim("RearBumper", {entry.bodySize.x + 0.1f, 0.25f, 0.25f}, l.chrome, {0.f, 1.25f, -front - 0.05f});
    l.Trim("Headlights", {entry.bodySize.x * 0.77f, 0.18f, 0.06f}, l.light, {0.f, 1.62f, front + 0.01f});
    for (float x : {-1.f, 1.f})
        l.Trim("TailLight", {0.4f, 0.16f, 0.06f}, l.tail, {x * entry.bodySize.x * 0.36f, 1.65f, -front - 0.01f});

    auto tyre = MeshObjects::Lit(Vector4(1.f));
    auto rim = MeshObjects::Lit(entry.rim);
    for (int i = 0; i < vc.wheelCount(); ++i) {
        Transform* holder = root.transform().Find("Wheel_" + std::to_string(i));
        // A missing wheel object is reported and skipped; the other wheels still get their meshes.
        if (!holder) {
            Log::Warning("TruckBuilder: '" + root.name() + "' has no wheel object " + std::to_string(i));
            continue;
        }
        MeshObjects::Make("Tyre", MeshFactory::Wheel(entry.wheelRadius, entry.wheelWidth, 28), tyre, Vector3(0.f),
                          holder);
        // The rim is 0.04 longer than the tyre is wide, so it shows 0.02 on each side. The turn
        // about z lays the cylinder along the axle.
        auto& hub =
            MeshObjects::Make("Rim", MeshFactory::Cylinder(entry.wheelRadius * 0.45f, entry.wheelWidth + 0.04f, 14),
                              rim, Vector3(0.f), holder);
        hub.transform().localEulerAngles({0.f, 0.f, 90.f});
    }
    // Bypasses Part, so the lift is added by hand. The height of 2.9 is 0.1 above the tip of the
    // pickup's exhaust.
    AddExhaustSmoke(&root.transform(), {entry.bodySize.x * 0.38f, 2.9f + l.lift, -front * 0.6f});
}

GameObject& TruckBuilder::Build(const TruckEntry& entry, const std::string& name, const std::string& tag,
                                const Vector3& position, float yawDegrees) {
    // The root is placed before Dress, so the physics truck is built where it will stand.
    GameObject& truck = GameObject::Create(name);
    truck.transform().position(position);
    truck.transform().eulerAngles({0.f, yawDegrees, 0.f});
    Dress(truck, entry, tag);
    return truck;
}

// Relies on each drawing function naming its main panel "Body"; renaming one would make that truck
// unpaintable. Returns null if the object or its renderer is missing, so callers must check.
std::shared_ptr<Material> TruckBuilder::PaintMaterial(GameObject& truck) {
    Transform* body = truck.transform().Find("Body");
    MeshRenderer* renderer = body ? body->GetComponent<MeshRenderer>() : nullptr;
    return renderer ? renderer->sharedMaterial() : nullptr;
}

void TruckBuilder::Paint(GameObject& truck, const Vector4& color) {
    // Alpha is forced to 1, so a colour with any transparency still gives solid paint.
    if (auto material = PaintMaterial(truck))
        material->color({color.x, color.y, color.z, 1.f});
    else
        Log::Warning("TruckBuilder: '" + truck.name() + "' has no body to paint");
}
