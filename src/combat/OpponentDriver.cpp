#include "combat/OpponentDriver.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"

using namespace engine;

namespace {
constexpr float kEngageDistance = 15.f;
constexpr int kDeathRaceMode = 2;
}  // namespace

void OpponentDriver::Start() {
    CarAI::Start();
    // Looked up once: a player truck re-created later is not found again.
    GameObject* car = playerCarSource ? playerCarSource() : nullptr;
    if (!car) car = GameObject::FindWithTag("Player");
    Player = Handle<GameObject>(car);
}

void OpponentDriver::FixedUpdate() {
    VehicleController* controller = carController();
    if (!controller || !controller->canControl()) return;
    UpdateBrakeZone();

    if (GameObject* player = Player.get()) {
        const float d = glm::distance(transform().position(), player->transform().position());
        if (d >= kEngageDistance)
            WaypointStep();
        else if (Constant::modeID == kDeathRaceMode)
            HitPlayerCar();
        // Close by in the other modes: no new decision, the last inputs stand.
        if (!enabled()) return;
    }
    HandOverInputs();
}

void OpponentDriver::HitPlayerCar() {
    GameObject* player = Player.get();
    if (!player) return;
    DriveTowards(player->transform().position());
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
