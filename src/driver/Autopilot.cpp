#include "driver/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "combat/HealthScript.h"
#include "data/LevelFile.h"
#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/NavMesh.h"
#include "platform/vehicle/NavMeshBuilder.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"

using namespace engine;

namespace {

constexpr float kReach = 7.f;        // a route point counts as passed this close
constexpr float kStuckSpeed = 2.5f;  // km/h: pushing the gas and going nowhere
constexpr float kStuckSeconds = 1.2f;
constexpr float kReverseSeconds = 1.4f;
constexpr float kCircleDistance = 14.f;  // an aim this close and well off to the side ...
constexpr float kCircleSeconds = 1.5f;   // ... for this long is being circled
constexpr float kRaceTopSpeed = 120.f;   // km/h
constexpr float kArenaTopSpeed = 95.f;
constexpr float kFreeStyleTopSpeed = 110.f;
constexpr float kRaceRampSpeed = 70.f;
constexpr float kCornerDecel = 5.f;     // m/s², how hard it plans to brake for a corner
constexpr float kSlowestCorner = 30.f;  // km/h
constexpr float kRamRunUp = 25.f;       // m: from here a ram is taken at the speed it needs
constexpr float kRamMargin = 4.f;       // m/s over what the opponent's health asks
constexpr float kGentleRamKmh = 25.f;   // never slower than this into a ram
constexpr float kPlanSpeed = 21.f;      // m/s it counts on over a way across an arena

Vector3 Flat(Vector3 v) {
    v.y = 0.f;
    return v;
}

// Signed angle in degrees from `forward` to `to` round the vertical; positive is right.
float AngleTo(const Vector3& forward, const Vector3& to) {
    const Vector3 f = Flat(forward), t = Flat(to);
    if (glm::length(f) < 1e-4f || glm::length(t) < 1e-4f) return 0.f;
    return std::atan2(f.z * t.x - f.x * t.z, f.x * t.x + f.z * t.z) * math::kRad2Deg;
}

float FlatDistance(const Vector3& a, const Vector3& b) { return glm::length(Flat(a - b)); }

// A ramp whose top edge meets a block of its height is the way down off a table top.
bool LeadsOffATable(const LevelData& level, const LevelData::Ramp& r) {
    const Vector3 rise = math::Euler(0.f, r.yaw, 0.f) * math::Forward();
    const Vector3 past = r.position + rise * (r.size.z * 0.5f + 1.f);
    const float top = r.position.y + r.size.y;
    for (const LevelData::Block& b : level.blocks) {
        if (std::abs(b.position.y + b.size.y * 0.5f - top) > 0.3f) continue;
        const Vector3 rel = math::Euler(0.f, -b.euler.y, 0.f) * Flat(past - b.position);
        if (std::abs(rel.x) < b.size.x * 0.5f && std::abs(rel.z) < b.size.z * 0.5f) return true;
    }
    return false;
}

bool Active(const Handle<GameObject>& go) { return go && go->activeInHierarchy(); }

}  // namespace

std::uint8_t Autopilot::heldMask() const {
    std::uint8_t mask = 0;
    if (const DrivingControls* c = controls.get())
        for (int i = 0; i < DrivingControls::kButtonCount; ++i)
            if (c->IsPressed(static_cast<Button>(i))) mask = static_cast<std::uint8_t>(mask | (1u << i));
    return mask;
}

void Autopilot::Hold(Button button, bool down) {
    DrivingControls* c = controls.get();
    if (!c || c->IsPressed(button) == down) return;
    if (down)
        c->Press(button);
    else
        c->Release(button);
}

void Autopilot::ReleaseAll() {
    for (int i = 0; i < DrivingControls::kButtonCount; ++i) Hold(static_cast<Button>(i), false);
}

void Autopilot::OnDisable() { ReleaseAll(); }

Autopilot::~Autopilot() = default;

