#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "data/LevelData.h"
#include "driver/AfterTheRun.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/vehicle/DrivingControls.h"

// A built-in driver that plays as a person at the keys does: it looks five times a second,
// its fingers follow a quarter of a second later, and it only presses left, right, gas,
// brake and handbrake. It knows what is on the screen: opponents and ramps inside the
// camera's view with nothing in between, the radar's blips and the race read-out's arrow.
// Pushing the gas and getting nowhere, it backs up with the wheels the other way.
// Must update before the driving controls so its presses count in the same frame.
class NoviceDriver : public engine::Component {
public:
    engine::Handle<engine::DrivingControls> controls;
    // The level being played: only its ramps are looked at, and only when in view.
    std::shared_ptr<const LevelData> level;
    AfterTheRun afterRun;

    static constexpr float kLookSeconds = 0.2f;
    static constexpr float kReactionSeconds = 0.25f;

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    using Button = engine::DrivingControls::Button;
    struct Keys {
        double at = 0.0;  // game time the fingers act on it
        std::uint8_t mask = 0;
    };
    std::uint8_t Decide(engine::GameObject& car, int mode, double now);
    std::optional<engine::Vector3> Target(const engine::GameObject& car, int mode) const;
    bool InView(const engine::Vector3& point, const engine::GameObject* owner) const;
    void Apply(std::uint8_t mask);

    std::deque<Keys> pending_;
    double nextLook_ = 0.0;
    engine::Vector3 lastSeen_{0.f};
    bool seen_ = false;
    // Stuck: where it was when the watch started, and for how long it has pushed there.
    engine::Vector3 watchFrom_{0.f};
    double watchSince_ = -1.0;
    double reverseUntil_ = -1.0;
    bool reverseRight_ = false;
};
