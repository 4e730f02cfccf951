#include "content/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "combat/CheckLine.h"
#include "combat/HealthScript.h"
#include "combat/LevelBaseTask.h"
#include "combat/LevelCompleteTrigger.h"
#include "combat/LevelTaskFreeStyle.h"
#include "combat/OpponentDriver.h"
#include "combat/RaceProgress.h"
#include "combat/VortexPull.h"
#include "content/LevelPropBuilder.h"
#include "content/MeshObjects.h"
#include "content/TruckBuilder.h"
#include "content/TruckCombat.h"
#include "data/LevelFile.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Animation.h"
#include "platform/vehicle/WaypointContainer.h"
#include "progress/GameMode.h"

using namespace engine;

namespace {

using Handles = std::vector<Handle<GameObject>>;

constexpr float kFloorThickness = 1.f;

GameObject& Group(const char* name, Transform& parent) { return GameObject::Create(name, &parent); }

void Place(GameObject& go, const Vector3& position, float yaw) {
    go.transform().localPosition(position);
    go.transform().localEulerAngles({0.f, yaw, 0.f});
}

void BuildSky(const LevelData::Sky& sky, Transform& root) {
    GameObject& sun = GameObject::Create("Sun", &root);
    sun.transform().localEulerAngles(sky.sunEuler);
    auto& light = sun.AddComponent<Light>(LightType::Directional);
    light.color(sky.sunColor);
    light.intensity(sky.sunIntensity);
    light.shadows(LightShadows::Hard);
    light.shadowStrength(0.75f);

    RenderSettings::ambientLight = sky.ambient;
    RenderSettings::fog = true;
    RenderSettings::fogColor = sky.fog;
    RenderSettings::fogStartDistance = sky.fogStart;
    RenderSettings::fogEndDistance = sky.fogEnd;
    RenderSettings::skybox = MeshObjects::GradientSky(sky.top, sky.horizon, sky.ground);
}

// One rectangle of floor: the checker look and a thick box under it.
void FloorPiece(Transform& parent, const std::shared_ptr<Material>& material, float x0, float x1, float z0, float z1) {
    const float w = x1 - x0, d = z1 - z0;
    if (w <= 0.01f || d <= 0.01f) return;
    auto& floor = MeshObjects::Make(
        "Floor",
        MeshFactory::PlaneGrid(w, d, std::max(1, static_cast<int>(w / 4.f)), std::max(1, static_cast<int>(d / 4.f))),
        material, {(x0 + x1) * 0.5f, 0.f, (z0 + z1) * 0.5f}, &parent);
    floor.GetComponent<MeshRenderer>()->shadowCasting(false);
    floor.AddComponent<BoxCollider>(Vector3(w, kFloorThickness, d)).center({0.f, -kFloorThickness * 0.5f, 0.f});
}

void BuildWalls(const LevelData::Ground& ground, Transform& parent) {
    // Alternating safety colours, like crash barriers.
    auto red = MeshObjects::Lit({0.78f, 0.16f, 0.12f, 1.f});
    auto white = MeshObjects::Lit({0.9f, 0.9f, 0.88f, 1.f});
    const float h = ground.wallHeight, thick = 1.f;
    int n = 0;
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float length = alongX ? ground.size.x : ground.size.y;
        const float across = (side % 2 ? 1.f : -1.f) * ((alongX ? ground.size.y : ground.size.x) * 0.5f + thick * 0.5f);
        const int segments = std::max(1, static_cast<int>(length / 8.f));
        const float seg = length / static_cast<float>(segments);
        for (int i = 0; i < segments; ++i) {
            const float along = -length * 0.5f + seg * (static_cast<float>(i) + 0.5f);
            const Vector3 pos = alongX ? Vector3(along, h * 0.5f, across) : Vector3(across, h * 0.5f, along);
            // The corner pieces overlap so no gap opens where two sides meet.
            const float extra = i == 0 || i == segments - 1 ? thick : 0.f;
            const Vector3 dim = alongX ? Vector3(seg + extra, h, thick) : Vector3(thick, h, seg + extra);
            MeshObjects::Make("Wall", MeshFactory::Box(dim), (n++ % 2) ? red : white, pos, &parent)
                .AddComponent<BoxCollider>(dim);
        }
    }
}

