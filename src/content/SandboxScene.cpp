/*
 * Assembles a drivable test scene in code, one builder per part, with Build running them in order.
 * BuildPlayer chains the truck, its engine sound, radar, controls and HUD, and the truck it
 * returns is what the camera follows at the end. The opponents are tied to the radar by tag alone:
 * BuildRadar hands it kEnemyTag, the tag BuildOpponents gives its trucks. Lighting goes partly
 * into static render settings, and the sound manager is looked up through a static instance, so
 * these two reach beyond the objects made here.
 */
#include "content/SandboxScene.h"

#include <cmath>

#include "audio/SoundManager_Script.h"
#include "combat/RadarSystem.h"
#include "content/EngineSound.h"
#include "content/KeyboardDriving.h"
#include "content/MeshObjects.h"
#include "content/SandboxHud.h"
#include "content/SpriteCache.h"
#include "content/TruckFactory.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"
#include "presentation/SpriteFactory.h"

using namespace engine;

namespace {}  // namespace

// The arena is centred on the origin and the drivable floor is size by size; the walls stand
// outside that square.
GameObject& SandboxScene::BuildArena(float size) {
    GameObject& arena = GameObject::Create("Arena");
    auto floorMat = MeshObjects::Surfaced(SurfaceFactory::Surface::PackedDirt, {0.51f, 0.485f, 0.44f, 1.f}, 8.f);
    // One grid cell per 4 units, so the 80 unit arena gets 20 by 20. The cast drops fractions, and
    // a size under 4 would ask for zero cells.
    const int cells = static_cast<int>(size / 4.f);
    auto& floor = MeshObjects::Make("Floor", MeshFactory::PlaneGrid(size, size, cells, cells), floorMat, Vector3(0.f),
                                    &arena.transform());
    floor.GetComponent<MeshRenderer>()->shadowCasting(false);
    // A flat box stands in for the grid mesh. It reaches 4 units past the floor on each side, so
    // there is ground under the 1 unit thick walls too.
    auto& ground = floor.AddComponent<BoxCollider>(Vector3(size + 8.f, 1.f, size + 8.f));
    // The box is 1 unit thick, so lowering it by half puts its top face at y 0, level with the
    // visible floor.
    ground.center({0.f, -0.5f, 0.f});

    // Walls in alternating safety colours, like crash barriers.
    const float half = size * 0.5f, height = 2.5f, thick = 1.f;
    auto red = MeshObjects::Lit({0.78f, 0.16f, 0.12f, 1.f});
    auto white = MeshObjects::Lit({0.9f, 0.9f, 0.88f, 1.f});
    const int segments = 10;
    const float seg = size / segments;
    int n = 0;
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < segments; ++i) {
            // Centre of segment i along its side. With size 80 a segment is 8 long, so the centres
            // run from -36 to 36.
            const float along = -half + seg * (static_cast<float>(i) + 0.5f);
            const bool alongX = side < 2;
            // Sides 0 and 1 run along x at negative and positive z; sides 2 and 3 run along z at
            // negative and positive x. Half the thickness is added so the inner face lies exactly
            // on the floor's edge: the centre is at 40.5 and the face at 40.
            const float across = (side % 2 ? 1.f : -1.f) * (half + thick * 0.5f);
            const Vector3 pos = alongX ? Vector3(along, height * 0.5f, across) : Vector3(across, height * 0.5f, along);
            const Vector3 dim = alongX ? Vector3(seg, height, thick) : Vector3(thick, height, seg);
            // n keeps counting from side to side. As ten segments is an even number, each side
            // starts with white; an odd count would swap the colours on every other side.
            MeshObjects::Make("Wall", MeshFactory::Box(dim), (n++ % 2) ? red : white, pos, &arena.transform())
                .AddComponent<BoxCollider>(dim);
        }
    return arena;
}