void Autopilot::EnsureNav() {
    if (!navBuilt_) {
        navBuilt_ = true;
        const LevelLoader* loader = LevelLoader::Current();
        if (const GameObject* root = loader ? loader->levelObject.get() : nullptr) {
            NavMeshBuilder::Settings settings;
            settings.cellSize = 0.5f;
            settings.cellHeight = 0.25f;
            settings.agentRadius = 2.f;  // half a truck and a little room
            settings.agentHeight = 2.5f;
            NavMeshBuilder builder(settings);
            if (builder.AddStaticColliders(*root) > 0) nav_ = builder.Build();
        }
        if (!nav_) Log::Info("Autopilot: no navigation mesh for this level; driving straight at things");
    }
}

namespace {
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }
}  // namespace

Vector3 Autopilot::WayTo(const Vector3& at, const Vector3& point) {
    EnsureNav();
    if (!nav_) return point;
    rewarded_ -= Time::deltaTime();
    if (rewarded_ <= 0.f || FlatDistance(point, wayGoal_) > 4.f) {
        // Asked for the same ends again (nothing has moved since): the same way.
        if (!wayAsked_ || !SameBits(wayAsked_->first, at) || !SameBits(wayAsked_->second, point)) {
            way_ = nav_->CalculatePath(at, point);
            wayAsked_.emplace(at, point);
        }
        wayGoal_ = point;
        rewarded_ = 0.4f;
    }
    // The first corner not yet reached; the point itself once the way is clear.
    for (size_t i = 1; i + 1 < way_.size(); ++i)
        if (FlatDistance(at, way_[i]) > 3.f) return way_[i];
    return point;
}

void Autopilot::LateUpdate() {
    // PLAY is pressed after the frame's updates, where a finger's tap on it lands too, so a
    // replay can press it at the same moment.
    GamePlayHud* hud = GamePlayHud::Current();
    if (hud && !hud->isCloseObjective && Active(hud->Objectivedialog)) hud->CloseObjectiveDialog();
}