void BuildPitLook(const LevelData::Pit& pit, Transform& parent) {
    // A shaft of dark walls down to a floor, so a truck that drops in stays there.
    auto dark = MeshObjects::Lit({0.05f, 0.05f, 0.06f, 1.f});
    const float r = pit.radius, d = pit.depth, t = 0.5f;
    GameObject& shaft = Group("PitShaft", parent);
    shaft.transform().localPosition({pit.center.x, 0.f, pit.center.z});
    const struct {
        Vector3 at, size;
    } sides[] = {{{-r - t * 0.5f, -d * 0.5f, 0.f}, {t, d, 2.f * r + 2.f * t}},
                 {{r + t * 0.5f, -d * 0.5f, 0.f}, {t, d, 2.f * r + 2.f * t}},
                 {{0.f, -d * 0.5f, -r - t * 0.5f}, {2.f * r, d, t}},
                 {{0.f, -d * 0.5f, r + t * 0.5f}, {2.f * r, d, t}},
                 {{0.f, -d - t * 0.5f, 0.f}, {2.f * r + 2.f * t, t, 2.f * r + 2.f * t}}};
    for (const auto& s : sides)
        MeshObjects::Make("PitWall", MeshFactory::Box(s.size), dark, s.at, &shaft.transform())
            .AddComponent<BoxCollider>(s.size);
}

void BuildGround(const LevelData& level, Transform& root) {
    GameObject& ground = Group("Ground", root);
    auto floorMat = MeshObjects::Lit(Vector4(1.f));
    floorMat->mainTexture(MeshObjects::Checker(level.ground.colorA, level.ground.colorB));
    const float hx = level.ground.size.x * 0.5f, hz = level.ground.size.y * 0.5f;
    if (!level.pit) {
        FloorPiece(ground.transform(), floorMat, -hx, hx, -hz, hz);
    } else {
        // The floor round a square hole: four strips.
        const LevelData::Pit& p = *level.pit;
        const float x0 = p.center.x - p.radius, x1 = p.center.x + p.radius;
        const float z0 = p.center.z - p.radius, z1 = p.center.z + p.radius;
        FloorPiece(ground.transform(), floorMat, -hx, x0, -hz, hz);
        FloorPiece(ground.transform(), floorMat, x1, hx, -hz, hz);
        FloorPiece(ground.transform(), floorMat, x0, x1, -hz, z0);
        FloorPiece(ground.transform(), floorMat, x0, x1, z1, hz);
        BuildPitLook(p, ground.transform());
    }
    if (level.ground.walls) BuildWalls(level.ground, ground.transform());
}

void BuildGeometry(const LevelData& level, Transform& root) {
    GameObject& geometry = Group("Geometry", root);
    for (const LevelData::Block& b : level.blocks) {
        auto& block = MeshObjects::Make("Block", MeshFactory::Box(b.size), MeshObjects::Lit(b.color), b.position,
                                        &geometry.transform());
        block.transform().localEulerAngles(b.euler);
        block.AddComponent<BoxCollider>(b.size);
    }
    for (const LevelData::Ramp& r : level.ramps) {
        auto mesh = MeshFactory::Ramp(r.size);
        auto& ramp = MeshObjects::Make("Ramp", mesh, MeshObjects::Lit(r.color), r.position, &geometry.transform());
        ramp.transform().localEulerAngles({0.f, r.yaw, 0.f});
        ramp.AddComponent<MeshCollider>(mesh);
    }
}

void BuildMud(const LevelData& level, Transform& root) {
    if (level.mud.empty()) return;
    GameObject& group = Group("MudPatches", root);
    auto look = MeshObjects::Lit({0.3f, 0.2f, 0.1f, 1.f});
    constexpr float kThickness = 0.08f;
    for (const LevelData::MudPatch& m : level.mud) {
        // A thin slab over the floor: the wheels meet its surface, which grips less and drags.
        auto& mud =
            MeshObjects::Make("Mud",
                              MeshFactory::PlaneGrid(m.size.x, m.size.y, std::max(1, static_cast<int>(m.size.x / 4.f)),
                                                     std::max(1, static_cast<int>(m.size.y / 4.f))),
                              look, {m.position.x, m.position.y + kThickness * 0.5f, m.position.z}, &group.transform());
        mud.GetComponent<MeshRenderer>()->shadowCasting(false);
        auto& slab = mud.AddComponent<BoxCollider>(Vector3(m.size.x, kThickness, m.size.y));
        slab.center({0.f, -kThickness * 0.5f, 0.f});
        slab.material(PhysicMaterial::Mud());
    }
}