// Drums and crates get a rigid body and can be knocked about. The ramp, ring, pole and flag get a
// collider alone, so they stay where they are put.
GameObject& SandboxScene::BuildProps() {
    GameObject& props = GameObject::Create("Props");
    auto rampMat = MeshObjects::Lit({0.35f, 0.38f, 0.42f, 1.f});
    auto rampMesh = MeshFactory::Ramp({6.f, 2.2f, 9.f});
    auto& ramp = MeshObjects::Make("Ramp", rampMesh, rampMat, {15.f, 0.f, -8.f}, &props.transform());
    ramp.transform().localEulerAngles({0.f, 215.f, 0.f});
    // Uses the same mesh that is drawn, so wheels meet the slope where it is seen.
    ramp.AddComponent<MeshCollider>(rampMesh);

    const Vector4 drumColors[] = {{0.85f, 0.2f, 0.12f, 1.f}, {0.95f, 0.7f, 0.1f, 1.f}, {0.15f, 0.4f, 0.75f, 1.f}};
    // The heights follow from the drum's 1.2 height: a centre at 0.6 stands on the floor, and the
    // one at 1.8 stands on the three drums grouped below it.
    const Vector3 drumSpots[] = {{-9.f, 0.6f, 1.f},   {-10.3f, 0.6f, 1.6f}, {-9.6f, 0.6f, 2.8f},
                                 {-9.7f, 1.8f, 1.8f}, {12.f, 0.6f, -4.f},   {13.2f, 0.6f, -3.3f}};
    int i = 0;
    for (const Vector3& spot : drumSpots) {
        // Colours repeat after three, so the fourth drum, the stacked one, is red like the first.
        auto& drum = MeshObjects::Make("Drum", MeshFactory::Drum(0.55f, 1.2f), MeshObjects::Lit(drumColors[i % 3]),
                                       spot, &props.transform());
        drum.tag("Drum");
        drum.AddComponent<CylinderCollider>(0.55f, 1.2f);
        // Loose props, light against a two-tonne truck: it shoves them aside or rolls over them.
        drum.AddComponent<RigidBody>(kDrumMass);
        ++i;
    }
    auto wood = MeshObjects::Surfaced(SurfaceFactory::Surface::Wood, Vector4(1.f), 1.2f);
    // Crates are 1.2 cubes, so the third, at 1.8, rests across the first two.
    const Vector3 boxSpots[] = {{-12.f, 0.6f, -6.f}, {-13.3f, 0.6f, -6.2f}, {-12.6f, 1.8f, -6.1f}, {2.f, 0.6f, -9.f}};
    for (const Vector3& spot : boxSpots) {
        auto& box = MeshObjects::Make("WoodBox", MeshFactory::Box(Vector3(1.2f)), wood, spot, &props.transform());
        box.tag("WoodBox");
        box.AddComponent<BoxCollider>(Vector3(1.2f));
        box.AddComponent<RigidBody>(kBoxMass);
        // The turn comes from the crate's x, which gives each a different but repeatable angle: x
        // -12 gives -84 degrees and x 2 gives 14.
        box.transform().localEulerAngles({0.f, spot.x * 7.f, 0.f});
    }
    // A stunt ring and a flag by the start line.
    auto& ring = MeshObjects::Make("Ring", MeshFactory::Torus(3.f, 0.25f), MeshObjects::Lit({0.95f, 0.82f, 0.1f, 1.f}),
                                   {1.8f, 3.4f, -20.f}, &props.transform());
    ring.transform().localEulerAngles({90.f, 30.f, 0.f});
    // Solid, like everything a truck or the camera can run into: the ring by its own shape.
    ring.AddComponent<MeshCollider>(ring.GetComponent<MeshFilter>()->sharedMesh());
    // A 4 unit pole centred at y 2 has its foot on the floor; the flag hangs near its top at the
    // same x and z.
    auto& pole = MeshObjects::Make("FlagPole", MeshFactory::Cylinder(0.06f, 4.f, 8),
                                   MeshObjects::Lit({0.8f, 0.8f, 0.82f, 1.f}), {4.f, 2.f, 3.f}, &props.transform());
    pole.AddComponent<CylinderCollider>(0.06f, 4.f);
    auto& flag = MeshObjects::Make("Flag", MeshFactory::Flag(1.6f, 1.f), MeshObjects::Lit({0.1f, 0.6f, 0.25f, 1.f}),
                                   {4.f, 3.4f, 3.f}, &props.transform());
    flag.AddComponent<MeshCollider>(flag.GetComponent<MeshFilter>()->sharedMesh());
    return props;
}

// Makes the bare view. The audio listener and the follow rig are added by Build, so another caller
// has to supply its own.
GameObject& SandboxScene::BuildCamera(const Vector3& position, const Vector3& lookAt) {
    GameObject& go = GameObject::Create("Main Camera");
    go.tag("MainCamera");
    go.transform().position(position);
    // Aims from the current position, so the position has to be set first.
    go.transform().LookAt(lookAt);
    auto& cam = go.AddComponent<Camera>();
    cam.fieldOfView(55.f);
    // Lies well past the fog's end at 260, so distant shapes fade out before they are cut off.
    cam.farClipPlane(400.f);
    return go;
}

// The returned object holds just the sun. Ambient light, fog and sky are static settings that are
// not tied to that object's lifetime.
GameObject& SandboxScene::BuildLighting() {
    GameObject& sun = GameObject::Create("Directional Light");
    sun.transform().localEulerAngles({50.f, -35.f, 0.f});
    auto& light = sun.AddComponent<Light>(LightType::Directional);
    light.color({1.f, 0.95f, 0.86f, 1.f});
    light.intensity(1.05f);
    light.shadows(LightShadows::Hard);
    light.shadowStrength(0.75f);

    RenderSettings::ambientLight = {0.45f, 0.48f, 0.55f, 1.f};
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.74f, 0.80f, 0.88f, 1.f};
    RenderSettings::fogStartDistance = 60.f;
    RenderSettings::fogEndDistance = 260.f;
    RenderSettings::skybox =
        MeshObjects::GradientSky({0.22f, 0.45f, 0.80f, 1.f}, {0.78f, 0.85f, 0.93f, 1.f}, {0.40f, 0.37f, 0.33f, 1.f});
    return sun;
}