void Autopilot::Update() {
    GamePlayHud* hud = GamePlayHud::Current();
    GameObject* car = LevelLoader::Player();
    VehicleController* vc = LevelLoader::PlayerController();
    const HealthScript* health = car ? car->GetComponent<HealthScript>() : nullptr;
    if (hud && hud->outcome() != GamePlayHud::Outcome::None) {
        ReleaseAll();
        AfterTheRun(*hud);
        return;
    }
    if (idle || !hud || !hud->isCloseObjective || !car || !vc || (health && health->wrecked()) || !level) {
        ReleaseAll();
        return;
    }
    const float dt = Time::deltaTime();
    const Vector3 at = car->transform().position();
    const Vector3 forward = car->transform().forward();
    const int mode = LevelLoader::Current() ? LevelLoader::Current()->modeID : Constant::modeID;
    if (mode <= 1)
        AimArena(at, forward, health);
    else
        AimAlongPath(at, forward, mode == 5 ? kFreeStyleTopSpeed : kRaceTopSpeed, mode == 5);

    // Backing up: pushing and not moving (a wall, a wreck, a block) for a moment.
    const bool frozen = vc->hasRigid() && vc->rigid().isKinematic();
    if (reversing_ > 0.f) {
        reversing_ -= dt;
        Hold(Button::Gas, false);
        Hold(Button::Brake, true);
        Steer(reverseSteer_);
        if (reversing_ <= 0.f) {
            Hold(Button::Brake, false);
            stuck_ = 0.f;
        }
        return;
    }
    const float angle = AngleTo(forward, aim_ - at);
    if (!frozen && (controls && controls->IsPressed(Button::Gas)) && std::abs(vc->forwardSpeed()) < kStuckSpeed)
        stuck_ += dt;
    else
        stuck_ = 0.f;
    // A ram that ends in a shove does no more harm: back off and come again.
    const bool shoving = mode <= 1 && target_ && FlatDistance(at, target_->transform().position()) < 6.5f &&
                         vc->forwardSpeed() < 6.f && !frozen;
    if (shoving)
        shove_ += dt;
    else
        shove_ = 0.f;
    if (shove_ > 0.3f) {
        reversing_ = 1.3f;
        reverseSteer_ = 0.f;
        shove_ = 0.f;
        return;
    }
    // An opponent inside the turning circle is circled for ever: back round to face it.
    const bool circling =
        mode <= 1 && target_ && FlatDistance(at, aim_) < kCircleDistance && std::abs(angle) > 70.f && !frozen;
    if (circling)
        circling_ += dt;
    else
        circling_ = 0.f;
    if (circling_ > kCircleSeconds) {
        reversing_ = kReverseSeconds;
        reverseSteer_ = angle > 0.f ? -kFullLockAngle : kFullLockAngle;
        circling_ = 0.f;
        return;
    }
    if (stuck_ > kStuckSeconds) {
        // Reversing turns the nose the other way: steer away from the aim to face it after.
        // Stuck again on the same spot in an arena (against a wall, on a wreck), the usual
        // way out does not work there: back out longer, the other way round each time.
        if (mode <= 1 && FlatDistance(at, stuckAt_) < 4.f)
            ++stuckAgain_;
        else
            stuckAgain_ = 0;
        stuckAt_ = at;
        reversing_ = kReverseSeconds * static_cast<float>(1 + std::min(stuckAgain_, 2));
        const float away = angle > 0.f ? -kFullLockAngle : kFullLockAngle;
        reverseSteer_ = stuckAgain_ % 2 ? -away : away;
        stuck_ = 0.f;
        return;
    }
    Steer(angle);
    // A sharp turn is taken slowly.
    const float turn = std::abs(angle);
    float wanted = aimSpeed_;
    if (turn > 70.f)
        wanted = std::min(wanted, 22.f);
    else if (turn > 35.f)
        wanted = std::min(wanted, 40.f);
    Throttle(*vc, wanted);
}

void Autopilot::AfterTheRun(GamePlayHud& hud) {
    if (afterRunDone_ || afterRun == AfterRun::Stay) return;
    sinceOutcome_ += Time::unscaledDeltaTime();
    if (sinceOutcome_ < afterRunDelay) return;
    afterRunDone_ = true;
    const bool won = hud.outcome() == GamePlayHud::Outcome::Won;
    Log::Info(std::string("Autopilot: mode ") + std::to_string(Constant::modeID) + " level " +
              std::to_string(hud.SelectedLevel) + (won ? " won" : " lost") + " after " +
              std::to_string(Time::time() - hud.gameStartTime) + " s of game time");
    if (afterRun == AfterRun::Quit)
        App::RequestQuit();
    else if (won && hud.SelectedLevel < LevelFile::kLevelsPerMode)
        hud.OnNextPressed();
    else
        hud.OnRestartPressed();
}

void Autopilot::Steer(float angle) {
    const float magnitude = std::abs(angle);
    // Small errors are pulsed, so the wheels only turn a little on average.
    const float duty = std::clamp((magnitude - kDeadband) / (kFullLockAngle - kDeadband), 0.f, 1.f);
    bool press = false;
    if (duty >= 1.f) {
        press = true;
        pulse_ = 0.f;
    } else if (duty > 0.f) {
        pulse_ += duty;
        if (pulse_ >= 1.f) {
            pulse_ -= 1.f;
            press = true;
        }
    }
    Hold(Button::Right, press && angle > 0.f);
    Hold(Button::Left, press && angle < 0.f);
}

void Autopilot::Throttle(const VehicleController& vc, float wanted) {
    const float speed = vc.forwardSpeed();
    bool gas = false, brake = false;
    if (speed < wanted - 2.f)
        gas = true;
    else if (speed > wanted + 6.f && speed > 5.f)
        brake = true;  // never at a standstill: held there, the brake becomes reverse
    Hold(Button::Gas, gas);
    Hold(Button::Brake, brake);
    Hold(Button::Handbrake, false);
}

