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
        // Close by in the other modes: no new decision, the last inputs stand.
        if (!enabled()) return;
    }
    HandOverInputs();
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
