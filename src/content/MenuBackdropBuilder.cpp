/*
 * Builds the 3D set behind the menu as two groups: mainBackground with the floor and sun, and
 * mmStuff with the parked truck, drums and tyres. Both are stored in the menu script, so each can
 * be shown or hidden separately. Ambient light, fog and sky are global render settings and belong
 * to neither group, so hiding a group leaves them in force.
 */
#include "content/MenuBackdropBuilder.h"

#include <string>

#include "content/MenuPanelKit.h"
#include "content/MeshObjects.h"
#include "content/TruckFactory.h"
#include "menu/MainMenuScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

using namespace engine;
using namespace content;

namespace {

std::shared_ptr<Material> Lit(const Vector4& color) { return std::make_shared<Material>("Standard", color); }

// The position is local to the given parent. The object is returned so that the caller can add to
// it, as the floor does with its collider.
GameObject& MeshObject(const char* name, std::shared_ptr<Mesh> mesh, const Vector4& color, const Vector3& position,
                       Transform* parent) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().localPosition(position);
    go.AddComponent<MeshFilter>(std::move(mesh));
    go.AddComponent<MeshRenderer>(Lit(color));
    return go;
}

}  // namespace

namespace content {

// The backdrop behind the title: an arena floor under an evening sky with the player's
// truck parked in the light.
void BuildMenuBackdrop(MainMenuScript& menu) {
    GameObject& background = GameObject::Create("mainBackground");
    // The floor is a flat grid at height 0. Its collider is 1 thick and centred at -0.5, so its
    // top face is level with the visible ground.
    MeshObject("Floor", MeshFactory::PlaneGrid(120.f, 120.f, 12, 12), {0.36f, 0.31f, 0.26f, 1.f}, Vector3(0.f),
               &background.transform())
        .AddComponent<BoxCollider>(Vector3(120.f, 1.f, 120.f))
        .center({0.f, -0.5f, 0.f});
    // The sun is a child of the background, so hiding the background also takes away its light.
    GameObject& sun = GameObject::Create("Sun", &background.transform());
    sun.transform().localEulerAngles({38.f, -140.f, 0.f});
    auto& light = sun.AddComponent<Light>(LightType::Directional);
    light.color({1.f, 0.86f, 0.7f, 1.f});
    light.intensity(1.15f);
    light.shadows(LightShadows::Hard);
    RenderSettings::ambientLight = {0.42f, 0.42f, 0.52f, 1.f};
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.55f, 0.42f, 0.40f, 1.f};
    // Fog grows from nothing at 30 units to full at 120, so at 75 it is half strength.
    RenderSettings::fogStartDistance = 30.f;
    RenderSettings::fogEndDistance = 120.f;
    RenderSettings::skybox =
        MeshObjects::GradientSky({0.10f, 0.14f, 0.32f, 1.f}, {0.95f, 0.55f, 0.32f, 1.f}, {0.30f, 0.25f, 0.22f, 1.f});
    menu.mainBackground = &background;

    GameObject& stuff = GameObject::Create("mmStuff");
    GameObject& truck = TruckFactory::Build("MenuTruck", "Untagged", {2.2f, 0.3f, 0.f}, -35.f, kModeColors[0]);
    // The truck is built at a world position first; passing true keeps that pose when it moves
    // under the group.
    truck.transform().SetParent(&stuff.transform(), true);
    TruckFactory::Park(truck);
    const Vector4 drumColors[] = {{0.85f, 0.2f, 0.12f, 1.f}, {0.95f, 0.7f, 0.1f, 1.f}, {0.15f, 0.4f, 0.75f, 1.f}};
    const Vector3 drums[] = {{6.5f, 0.6f, 3.f}, {7.6f, 0.6f, 3.6f}, {7.f, 1.8f, 3.3f}, {-1.f, 0.6f, 5.f}};
    // There are four drums and three colours, so i % 3 gives the last one the first colour again.
    // The third drum rests on the first two: they are 1.2 high and centred at 0.6, which puts its
    // centre at 1.8.
    for (int i = 0; i < 4; ++i)
        MeshObject("Drum", MeshFactory::Drum(0.55f, 1.2f), drumColors[i % 3], drums[i], &stuff.transform());
    const Vector4 tyre{0.08f, 0.08f, 0.09f, 1.f};
    // The tube radius is 0.35, so steps of 0.7 make the tyres touch: their centres are at 0.35,
    // 1.05 and 1.75. The shift of 0.3 along x makes the stack lean.
    for (int i = 0; i < 3; ++i)
        MeshObject("Tyre", MeshFactory::Torus(0.9f, 0.35f), tyre, {-3.5f + i * 0.3f, 0.35f + i * 0.7f, 6.f},
                   &stuff.transform());
    menu.mmStuff = &stuff;
}

}  // namespace content
