/*
 * Turns a LevelData record into a live tree of objects: light, ground, obstacles, hazards,
 * cameras, opponents, triggers and the task component that holds handles to them.
 * LevelBuilder::Build fills a new root at once, while Template returns a callable that fills a
 * root handed to it later; both go through Fill. Fill works in dependency order: waypoints and
 * garage before the opponents that use them, opponents before the race progress that lists them,
 * progress before the finish trigger. Some level-relative positions are converted to world space
 * on the way, so the root must already stand in its final place.
 */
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
#include "content/FloodlightTower.h"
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
using Surface = SurfaceFactory::Surface;

// The collision box hangs below the drawn plane, so this depth can change without moving the
// driving surface from y = 0.
constexpr float kFloorThickness = 1.f;

GameObject& Group(const char* name, Transform& parent) { return GameObject::Create(name, &parent); }

void Place(GameObject& go, const Vector3& position, float yaw) {
    go.transform().localPosition(position);
    go.transform().localEulerAngles({0.f, yaw, 0.f});
}

// Perceived brightness from the Rec. 601 weights, which add up to 1, so a grey gives back its own
// value. Alpha plays no part.
float Luma(const Vector4& c) { return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z; }

// A sky this dark is night: the track is floodlit.
bool IsNight(const LevelData::Sky& sky) { return Luma(sky.top) < 0.1f; }

// The grey a night floor shows in the floodlights.
constexpr float kNightFloorGrey = 0.46f;

// Each mode's ground: dirt for the arenas and the free-style yard, concrete round the
// whirlpool, asphalt for the races on a track.
Surface FloorSurface(int mode) {
    // Mode numbers without a case of their own, unknown ones included, fall through to packed
    // dirt. The night light and the mud shade also ask this function, so a new surface here shifts
    // both.
    switch (mode) {
        case 1: return Surface::Concrete;
        case 2:
        case 3: return Surface::Asphalt;
        default: return Surface::PackedDirt;
    }
}

// Besides creating the sun, this writes the global RenderSettings, so the level built last decides
// ambient light, fog and skybox for the whole scene. The day values are set first and a night sky
// then overrides some of them.
void BuildSky(const LevelData& level, Transform& root) {
    const LevelData::Sky& sky = level.sky;
    GameObject& sun = GameObject::Create("Sun", &root);
    sun.transform().localEulerAngles(sky.sunEuler);
    auto& light = sun.AddComponent<Light>(LightType::Directional);
    light.color(sky.sunColor);
    light.intensity(sky.sunIntensity);
    light.shadows(LightShadows::Hard);
    light.shadowStrength(0.75f);
    RenderSettings::ambientLight = sky.ambient;
    if (IsNight(sky)) {
        // The floodlights light the track from high up, bright and a little cool, and the
        // glow they throw about lifts the shadows: the sky stays night.
        // They are set so the floor in their light is about the same grey on every night
        // level, whatever its colour: light enough to drive on, dark enough to be night.
        const float pitch = std::max(sky.sunEuler.x, 62.f);
        // Only the pitch is raised, to at least 62 degrees; the level's own yaw is kept. The steep
        // angle also keeps the sine used as a divisor below near 0.88 or more for pitches up to
        // 90.
        sun.transform().localEulerAngles({pitch, sky.sunEuler.y, 0.f});
        light.color({0.9f, 0.94f, 1.f, 1.f});
        light.shadowStrength(0.6f);
        // Scales the ambient colour to a brightness of 0.4 while keeping its hue: a luma of 0.1
        // gives a lift of 4. The 0.01 limit avoids dividing by zero for a black ambient, and an
        // ambient already brighter than 0.4 is left as it is.
        const float lift = 0.4f / std::max(Luma(sky.ambient), 0.01f);
        if (lift > 1.f) RenderSettings::ambientLight = Vector4(Vector3(sky.ambient) * lift, 1.f);
        // The floor's expected brightness is the mean of its two colours times the average of its
        // surface texture, the same mix BuildGround paints with. The lower bound of 0.05 keeps the
        // division below finite.
        const float floor = std::max(Luma((level.ground.colorA + level.ground.colorB) * 0.5f *
                                          SurfaceFactory::Average(FloorSurface(level.mode))),
                                     0.05f);
        // Solves floor * (ambient * 1.1 + intensity * sin(pitch)) = kNightFloorGrey for the
        // intensity. With floor 0.3, ambient 0.4 and pitch 62 that is (1.533 - 0.44) / 0.883,
        // about 1.24. It reads the ambient light back from RenderSettings, so the lift has to be
        // applied before this.
        const float wanted =
            (kNightFloorGrey / floor - Luma(RenderSettings::ambientLight) * 1.1f) / std::sin(pitch * 0.017453293f);
        // Very dark or very light floors miss the wanted grey because of these limits: a floor of
        // 0.05 would ask for about 9.9 and gets 1.9, while one of 0.9 would ask for about 0.08 and
        // gets 0.6.
        light.intensity(std::clamp(wanted, 0.6f, 1.9f));
    }
    RenderSettings::fog = true;
    RenderSettings::fogColor = sky.fog;
    RenderSettings::fogStartDistance = sky.fogStart;
    RenderSettings::fogEndDistance = sky.fogEnd;
    RenderSettings::skybox = MeshObjects::GradientSky(sky.top, sky.horizon, sky.ground);
}

