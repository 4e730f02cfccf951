/*
 * Creates scene objects that draw a mesh: the object goes under the given parent at a position in
 * the parent's space, then takes over the mesh and a material, which may be a new one-colour one.
 */
#include "content/MeshObject.h"

#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

GameObject& MeshObject::Make(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                             const Vector3& position, Transform* parent) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().localPosition(position);
    go.AddComponent<MeshFilter>(std::move(mesh));
    go.AddComponent<MeshRenderer>(std::move(material));
    return go;
}

std::shared_ptr<Material> MeshObject::Lit(const Vector4& color) {
    return std::make_shared<Material>("Standard", color);
}