// A flat ring facing up; with no inner radius, a disc.
std::shared_ptr<Mesh> Annulus(float inner, float outer, int segments) {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> tri;
    for (int k = 0; k <= segments; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(segments);
        const Vector3 dir(std::sin(a), 0.f, std::cos(a));
        for (float r : {inner, outer}) {
            pos.push_back(dir * r);
            nrm.push_back({0.f, 1.f, 0.f});
            uv.push_back({0.5f + dir.x * r / (2.f * outer), 0.5f + dir.z * r / (2.f * outer)});
        }
    }
    auto facingUp = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (glm::cross(pos[b] - pos[a], pos[c] - pos[a]).y < 0.f) std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    };
    for (int k = 0; k < segments; ++k) {
        const auto i = static_cast<std::uint32_t>(2 * k);
        facingUp(i, i + 1, i + 3);
        facingUp(i, i + 3, i + 2);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->colors(std::vector<Vector4>(pos.size(), Vector4(1.f)));
    mesh->vertices(std::move(pos));
    mesh->normals(std::move(nrm));
    mesh->uv(std::move(uv));
    mesh->triangles(std::move(tri));
    mesh->RecalculateBounds();
    return mesh;
}

// The whirlpool's look: a dark disc with spiral arms that turns, open over the pit; its
// pull belongs to the component on "Vortex".
void BuildVortex(const LevelData::Vortex& v, const std::optional<LevelData::Pit>& pit, Transform& root) {
    GameObject& vortex = Group("Vortex", root);
    vortex.transform().localPosition(v.center);
    auto& zone = vortex.AddComponent<CylinderCollider>(v.radius, 6.f);
    zone.center({0.f, 3.f, 0.f});
    zone.isTrigger(true);
    auto& pull = vortex.AddComponent<VortexPull>();
    pull.radius = v.radius;
    pull.strength = v.strength;

    GameObject& swirl = Group("VortexSwirl", vortex.transform());
    // Leave the hole open where the pit lies under the disc.
    float open = 0.f;
    if (pit) {
        const float off = glm::length(Vector2(pit->center.x - v.center.x, pit->center.z - v.center.z));
        if (off < v.radius + pit->radius) open = std::min(v.radius * 0.9f, off + pit->radius * 1.42f);
    }
    MeshObjects::Make("VortexDisc", Annulus(open, v.radius, 64), MeshObjects::Lit({0.1f, 0.25f, 0.4f, 1.f}),
                      {0.f, 0.02f, 0.f}, &swirl.transform())
        .GetComponent<MeshRenderer>()
        ->shadowCasting(false);
    auto arm = MeshObjects::Lit({0.55f, 0.75f, 0.9f, 1.f});
    constexpr int kArms = 4, kSteps = 14;
    for (int a = 0; a < kArms; ++a)
        for (int s = 1; s <= kSteps; ++s) {
            const float t = static_cast<float>(s) / kSteps;
            const float angle = 6.2831853f * (static_cast<float>(a) / kArms) + t * 3.4f;
            const float radius = v.radius * t;
            if (radius < open + 0.5f) continue;
            auto& dash =
                MeshObjects::Make("VortexArm", MeshFactory::Box({0.5f + t * 1.5f, 0.02f, 0.5f}), arm,
                                  {std::sin(angle) * radius, 0.04f, std::cos(angle) * radius}, &swirl.transform());
            dash.transform().localEulerAngles({0.f, angle * 57.29578f + 90.f, 0.f});
        }
    auto& spin = swirl.AddComponent<Animation>();
    AnimationClip& clip = spin.AddClip({});
    clip.name = "Swirl";
    clip.wrapMode = AnimationClip::WrapMode::Loop;
    clip.Add(AnimationClip::Property::LocalEulerY, {{0.f, 0.f}, {4.f, -360.f}});
    spin.clip = "Swirl";
    spin.onlyWhenSeen = true;  // decoration: nothing stands on or reads the arms
}

void BuildPitTrigger(const LevelData::Pit& p, Transform& root) {
    GameObject& pit = Group("Pit", root);
    pit.transform().localPosition({p.center.x, 0.f, p.center.z});
    // Below the rim: a truck only enters it by falling in.
    auto& zone = pit.AddComponent<BoxCollider>(Vector3(p.radius * 2.f, p.depth - 1.f, p.radius * 2.f));
    zone.center({0.f, -1.f - (p.depth - 1.f) * 0.5f, 0.f});
    zone.isTrigger(true);
}

