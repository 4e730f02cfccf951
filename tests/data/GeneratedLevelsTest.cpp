#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/LevelData.h"
#include "data/LevelFile.h"
#include "data/TruckCatalogue.h"
#include "progress/Constant.h"

// The sixty shipped levels (written by scripts/make-levels): all there, all valid, each its
// own place, and harder as a mode goes on.
namespace {

constexpr int kModes = 6;

const std::vector<LevelData>& Shipped(int mode) {
    static std::map<int, std::vector<LevelData>> cache;
    auto it = cache.find(mode);
    if (it != cache.end()) return it->second;
    std::vector<LevelData>& levels = cache[mode];
    for (int n = 1; n <= LevelFile::kLevelsPerMode; ++n) {
        std::string error;
        auto level = LevelFile::Load(LevelFile::Path(mode, n), mode, error);
        EXPECT_TRUE(level) << error;
        if (level) levels.push_back(std::move(*level));
    }
    return levels;
}

std::string Layout(const LevelData& level) {
    std::ostringstream out;
    auto v = [&](const engine::Vector3& p) { out << p.x << ',' << p.y << ',' << p.z << ';'; };
    out << level.ground.size.x << 'x' << level.ground.size.y << '|';
    for (const auto& b : level.blocks) v(b.position), v(b.size);
    for (const auto& r : level.ramps) v(r.position), v(r.size);
    for (const auto& m : level.mud) v(m.position);
    return out.str();
}

float RouteLength(const std::vector<engine::Vector3>& route) {
    float length = 0.f;
    for (size_t i = 1; i < route.size(); ++i) length += glm::distance(route[i - 1], route[i]);
    return length;
}

// How far a race runs: along its line, round the loop of a death race or the lanes and
// hairpins of a stunt or mud race.
float TrackLength(const LevelData& level) { return RouteLength(level.route); }

float OpponentHealth(const LevelData& level) {
    float total = 0.f;
    for (const auto& o : level.opponents)
        total += o.health > 0.f ? o.health : TruckCatalogue::Shipped().At(o.truck).health;
    return total;
}

// What an objective text asks for: "earn 3500 points and Do 2 long jumps and 2 360 Flips".
struct Asked {
    int points = 0, jumps = 0, flips = 0;
};

Asked ReadObjective(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return std::tolower(c); });
        words.push_back(w);
    }
    auto count = [&](size_t at) { return words[at] == "a" ? 1 : std::stoi(words[at]); };
    Asked asked;
    for (size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "points") asked.points = std::stoi(words[i - 1]);
        if (words[i].rfind("jump", 0) == 0 && words[i - 1] == "long" && i >= 2) asked.jumps = count(i - 2);
        if (words[i].rfind("flip", 0) == 0) asked.flips = count(words[i - 1] == "360" ? i - 2 : i - 1);
    }
    return asked;
}

TEST(GeneratedLevels, AllSixtyAreThereAndValidate) {
    for (int mode = 0; mode < kModes; ++mode)
        EXPECT_EQ(Shipped(mode).size(), static_cast<size_t>(LevelFile::kLevelsPerMode)) << mode;
}

TEST(GeneratedLevels, NoTwoLevelsOfAModeShareALayout) {
    for (int mode = 0; mode < kModes; ++mode) {
        std::set<std::string> layouts, names;
        for (const LevelData& level : Shipped(mode)) {
            layouts.insert(Layout(level));
            names.insert(level.name);
        }
        EXPECT_EQ(layouts.size(), Shipped(mode).size()) << LevelFile::ModeFolder(mode);
        EXPECT_EQ(names.size(), Shipped(mode).size()) << LevelFile::ModeFolder(mode);
    }
}

TEST(GeneratedLevels, FreeStyleTasksAskWhatTheirObjectiveTextSays) {
    for (const LevelData& level : Shipped(5)) {
        const std::string* text = Constant::ObjectiveText(5, level.number);
        ASSERT_TRUE(text && level.freeStyle) << level.file;
        const Asked asked = ReadObjective(*text);
        const LevelData::FreeStyleTask& task = *level.freeStyle;
        SCOPED_TRACE(level.file + ": " + *text);
        EXPECT_TRUE(task.isPointLevel);
        EXPECT_EQ(task.PointsRequired, asked.points);
        EXPECT_EQ(task.IsJumpLevel ? task.JumpRequired : 0, asked.jumps);
        EXPECT_EQ(task.isFlipLevel ? task.FlipRequired : 0, asked.flips);
        EXPECT_EQ(task.ObjectiveCount, 1 + asked.jumps + asked.flips);
    }
    // The reader itself, on the hardest text.
    const Asked last = ReadObjective(Constant::ObjectiveFreeLvl10);
    EXPECT_EQ(last.points, 3500);
    EXPECT_EQ(last.jumps, 2);
    EXPECT_EQ(last.flips, 2);
}