bool Autopilot::InDanger(const Vector3& p, float margin) const {
    if (level->vortex && FlatDistance(p, level->vortex->center) < level->vortex->radius + margin) return true;
    if (level->pit && FlatDistance(p, level->pit->center) < level->pit->radius * 1.45f + margin) return true;
    return false;
}

std::optional<ArenaIntercept::Circle> Autopilot::DangerCircle() const {
    std::optional<ArenaIntercept::Circle> circle;
    if (level->vortex) circle = ArenaIntercept::Circle{level->vortex->center, level->vortex->radius + 4.f};
    // The pit is square: its corners reach 1.42 radii out.
    if (level->pit && level->pit->radius * 1.45f + 4.f > (circle ? circle->radius : 0.f))
        circle = ArenaIntercept::Circle{level->pit->center, level->pit->radius * 1.45f + 4.f};
    return circle;
}

Vector3 Autopilot::AroundDanger(const Vector3& at, const Vector3& target) const {
    const std::optional<ArenaIntercept::Circle> danger = DangerCircle();
    if (!danger || danger->radius <= 0.f) return target;
    const Vector3 center = danger->center;
    const float radius = danger->radius;
    const Vector3 from = Flat(at - center), to = Flat(target - center);
    const float dFrom = glm::length(from);
    if (dFrom < radius) {
        // Inside: straight out, a little round so the pull is crossed, not fought.
        const Vector3 out = dFrom > 0.1f ? from / dFrom : Vector3(0.f, 0.f, -1.f);
        return center + out * (radius + 8.f) + Vector3(-out.z, 0.f, out.x) * 4.f;
    }
    // Does the straight line pass through the circle?
    const Vector3 seg = to - from;
    const float len2 = glm::dot(seg, seg);
    const float t = len2 > 1e-4f ? std::clamp(-glm::dot(from, seg) / len2, 0.f, 1.f) : 0.f;
    if (glm::length(from + seg * t) >= radius) return target;
    // Go round the rim in steps of at most 40 degrees towards the target's side.
    const float a0 = std::atan2(from.x, from.z), a1 = std::atan2(to.x, to.z);
    float delta = a1 - a0;
    while (delta > 3.14159265f) delta -= 6.2831853f;
    while (delta < -3.14159265f) delta += 6.2831853f;
    const float step = std::clamp(delta, -0.7f, 0.7f);
    const float a = a0 + step;
    const float r = radius + 3.f;
    return center + Vector3(std::sin(a) * r, 0.f, std::cos(a) * r);
}

ArenaIntercept::Meeting Autopilot::MeetOpponent(const Vector3& at, const Vector3& forward, const GameObject& enemy,
                                                const Vector3& p) {
    if (!intercept_) intercept_.emplace(level->waypoints, DangerCircle());
    const RigidBody* body = enemy.GetComponent<RigidBody>();
    const Vector3 velocity = body ? body->velocity() : Vector3(0.f);
    if (lastMeet_ && SameBits(lastMeet_->at, at) && SameBits(lastMeet_->forward, forward) &&
        SameBits(lastMeet_->p, p) && SameBits(lastMeet_->velocity, velocity))
        return lastMeet_->meeting;
    const ArenaIntercept::Meeting meeting = intercept_->Meet(at, forward, kPlanSpeed, p, velocity);
    lastMeet_ = MeetAsked{at, forward, p, velocity, meeting};
    return meeting;
}