GameObject& SandboxScene::BuildPlayer(const Vector3& position, float yawDegrees) {
    GameObject& truck = TruckFactory::Build("PlayerTruck", kPlayerTag, position, yawDegrees, kPlayerPaint);
    truck.AddComponent<EngineSound>();
    BuildRadar(truck);
    GameObject& controlsObject = GameObject::Create("DrivingControls");
    auto& controls = controlsObject.AddComponent<DrivingControls>();
    // The result of GetComponent is dereferenced unchecked, so the truck factory must deliver a
    // VehicleController. The keyboard and the HUD pads are both given this one DrivingControls, so
    // both inputs go the same way.
    controls.Bind(*truck.GetComponent<VehicleController>());
    controlsObject.AddComponent<KeyboardDriving>(controls);
    SandboxHud::Build(truck, controls);
    return truck;
}

RadarSystem& SandboxScene::BuildRadar(GameObject& player) {
    auto& radar = player.AddComponent<RadarSystem>();
    radar.Size = kRadarSize;
    radar.Distance = 100.f;
    radar.EnemyTag = {kEnemyTag};
    // Shared by every truck that carries a radar (a gameplay screen builds one per spawn).
    radar.Navtexture = {SpriteCache::Get("radar.blip", [] {
        return SpriteFactory::RadarBlip(20, {1.f, 0.25f, 0.2f, 1.f});
    })};
    radar.NavBG = SpriteCache::Get("radar.disc", [] { return SpriteFactory::RadarDisc(256); });
    // Drawn at its own size scaled to the screen, so it matches the disc at this side.
    radar.NavCompass =
        SpriteCache::Get("radar.compass", [] { return SpriteFactory::RadarCompass(static_cast<int>(kRadarSize)); });
    radar.radarRotate = SpriteCache::Get("radar.sweep", [] { return SpriteFactory::RadarSweep(256); });
    radar.PositionAlignment = AlignmentOfRadar::RightTop;
    // The disc turns with the truck, so what is ahead on screen is up on the radar, the way
    // the arrow points; a fixed map left players steering away from the dots.
    radar.MapRotation = true;
    radar.Player = player;
    return radar;
}

// These trucks come from the same factory as the player's but get no radar, controls or engine
// sound here.
void SandboxScene::BuildOpponents() {
    const struct {
        const char* name;
        Vector3 position;
        float yaw;
        Vector4 paint;
    } parked[] = {{"Opponent1", {-8.f, 0.3f, 16.f}, 150.f, {0.2f, 0.45f, 0.85f, 1.f}},
                  {"Opponent2", {9.f, 0.3f, 22.f}, 215.f, {0.45f, 0.75f, 0.2f, 1.f}}};
    for (const auto& p : parked) TruckFactory::Park(TruckFactory::Build(p.name, kEnemyTag, p.position, p.yaw, p.paint));
}

void SandboxScene::BuildSoundPlayer() {
    SoundManager_Script* sound = SoundManager_Script::_instance.get();
    // An existing manager is reused, which makes this builder fit to be called again on each
    // screen.
    if (!sound) {
        GameObject& root = GameObject::Create("SoundManager");
        SoundManager_Script::BuildChannels(root);
        // Scene builders wake their components after they return, so the instance is set
        // later; the music starts on this one now.
        sound = &root.AddComponent<SoundManager_Script>();
        // gpSound is read just below, before the new component has woken, so the clips have to be
        // assigned by hand first.
        sound->AssignLibraryClipsForPlay();
    }
    // Coming back to the screen keeps the music going rather than restarting it.
    AudioSource* music = sound->GetChannel(SoundManager_Script::kMusicChannel);
    // All three conditions must hold to leave the music alone. A missing channel, a stopped one or
    // one playing another clip falls through and starts the gameplay music.
    if (music && music->isPlaying() && music->clip() == sound->gpSound) return;
    sound->playMusic_Sound(sound->gpSound, kMusicVolume);
}

void SandboxScene::Build(Scene&) {
    // Clears what an earlier screen may have left in the static settings; it has to come before
    // BuildLighting, which fills them.
    RenderSettings::Reset();
    BuildLighting();
    BuildArena(kArenaSize);
    BuildProps();
    BuildSoundPlayer();
    GameObject& player = BuildPlayer({0.f, 0.3f, 0.f}, 0.f);
    BuildOpponents();
    // Starts about 9.4 units from the truck measured along the ground, close to the follow
    // distance of 9.5 set below, so the rig takes over without a large jump in distance.
    GameObject& camera = BuildCamera({-4.6f, 3.4f, -8.2f}, {0.f, 1.4f, 0.f});
    camera.AddComponent<AudioListener>();
    auto& follow = camera.AddComponent<CarCamera>();
    // A little higher and further back than the stock rig, so the arena ahead shows.
    follow.distance = 9.5f;
    follow.height = 4.2f;
    follow.lookAtHeight = 1.8f;
    follow.SetPlayerCar(player);
}