Handles BuildStartCameras(const LevelData& level, Transform& root) {
    Handles cams;
    for (size_t i = 0; i < level.startCameras.size(); ++i) {
        GameObject& cam = GameObject::Create("StartCam" + std::to_string(i), &root);
        cam.transform().localPosition(level.startCameras[i].position);
        cam.transform().LookAt(root.TransformPoint(level.startCameras[i].lookAt));
        // A rig with its camera on the first child, as the quality tier expects; drawn over
        // the follow camera while it is shown.
        auto& camera = cam.CreateChild("Camera").AddComponent<Camera>();
        camera.fieldOfView(55.f);
        camera.depth(1.f);
        cam.SetActive(false);
        cams.emplace_back(cam);
    }
    return cams;
}

struct GarageParts {
    Handle<GameObject> root;
    Handle<GameObject> camera;
    Handle<Animation> door;
};

// A shed with a roll-up door; its camera watches the next wave's truck drive out.
GarageParts BuildGarage(const LevelData::Garage& g, Transform& parent) {
    GameObject& garage = Group("Garage", parent);
    Place(garage, g.position, g.yaw);
    auto wallMat = MeshObjects::Lit({0.45f, 0.47f, 0.5f, 1.f});
    auto roofMat = MeshObjects::Lit({0.3f, 0.3f, 0.33f, 1.f});
    const float w = 8.f, h = 5.f, d = 9.f, t = 0.4f;
    const struct {
        const char* name;
        Vector3 at, size;
        const std::shared_ptr<Material>& mat;
    } parts[] = {{"GarageWall", {-w * 0.5f, h * 0.5f, -d * 0.5f}, {t, h, d}, wallMat},
                 {"GarageWall", {w * 0.5f, h * 0.5f, -d * 0.5f}, {t, h, d}, wallMat},
                 {"GarageWall", {0.f, h * 0.5f, -d}, {w + t, h, t}, wallMat},
                 {"GarageRoof", {0.f, h + t * 0.5f, -d * 0.5f}, {w + 1.f, t, d + 1.f}, roofMat}};
    for (const auto& p : parts)
        MeshObjects::Make(p.name, MeshFactory::Box(p.size), p.mat, p.at, &garage.transform())
            .AddComponent<BoxCollider>(p.size);

    auto& door = MeshObjects::Make("GarageDoor", MeshFactory::Box({w - t, h - 0.3f, 0.2f}),
                                   MeshObjects::Lit({0.8f, 0.55f, 0.1f, 1.f}), {0.f, (h - 0.3f) * 0.5f, 0.f},
                                   &garage.transform());
    auto& anim = door.AddComponent<Animation>();
    AnimationClip& clip = anim.AddClip({});
    clip.name = "DoorOpen";
    clip.Add(AnimationClip::Property::LocalPositionY, {{0.f, (h - 0.3f) * 0.5f}, {1.5f, h + (h - 0.3f) * 0.5f - 0.4f}});
    anim.clip = "DoorOpen";
    // The task enables it to play the opening.
    anim.enabled(false);

    GameObject& cam = GameObject::Create("GarageCamera", &garage.transform());
    cam.transform().localPosition({6.f, 3.5f, 12.f});
    cam.AddComponent<Camera>().fieldOfView(50.f);
    cam.SetActive(false);
    cam.transform().LookAt(garage.transform().TransformPoint({0.f, 1.5f, -2.f}));
    return {garage, cam, anim};
}

struct OpponentSet {
    Handles initial, wave2, wave3, carAnimation;
};

GameObject& BuildOpponent(const LevelData& level, const TruckCatalogue& trucks, const LevelData::Opponent& o, int index,
                          WaypointContainer& loop, Transform& parent, const Vector3& at, float yaw) {
    const TruckEntry& entry = trucks.At(o.truck);
    GameObject& truck = TruckBuilder::Build(entry, "Opponent" + std::to_string(index), "Enemy", at, yaw);
    truck.transform().SetParent(&parent, true);
    TruckBuilder::Paint(truck, o.paint);
    auto& driver = truck.AddComponent<OpponentDriver>();
    driver.waypointsContainer = loop;
    if (o.maxSpeed > 0.f) {
        driver.limitSpeed = true;
        driver.maximumSpeed = o.maxSpeed;
    }
    // Race opponents wait on the grid until the objective dialog closes.
    if (level.mode == GameMode::DeathRace || level.mode == GameMode::StuntRace)
        if (auto* body = truck.GetComponent<RigidBody>()) body->isKinematic(true);
    TruckCombat::EquipOpponent(truck, entry, o);
    return truck;
}