GameObject* Autopilot::PickOpponent(const Vector3& at, const Vector3& forward, ArenaIntercept::Meeting& meeting) {
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    ArenaIntercept::Meeting bestMeeting;
    GameObject* fallback = nullptr;
    float fallbackScore = std::numeric_limits<float>::max();
    ArenaIntercept::Meeting fallbackMeeting;
    for (GameObject* enemy : GameObject::FindGameObjectsWithTag("Enemy")) {
        const HealthScript* h = enemy->GetComponent<HealthScript>();
        if (!h || h->wrecked()) continue;
        const Vector3 p = enemy->transform().position();
        if (p.y < -1.5f) continue;  // falling into the pit already
        // The one that can be met soonest, not the nearest: a near one driving away at full
        // speed is further off than one coming this way.
        const ArenaIntercept::Meeting m = MeetOpponent(at, forward, *enemy, p);
        float score = m.inTime ? m.seconds * kPlanSpeed : FlatDistance(at, p) + 100.f;
        // One in the whirlpool's pull is left to it.
        if (InDanger(p, 1.f)) score += 200.f;
        if (h->enabled()) {
            if (score < bestScore) bestScore = score, best = enemy, bestMeeting = m;
        } else if (score < fallbackScore) {
            // Still in the garage cut-scene: wait by it, it cannot be hurt yet.
            fallbackScore = score, fallback = enemy, fallbackMeeting = m;
        }
    }
    meeting = best ? bestMeeting : fallbackMeeting;
    return best ? best : fallback;
}

void Autopilot::EnsurePickups(const Transform& props) {
    bool same = pickupsOf_.get() == &props.gameObject() && pickups_.size() == static_cast<size_t>(props.childCount());
    for (size_t i = 0; same && i < pickups_.size(); ++i)
        same = pickups_[i].go.get() == &props.GetChild(static_cast<int>(i))->gameObject();
    if (same) return;
    pickupsOf_ = Handle<GameObject>(props.gameObject());
    pickups_.clear();
    for (int i = 0; i < props.childCount(); ++i) {
        GameObject& p = props.GetChild(i)->gameObject();
        pickups_.push_back({Handle<GameObject>(p), p.name() == "shield", p.name() == "health" || p.name() == "repair"});
    }
}

const Transform* Autopilot::PropsOf(GameObject& root) {
    const Transform& t = root.transform();
    // Still the same child of the same level: no search by name.
    if (propsRoot_.get() == &root && propsIndex_ >= 0 && propsIndex_ < t.childCount() &&
        &t.GetChild(propsIndex_)->gameObject() == props_.get())
        return &props_->transform();
    propsRoot_ = Handle<GameObject>(root);
    const Transform* props = t.Find("Props");
    props_ = props ? Handle<GameObject>(props->gameObject()) : Handle<GameObject>();
    propsIndex_ = props ? props->GetSiblingIndex() : -1;
    return props;
}

GameObject* Autopilot::PickPickup(const Vector3& at, float healthFraction) {
    // A shield wrecks the next opponent hit; health is fetched when low.
    const bool shieldWanted = !Constant::isShielded, healthWanted = healthFraction < 0.6f;
    if (!shieldWanted && !healthWanted) return nullptr;
    const LevelLoader* loader = LevelLoader::Current();
    GameObject* root = loader ? loader->levelObject.get() : nullptr;
    const Transform* props = root ? PropsOf(*root) : nullptr;
    if (!props) return nullptr;
    EnsurePickups(*props);
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Pickup& pickup : pickups_) {
        if (!(shieldWanted && pickup.shield) && !(healthWanted && pickup.health)) continue;
        GameObject& p = *pickup.go;
        if (!p.activeInHierarchy()) continue;
        const Vector3 where = p.transform().position();
        if (InDanger(where, 2.f)) continue;
        const Handle<GameObject>& handle = pickup.go;
        if (nav_ && std::find(checked_.begin(), checked_.end(), handle) == checked_.end()) {
            // One behind a wall (a walled-off corner) is not worth the try; asked once.
            checked_.push_back(handle);
            const auto way = nav_->CalculatePath(at, where);
            if (way.empty() || FlatDistance(way.back(), where) > 3.f) givenUp_.push_back(handle);
        }
        if (std::find(givenUp_.begin(), givenUp_.end(), handle) != givenUp_.end()) continue;
        if (const float d = FlatDistance(at, where); d < bestDistance) bestDistance = d, best = &p;
    }
    return best;
}

