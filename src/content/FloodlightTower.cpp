/*
 * Assembles a floodlight from simple meshes under one root, with mast and footing on the root and
 * frame and lamps on a separate head.
 */
#include "content/FloodlightTower.h"

#include <memory>

#include "content/MeshObjects.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

GameObject& FloodlightTower::Build(Transform& parent, const Vector3& position, float yaw) {
    GameObject& tower = GameObject::Create("FloodlightTower", &parent);
    tower.transform().localPosition(position);
    tower.transform().localEulerAngles({0.f, yaw, 0.f});
    auto steel = MeshObjects::Surfaced(SurfaceFactory::Surface::PaintedMetal, {0.55f, 0.57f, 0.6f, 1.f}, 2.f, 0.5f);
    // The mesh is centred on its origin, so it is raised by half its height, 9 of 18, to stand on
    // the ground.
    MeshObjects::Make("Mast", MeshFactory::Cylinder(0.35f, kHeight, 10), steel, {0.f, kHeight * 0.5f, 0.f},
                      &tower.transform());
    MeshObjects::Make("Footing", MeshFactory::Box({1.6f, 0.6f, 1.6f}),
                      MeshObjects::Surfaced(SurfaceFactory::Surface::Concrete, {0.6f, 0.6f, 0.6f, 1.f}, 2.f),
                      {0.f, 0.3f, 0.f}, &tower.transform());
    GameObject& head = tower.CreateChild("Head");
    head.transform().localPosition({0.f, kHeight, 0.f});
    // Only the head is tipped, so the mast stays upright.
    head.transform().localEulerAngles({25.f, 0.f, 0.f});
    MeshObjects::Make("Frame", MeshFactory::Box({4.4f, 2.4f, 0.4f}), steel, Vector3(0.f), &head.transform());
    // Two rows of three lamps on the side that faces the track.
    auto lamp = std::make_shared<Material>("Unlit/Color", Vector4(1.f, 0.97f, 0.86f, 1.f));
    // Columns sit at -1.35, 0 and 1.35, leaving 0.15 between lamps 1.2 wide. At depth 0.25 a lamp
    // 0.1 thick rests its back on the frame's face at 0.2.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 3; ++i)
            MeshObjects::Make("Lamp", MeshFactory::Box({1.2f, 0.9f, 0.1f}), lamp,
                              {(static_cast<float>(i) - 1.f) * 1.35f, row ? -0.55f : 0.55f, 0.25f}, &head.transform())
                .GetComponent<MeshRenderer>()
                ->shadowCasting(false);
    return tower;
}
