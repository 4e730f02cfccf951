/*
 * Keeps each answer together with the input it was made from and works it out again when that
 * input changes: the ends of a path, the level whose ramps were measured, the children of the
 * props holder. The navigation mesh differs, being tried once and kept whatever came of it. WayTo
 * asks for the mesh through EnsureNav and falls back to the bare target point without one.
 */
#include "driver/LevelSense.h"

#include <cmath>

#include "driver/FlatMath.h"
#include "levelplay/LevelLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/NavMeshBuilder.h"

using namespace engine;
using namespace flat;

namespace {

// A ramp whose top edge meets a block of its height is the way down off a table top.
bool LeadsOffATable(const LevelData& level, const LevelData::Ramp& r) {
    const Vector3 rise = math::Euler(0.f, r.yaw, 0.f) * math::Forward();
    // One metre beyond the top edge: a ramp 10 long is probed 6 from its centre.
    const Vector3 past = r.position + rise * (r.size.z * 0.5f + 1.f);
    const float top = r.position.y + r.size.y;
    for (const LevelData::Block& b : level.blocks) {
        if (std::abs(b.position.y + b.size.y * 0.5f - top) > 0.3f) continue;
        // Turns the point back by the block's yaw into the block's own axes, so half its width and
        // length can be compared directly even when the block stands at an angle.
        const Vector3 rel = math::Euler(0.f, -b.euler.y, 0.f) * Flat(past - b.position);
        if (std::abs(rel.x) < b.size.x * 0.5f && std::abs(rel.z) < b.size.z * 0.5f) return true;
    }
    return false;
}

}  // namespace

void LevelSense::EnsureNav() {
    if (!navBuilt_) {
        // Set before the attempt, so a level that yields no mesh is not baked again on every call.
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

Vector3 LevelSense::WayTo(const Vector3& at, const Vector3& point) {
    EnsureNav();
    if (!nav_) return point;
    replan_ -= Time::deltaTime();
    // A new plan is due at once when the target has moved more than 4 metres from the planned one,
    // otherwise every 0.4 seconds. The timer starts at zero, so the first call plans.
    if (replan_ <= 0.f || FlatDistance(point, wayGoal_) > 4.f) {
        // Asked for the same ends again (nothing has moved since): the same way.
        if (!wayAsked_ || !SameBits(wayAsked_->first, at) || !SameBits(wayAsked_->second, point)) {
            way_ = nav_->CalculatePath(at, point);
            wayAsked_.emplace(at, point);
        }
        wayGoal_ = point;
        replan_ = 0.4f;
    }
    // The first corner not yet reached; the point itself once the way is clear.
    for (size_t i = 1; i + 1 < way_.size(); ++i)
        if (FlatDistance(at, way_[i]) > 3.f) return way_[i];
    // An empty way or one with only its two ends also lands here, as the loop looks only at the
    // corners between them.
    return point;
}

const std::vector<LevelSense::RampWay>& LevelSense::RampWays(const std::shared_ptr<const LevelData>& level) {
    // The shared pointer held in `rampWaysOf_` keeps that level alive, so another level cannot
    // appear at the same address and be mistaken for it.
    if (rampWaysOf_ == level && rampWays_.size() == level->ramps.size()) return rampWays_;
    rampWaysOf_ = level;
    rampWays_.clear();
    for (const LevelData::Ramp& r : level->ramps) {
        const Vector3 rise = math::Euler(0.f, r.yaw, 0.f) * math::Forward();
        // A ramp 4 wide and 10 long gives 4.5 and 7.5, and a reach of about 9.8.
        const float hx = r.size.x * 0.5f + 2.5f, hz = r.size.z * 0.5f + 2.5f;
        rampWays_.push_back(
            {rise, Flat(rise), LeadsOffATable(*level, r), hx, hz, std::sqrt(hx * hx + hz * hz) * 1.01f + 1.f});
    }
    return rampWays_;
}

const std::vector<LevelSense::Pickup>& LevelSense::Pickups(const Transform& props) {
    bool same = pickupsOf_.get() == &props.gameObject() && pickups_.size() == static_cast<size_t>(props.childCount());
    // Compares child by child, because one pickup swapped for another leaves the count unchanged.
    for (size_t i = 0; same && i < pickups_.size(); ++i)
        same = pickups_[i].go.get() == &props.GetChild(static_cast<int>(i))->gameObject();
    if (same) return pickups_;
    pickupsOf_ = Handle<GameObject>(props.gameObject());
    pickups_.clear();
    for (int i = 0; i < props.childCount(); ++i) {
        GameObject& p = props.GetChild(i)->gameObject();
        pickups_.push_back({Handle<GameObject>(p), p.name() == "shield", p.name() == "health" || p.name() == "repair"});
    }
    return pickups_;
}

const Transform* LevelSense::PropsOf(GameObject& root) {
    const Transform& t = root.transform();
    // Still the same child of the same level: no search by name.
    if (propsRoot_.get() == &root && propsIndex_ >= 0 && propsIndex_ < t.childCount() &&
        &t.GetChild(propsIndex_)->gameObject() == props_.get())
        return &props_->transform();
    propsRoot_ = Handle<GameObject>(root);
    const Transform* props = t.Find("Props");
    props_ = props ? Handle<GameObject>(props->gameObject()) : Handle<GameObject>();
    // An index of -1 fails the check above, so the next call searches by name again.
    propsIndex_ = props ? props->GetSiblingIndex() : -1;
    return props;
}
