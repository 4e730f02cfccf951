/*
 * Drives particle systems through engine frames and checks emission, lifetime, motion and colour
 * by counting particles or reading one of them. The fixture owns the engine, puts each system on
 * an object of its own and advances time in fixed steps, so most counts follow from rate ×
 * seconds. Quality level and time scale are global state: SetUp sets the level, and the test that
 * slows time restores the scale itself.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"

using namespace engine;

namespace {

struct ParticleSystemTest : ::testing::Test {
    Engine engine;
    void SetUp() override { QualitySettings::SetQualityLevel(2); }
    ParticleSystem& Make(float rate, float lifetime) {
        GameObject& go = Instantiate([&](GameObject& root) {
            auto& ps = root.AddComponent<ParticleSystem>();
            ps.emissionRate = rate;
            ps.startLifetime = lifetime;
        });
        return *go.GetComponent<ParticleSystem>();
    }
    // Rounds to the nearest frame count, so a quotient just under a whole number does not lose a
    // frame: 0.52 s at 0.02 s gives 26 ticks.
    void Run(float seconds, float dt = 0.02f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Tick(dt);
    }
};

TEST_F(ParticleSystemTest, EmitsAtTheRateOverGameTime) {
    auto& ps = Make(10.f, 100.f);
    Run(1.f);
    EXPECT_EQ(ps.particleCount(), 10);
    Run(2.f, 1.f / 60.f);
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    // Slowed time emits less.
    Time::timeScale(0.5f);
    Run(1.f);
    Time::timeScale(1.f);
    EXPECT_NEAR(ps.particleCount(), 35, 1);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    auto& ps = Make(20.f, 0.5f);
    Run(3.f);
    EXPECT_NEAR(ps.particleCount(), 10, 1);  // rate × lifetime in steady state
    ps.Stop();
    // One frame longer than the 0.5 s lifetime, so a particle born just before Stop has expired
    // too.
    Run(0.52f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isAlive());
}

TEST_F(ParticleSystemTest, NonLoopingStopsAfterItsDurationAndCapIsKept) {
    auto& once = Make(10.f, 100.f);
    once.loop = false;
    once.duration = 0.5f;
    once.Stop();
    once.Play();
    Run(2.f);
    EXPECT_EQ(once.particleCount(), 5);
    EXPECT_FALSE(once.isPlaying());

    auto& capped = Make(1000.f, 100.f);
    capped.maxParticles = 50;
    Run(1.f);
    EXPECT_EQ(capped.particleCount(), 50);
}

TEST_F(ParticleSystemTest, AnAbsurdRateStillFillsUpToTheCap) {
    // At 1e12 per second a 0.02 s frame asks for 2e10 particles, more than a 32-bit int holds, so
    // the cap has to apply before the number becomes a count.
    for (const float rate : {1e12f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(rate);
        auto& ps = Make(rate, 100.f);
        ps.maxParticles = 40;
        engine.Tick(0.02f);
        EXPECT_EQ(ps.particleCount(), 40);
    }
}

TEST_F(ParticleSystemTest, MovesUnderGravityAndFadesToEndColour) {
    auto& ps = Make(0.f, 1.f);
    ps.startSpeed = 0.f;
    ps.gravityModifier = 1.f;
    ps.startColor = {1, 1, 1, 1};
    ps.endColor = {1, 0, 0, 0};
    ps.Emit(1);
    Run(0.5f);
    ASSERT_EQ(ps.particleCount(), 1);
    // Half a second into a one-second life: the speed is 4.905 downwards, the fall about 1.2
    // units, and alpha is halfway from 1 to 0.
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
    EXPECT_LT(p.position.y, -1.f);
    EXPECT_NEAR(ps.ColorAt(p).w, 0.5f, 1e-3f);
}

TEST_F(ParticleSystemTest, LowQualityThinsEmissionAndGameRandomIsUntouched) {
    QualitySettings::SetQualityLevel(0);
    // Seeding twice with 7 makes expected the first draw after the seed; a particle drawing from
    // Random would use that value up.
    Random::InitState(7);
    const float expected = Random::value();
    Random::InitState(7);
    auto& ps = Make(20.f, 100.f);
    Run(1.f);
    EXPECT_EQ(ps.particleCount(), 10);  // half budget
    EXPECT_FLOAT_EQ(Random::value(), expected);
    QualitySettings::SetQualityLevel(2);
}

// Particles are only seen: with no frame drawn none are made or moved, the emission cycle
// still runs out, and drawing again starts from an empty system.
TEST_F(ParticleSystemTest, NoneExistWhileNoFrameIsDrawnButTheCycleStillEnds) {
    auto& looping = Make(10.f, 100.f);
    Run(1.f);
    ASSERT_EQ(looping.particleCount(), 10);
    auto& once = Make(10.f, 100.f);
    once.loop = false;
    once.duration = 0.5f;
    engine.framesDrawn = false;
    Run(1.f);
    once.Emit(5);
    EXPECT_EQ(looping.particleCount(), 0);
    EXPECT_EQ(once.particleCount(), 0);
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_FALSE(once.isPlaying());
    engine.framesDrawn = true;
    Run(1.f);
    // Ten, not twenty: the particles of the first second did not come back.
    EXPECT_EQ(looping.particleCount(), 10);
    EXPECT_EQ(once.particleCount(), 0);
}

}  // namespace
