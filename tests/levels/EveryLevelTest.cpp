#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "data/LevelFile.h"
#include "support/LevelRunner.h"

namespace {

using level_runner::Name;
using level_runner::Play;
using Outcome = GamePlayHud::Outcome;

// Every shipped level of a mode, played twice on its real screen: by the built-in driver,
// which must win it, and idle (only PLAY pressed), which must not. One line per run.
class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, IsWonByTheAutopilotAndNotWonIdle) {
    const int mode = GetParam();
    int played = 0;
    for (int n = 1; n <= LevelFile::kLevelsPerMode; ++n) {
        if (!std::filesystem::exists(LevelFile::Path(mode, n))) continue;
#ifdef KT_SANITIZED
        // Ten times slower here: the first and the last level look for memory faults, the
        // normal build plays them all.
        if (n != 1 && n != LevelFile::kLevelsPerMode) continue;
#endif
        ++played;
        for (const bool idle : {false, true}) {
            level_runner::Run run;
            run.mode = mode;
            run.level = n;
            run.idle = idle;
            run.options.autoplay = true;
            // Free style cannot be lost and is scored stunt by stunt, and an arena is worn down
            // wave by wave: they get longer than a race.
            run.limitSeconds = mode == 5 ? 600.f : mode <= 1 ? 600.f : 240.f;
            const level_runner::Result r = Play(run);
            std::printf("level mode %d level %2d %-9s %-8s %7.1f game s %7.0f wall ms\n", mode, n,
                        idle ? "idle" : "autopilot", Name(r.outcome), static_cast<double>(r.gameSeconds), r.wallMs);
            std::fflush(stdout);
            EXPECT_GT(r.lowestTruckY, level_runner::kBelowTheWorld)
                << "mode " << mode << " level " << n << (idle ? " idle" : "") << ": a truck fell out of the world";
            if (idle && mode <= 1) {
                // The opponents come for a truck that stays put: it is wrecked within three
                // minutes (on the first level, within the limit).
                EXPECT_EQ(r.outcome, Outcome::Lost)
                    << "mode " << mode << " level " << n << ": an idle player " << Name(r.outcome);
                if (n > 1) {
                    EXPECT_LE(r.gameSeconds, 180.f) << "mode " << mode << " level " << n;
                }
            } else if (idle && mode <= 4) {
                EXPECT_EQ(r.outcome, Outcome::Lost)
                    << "mode " << mode << " level " << n << ": the rival does not finish before an idle player";
            } else if (idle) {
                EXPECT_NE(r.outcome, Outcome::Won) << "mode " << mode << " level " << n << " is won by doing nothing";
                EXPECT_EQ(r.points, 0.f) << "mode " << mode << " level " << n << " scores for doing nothing";
            } else {
                EXPECT_EQ(r.outcome, Outcome::Won)
                    << "mode " << mode << " level " << n << ": the autopilot " << Name(r.outcome);
            }
        }
    }
    EXPECT_GE(played, 1) << "mode " << mode << " ships no level";
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryLevel, ::testing::Range(0, 6));

}  // namespace