void Autopilot::AimArena(const Vector3& at, const Vector3& forward, const HealthScript* own) {
    EnsureNav();
    if (GameObject* pickup = PickPickup(at, own ? own->fraction() : 1.f)) {
        // A pickup that is not got closer to in a while is left alone.
        const Vector3 where = pickup->transform().position();
        const float d = FlatDistance(at, where);
        if (Handle<GameObject>(pickup) != chasing_ || d < closest_ - 3.f) {
            chasing_ = Handle<GameObject>(pickup);
            closest_ = d;
            chaseTime_ = 0.f;
        }
        chaseTime_ += Time::deltaTime();
        if (chaseTime_ > 12.f) givenUp_.push_back(chasing_);
        aim_ = WayTo(at, AroundDanger(at, where));
        aimSpeed_ = 60.f;
        return;
    }
    retarget_ -= Time::deltaTime();
    std::optional<ArenaIntercept::Meeting> picked;
    if (!Active(target_) || retarget_ <= 0.f) {
        ArenaIntercept::Meeting meeting;
        target_ = PickOpponent(at, forward, meeting);
        if (target_) picked = meeting;
        retarget_ = 0.5f;
    }
    GameObject* enemy = target_.get();
    if (!enemy) {
        // Nobody to ram (between waves): wait where we are, clear of the pit.
        aim_ = InDanger(at, 2.f) ? AroundDanger(at, at) : at + forward * 5.f;
        aimSpeed_ = InDanger(at, 2.f) ? 40.f : 0.f;
        return;
    }
    const Vector3 enemyAt = enemy->transform().position();
    Vector3 point = (picked ? *picked : MeetOpponent(at, forward, *enemy, enemyAt)).point;
    const HealthScript* h = enemy->GetComponent<HealthScript>();
    const bool vulnerable = h && h->enabled();
    if (InDanger(point, 2.f)) {
        // Never follow one into the whirlpool: wait on the rim nearest to it.
        const Vector3 c = level->vortex ? level->vortex->center : level->pit->center;
        Vector3 out = Flat(point - c);
        const float d = glm::length(out);
        out = d > 0.1f ? out / d : Vector3(0.f, 0.f, -1.f);
        const float r = (level->vortex ? level->vortex->radius : level->pit->radius * 1.45f) + 8.f;
        point = c + out * r;
    }
    aim_ = WayTo(at, AroundDanger(at, point));
    const float distance = FlatDistance(at, aim_);
    aimSpeed_ = vulnerable ? kArenaTopSpeed : std::min(kArenaTopSpeed, distance * 2.f);
    if (vulnerable && FlatDistance(at, enemyAt) < kRamRunUp) {
        // A ram hits as hard as the truck is fast (and hurts it as much): only as fast as
        // this one needs, and a truck that comes in slower does not climb onto it.
        const float needed = Constant::isShielded ? 0.f : h->currentHealth * 0.5f + kRamMargin;
        aimSpeed_ = std::clamp(needed * 3.6f, kGentleRamKmh, kArenaTopSpeed);
    }
    if (!vulnerable && distance < 12.f) aimSpeed_ = 0.f;
}

