#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace engine {

// One live particle, in world space.
struct Particle {
    Vector3 position{0.f};
    Vector3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
    float size = 1.f;
};

// Billboard particles simulated on the CPU in Update (so they also run headless); the
// renderer only draws them. Particles leave from the object's position along its up
// axis, spread over a cone of `coneAngle` degrees, and fall with `gravityModifier` × 9.81.
// Emission uses a generator of its own, so effects never disturb the game's Random.
// While no frame is drawn there are no particles: the emission cycle still runs (playing
// stops when it would), but nothing is emitted or moved.
class ParticleSystem final : public Component {
public:
    // Particles per second of game time while playing.
    float emissionRate = 10.f;
    float startLifetime = 2.f;
    float startSpeed = 3.f;
    float startSize = 0.5f;
    // The size at the end of life is startSize × endSizeFactor.
    float endSizeFactor = 1.f;
    Vector4 startColor{1.f};
    // Colour at the end of life; the alpha usually fades to 0.
    Vector4 endColor{1.f, 1.f, 1.f, 0.f};
    float gravityModifier = 0.f;
    float coneAngle = 25.f;
    int maxParticles = 500;
    // Seconds of emission per cycle; with `loop` the cycle repeats.
    float duration = 5.f;
    bool loop = true;
    bool playOnAwake = true;
    // Emission scales with the quality level's particle budget.
    bool followQuality = true;

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    void Clear() { particles_.clear(); }
    // Emits `count` particles at once (bursts), playing or not.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    void Seed(std::uint32_t seed) { rng_.seed(seed); }
    // Advances by `dt` seconds (what Update does with the frame's game time).
    void Simulate(float dt);

    // Colour and size of a particle at its age.
    Vector4 ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    static const std::vector<ParticleSystem*>& active();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float Uniform(float lo, float hi);
    // Moves the emission cycle on by `dt`; the part of it spent emitting.
    float AdvanceCycle(float dt);
    std::vector<Particle> particles_;
    std::minstd_rand rng_{12345u};
    float emitCarry_ = 0.f;
    float cycleTime_ = 0.f;
    bool playing_ = false;
};

}  // namespace engine