TEST(GeneratedLevels, DifficultyRisesWithinEachMode) {
    for (int mode = 0; mode < kModes; ++mode) {
        const auto& levels = Shipped(mode);
        for (size_t i = 1; i < levels.size(); ++i) {
            const LevelData &was = levels[i - 1], &is = levels[i];
            SCOPED_TRACE(is.file);
            if (mode <= 1) {
                EXPECT_GE(is.waves.size(), was.waves.size());
                EXPECT_GE(is.opponents.size(), was.opponents.size());
                EXPECT_GT(OpponentHealth(is), OpponentHealth(was));
            } else if (mode <= 4) {
                EXPECT_GT(TrackLength(is), TrackLength(was));
                EXPECT_GE(is.opponents.at(0).maxSpeed, was.opponents.at(0).maxSpeed);
            } else {
                EXPECT_GT(is.freeStyle->EarnedReward, was.freeStyle->EarnedReward);
                EXPECT_GE(is.freeStyle->ObjectiveCount, was.freeStyle->ObjectiveCount);
            }
        }
        if (mode == 1)
            for (size_t i = 1; i < levels.size(); ++i) {
                EXPECT_GE(levels[i].vortex->radius, levels[i - 1].vortex->radius);
                EXPECT_GE(levels[i].vortex->strength, levels[i - 1].vortex->strength);
            }
    }
}

TEST(GeneratedLevels, TheStartIsClearAndRacesAndParksHaveARoute) {
    for (int mode = 0; mode < kModes; ++mode)
        for (const LevelData& level : Shipped(mode)) {
            SCOPED_TRACE(level.file);
            ASSERT_TRUE(level.spawn);
            const engine::Vector2 at(level.spawn->position.x, level.spawn->position.z);
            // Nothing solid within a truck's length of the spawn point, in each footprint's own frame.
            auto clear = [&](const engine::Vector3& p, const engine::Vector3& size, float yaw) {
                const float a = glm::radians(yaw), dx = at.x - p.x, dz = at.y - p.z;
                const float x = dx * std::cos(a) - dz * std::sin(a), z = dx * std::sin(a) + dz * std::cos(a);
                return std::abs(x) > size.x * 0.5f + 2.5f || std::abs(z) > size.z * 0.5f + 2.5f;
            };
            for (const auto& b : level.blocks) EXPECT_TRUE(clear(b.position, b.size, b.euler.y));
            for (const auto& r : level.ramps) EXPECT_TRUE(clear(r.position, r.size, r.yaw));
            if (mode >= 2) {
                EXPECT_GE(level.route.size(), 2u);
            }
            // Opponent counts stay within what a headless run steps quickly.
            EXPECT_LE(level.opponents.size(), 16u);
            EXPECT_LE(level.blocks.size() + level.ramps.size() + level.props.size(), 60u);
        }
}

// A race rival within 15 m of the player makes no decision of its own (in the death race it
// goes for the player instead): each one starts farther off, so it races from the start.
TEST(GeneratedLevels, NoRivalStartsWithinFifteenMetresOfThePlayer) {
    for (int mode : {2, 3, 4})
        for (const LevelData& level : Shipped(mode)) {
            SCOPED_TRACE(level.file);
            ASSERT_TRUE(level.spawn);
            for (const auto& rival : level.opponents)
                EXPECT_GT(glm::distance(rival.position, level.spawn->position), 15.f);
        }
}

// The stunt and mud races run round their lanes to the finish: the line goes on in short legs
// (the next point is never far ahead, for the rival that follows it), crosses the finish, and
// in the mud race (where nothing is meant to be driven over) meets no wall.
TEST(GeneratedLevels, RaceLinesRunRoundTheCourseToTheFinishAndThroughNoWall) {
    for (int mode : {3, 4})
        for (const LevelData& level : Shipped(mode)) {
            SCOPED_TRACE(level.file);
            const auto& route = level.route;
            ASSERT_TRUE(level.finish);
            const LevelData::Volume& finish = level.finish->volume;
            bool crosses = false;
            for (size_t i = 1; i < route.size(); ++i) {
                const engine::Vector3 a = route[i - 1], b = route[i];
                crosses |= (a.z - finish.position.z) * (b.z - finish.position.z) <= 0.f &&
                           std::abs((a.x + b.x) * 0.5f - finish.position.x) < finish.size.x * 0.5f;
            }
            EXPECT_TRUE(crosses) << "the line does not reach the finish";
            for (size_t i = 1; i < route.size(); ++i) {
                EXPECT_LT(glm::distance(route[i], route[i - 1]), 40.f) << "point " << i;
                if (mode != 4) continue;
                const engine::Vector3 a = route[i - 1], b = route[i];
                const float length = glm::distance(a, b);
                for (float t = 0.f; t <= length; t += 0.5f) {
                    const engine::Vector3 p = a + (b - a) * (t / std::max(length, 1e-3f));
                    for (const auto& block : level.blocks) {
                        if (block.position.y - block.size.y * 0.5f > 3.f) continue;  // a gantry's bar, overhead
                        // In the block's own frame, half a truck's width round its footprint.
                        const float yaw = glm::radians(block.euler.y), dx = p.x - block.position.x,
                                    dz = p.z - block.position.z;
                        const float x = dx * std::cos(yaw) - dz * std::sin(yaw),
                                    z = dx * std::sin(yaw) + dz * std::cos(yaw);
                        EXPECT_FALSE(std::abs(x) < block.size.x * 0.5f + 1.3f &&
                                     std::abs(z) < block.size.z * 0.5f + 1.3f)
                            << "leg " << i << " meets the block at " << block.position.x << ", " << block.position.z;
                    }
                }
            }
        }
}

}  // namespace
