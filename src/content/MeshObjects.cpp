/*
 * Creates the materials and mesh objects that built scenes are made of. The material functions
 * return a new material on each call, so changing one object's material leaves the others alone
 * unless the caller shares it. Make then joins a mesh and a material in one object.
 */
#include "content/MeshObjects.h"

#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

std::shared_ptr<Material> MeshObjects::Lit(const Vector4& color) {
    return std::make_shared<Material>("Standard", color);
}

std::shared_ptr<Material> MeshObjects::Surfaced(SurfaceFactory::Surface surface, const Vector4& color,
                                                float metresPerTile, float gloss) {
    auto material = std::make_shared<Material>("Standard", color);
    material->mainTexture(SurfaceFactory::Get(surface));
    // The shader property holds tiles per metre, so 4 metres per tile gives 0.25. At 0 it is left
    // unset, which also avoids dividing by zero.
    if (metresPerTile > 0.f) material->SetFloat("_ProjScale", 1.f / metresPerTile);
    material->SetFloat("_Gloss", gloss);
    return material;
}

std::shared_ptr<Material> MeshObjects::GradientSky(const Vector4& top, const Vector4& horizon, const Vector4& ground) {
    auto sky = std::make_shared<Material>("Skybox/Gradient");
    sky->SetColor("_TopColor", top);
    sky->SetColor("_HorizonColor", horizon);
    sky->SetColor("_GroundColor", ground);
    sky->SetFloat("_Rotation", 0.f);
    return sky;
}

GameObject& MeshObjects::Make(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                              const Vector3& position, Transform* parent) {
    GameObject& go = GameObject::Create(name, parent);
    // The position is relative to the parent given at creation, not to the world.
    go.transform().localPosition(position);
    go.AddComponent<MeshFilter>(std::move(mesh));
    go.AddComponent<MeshRenderer>(std::move(material));
    return go;
}