// At night, a floodlight tower off each corner of the ground, turned to its middle.
void BuildFloodlights(const LevelData& level, Transform& root) {
    if (!IsNight(level.sky)) return;
    GameObject& group = Group("Floodlights", root);
    // Each tower stands 4 units outside the ground's edges on both axes. The ground size is a 2D
    // vector, so its y is the extent along world z.
    const float x = level.ground.size.x * 0.5f + 4.f, z = level.ground.size.y * 0.5f + 4.f;
    for (const Vector2 corner : {Vector2(-1.f, -1.f), Vector2(1.f, -1.f), Vector2(-1.f, 1.f), Vector2(1.f, 1.f)}) {
        const Vector3 at(corner.x * x, 0.f, corner.y * z);
        // Heading from the tower back to the origin, measured from +z towards +x. A tower at (-54,
        // 0, -54) gets atan2(54, 54), which is 45 degrees and points at the middle.
        const float yaw = std::atan2(-at.x, -at.z) * 57.29578f;
        FloodlightTower::Build(group.transform(), at, yaw);
    }
}

// One rectangle of floor: its surface and a thick box under it.
void FloorPiece(Transform& parent, const std::shared_ptr<Material>& material, float x0, float x1, float z0, float z1) {
    // Strips with no width or depth are dropped here, so BuildGround can pass all four strips
    // round a pit even when the pit touches the edge of the ground and leaves one of them empty.
    const float w = x1 - x0, d = z1 - z0;
    if (w <= 0.01f || d <= 0.01f) return;
    // Grid cells are roughly 4 units wide, with at least one each way: a width of 50 gives 12
    // columns.
    auto& floor = MeshObjects::Make(
        "Floor",
        MeshFactory::PlaneGrid(w, d, std::max(1, static_cast<int>(w / 4.f)), std::max(1, static_cast<int>(d / 4.f))),
        material, {(x0 + x1) * 0.5f, 0.f, (z0 + z1) * 0.5f}, &parent);
    floor.GetComponent<MeshRenderer>()->shadowCasting(false);
    // Lowered by half its thickness, so the top of the box meets the drawn plane at y = 0.
    floor.AddComponent<BoxCollider>(Vector3(w, kFloorThickness, d)).center({0.f, -kFloorThickness * 0.5f, 0.f});
}

