/*
 * Supplies the parts that built scenes are put together from: lit and sky materials, a procedural
 * floor tile and objects that draw a mesh. Each call makes a new resource, so callers share a
 * material or texture by passing the same pointer on.
 */
#include "content/MeshObjects.h"

#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

std::shared_ptr<Material> MeshObjects::Lit(const Vector4& color) {
    return std::make_shared<Material>("Standard", color);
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
    go.transform().localPosition(position);
    go.AddComponent<MeshFilter>(std::move(mesh));
    go.AddComponent<MeshRenderer>(std::move(material));
    return go;
}

// The tile is 64 pixels square with 32-pixel checks: pixel (40, 10) gives 1 + 0, odd, so it takes
// a, while (40, 40) gives 2 and takes b.
std::shared_ptr<Texture> MeshObjects::Checker(const Vector4& a, const Vector4& b) {
    auto tex = std::make_shared<Texture>(64, 64, "checker");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Two sides are enough for the line, because the repeated tile brings the next one.
            const bool edge = x < 2 || y < 2;
            tex->SetPixel(x, y, edge ? b * 0.92f + Vector4(0, 0, 0, 0.08f) : ((x / 32 + y / 32) % 2 ? a : b));
        }
    tex->repeat = true;
    tex->MarkChanged();
    return tex;
}
