#pragma once

#include <vector>

#include "combat/TruckDents.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"

namespace engine {
class MeshFilter;
class Transform;
}  // namespace engine

// An opponent's dents and knock-back: its body meshes dent around each hard contact and can
// be pulled back out by a repair; a hit from the player lowers a mass for a moment so the
// trucks are thrown around. In free style denting scores destruction points.
class EnemyDamage : public engine::Component {
public:
    bool useDamage = false;
    std::vector<engine::Handle<engine::MeshFilter>> deformableMeshFilters;
    engine::Handle<engine::Transform> FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform,
        RearRightWheelTransform;
    float damageMultiplier = 1.f;
    float damageRadius = 0.5f;
    float randomizeVertices = 1.f;
    float maximumDamage = 0.5f;
    bool sleep = true;
    bool repairNow = false;
    bool SelfMassReduce = false;
    int DestructionCount = 0;

    static constexpr float kDropOther = 300.f;
    static constexpr float kDropSelf = 200.f;
    static constexpr float kDropSeconds = 2.1f;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void DamageInit();
    void LoadOriginalMeshData();
    // The mass drop of the last qualifying hit (this truck or the other body).
    void Reduce_Wait_ForInstance();
    // Hands the truck from its garage animation to the driving AI.
    void Trun_offAnimator();

    engine::Vector3 localVector() const { return localVector_; }
    const TruckDents& dents() const { return dents_; }

private:
    void SyncSettings();

    float minimumVertDistanceForDamagedMesh = 0.002f;
    float minimumCollisionForce = 5.f;
    engine::Vector3 localVector_{0.f};
    engine::Quaternion rot{1.f, 0.f, 0.f, 0.f};
    engine::Handle<engine::GameObject> temp;
    TruckDents dents_;
};