// Rings the ground with box segments standing on y = 0. The inner faces lie exactly on the
// ground's edge, because each side is pushed out by half the wall thickness.
void BuildWalls(const LevelData::Ground& ground, Transform& parent) {
    // Alternating safety colours, like crash barriers.
    auto red = MeshObjects::Surfaced(Surface::PaintedMetal, {0.78f, 0.16f, 0.12f, 1.f}, 4.f, 0.6f);
    auto white = MeshObjects::Surfaced(Surface::PaintedMetal, {0.9f, 0.9f, 0.88f, 1.f}, 4.f, 0.6f);
    const float h = ground.wallHeight, thick = 1.f;
    // Counts on across all four sides instead of restarting, so the colours keep alternating in
    // build order from one side to the next.
    int n = 0;
    // Sides 0 and 1 run along x at the low and high z edges; sides 2 and 3 run along z at the low
    // and high x edges.
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float length = alongX ? ground.size.x : ground.size.y;
        const float across = (side % 2 ? 1.f : -1.f) * ((alongX ? ground.size.y : ground.size.x) * 0.5f + thick * 0.5f);
        // Truncation makes segments 8 units or longer, stretched to fill the side exactly: a
        // length of 100 gives 12 segments of about 8.33. A side shorter than 8 still gets one.
        const int segments = std::max(1, static_cast<int>(length / 8.f));
        const float seg = length / static_cast<float>(segments);
        for (int i = 0; i < segments; ++i) {
            const float along = -length * 0.5f + seg * (static_cast<float>(i) + 0.5f);
            const Vector3 pos = alongX ? Vector3(along, h * 0.5f, across) : Vector3(across, h * 0.5f, along);
            // The corner pieces overlap so no gap opens where two sides meet.
            const float extra = i == 0 || i == segments - 1 ? thick : 0.f;
            // The segment stays centred where it was, so the extra unit adds half a unit at each
            // end: one half reaches into the corner, the other overlaps the neighbouring segment.
            const Vector3 dim = alongX ? Vector3(seg + extra, h, thick) : Vector3(thick, h, seg + extra);
            MeshObjects::Make("Wall", MeshFactory::Box(dim), (n++ % 2) ? red : white, pos, &parent)
                .AddComponent<BoxCollider>(dim);
        }
    }
}

// The pit is square: radius is half its side, not the radius of a circle. BuildGround cuts its
// hole and BuildPitTrigger sizes its zone by the same rule, so the three have to change together.
void BuildPitLook(const LevelData::Pit& pit, Transform& parent) {
    // A shaft of dark walls down to a floor, so a truck that drops in stays there.
    auto dark = MeshObjects::Surfaced(Surface::Concrete, {0.12f, 0.12f, 0.13f, 1.f}, 4.f);
    const float r = pit.radius, d = pit.depth, t = 0.5f;
    GameObject& shaft = Group("PitShaft", parent);
    shaft.transform().localPosition({pit.center.x, 0.f, pit.center.z});
    // Positions are relative to the pit's centre at ground level. The two x walls are longer by
    // twice the thickness and so close the corners, while the z walls fit between them. The last
    // entry is the bottom slab, with its top at -depth: for a depth of 6 and thickness 0.5 its
    // centre is at -6.25.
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
    auto floorMat =
        MeshObjects::Surfaced(FloorSurface(level.mode), (level.ground.colorA + level.ground.colorB) * 0.5f, 8.f);
    const float hx = level.ground.size.x * 0.5f, hz = level.ground.size.y * 0.5f;
    if (!level.pit) {
        FloorPiece(ground.transform(), floorMat, -hx, hx, -hz, hz);
    } else {
        // The floor round a square hole: four strips.
        const LevelData::Pit& p = *level.pit;
        const float x0 = p.center.x - p.radius, x1 = p.center.x + p.radius;
        const float z0 = p.center.z - p.radius, z1 = p.center.z + p.radius;
        // The first two strips take the full depth of the ground and the last two only the width
        // of the hole, so no floor overlaps. On a 100 by 100 ground with a pit of radius 10 in the
        // middle, they cover x from -50 to -10 and from 10 to 50, then x from -10 to 10 on either
        // side of the hole.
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
        auto& block =
            MeshObjects::Make("Block", MeshFactory::Box(b.size), MeshObjects::Surfaced(Surface::Concrete, b.color, 4.f),
                              b.position, &geometry.transform());
        block.transform().localEulerAngles(b.euler);
        // The collider sits on the rotated object and has the mesh's size, so a tilted block
        // collides where it is drawn.
        block.AddComponent<BoxCollider>(b.size);
    }
    for (const LevelData::Ramp& r : level.ramps) {
        auto mesh = MeshFactory::Ramp(r.size);
        auto& ramp = MeshObjects::Make("Ramp", mesh, MeshObjects::Surfaced(Surface::PaintedMetal, r.color, 3.f, 0.5f),
                                       r.position, &geometry.transform());
        ramp.transform().localEulerAngles({0.f, r.yaw, 0.f});
        // Uses the very mesh that is drawn, so wheels climb the visible slope; a box would put an
        // upright face in front of it. Unlike blocks, ramps take only a yaw from the data.
        ramp.AddComponent<MeshCollider>(mesh);
    }
}

