#pragma once

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

// A test arena to drive and look around in: a floor with walls, a ramp, drums and boxes,
// a parked truck, a camera and a light. Each part has its own builder so later screens can
// reuse them (the drivable truck, the HUD and the radar are added on top).
class SandboxScene {
public:
    static constexpr const char* kName = "sandbox";
    static void Build(engine::Scene& scene);

    static constexpr float kArenaSize = 80.f;
    static engine::GameObject& BuildArena(float size);
    static engine::GameObject& BuildProps();
    // A parked truck made of procedural meshes: the body is subdivided so it can dent.
    static engine::GameObject& BuildTruck(const engine::Vector3& position, float yawDegrees,
                                          const engine::Vector4& paint);
    static engine::GameObject& BuildCamera(const engine::Vector3& position, const engine::Vector3& lookAt);
    static engine::GameObject& BuildLighting();

    // One object with a mesh and a material.
    static engine::GameObject& MakeMeshObject(const char* name, std::shared_ptr<engine::Mesh> mesh,
                                              std::shared_ptr<engine::Material> material,
                                              const engine::Vector3& position, engine::Transform* parent = nullptr);
};