OpponentSet BuildOpponents(const LevelData& level, const TruckCatalogue& trucks, WaypointContainer& loop,
                           const GarageParts* garage, Transform& root) {
    OpponentSet set;
    GameObject& initial = Group("Opponents", root);
    GameObject* waves[3] = {&initial, nullptr, nullptr};
    for (int k = 1; k < static_cast<int>(level.waves.size()); ++k)
        waves[k] = &Group(k == 1 ? "carsWave2" : "carsWave3", root);
    bool garageUsed[3] = {false, false, false};
    int index = 0;
    for (const LevelData::Opponent& o : level.opponents) {
        const int wave = std::clamp(o.wave, 0, static_cast<int>(level.waves.size()) - 1);
        if (wave > 0 && garage && garage->root && !garageUsed[wave]) {
            // The first truck of a later wave drives out of the garage in the cut-scene:
            // child 0 of its animation object, with a door panel as child 1.
            garageUsed[wave] = true;
            GameObject& anim = GameObject::Create("CarAnimation" + std::to_string(wave), &garage->root->transform());
            anim.transform().localPosition(Vector3(0.f));
            GameObject& truck = BuildOpponent(level, trucks, o, index++, loop, anim.transform(),
                                              garage->root->transform().TransformPoint({0.f, 0.3f, -4.5f}),
                                              garage->root->transform().eulerAngles().y);
            // It cannot be hurt until it is out of the garage; the task enables it then.
            if (auto* health = truck.GetComponent<HealthScript>()) health->enabled(false);
            MeshObjects::Make("GarageShutter", MeshFactory::Box({7.4f, 4.4f, 0.15f}),
                              MeshObjects::Lit({0.6f, 0.4f, 0.08f, 1.f}), {0.f, 2.2f, 0.15f}, &anim.transform());
            anim.SetActive(false);
            set.carAnimation.emplace_back(anim);
            continue;
        }
        GameObject& truck = BuildOpponent(level, trucks, o, index++, loop, waves[wave]->transform(),
                                          root.TransformPoint(o.position), root.eulerAngles().y + o.yaw);
        (wave == 0 ? set.initial : wave == 1 ? set.wave2 : set.wave3).emplace_back(truck);
    }
    // The task switches the trucks themselves on (their groups stay active): the first wave
    // when the run starts, later waves after their cut-scene. In the stunt race and free
    // style nothing switches the first wave on, so it starts active.
    const bool waitForStart = level.mode != GameMode::StuntRace && level.mode != GameMode::FreeStyle;
    for (const Handles* wave : {&set.initial, &set.wave2, &set.wave3})
        for (const Handle<GameObject>& truck : *wave)
            if (wave != &set.initial || waitForStart) truck->SetActive(false);
    return set;
}

GameObject& BuildVolume(const char* name, const LevelData::Volume& v, Transform& root) {
    GameObject& go = Group(name, root);
    Place(go, v.position, v.yaw);
    go.AddComponent<BoxCollider>(v.size).isTrigger(true);
    return go;
}

// The race's check lines in order, and the progress that counts them; none outside races.
Handle<RaceProgress> BuildCheckLines(const LevelData& level, const Handles& rivals, Transform& root) {
    if (level.checkLines.empty()) return {};
    GameObject& group = Group("CheckLines", root);
    auto& race = group.AddComponent<RaceProgress>();
    race.rivals = rivals;
    for (size_t i = 0; i < level.checkLines.size(); ++i) {
        GameObject& line = BuildVolume("CheckLine", level.checkLines[i], group.transform());
        auto& check = line.AddComponent<CheckLine>();
        check.index = static_cast<int>(i);
        check.progress = race;
        race.lines.emplace_back(line);
    }
    return Handle<RaceProgress>(&race);
}

