#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"

// One level as the designer wrote it in data/levels/<mode>/<n>.json. Everything a gameplay
// screen places comes from here; the loader has checked every field before anyone reads it.
struct LevelData {
    // A solid box: walls, blocks, containers, platforms.
    struct Block {
        engine::Vector3 position{0.f};
        engine::Vector3 size{1.f};
        engine::Vector3 euler{0.f};  // degrees
        engine::Vector4 color{0.6f, 0.6f, 0.6f, 1.f};
    };
    // A wedge that rises along its local +Z.
    struct Ramp {
        engine::Vector3 position{0.f};
        engine::Vector3 size{6.f, 2.f, 9.f};
        float yaw = 0.f;
        engine::Vector4 color{0.35f, 0.38f, 0.42f, 1.f};
    };
    // A patch of mud on the ground: less grip, more drag.
    struct MudPatch {
        engine::Vector3 position{0.f};
        engine::Vector2 size{10.f, 10.f};  // x, z
    };
    // The whirlpool: a volume that pulls trucks towards its centre.
    struct Vortex {
        engine::Vector3 center{0.f};
        float radius = 30.f;
        float strength = 6000.f;  // newtons at the rim
    };
    // A hole in the arena floor; a truck that falls in is wrecked.
    struct Pit {
        engine::Vector3 center{0.f};
        float radius = 8.f;
        float depth = 10.f;
    };
    struct Ground {
        engine::Vector2 size{120.f, 120.f};
        engine::Vector4 colorA{0.55f, 0.52f, 0.47f, 1.f};
        engine::Vector4 colorB{0.47f, 0.45f, 0.41f, 1.f};
        // Outer barrier walls round the ground.
        bool walls = true;
        float wallHeight = 2.5f;
    };
    struct Sky {
        engine::Vector4 top{0.22f, 0.45f, 0.80f, 1.f};
        engine::Vector4 horizon{0.78f, 0.85f, 0.93f, 1.f};
        engine::Vector4 ground{0.40f, 0.37f, 0.33f, 1.f};
        engine::Vector3 sunEuler{50.f, -35.f, 0.f};
        engine::Vector4 sunColor{1.f, 0.95f, 0.86f, 1.f};
        float sunIntensity = 1.05f;
        engine::Vector4 ambient{0.45f, 0.48f, 0.55f, 1.f};
        engine::Vector4 fog{0.74f, 0.80f, 0.88f, 1.f};
        float fogStart = 60.f;
        float fogEnd = 260.f;
    };
    struct Placement {
        engine::Vector3 position{0.f};
        float yaw = 0.f;
    };
    // A start-camera rig: where it stands and what it looks at.
    struct CameraRig {
        engine::Vector3 position{0.f};
        engine::Vector3 lookAt{0.f};
    };
    struct Opponent {
        int truck = 0;  // index into the truck catalogue
        engine::Vector3 position{0.f};
        float yaw = 0.f;
        // 0: present from the start; 1 and 2: released with the second and third waves.
        int wave = 0;
        // 0 keeps the catalogue's health.
        float health = 0.f;
        // Top speed in km/h for the driver's speed limit; 0 = no limit.
        float maxSpeed = 0.f;
        engine::Vector4 paint{0.2f, 0.45f, 0.85f, 1.f};
    };
    // A trigger box: finish and fail volumes, check lines, checkpoints, stunt zones, chase volumes.
    struct Volume {
        engine::Vector3 position{0.f};
        engine::Vector3 size{8.f, 4.f, 2.f};
        float yaw = 0.f;
    };
    struct Finish {
        Volume volume;
        bool isSkidding = true;
    };
    // Small scripted objects. kind is one of: "drum", "woodbox", "boost", "firering",
    // "shield", "repair", "health", "checkpoint", "chase", "flip", "stunt", "flipstunt".
    struct Prop {
        std::string kind;
        engine::Vector3 position{0.f};
        float yaw = 0.f;
        engine::Vector3 size{0.f};    // 0: the kind's own size
        float damage = 5.f;           // drums and boxes
        bool isTrigger = false;       // drums and boxes react to trigger entries too
        engine::Vector3 target{0.f};  // chase volumes pull towards it
    };
    // Free-style goals; ObjectiveCount must match what the flags ask for.
    struct FreeStyleTask {
        bool isPointLevel = false;
        int PointsRequired = 0;
        bool isFlipLevel = false;
        int FlipRequired = 0;
        bool IsJumpLevel = false;
        int JumpRequired = 0;
        int ObjectiveCount = 0;
        int EarnedReward = 0;
    };
    // The wave cut-scene: the garage the next wave's truck drives out of.
    struct Garage {
        engine::Vector3 position{0.f};
        float yaw = 0.f;
    };

    std::string file;  // where it was read from, for log lines
    int mode = 0;
    int number = 1;
    std::string name;

    Ground ground;
    Sky sky;
    std::vector<Block> blocks;
    std::vector<Ramp> ramps;
    std::vector<MudPatch> mud;
    std::optional<Vortex> vortex;
    std::optional<Pit> pit;

    // Where the truck starts when the level has no spawn point of its own.
    engine::Vector3 playerPosition{0.f, 0.3f, 0.f};
    // The level's own spawn point: the truck is placed there and frozen until the first input.
    std::optional<Placement> spawn;
    // Three rigs for the start countdown (death race, stunt race, free style).
    std::vector<CameraRig> startCameras;

    // Opponents' loop, and the wave sizes (opponents to wreck in each wave).
    std::vector<engine::Vector3> waypoints;
    std::vector<Opponent> opponents;
    std::vector<int> waves;
    std::optional<Garage> garage;

    std::optional<Finish> finish;
    std::optional<Volume> failVolume;
    // A race's check lines in the order a truck must pass them, each the way its local +Z
    // faces; the finish counts only after the last. Required in races.
    std::vector<Volume> checkLines;
    std::vector<Prop> props;
    std::optional<FreeStyleTask> freeStyle;

    // A route for the autopilot to follow (races, free style); may be empty.
    std::vector<engine::Vector3> route;
};
