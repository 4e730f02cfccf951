#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/QualitySettings.h"

namespace engine {

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { Registry<ParticleSystem>::Add(*this); }

void ParticleSystem::OnDisable() { Registry<ParticleSystem>::Remove(*this); }

const std::vector<ParticleSystem*>& ParticleSystem::active() { return Registry<ParticleSystem>::Items(); }

void ParticleSystem::Play() {
    if (!playing_) {
        cycleTime_ = 0.f;
        emitCarry_ = 0.f;
    }
    playing_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }

float ParticleSystem::Uniform(float lo, float hi) {
    return lo + (hi - lo) * std::uniform_real_distribution<float>(0.f, 1.f)(rng_);
}

void ParticleSystem::Emit(int count) {
    if (!Engine::FramesDrawn()) return;
    const Transform& t = transform();
    const Vector3 origin = t.position();
    const Quaternion rot = t.rotation();
    const float spread = std::clamp(coneAngle, 0.f, 180.f) * math::kDeg2Rad;
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction inside the cone around local up, uniform over its cap.
        const float cosMax = std::cos(spread);
        const float z = Uniform(cosMax, 1.f);
        const float phi = Uniform(0.f, 6.2831853f);
        const float r = std::sqrt(std::max(0.f, 1.f - z * z));
        const Vector3 local(r * std::cos(phi), z, r * std::sin(phi));
        Particle p;
        p.position = origin;
        p.velocity = rot * local * startSpeed;
        p.lifetime = std::max(startLifetime, 0.001f);
        p.size = startSize;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f) return;
    const Vector3 gravity(0.f, -9.81f * gravityModifier, 0.f);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    const float emitTime = AdvanceCycle(dt);
    const float budget = followQuality ? QualitySettings::particleBudget() : 1.f;
    emitCarry_ += std::max(0.f, emissionRate) * budget * emitTime;
    // More than the cap can never be emitted; clamping first also keeps an absurd rate from
    // overflowing the conversion to int (which would emit nothing at all).
    const float room = static_cast<float>(std::max(0, maxParticles - static_cast<int>(particles_.size())));
    // The small allowance keeps 50 × 0.2 from coming out as 9.999 and losing a particle.
    const float whole = std::floor(emitCarry_ + 1e-4f);
    // What does not fit under the cap is lost; an infinite rate leaves NaN here, hence max.
    emitCarry_ = std::max(0.f, emitCarry_ - whole);
    Emit(static_cast<int>(std::min(whole, room)));
}

float ParticleSystem::AdvanceCycle(float dt) {
    if (loop) return dt;
    const float emitTime = std::min(dt, std::max(0.f, duration - cycleTime_));
    cycleTime_ += dt;
    if (cycleTime_ >= duration) playing_ = false;
    return emitTime;
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    if (Engine::FramesDrawn()) {
        Simulate(dt);
        return;
    }
    particles_.clear();
    if (playing_ && dt > 0.f) AdvanceCycle(dt);
}

Vector4 ParticleSystem::ColorAt(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return startColor + (endColor - startColor) * t;
}

float ParticleSystem::SizeAt(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return p.size * (1.f + (endSizeFactor - 1.f) * t);
}

}  // namespace engine
