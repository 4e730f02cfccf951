#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/LevelRunner.h"

namespace {

using level_runner::Play;
using level_runner::Result;

// One shipped level, driven by the built-in driver, with a fixed seed.
level_runner::Run Level(int mode, int n) {
    level_runner::Run run;
    run.mode = mode;
    run.level = n;
    run.options.autoplay = true;
    run.seed = 7;
    run.limitSeconds = 240.f;
    return run;
}

std::string Describe(const Result& r) {
    std::string s = std::string(level_runner::Name(r.outcome)) + " after " + std::to_string(r.gameSeconds) + " s, " +
                    std::to_string(r.frames) + " frames;";
    for (const engine::Vector3& p : r.trucks) {
        char buf[96];
        std::snprintf(buf, sizeof buf, " (%.9g, %.9g, %.9g)", static_cast<double>(p.x), static_cast<double>(p.y),
                      static_cast<double>(p.z));
        s += buf;
    }
    return s;
}

// Same build, same seed, same inputs: nothing left behind by an earlier run in the process
// may reach the simulation, to the last bit of every truck's position.
void ExpectSameRun(const Result& a, const Result& b, const std::string& what) {
    SCOPED_TRACE(what + "\n  " + Describe(a) + "\n  " + Describe(b));
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.gameSeconds, b.gameSeconds);
    EXPECT_EQ(a.frames, b.frames);
    ASSERT_EQ(a.trucks.size(), b.trucks.size());
    for (std::size_t i = 0; i < a.trucks.size(); ++i) {
        EXPECT_EQ(a.trucks[i].x, b.trucks[i].x) << "truck " << i;
        EXPECT_EQ(a.trucks[i].y, b.trucks[i].y) << "truck " << i;
        EXPECT_EQ(a.trucks[i].z, b.trucks[i].z) << "truck " << i;
    }
}

// Each test is its own process under ctest, so the first Play here is the process's first run.
TEST(RepeatedRuns, TheFirstRunOfALevelInAProcessPlaysLikeTheSecond) {
    const Result first = Play(Level(0, 1));
    const Result second = Play(Level(0, 1));
    // The player and the opponents, so contacts between trucks are part of what is compared.
    EXPECT_GE(first.trucks.size(), 2u) << Describe(first);
    ExpectSameRun(first, second, "arena level 1, first run against second");
}

TEST(RepeatedRuns, ALevelPlaysTheSameWhicheverLevelRanBeforeIt) {
    struct Case {
        int mode, level;              // the level compared
        int beforeMode, beforeLevel;  // the one run between its two runs
    };
    const Case cases[] = {
        {3, 1, 0, 1},  // a race after an arena fight
        {0, 2, 5, 1},  // an arena after free style
    };
    for (const Case& c : cases) {
        const Result alone = Play(Level(c.mode, c.level));
        Play(Level(c.beforeMode, c.beforeLevel));
        const Result after = Play(Level(c.mode, c.level));
        ExpectSameRun(alone, after,
                      "mode " + std::to_string(c.mode) + " level " + std::to_string(c.level) +
                          " alone and after mode " + std::to_string(c.beforeMode) + " level " +
                          std::to_string(c.beforeLevel));
    }
}

}  // namespace
