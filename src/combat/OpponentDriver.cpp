#include "combat/OpponentDriver.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"

using namespace engine;

namespace {
constexpr float kEngageDistance = 15.f;
constexpr int kDeathRaceMode = 2;
constexpr float kStuckKmh = 2.f;
constexpr float kStuckSeconds = 2.f;
}  // namespace

void OpponentDriver::Start() {
    CarAI::Start();
    // Without a level set-up the truck is looked up once by its tag.
    if (!playerCarSource) Player = GameObject::FindWithTag("Player");
}

GameObject* OpponentDriver::player() const {
    // The level set-up's current truck, read every time: a truck re-created after a wreck or
    // swapped for a lent one is the one the opponents chase.
    return playerCarSource ? playerCarSource() : Player.get();
}

void OpponentDriver::FixedUpdate() {
    VehicleController* controller = carController_.get();
    if (!controller || !controller->canControl()) return;
    const Vector3 position = transform().position();
    UpdateBrakeZone(position);

    if (GameObject* player = this->player()) {
        const float d = glm::distance(position, player->transform().position());
        if (d >= kEngageDistance)
            WaypointStep(position);
        else if (Constant::modeID == kDeathRaceMode)
            HitPlayerCar();
        // The gas the guide lifts for a gear change is no decision to stop: the truck holds
        // the gas it drove with, or one that closes in mid-shift would stand (or, backing off
        // a hit, stay pressed against the truck) with none.
        if (controller->changingGear())
            gasInput = drivenGas_;
        else
            drivenGas_ = gasInput;
        // Close by in the other modes: no new decision, the last inputs stand.
        if (!enabled()) return;
    }
    BackOffWhenStuck(*controller);
    HandOverInputs();
}

void OpponentDriver::BackOffWhenStuck(VehicleController& controller) {
    // Gas on and going nowhere: nose against a wall or wedged on an obstacle. It backs off
    // as it does from a truck it hit, then drives on. One held on the grid is only waiting.
    const RigidBody* body = GetComponent<RigidBody>();
    const bool pressing = controller.direction() == 1 && gasInput > 0.3f && std::abs(controller.speed()) < kStuckKmh &&
                          !(body && body->isKinematic());
    stuckSeconds_ = pressing ? stuckSeconds_ + Time::deltaTime() : 0.f;
    if (stuckSeconds_ < kStuckSeconds) return;
    stuckSeconds_ = 0.f;
    controller.direction(-1);
    StartRoutine(WaitToHit(), "WaitToHit");
}

void OpponentDriver::HitPlayerCar() {
    GameObject* player = this->player();
    if (!player) return;
    DriveTowards(player->transform().position(), transform().position());
}

Routine OpponentDriver::WaitToHit() {
    co_await WaitSeconds(1.5f);
    if (VehicleController* controller = carController()) controller->direction(1);
}

bool OpponentDriver::IsTruck(const Collision& collision) {
    return collision.CompareTag("Player") || collision.CompareTag("Enemy");
}

void OpponentDriver::OnCollisionEnter(const Collision& collision) {
    if (!IsTruck(collision)) return;
    if (VehicleController* controller = carController()) controller->direction(-1);
}

void OpponentDriver::OnCollisionExit(const Collision& collision) {
    if (!IsTruck(collision)) return;
    StartRoutine(WaitToHit(), "WaitToHit");
}