void BuildMud(const LevelData& level, Transform& root) {
    if (level.mud.empty()) return;
    GameObject& group = Group("MudPatches", root);
    // Its own dark, wet colour, darkened further on a dark floor: at most half as light as
    // the floor round it, so it reads on every floor.
    const Vector4 floor =
        (level.ground.colorA + level.ground.colorB) * 0.5f * SurfaceFactory::Average(FloorSurface(level.mode));
    // The factor that brings the mud texture down to half the floor's brightness. With floor luma
    // 0.3 and mud luma 0.25 it is 0.6, which shows as 0.15. The cap at 1 means mud is never tinted
    // brighter than its own texture, and the 0.01 limit guards the division.
    const float shade =
        std::min(1.f, 0.5f * Luma(floor) / std::max(Luma(SurfaceFactory::Average(Surface::Mud)), 0.01f));
    auto look = MeshObjects::Surfaced(Surface::Mud, {shade, shade, shade, 1.f}, 6.f, 1.2f);
    // The surface is drawn half this thickness above the patch's position and the slab hangs down
    // from it. For a patch at y = 0 the slab reaches from -0.04 to 0.04, so its top clears the
    // floor and wheels touch mud first.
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
        // This material is what makes the patch behave as mud; the mesh and its tint change only
        // the look.
        slab.material(PhysicMaterial::Mud());
    }
}

// A flat ring facing up; with no inner radius, a disc.
std::shared_ptr<Mesh> Annulus(float inner, float outer, int segments) {
    // Vertices come in pairs for each spoke, the inner one at an even index and the outer one
    // right after it. The triangle loop below depends on that order.
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> tri;
    // Runs one step past the last segment, so the closing spoke repeats the first one's position
    // and the ring needs no index wrap-around.
    for (int k = 0; k <= segments; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(segments);
        const Vector3 dir(std::sin(a), 0.f, std::cos(a));
        for (float r : {inner, outer}) {
            pos.push_back(dir * r);
            nrm.push_back({0.f, 1.f, 0.f});
            // Lays the texture flat across the disc: the centre maps to (0.5, 0.5) and the outer
            // edge touches 0 and 1. The outer radius must be above zero because it divides here.
            uv.push_back({0.5f + dir.x * r / (2.f * outer), 0.5f + dir.z * r / (2.f * outer)});
        }
    }
    // Checks the normal of each triangle and swaps two corners if it points down, so the ring
    // faces up whichever order the corners are given in.
    auto facingUp = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (glm::cross(pos[b] - pos[a], pos[c] - pos[a]).y < 0.f) std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    };
    // Two triangles for the quad between spoke k and the next. With an inner radius of 0 the
    // second one has two corners at the centre and collapses to no area, which leaves a plain fan.
    for (int k = 0; k < segments; ++k) {
        const auto i = static_cast<std::uint32_t>(2 * k);
        facingUp(i, i + 1, i + 3);
        facingUp(i, i + 3, i + 2);
    }
    auto mesh = std::make_shared<Mesh>();
    // Has to come before the vertices are moved into the mesh, since it takes its count from pos.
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
    // The trigger is 6 units high and raised by 3, so it starts at the vortex's centre height and
    // reaches up over the trucks. Its radius matches the pull's.
    auto& zone = vortex.AddComponent<CylinderCollider>(v.radius, 6.f);
    zone.center({0.f, 3.f, 0.f});
    zone.isTrigger(true);
    auto& pull = vortex.AddComponent<VortexPull>();
    pull.radius = v.radius;
    pull.strength = v.strength;

    // A separate child carries the disc and arms, so the spin animation turns the look without
    // rotating the trigger or the pull on the parent.
    GameObject& swirl = Group("VortexSwirl", vortex.transform());
    // Leave the hole open where the pit lies under the disc.
    float open = 0.f;
    if (pit) {
        const float off = glm::length(Vector2(pit->center.x - v.center.x, pit->center.z - v.center.z));
        // The pit is square, so its corners lie about 1.42 radii from its middle, and an
        // off-centre pit needs the offset added. A pit of radius 5 gives an opening of 7.1 when
        // centred and 10.1 when 3 units off. At least the outer tenth of the disc stays, and a pit
        // beyond reach leaves the disc whole.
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
            // Runs from 1/14 near the centre to 1 at the rim, and drives distance, twist and dash
            // length together. Each arm starts a quarter turn from the last and winds 3.4 radians
            // on its way out: arm 1 at step 7 sits at half the radius and at 1.571 + 1.7 = 3.271
            // radians.
            const float t = static_cast<float>(s) / kSteps;
            const float angle = 6.2831853f * (static_cast<float>(a) / kArms) + t * 3.4f;
            const float radius = v.radius * t;
            // Leaves out dashes that would float over the opening, with half a unit to spare at
            // its edge.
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
    // One full turn in four seconds. The last key is the same orientation as the first, so the
    // loop has no visible jump.
    clip.Add(AnimationClip::Property::LocalEulerY, {{0.f, 0.f}, {4.f, -360.f}});
    spin.clip = "Swirl";
    spin.onlyWhenSeen = true;  // decoration: nothing stands on or reads the arms
}