GameObject& BuildFireworks(Transform& root, const Vector3& at) {
    GameObject& go = Group("StartingFireworks", root);
    go.transform().localPosition(at + Vector3(0.f, 4.f, 6.f));
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.emissionRate = 60.f;
    ps.startLifetime = 1.4f;
    ps.startSpeed = 9.f;
    ps.startSize = 0.3f;
    ps.coneAngle = 60.f;
    ps.gravityModifier = 0.6f;
    ps.duration = 2.f;
    ps.loop = false;
    ps.startColor = {1.f, 0.8f, 0.2f, 1.f};
    ps.endColor = {1.f, 0.2f, 0.1f, 0.f};
    go.SetActive(false);
    return go;
}

std::string LevelName(const LevelData& level) {
    return std::string("Level_") + LevelFile::ModeFolder(level.mode) + "_" + std::to_string(level.number);
}

void Fill(GameObject& root, const LevelData& level, const TruckCatalogue& trucks) {
    Transform& t = root.transform();
    BuildSky(level.sky, t);
    BuildGround(level, t);
    BuildGeometry(level, t);
    BuildMud(level, t);
    if (level.vortex) BuildVortex(*level.vortex, level.pit, t);
    if (level.pit) BuildPitTrigger(*level.pit, t);

    auto& task = root.AddComponent<LevelBaseTask>();
    if (level.spawn) {
        GameObject& spawn = Group("SpawnPoint", t);
        Place(spawn, level.spawn->position, level.spawn->yaw);
        task.spawnPosition = spawn.transform();
    }
    task.startCam = BuildStartCameras(level, t);

    GameObject& waypoints = Group("Waypoints", t);
    auto& loop = waypoints.AddComponent<WaypointContainer>();
    for (const Vector3& p : level.waypoints) loop.AddWaypoint(t.TransformPoint(p));

    GarageParts garage;
    if (level.garage) {
        garage = BuildGarage(*level.garage, t);
        task.GarageCamera = garage.camera;
        task.GarageDoorAnimation = garage.door;
    }
    OpponentSet opponents = BuildOpponents(level, trucks, loop, level.garage ? &garage : nullptr, t);
    task.EnemyObject = opponents.initial;
    task.carsWave2 = opponents.wave2;
    task.carsWave3 = opponents.wave3;
    task.CarAnimation = opponents.carAnimation;
    task.EnemyWaves = static_cast<int>(level.waves.size());
    task.WaveTask = level.waves;
    task.index = 0;
    task.TotalEnemies = static_cast<int>(level.opponents.size());
    task.startingFireworks = BuildFireworks(t, level.spawn ? level.spawn->position : level.playerPosition);

    GameObject& props = Group("Props", t);
    for (const LevelData::Prop& prop : level.props) LevelPropBuilder::Build(prop, &props.transform());
    Handle<RaceProgress> race = BuildCheckLines(level, opponents.initial, t);
    if (level.finish) {
        GameObject& finish = BuildVolume("LevelCompleteTrigger", level.finish->volume, t);
        auto& trigger = finish.AddComponent<LevelCompleteTrigger>();
        trigger.isSkidding = level.finish->isSkidding;
        trigger.progress = race;
        if (race) race->finish = finish;
    }
    if (level.failVolume) BuildVolume("LevelFailTrigger", *level.failVolume, t);

    if (level.freeStyle) {
        const LevelData::FreeStyleTask& f = *level.freeStyle;
        auto& goals = root.AddComponent<LevelTaskFreeStyle>();
        goals.isPointLevel = f.isPointLevel;
        goals.PointsRequired = f.PointsRequired;
        goals.isFlipLevel = f.isFlipLevel;
        goals.FlipRequired = f.FlipRequired;
        goals.IsJumpLevel = f.IsJumpLevel;
        goals.JumpRequired = f.JumpRequired;
        goals.ObjectiveCount = f.ObjectiveCount;
        goals.EarnedReward = f.EarnedReward;
    }
}

}  // namespace

GameObject& LevelBuilder::Build(const LevelData& level, const TruckCatalogue& trucks, Transform* parent) {
    GameObject& root = GameObject::Create(LevelName(level), parent);
    Fill(root, level, trucks);
    return root;
}

Prefab LevelBuilder::Template(std::shared_ptr<const LevelData> level, const TruckCatalogue& trucks) {
    // The catalogue outlives every screen (it is the shipped one or a test's own).
    const TruckCatalogue* catalogue = &trucks;
    return [level = std::move(level), catalogue](GameObject& root) {
        if (!level) return;
        root.name(LevelName(*level));
        Fill(root, *level, *catalogue);
    };
}
