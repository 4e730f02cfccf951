/*
 * Drives the player's truck with limited sight and delayed reactions. At intervals Update has
 * Decide choose a button mask and queues it with the time it falls due; Apply later turns it into
 * presses. Decide takes its aim from Target and remembers it, so the truck keeps heading for the
 * last known point when Target finds nothing. LateUpdate closes the objective dialog, and until
 * that has happened Update holds no button.
 */
#include "driver/NoviceDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/HealthScript.h"
#include "combat/RaceProgress.h"
#include "driver/FlatMath.h"
#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"
#include "progress/GameMode.h"

using namespace engine;
using namespace flat;

namespace {

constexpr float kHalfView = 38.f;        // degrees either side of the camera's aim
constexpr float kSightDistance = 160.f;  // metres
constexpr float kRadarRange = 70.f;      // the radar's blips
constexpr float kSteerDeadband = 7.f;
constexpr double kStuckSeconds = 2.5;
constexpr float kStuckMetres = 2.f;
constexpr double kReverseSeconds = 1.5;

constexpr std::uint8_t Bit(DrivingControls::Button b) { return static_cast<std::uint8_t>(1u << static_cast<int>(b)); }

// Climbs from the hit object through its parents, so a collider deep inside a truck counts as that
// truck. A null hit or a null owner gives false.
bool Within(const GameObject* hit, const GameObject* owner) {
    for (const GameObject* g = hit; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
        if (g == owner) return true;
    return false;
}

}  // namespace

void NoviceDriver::OnDisable() { Apply(0); }

void NoviceDriver::LateUpdate() {
    GamePlayHud* hud = GamePlayHud::Current();
    if (hud && !hud->isCloseObjective && hud->Objectivedialog && hud->Objectivedialog->activeInHierarchy())
        hud->CloseObjectiveDialog();
}

// Touches only the buttons whose state differs from the mask; a mask of 0 lets go of them all.
void NoviceDriver::Apply(std::uint8_t mask) {
    DrivingControls* c = controls.get();
    if (!c) return;
    for (int i = 0; i < DrivingControls::kButtonCount; ++i) {
        const auto b = static_cast<Button>(i);
        const bool down = (mask >> i) & 1u;
        if (c->IsPressed(b) == down) continue;
        if (down)
            c->Press(b);
        else
            c->Release(b);
    }
}

bool NoviceDriver::InView(const Vector3& point, const GameObject* owner) const {
    const GameObject* cam = GameObject::FindWithTag("MainCamera");
    if (!cam) return false;
    const Vector3 eye = cam->transform().position();
    const Vector3 to = point - eye;
    const float distance = glm::length(to);
    if (distance < 1e-3f || distance > kSightDistance) return false;
    // The angle is measured on the ground plane, so height plays no part: a point high above but
    // straight ahead passes.
    if (std::abs(AngleTo(cam->transform().forward(), to)) > kHalfView) return false;
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) return true;
    RaycastHit hit;
    // The ray stops half a metre short, so a surface right at the point does not hide it.
    if (!world->Raycast(eye, to, hit, distance - 0.5f)) return true;
    // The player's own truck is in front of the camera, not in the way.
    return Within(hit.gameObject(), owner) || Within(hit.gameObject(), LevelLoader::Player());
}

std::optional<Vector3> NoviceDriver::Target(const GameObject& car, int mode) const {
    const Vector3 at = car.transform().position();
    if (mode <= GameMode::Deadly) {
        std::optional<Vector3> best;
        float bestScore = std::numeric_limits<float>::max();
        for (GameObject* e : GameObject::FindGameObjectsWithTag("Enemy")) {
            if (!e->activeInHierarchy()) continue;
            if (const HealthScript* h = e->GetComponent<HealthScript>(); h && h->wrecked()) continue;
            const Vector3 p = e->transform().position();
            const float d = FlatDistance(at, p);
            const bool seen = InView(p, e);
            if (!seen && d > kRadarRange) continue;
            // An enemy out of sight but within radar range counts as 40 metres farther: one seen
            // at 60 beats an unseen one at 25, which scores 65.
            const float score = d + (seen ? 0.f : 40.f);
            if (score < bestScore) bestScore = score, best = p;
        }
        return best;
    }
    // Unlike the other two cases, the next point of a race is used without any test of view.
    if (const RaceProgress* race = RaceProgress::Current()) return race->NextPoint(car);
    if (!level) return std::nullopt;
    // Free style: the nearest ramp in view, taken up its rising side.
    std::optional<Vector3> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const LevelData::Ramp& r : level->ramps) {
        const float yaw = r.yaw * math::kDeg2Rad;
        // The ground direction in which the ramp climbs: yaw 0 gives +z and yaw 90 gives +x.
        const Vector3 up{std::sin(yaw), 0.f, std::cos(yaw)};
        // A point 12 metres before the low edge, on the ramp's axis: 17 from the centre of a ramp
        // 10 long.
        const Vector3 foot = r.position - up * (r.size.z * 0.5f + 12.f);
        const float d = FlatDistance(at, r.position);
        if (d < 8.f || glm::dot(Flat(at - r.position), up) > 0.f) continue;  // behind or just taken
        if (!InView(r.position + Vector3{0.f, 0.5f, 0.f}, nullptr)) continue;
        // Aims at the run-up point first and at the ramp itself once within 6 metres of it, so the
        // truck comes at the slope roughly in line.
        if (d < bestDistance) bestDistance = d, best = FlatDistance(at, foot) > 6.f ? foot : r.position;
    }
    return best;
}