void BuildPitTrigger(const LevelData::Pit& p, Transform& root) {
    GameObject& pit = Group("Pit", root);
    pit.transform().localPosition({p.center.x, 0.f, p.center.z});
    // Below the rim: a truck only enters it by falling in.
    auto& zone = pit.AddComponent<BoxCollider>(Vector3(p.radius * 2.f, p.depth - 1.f, p.radius * 2.f));
    // The zone's top is one unit below ground level and its bottom is on the pit floor: a depth of
    // 6 gives a box 5 high centred at -3.5, from -1 to -6. The depth has to be more than 1 for the
    // box to have any height.
    zone.center({0.f, -1.f - (p.depth - 1.f) * 0.5f, 0.f});
    zone.isTrigger(true);
}

// Builds one inactive camera rig per entry, in the data's order, and returns their handles for the
// task.
Handles BuildStartCameras(const LevelData& level, Transform& root) {
    Handles cams;
    for (size_t i = 0; i < level.startCameras.size(); ++i) {
        GameObject& cam = GameObject::Create("StartCam" + std::to_string(i), &root);
        cam.transform().localPosition(level.startCameras[i].position);
        // LookAt takes a world point, so the target is converted from level space first. The
        // position must be set before this, because the direction is worked out from it.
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

// What the task and the opponents need from the shed. In a level without a garage the handles stay
// empty.
struct GarageParts {
    Handle<GameObject> root;
    Handle<GameObject> camera;
    Handle<Animation> door;
};

// A shed with a roll-up door; its camera watches the next wave's truck drive out.
GarageParts BuildGarage(const LevelData::Garage& g, Transform& parent) {
    GameObject& garage = Group("Garage", parent);
    Place(garage, g.position, g.yaw);
    auto wallMat = MeshObjects::Surfaced(Surface::Concrete, {0.55f, 0.57f, 0.6f, 1.f}, 4.f);
    auto roofMat = MeshObjects::Surfaced(Surface::Rust, Vector4(1.f), 3.f);
    // In the shed's own space the door is at z = 0 and the room runs back to z = -9, so +z is the
    // way out. BuildOpponents parks its truck and shutter by these measures, though it has its own
    // numbers for them.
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

    // As wide as the gap between the inner faces of the side walls: 8 - 0.4 = 7.6.
    auto& door = MeshObjects::Make("GarageDoor", MeshFactory::Box({w - t, h - 0.3f, 0.2f}),
                                   MeshObjects::Surfaced(Surface::PaintedMetal, {0.8f, 0.55f, 0.1f, 1.f}, 2.f, 0.6f),
                                   {0.f, (h - 0.3f) * 0.5f, 0.f}, &garage.transform());
    auto& anim = door.AddComponent<Animation>();
    AnimationClip& clip = anim.AddClip({});
    clip.name = "DoorOpen";
    // Slides the door straight up in 1.5 seconds, from a centre height of 2.35 to 6.95. Its lower
    // edge ends at 4.6, just under the 5 unit ceiling. The first key has to match the door's built
    // position or it would jump when the clip starts.
    clip.Add(AnimationClip::Property::LocalPositionY, {{0.f, (h - 0.3f) * 0.5f}, {1.5f, h + (h - 0.3f) * 0.5f - 0.4f}});
    anim.clip = "DoorOpen";
    // The task enables it to play the opening.
    anim.enabled(false);

    GameObject& cam = GameObject::Create("GarageCamera", &garage.transform());
    cam.transform().localPosition({6.f, 3.5f, 12.f});
    cam.AddComponent<Camera>().fieldOfView(50.f);
    cam.SetActive(false);
    // Aims from outside, in front and to one side, at a point 2 units inside the door. The target
    // goes through the garage's transform, so the shot holds for any position or yaw of the shed.
    cam.transform().LookAt(garage.transform().TransformPoint({0.f, 1.5f, -2.f}));
    return {garage, cam, anim};
}

// The three wave lists leave out trucks that arrive through the garage; those are reached only
// through their parent objects in carAnimation.
struct OpponentSet {
    Handles initial, wave2, wave3, carAnimation;
};

GameObject& BuildOpponent(const LevelData& level, const TruckCatalogue& trucks, const LevelData::Opponent& o, int index,
                          WaypointContainer& loop, Transform& parent, const Vector3& at, float yaw) {
    const TruckEntry& entry = trucks.At(o.truck);
    GameObject& truck = TruckBuilder::Build(entry, "Opponent" + std::to_string(index), "Enemy", at, yaw);
    // The truck is built at a world position and yaw, and attached with its world pose kept, so
    // callers must pass world values, not level ones.
    truck.transform().SetParent(&parent, true);
    TruckBuilder::Paint(truck, o.paint);
    auto& driver = truck.AddComponent<OpponentDriver>();
    driver.waypointsContainer = loop;
    // Zero or a negative speed in the data means no limit is set on the driver.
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

// Sorts each opponent into its wave's list, or into the garage cut-scene. It expects one to three
// waves, as the group and garage tables have three slots. The index runs over all opponents, so
// every truck's name is unique within the level.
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
        // A wave number past the end joins the last wave: with two waves, 5 becomes 1.
        const int wave = std::clamp(o.wave, 0, static_cast<int>(level.waves.size()) - 1);
        if (wave > 0 && garage && garage->root && !garageUsed[wave]) {
            // The first truck of a later wave drives out of the garage in the cut-scene:
            // child 0 of its animation object, with a door panel as child 1.
            garageUsed[wave] = true;
            // A child of the garage, so the scene follows the shed's placement. The truck starts
            // 4.5 units behind the door, the middle of the 9 unit deep room, and 0.3 above the
            // floor.
            GameObject& anim = GameObject::Create("CarAnimation" + std::to_string(wave), &garage->root->transform());
            anim.transform().localPosition(Vector3(0.f));
            GameObject& truck = BuildOpponent(level, trucks, o, index++, loop, anim.transform(),
                                              garage->root->transform().TransformPoint({0.f, 0.3f, -4.5f}),
                                              garage->root->transform().eulerAngles().y);
            // It cannot be hurt, nor drive, until its cut-scene has opened the door; the task
            // enables both then (driving at the shut door it wedged itself in the shed).
            if (auto* health = truck.GetComponent<HealthScript>()) health->enabled(false);
            if (auto* driver = truck.GetComponent<OpponentDriver>()) driver->enabled(false);
            MeshObjects::Make("GarageShutter", MeshFactory::Box({7.4f, 4.4f, 0.15f}),
                              MeshObjects::Lit({0.6f, 0.4f, 0.08f, 1.f}), {0.f, 2.2f, 0.15f}, &anim.transform());
            // Hides truck and shutter together through their parent. The truck's own active flag
            // stays on, so showing the parent is enough to show it.
            anim.SetActive(false);
            set.carAnimation.emplace_back(anim);
            continue;
        }
        // Data positions and yaw are relative to the level, so both are brought into world terms
        // here.
        GameObject& truck = BuildOpponent(level, trucks, o, index++, loop, waves[wave]->transform(),
                                          root.TransformPoint(o.position), root.eulerAngles().y + o.yaw);
        (wave == 0 ? set.initial : wave == 1 ? set.wave2 : set.wave3).emplace_back(truck);
    }
    // The task switches the trucks themselves on (their groups stay active): the first wave
    // when the run starts, later waves after their cut-scene. In the stunt race and free
    // style nothing switches the first wave on, so it starts active.
    const bool waitForStart = level.mode != GameMode::StuntRace && level.mode != GameMode::FreeStyle;
    // Later waves are switched off in every mode; the first only when something will switch it on
    // at the start. Garage trucks are not in these lists and are hidden by their parent instead.
    for (const Handles* wave : {&set.initial, &set.wave2, &set.wave3})
        for (const Handle<GameObject>& truck : *wave)
            if (wave != &set.initial || waitForStart) truck->SetActive(false);
    return set;
}

// Makes a placed box that reports contact without blocking. The caller adds whatever component
// reacts to it.
GameObject& BuildVolume(const char* name, const LevelData::Volume& v, Transform& root) {
    GameObject& go = Group(name, root);
    Place(go, v.position, v.yaw);
    go.AddComponent<BoxCollider>(v.size).isTrigger(true);
    return go;
}

// What a driver sees of the finish: two posts and a chequered banner across the line, so
// the end of a race is a place to head for and not an invisible box.
void BuildFinishGate(const LevelData::Volume& v, Transform& volume) {
    auto posts = MeshObjects::Lit({0.85f, 0.85f, 0.88f, 1.f});
    const std::shared_ptr<Material> squares[] = {MeshObjects::Lit({0.08f, 0.08f, 0.1f, 1.f}),
                                                 MeshObjects::Lit({0.95f, 0.95f, 0.95f, 1.f})};
    // The volume's origin is at its centre, so the ground is half its height below. Posts rise 2
    // units above the volume and are at least 6 tall: for a size of 15 by 4 they stand at x = 7.75
    // either side and reach from -2 to 4.
    const float half = v.size.x * 0.5f, height = std::max(v.size.y + 2.f, 6.f), floor = -v.size.y * 0.5f;
    for (const float side : {-1.f, 1.f})
        MeshObjects::Make("FinishPost", MeshFactory::Box({0.5f, height, 0.5f}), posts,
                          {side * (half + 0.25f), floor + height * 0.5f, 0.f}, &volume);
    // The banner in black and white squares, two rows.
    const int across = std::max(2, static_cast<int>(v.size.x / 1.2f));
    // The banner is a unit wider than the volume, so it ends flush with the outer faces of the
    // posts. A width of 15 gives 12 squares of about 1.33.
    const float square = (v.size.x + 1.f) / static_cast<float>(across);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < across; ++i)
            MeshObjects::Make("FinishBanner", MeshFactory::Box({square, 0.6f, 0.2f}), squares[(i + row) % 2],
                              {-half - 0.5f + square * (static_cast<float>(i) + 0.5f),
                               floor + height - 0.3f - 0.6f * static_cast<float>(row), 0.f},
                              &volume);
}

