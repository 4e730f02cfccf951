#pragma once

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Scene.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/Material.h"

namespace engine {
class DrivingControls;
}
class RadarSystem;

// A test arena to drive around in: a floor with walls, a ramp, drums and boxes, the
// player's truck with its follow camera, driving buttons and radar, two parked opponents,
// a paint panel, music and engine sound. Each part has its own builder so later screens
// can reuse them.
class SandboxScene {
public:
    static constexpr const char* kName = "sandbox";
    static void Build(engine::Scene& scene);

    static constexpr float kArenaSize = 80.f;
    static engine::GameObject& BuildArena(float size);
    static engine::GameObject& BuildProps();
    static engine::GameObject& BuildCamera(const engine::Vector3& position, const engine::Vector3& lookAt);
    static engine::GameObject& BuildLighting();
    // The drivable truck tagged "Player", with its engine sound, radar and driving controls
    // (keyboard and gamepad included).
    static engine::GameObject& BuildPlayer(const engine::Vector3& position, float yawDegrees);
    static RadarSystem& BuildRadar(engine::GameObject& player);
    // Opponent trucks tagged "Enemy", parked with the handbrake on.
    static void BuildOpponents();
    // The sound player, made once and kept across screens; starts the gameplay music.
    static void BuildSoundPlayer();

    static constexpr const char* kPlayerTag = "Player";
    static constexpr const char* kEnemyTag = "Enemy";
    static constexpr engine::Vector4 kPlayerPaint{0.9f, 0.45f, 0.08f, 1.f};
    // Radar side on the 960 x 640 reference screen.
    static constexpr float kRadarSize = 180.f;
    static constexpr float kMusicVolume = 0.4f;
    // Empty steel drums and wooden crates, kilograms.
    static constexpr float kDrumMass = 40.f;
    static constexpr float kBoxMass = 30.f;
};