std::uint8_t NoviceDriver::Decide(GameObject& car, int mode, double now) {
    const VehicleController* vc = LevelLoader::PlayerController();
    const Vector3 at = car.transform().position();
    const bool gasHeld = controls && controls->IsPressed(Button::Gas);
    // Pushing and getting nowhere: back up with the wheels the other way.
    if (now < reverseUntil_) return Bit(Button::Brake) | Bit(reverseRight_ ? Button::Right : Button::Left);
    // The watch starts over while gas is not held, after a move of more than 2 metres, or when it
    // was cleared. Only gas held for over 2.5 seconds without such a move counts as stuck.
    if (!gasHeld || watchSince_ < 0.0 || FlatDistance(at, watchFrom_) > kStuckMetres) {
        watchFrom_ = at;
        watchSince_ = now;
    } else if (now - watchSince_ > kStuckSeconds) {
        reverseUntil_ = now + kReverseSeconds;
        // Cleared so the next watch starts from where the truck stands after backing up, not from
        // the old place and time.
        watchSince_ = -1.0;
        const bool wasRight = controls && controls->IsPressed(Button::Right);
        // Right was held, so it backs up to the left; with left or neither held it backs up to the
        // right.
        reverseRight_ = !wasRight;
        return Bit(Button::Brake) | Bit(reverseRight_ ? Button::Right : Button::Left);
    }
    const std::optional<Vector3> target = Target(car, mode);
    if (target) {
        // Kept for the looks in which Target finds nothing; the steering below always uses this
        // point.
        lastSeen_ = *target;
        seen_ = true;
    }
    if (!seen_) return Bit(Button::Gas) | Bit(Button::Right);  // look round for something
    const float angle = AngleTo(car.transform().forward(), lastSeen_ - at);
    const float speed = vc ? vc->forwardSpeed() : 0.f;
    std::uint8_t mask = 0;
    if (angle > kSteerDeadband) mask |= Bit(Button::Right);
    if (angle < -kSteerDeadband) mask |= Bit(Button::Left);
    // Slows by angle and speed together: 70 degrees at 40 brakes, 40 degrees at 60 coasts with
    // neither pedal, and 70 degrees at 20 still gets gas so that the truck can turn at all.
    const bool sharp = std::abs(angle) > 60.f;
    if (sharp && speed > 35.f)
        mask |= Bit(Button::Brake);
    else if (!(std::abs(angle) > 30.f && speed > 55.f))
        mask |= Bit(Button::Gas);
    // Reached where it last saw its aim without seeing it again: look for the next one.
    if (!target && FlatDistance(at, lastSeen_) < 6.f) seen_ = false;
    return mask;
}

void NoviceDriver::Update() {
    GamePlayHud* hud = GamePlayHud::Current();
    GameObject* car = LevelLoader::Player();
    const HealthScript* health = car ? car->GetComponent<HealthScript>() : nullptr;
    if (hud && hud->outcome() != GamePlayHud::Outcome::None) {
        Apply(0);
        afterRun.Step(*hud, "NoviceDriver");
        return;
    }
    if (!hud || !hud->isCloseObjective || !car || (health && health->wrecked())) {
        Apply(0);
        // Drops decisions that are still waiting, which would otherwise press buttons for a
        // situation that is over once driving resumes.
        pending_.clear();
        return;
    }
    const double now = Time::timeAsDouble();
    if (now >= nextLook_) {
        nextLook_ = now + kLookSeconds;
        const int mode = LevelLoader::Current() ? LevelLoader::Current()->modeID : Constant::modeID;
        // Decide runs now but its mask acts only after the reaction time, so the held buttons it
        // reads come from earlier decisions.
        pending_.push_back({now + kReactionSeconds, Decide(*car, mode, now)});
    }
    // Every entry waits equally long, so the queue is in order of due time. After a long frame
    // several may be due; they are applied in turn and the newest one stands.
    while (!pending_.empty() && pending_.front().at <= now) {
        Apply(pending_.front().mask);
        pending_.pop_front();
    }
}