// The race's check lines in order, and the progress that counts them; none outside races.
Handle<RaceProgress> BuildCheckLines(const LevelData& level, const Handles& rivals, Transform& root) {
    // The empty handle returned here is a normal result, and Fill tests for it before linking the
    // finish.
    if (level.checkLines.empty()) return {};
    GameObject& group = Group("CheckLines", root);
    auto& race = group.AddComponent<RaceProgress>();
    // Only the first wave's trucks count as rivals, so the opponents have to be built before this.
    race.rivals = rivals;
    for (size_t i = 0; i < level.checkLines.size(); ++i) {
        GameObject& line = BuildVolume("CheckLine", level.checkLines[i], group.transform());
        auto& check = line.AddComponent<CheckLine>();
        // Counts from 0 and equals the line's place in race.lines; the two must stay in step.
        check.index = static_cast<int>(i);
        check.progress = race;
        race.lines.emplace_back(line);
    }
    return Handle<RaceProgress>(&race);
}

GameObject& BuildFireworks(Transform& root, const Vector3& at) {
    GameObject& go = Group("StartingFireworks", root);
    // The offset follows the level's axes, not the spawn's yaw: 4 units up and 6 along +z.
    go.transform().localPosition(at + Vector3(0.f, 4.f, 6.f));
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.emissionRate = 60.f;
    ps.startLifetime = 1.4f;
    ps.startSpeed = 9.f;
    ps.startSize = 0.3f;
    ps.coneAngle = 60.f;
    ps.gravityModifier = 0.6f;
    ps.duration = 2.f;
    // A single burst: 60 particles a second for 2 seconds, about 120 in all. It stays inactive
    // until something shows it.
    ps.loop = false;
    ps.startColor = {1.f, 0.8f, 0.2f, 1.f};
    ps.endColor = {1.f, 0.2f, 0.1f, 0.f};
    go.SetActive(false);
    return go;
}