void Autopilot::BuildPath(const Vector3& at, const Vector3& forward) {
    pathBuilt_ = true;
    path_.clear();
    next_ = 0;
    const bool freeStyle = level->mode == 5;
    if (!level->route.empty()) {
        path_ = level->route;
    } else if (freeStyle) {
        // No route: run up to each ramp along its rise and over it.
        for (const LevelData::Ramp& r : level->ramps) {
            const Vector3 rise = math::Euler(0.f, r.yaw, 0.f) * math::Forward();
            path_.push_back(r.position - rise * (r.size.z * 0.5f + 26.f));
            path_.push_back(r.position + rise * (r.size.z * 0.5f + 14.f));
        }
    } else if (!level->waypoints.empty()) {
        // The opponents' loop, from the nearest point ahead, once round.
        const auto& w = level->waypoints;
        size_t start = 0;
        float best = std::numeric_limits<float>::max();
        for (size_t i = 0; i < w.size(); ++i) {
            const Vector3 to = w[i] - at;
            if (glm::dot(Flat(to), Flat(forward)) <= 0.f) continue;
            if (const float d = FlatDistance(w[i], at); d < best) best = d, start = i;
        }
        for (size_t k = 0; k < w.size(); ++k) path_.push_back(w[(start + k) % w.size()]);
    }
    if (!freeStyle && level->finish) {
        // A route that already runs over the line is not turned back to it.
        const Vector3 finish = level->finish->volume.position;
        const Vector3 last = path_.empty() ? at : path_.back();
        const Vector3 before = path_.size() > 1 ? path_[path_.size() - 2] : at;
        if (path_.empty() || glm::dot(Flat(finish - last), Flat(last - before)) > 0.f) path_.push_back(finish);
        // A point past the line, so the truck does not ease off before it.
        const Vector3 end = path_.back();
        const Vector3 from = path_.size() > 1 ? path_[path_.size() - 2] : at;
        Vector3 dir = Flat(end - from);
        if (glm::length(dir) > 0.1f) path_.push_back(end + glm::normalize(dir) * 30.f);
    }
    if (path_.empty()) path_.push_back(at + forward * 50.f);
}

void Autopilot::EnsureRampWays() {
    if (rampWaysOf_ == level && rampWays_.size() == level->ramps.size()) return;
    rampWaysOf_ = level;
    rampWays_.clear();
    for (const LevelData::Ramp& r : level->ramps) {
        const Vector3 rise = math::Euler(0.f, r.yaw, 0.f) * math::Forward();
        const float hx = r.size.x * 0.5f + 2.5f, hz = r.size.z * 0.5f + 2.5f;
        rampWays_.push_back(
            {rise, Flat(rise), LeadsOffATable(*level, r), hx, hz, std::sqrt(hx * hx + hz * hz) * 1.01f + 1.f});
    }
}

Vector3 Autopilot::AroundRamps(const Vector3& at, const Vector3& target) const {
    const Vector3 seg = Flat(target - at);
    const float length = glm::length(seg);
    if (length < 1.f) return target;
    const Vector3 dir = seg / length;
    for (size_t i = 0; i < level->ramps.size(); ++i) {
        const LevelData::Ramp& r = level->ramps[i];
        const RampWay& way = rampWays_[i];
        const Vector3 side(way.rise.z, 0.f, -way.rise.x);
        // Taken along its rise a ramp is the way, and so is the way down off a table top;
        // from the side or the top it is a wall.
        if (glm::dot(dir, way.flatRise) > 0.8f) continue;
        if (glm::dot(dir, way.flatRise) < -0.8f && way.offATable) continue;
        const float hx = way.hx, hz = way.hz;
        // Only the metre marks that come near the ramp can fall on it: those within a circle
        // round it a little wider than its corners (the slack covers rounding).
        const Vector3 rel0 = Flat(at - r.position);
        const float closestT = -glm::dot(rel0, dir);
        const float offLine2 = glm::dot(rel0, rel0) - closestT * closestT;
        const float reach = way.reach;
        if (offLine2 > reach * reach) continue;
        const float halfChord = std::sqrt(reach * reach - std::max(offLine2, 0.f));
        const float lastT = std::min(length, closestT + halfChord);
        bool crosses = false;
        for (float t = std::max(0.f, std::floor(closestT - halfChord)); t <= lastT && !crosses; t += 1.f) {
            const Vector3 rel = Flat(at + dir * t - r.position);
            crosses = std::abs(glm::dot(rel, side)) < hx && std::abs(glm::dot(rel, way.flatRise)) < hz;
        }
        if (!crosses) continue;
        // Pass it on the side away from its middle.
        const Vector3 across(-dir.z, 0.f, dir.x);
        const float which = glm::dot(Flat(r.position - at), across) > 0.f ? -1.f : 1.f;
        return Vector3(r.position.x, at.y, r.position.z) + across * (which * (std::max(hx, hz) + 5.f));
    }
    return target;
}

