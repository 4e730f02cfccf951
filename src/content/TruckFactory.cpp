/*
 * Builds the sandbox truck from fixed numbers instead of a catalogue entry. Build makes the
 * physics truck from Spec, hangs the body meshes on the root and the tyres on the controller's
 * "Wheel_N" objects, then borrows the smoke from TruckBuilder. Painting is passed on to
 * TruckBuilder too, which works because the body mesh here is also named "Body". The mesh
 * positions are written for this one size, so a change in Spec calls for matching changes in
 * Build.
 */
#include "content/TruckFactory.h"

#include <string>

#include "content/MeshObjects.h"
#include "content/TruckBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

TruckSpec TruckFactory::Spec(const char* tag) {
    TruckSpec spec;
    spec.tag = tag;
    spec.mass = 2000.f;
    spec.bodySize = {2.2f, 1.1f, 4.2f};
    spec.bodyCenter = {0.f, 1.6f, 0.f};
    spec.centerOfMass = {0.f, 0.7f, 0.f};
    spec.wheelRadius = kWheelRadius;
    // Twice the stock pull: the sandbox truck should leap when the gas goes down.
    spec.engineTorque = 7000.f;
    spec.wheels = spec.DefaultWheels();
    // Wheels stand out past the body, as on a monster truck, so the tyres clear the panels.
    for (WheelSpec& w : spec.wheels) w.position.x = w.position.x < 0.f ? -1.35f : 1.35f;
    return spec;
}

GameObject& TruckFactory::Build(const char* name, const char* tag, const Vector3& position, float yawDegrees,
                                const Vector4& paint) {
    GameObject& truck = GameObject::Create(name);
    truck.transform().position(position);
    truck.transform().eulerAngles({0.f, yawDegrees, 0.f});
    // Creates the wheel objects that the loop below looks up, so it has to run before the tyres
    // are made.
    VehicleController& vc = VehicleController::BuildTruck(truck, Spec(tag));

    // One material for body and cab, so painting through "Body" colours both.
    auto body = MeshObjects::Lit(paint);
    auto dark = MeshObjects::Lit({0.1f, 0.1f, 0.11f, 1.f});
    auto glass = MeshObjects::Lit({0.25f, 0.35f, 0.45f, 1.f});
    auto chrome = MeshObjects::Lit({0.75f, 0.75f, 0.78f, 1.f});
    Transform* root = &truck.transform();
    // The body is subdivided so later screens can dent it.
    MeshObjects::Make("Body", MeshFactory::SubdividedBox({2.2f, 0.7f, 4.2f}, 6), body, {0.f, 1.55f, 0.f}, root);
    // The cab's underside is at 1.875 and the body's top at 1.9; the overlap hides the seam.
    MeshObjects::Make("Cab", MeshFactory::SubdividedBox({1.9f, 0.75f, 1.9f}, 4), body, {0.f, 2.25f, 0.2f}, root);
    // The cab's front face is at 0.2 + 0.95 = 1.15, so the pane at 1.16 shows in front of it. The
    // rear window does the same behind the back face at -0.75.
    MeshObjects::Make("Windscreen", MeshFactory::Box({1.75f, 0.55f, 0.05f}), glass, {0.f, 2.27f, 1.16f}, root);
    MeshObjects::Make("Headlights", MeshFactory::Box({1.7f, 0.18f, 0.06f}), MeshObjects::Lit({1.f, 0.95f, 0.7f, 1.f}),
                      {0.f, 1.65f, 2.11f}, root);
    auto tail = MeshObjects::Lit({0.85f, 0.08f, 0.06f, 1.f});
    for (float x : {-0.8f, 0.8f})
        MeshObjects::Make("TailLight", MeshFactory::Box({0.4f, 0.16f, 0.06f}), tail, {x, 1.7f, -2.11f}, root);
    MeshObjects::Make("RearWindow", MeshFactory::Box({1.6f, 0.45f, 0.05f}), glass, {0.f, 2.3f, -0.76f}, root);
    MeshObjects::Make("Chassis", MeshFactory::Box({1.4f, 0.35f, 3.6f}), dark, {0.f, 1.05f, 0.f}, root);
    // Reaches 1.25 to each side, just short of the wheel centres at 1.35.
    MeshObjects::Make("Axles", MeshFactory::Box({2.5f, 0.16f, 0.16f}), dark, {0.f, 0.9f, 1.3f}, root);
    MeshObjects::Make("RearAxle", MeshFactory::Box({2.5f, 0.16f, 0.16f}), dark, {0.f, 0.9f, -1.3f}, root);
    MeshObjects::Make("Bumper", MeshFactory::Box({2.3f, 0.25f, 0.25f}), chrome, {0.f, 1.25f, 2.15f}, root);
    MeshObjects::Make("Exhaust", MeshFactory::Cylinder(0.08f, 0.9f, 10), chrome, {0.85f, 2.4f, -1.45f}, root);
    auto tyre = MeshObjects::Lit(Vector4(1.f));
    // One mesh serves all the wheels, since they have the same size.
    auto wheelMesh = MeshFactory::Wheel(kWheelRadius, 0.7f, 28);
    for (int i = 0; i < vc.wheelCount(); ++i) {
        Transform* holder = root->Find("Wheel_" + std::to_string(i));
        if (!holder) {
            Log::Warning("TruckFactory: '" + std::string(name) + "' has no wheel object " + std::to_string(i));
            continue;
        }
        MeshObjects::Make("Tyre", wheelMesh, tyre, Vector3(0.f), holder);
    }
    // The exhaust pipe ends at 2.4 + 0.45 = 2.85, so the smoke starts 0.05 above its mouth.
    TruckBuilder::AddExhaustSmoke(root, {0.85f, 2.9f, -1.45f});
    return truck;
}

// The sandbox truck keeps its paint on its "Body" as catalogue trucks do.
std::shared_ptr<Material> TruckFactory::PaintMaterial(GameObject& truck) { return TruckBuilder::PaintMaterial(truck); }

// On a truck without a "Body" this logs a warning and changes nothing.
void TruckFactory::Paint(GameObject& truck, const Vector4& color) { TruckBuilder::Paint(truck, color); }

void TruckFactory::Park(GameObject& truck) {
    // An object without a vehicle controller is left as it is.
    if (auto* vc = truck.GetComponent<VehicleController>()) {
        // Controls stay live (without them the brakes let go); no reverse switch-over.
        vc->aiControlled(true);
        vc->gasInput(0.f);
        vc->brakeInput(1.f);
        vc->handbrakeInput(1.f);
    }
}