std::string LevelName(const LevelData& level) {
    return std::string("Level_") + LevelFile::ModeFolder(level.mode) + "_" + std::to_string(level.number);
}

// Fills an existing root and wires the task to what it builds. Optional parts of the data are
// skipped, leaving the matching task fields at their defaults.
void Fill(GameObject& root, const LevelData& level, const TruckCatalogue& trucks) {
    Transform& t = root.transform();
    BuildSky(level, t);
    BuildFloodlights(level, t);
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
    // Waypoints are stored as world points, so moving the root afterwards would leave the
    // opponents' loop behind.
    for (const Vector3& p : level.waypoints) loop.AddWaypoint(t.TransformPoint(p));

    GarageParts garage;
    if (level.garage) {
        garage = BuildGarage(*level.garage, t);
        task.GarageCamera = garage.camera;
        task.GarageDoorAnimation = garage.door;
    }
    // Gets a null garage when the level has none, and trucks of later waves then start at their
    // own positions from the data.
    OpponentSet opponents = BuildOpponents(level, trucks, loop, level.garage ? &garage : nullptr, t);
    task.EnemyObject = opponents.initial;
    task.carsWave2 = opponents.wave2;
    task.carsWave3 = opponents.wave3;
    task.CarAnimation = opponents.carAnimation;
    task.EnemyWaves = static_cast<int>(level.waves.size());
    task.WaveTask = level.waves;
    task.index = 0;
    // Counts opponents of every wave, including those that come out of the garage.
    task.TotalEnemies = static_cast<int>(level.opponents.size());
    // Without a spawn point the burst is placed by the player's position instead.
    task.startingFireworks = BuildFireworks(t, level.spawn ? level.spawn->position : level.playerPosition);

    GameObject& props = Group("Props", t);
    for (const LevelData::Prop& prop : level.props) LevelPropBuilder::Build(prop, &props.transform());
    Handle<RaceProgress> race = BuildCheckLines(level, opponents.initial, t);
    if (level.finish) {
        GameObject& finish = BuildVolume("LevelCompleteTrigger", level.finish->volume, t);
        auto& trigger = finish.AddComponent<LevelCompleteTrigger>();
        trigger.isSkidding = level.finish->isSkidding;
        trigger.progress = race;
        // The link goes both ways: the trigger knows the progress and the progress knows the
        // finish. In levels without check lines the trigger keeps an empty handle.
        if (race) race->finish = finish;
        BuildFinishGate(level.finish->volume, finish.transform());
    }
    // Carries just a name and a trigger box; no component is added to it here.
    if (level.failVolume) BuildVolume("LevelFailTrigger", *level.failVolume, t);

    if (level.freeStyle) root.AddComponent<LevelTaskFreeStyle>().Configure(*level.freeStyle);
}

}  // namespace

// The root is created under its parent before filling, because Fill turns level positions into
// world ones through it.
GameObject& LevelBuilder::Build(const LevelData& level, const TruckCatalogue& trucks, Transform* parent) {
    GameObject& root = GameObject::Create(LevelName(level), parent);
    Fill(root, level, trucks);
    return root;
}

Prefab LevelBuilder::Template(std::shared_ptr<const LevelData> level, const TruckCatalogue& trucks) {
    // The catalogue outlives every screen (it is the shipped one or a test's own).
    const TruckCatalogue* catalogue = &trucks;
    // The callable shares ownership of the level data, so that lives as long as the prefab does,
    // but it holds the catalogue by plain pointer. Each call builds a fresh set of objects under
    // the root it is given, and with null level data it leaves that root untouched.
    return [level = std::move(level), catalogue](GameObject& root) {
        if (!level) return;
        root.name(LevelName(*level));
        Fill(root, *level, *catalogue);
    };
}