bool Autopilot::OnRampRunUp(const Vector3& at, const Vector3& forward) const {
    for (size_t i = 0; i < level->ramps.size(); ++i) {
        const LevelData::Ramp& r = level->ramps[i];
        const Vector3& rise = rampWays_[i].flatRise;
        const Vector3 to = Flat(r.position - at);
        if (glm::dot(Flat(forward), rise) > 0.9f && glm::dot(to, rise) > 0.f &&
            std::abs(glm::dot(to, Vector3(rise.z, 0.f, -rise.x))) < r.size.x * 0.5f &&
            glm::length(to) < r.size.z * 0.5f + 30.f)
            return true;
    }
    return false;
}

float Autopilot::RampCap(const Vector3& at, const Vector3& forward, float cap) const {
    for (const LevelData::Ramp& r : level->ramps) {
        const Vector3 to = Flat(r.position - at);
        if (glm::dot(to, Flat(forward)) > 0.f && glm::length(to) < r.size.z * 0.5f + 25.f) return cap;
    }
    return std::numeric_limits<float>::max();
}

void Autopilot::AimAlongPath(const Vector3& at, const Vector3& forward, float topSpeed, bool loop) {
    if (!pathBuilt_) BuildPath(at, forward);
    EnsureRampWays();
    // Passed: close enough, or beyond the point along its own leg.
    while (next_ < path_.size()) {
        const Vector3& p = path_[next_];
        const Vector3 leg = next_ > 0 ? Flat(p - path_[next_ - 1]) : Flat(p - at);
        const bool beyond = glm::length(leg) > 0.1f && glm::dot(Flat(at - p), leg) > 0.f;
        if (FlatDistance(at, p) > kReach && !beyond) break;
        ++next_;
        if (next_ >= path_.size() && loop) next_ = 0;
        if (loop) break;
    }
    if (next_ >= path_.size()) next_ = path_.size() - 1;
    const Vector3& p = path_[next_];
    aim_ = AroundRamps(at, p);
    // Slow enough to make the turn at the next point. Far enough from it, even the slowest
    // corner leaves the top speed in reach, and its angle is not needed.
    const float d = std::max(FlatDistance(at, aim_) - kReach, 0.f);
    const float slowest = kSlowestCorner / 3.6f;
    const bool farFromCorner = std::sqrt(slowest * slowest + 2.f * kCornerDecel * d) * 3.6f >= topSpeed;
    float cornerSpeed = topSpeed;
    const bool hasNext = next_ + 1 < path_.size() || loop;
    if (hasNext && !farFromCorner) {
        const Vector3& after = path_[(next_ + 1) % path_.size()];
        const float corner = std::abs(AngleTo(p - at, after - p));
        cornerSpeed = std::clamp(topSpeed - corner * 1.1f, kSlowestCorner, topSpeed);
    }
    if (aim_ != p) cornerSpeed = std::min(cornerSpeed, 45.f);
    const float v = cornerSpeed / 3.6f;
    float wanted = std::sqrt(v * v + 2.f * kCornerDecel * d) * 3.6f;
    wanted = std::min(wanted, topSpeed);
    if (level->mode != 5)
        wanted = std::min(wanted, RampCap(at, forward, kRaceRampSpeed));
    else if (OnRampRunUp(at, forward))
        wanted = topSpeed;  // air time is what free style pays for
    aimSpeed_ = wanted;
}
