/*
 * Sets up a sky-only scene: a gradient skybox, one directional light and four cameras that split
 * the screen, with one index picking both a camera's quarter and its heading.
 */
#include "content/SkyPreview.h"

#include <string>

#include "content/MeshObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

using namespace engine;

void SkyPreview::Build(Scene&) {
    // Reset goes first so that it cannot undo the skybox assigned next.
    RenderSettings::Reset();
    RenderSettings::skybox =
        MeshObjects::GradientSky({0.22f, 0.45f, 0.80f, 1.f}, {0.78f, 0.85f, 0.93f, 1.f}, {0.40f, 0.37f, 0.33f, 1.f});
    // The sun high overhead, above every quarter's view.
    GameObject& sun = GameObject::Create("Directional Light");
    sun.transform().localEulerAngles({85.f, 0.f, 0.f});
    sun.AddComponent<Light>(LightType::Directional);
    // Each is x, y, width, height with y growing upwards, in the order of kHeadings: index 2 is
    // the bottom-left quarter, heading 90.
    const Vector4 quarters[4] = {
        {0.f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}, {0.f, 0.f, 0.5f, 0.5f}, {0.5f, 0.f, 0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        GameObject& go = GameObject::Create("Sky Camera " + std::to_string(i));
        // Tipped up so the cloud band fills the view.
        go.transform().localEulerAngles({-14.f, kHeadings[i], 0.f});
        auto& camera = go.AddComponent<Camera>();
        camera.fieldOfView(60.f);
        camera.rect(quarters[i]);
        camera.depth(static_cast<float>(i));
    }
}
