#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/RaceProgress.h"
#include "content/GameCommandLine.h"
#include "content/GamePlayScene.h"
#include "data/LevelFile.h"
#include "driver/Autopilot.h"
#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/PrefStore.h"
#include "platform/vehicle/DrivingControls.h"
#include "progress/Constant.h"
#include "run/TimeScaleControl.h"

// Races are won on the course: the finish counts only for a truck that has passed every
// check line in order. Played on the shipped levels' real screens, the player's truck driven
// by its buttons.
namespace {

using namespace engine;
using Button = DrivingControls::Button;
using Outcome = GamePlayHud::Outcome;

constexpr float kFrame = App::kFixedFrameSeconds;
// Metres past a line's middle at which a truck is through it.
constexpr float kPast = 6.f;

Vector3 Flat(Vector3 v) {
    v.y = 0.f;
    return v;
}

// A shipped race level on its gameplay screen, headless; PLAY is pressed (by the built-in
// driver, idle, which then steps aside) and the test drives.
struct RaceScreen {
    std::unique_ptr<PrefStore> previous = PrefStore::Install(PrefStore::OpenInMemory());
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    LevelData level;

    RaceScreen(int mode, int number) {
        std::string error;
        auto data = LevelFile::Load(LevelFile::Path(mode, number), mode, error);
        EXPECT_TRUE(data) << error;
        if (data) level = *data;
        engine->framesDrawn = false;
        Constant::ResetRunState();
        TimeScaleControl::Reset();
        GamePlayScene::Register();
        SceneManager::RegisterScene(Constant::LoadingScreen, [](Scene&) {});
        SceneManager::RegisterScene(Constant::HomeScreen, [](Scene&) {});
        GameOptions options;
        options.autoplay = true;
        options.mode = mode;
        options.level = number;
        GameCommandLine::Apply(options);
        Random::InitState(1);
        SceneManager::LoadScene(Constant::SceneOfMode(mode));
        Autopilot* pilot = GameObject::FindObjectOfType<Autopilot>();
        if (pilot) pilot->idle = true;
        for (int i = 0; i < 2000 && !(hud() && hud()->isCloseObjective); ++i) Tick();
        EXPECT_TRUE(hud() && hud()->isCloseObjective) << "PLAY was never pressed";
        // From here the test's presses drive, as a player's would.
        if (pilot) pilot->enabled(false);
    }
    ~RaceScreen() {
        GameCommandLine::Apply(GameOptions{});
        engine.reset();
        Constant::ResetRunState();
        TimeScaleControl::Reset();
        PrefStore::Install(std::move(previous));
    }

    void Tick() { engine->Tick(kFrame); }
    void Seconds(float s) {
        for (float t = 0.f; t < s; t += kFrame) Tick();
    }
    GamePlayHud* hud() const { return GamePlayHud::Current(); }
    Outcome outcome() const { return hud() ? hud()->outcome() : Outcome::None; }
    GameObject& player() const { return *LevelLoader::Player(); }
    RaceProgress& race() const { return *RaceProgress::Current(); }
    DrivingControls& controls() const { return *LevelLoader::Current()->drivingControls; }

    void Hold(Button b, bool down) {
        if (controls().IsPressed(b) != down) down ? controls().Press(b) : controls().Release(b);
    }
    // Holds `button` until the truck's middle is `beyond` metres past `point` along `way`,
    // or `limit` seconds have gone; true when it got there.
    bool DriveUntil(Button button, const Vector3& point, const Vector3& way, float beyond, float limit) {
        Hold(button, true);
        bool there = false;
        for (float t = 0.f; t < limit && !there; t += kFrame) {
            Tick();
            there = glm::dot(Flat(player().transform().position() - point), glm::normalize(Flat(way))) > beyond;
        }
        Hold(button, false);
        return there;
    }
    // The truck set down `back` metres before `point`, facing `way`, standing still (as the
    // pause menu's reset puts it).
    void PlaceBefore(GameObject& truck, const Vector3& point, const Vector3& way, float back) {
        const Vector3 dir = glm::normalize(Flat(way));
        auto* body = truck.GetComponent<RigidBody>();
        body->isKinematic(true);
        truck.transform().position(Vector3(point.x, 0.6f, point.z) - dir * back);
        truck.transform().rotation(math::Euler(0.f, std::atan2(dir.x, dir.z) * math::kRad2Deg, 0.f));
        body->isKinematic(false);
        body->velocity(Vector3(0.f));
        body->angularVelocity(Vector3(0.f));
        Tick();
    }
    Vector3 LineWay(int k) const {
        return math::Euler(0.f, level.checkLines[static_cast<size_t>(k)].yaw, 0.f) * math::Forward();
    }
    Vector3 LineAt(int k) const { return level.checkLines[static_cast<size_t>(k)].position; }
    // The way the route runs into the finish.
    Vector3 FinishWay() const { return level.route.back() - level.route[level.route.size() - 2]; }
    void ParkRivals() {
        for (GameObject* rival : GameObject::FindGameObjectsWithTag("Enemy")) rival->SetActive(false);
    }
};

// ---- turning round at the start ----

struct TurnRound {
    int level;
    bool reverse;  // backs into the finish; else turns to face it and drives in
};

class DeathRaceStart : public ::testing::TestWithParam<TurnRound> {};

TEST_P(DeathRaceStart, TheFinishBehindTheGridIsNoFinish) {
    const TurnRound c = GetParam();
    RaceScreen s(2, c.level);
    ASSERT_TRUE(s.level.finish);
    const Vector3 finish = s.level.finish->volume.position;
    const Vector3 toFinish = finish - s.player().transform().position();
    if (!c.reverse) s.PlaceBefore(s.player(), finish, toFinish, glm::length(Flat(toFinish)));
    ASSERT_TRUE(s.DriveUntil(c.reverse ? Button::Brake : Button::Gas, finish, toFinish, 4.f, 20.f))
        << "the truck never got through the finish volume";
    s.Seconds(3.f);
    EXPECT_FALSE(Constant::islevelComplete);
    EXPECT_NE(s.outcome(), Outcome::Won);
    EXPECT_EQ(s.race().Passed(s.player()), 0);
}

std::vector<TurnRound> EveryDeathRace() {
    std::vector<TurnRound> out;
    for (int n = 1; n <= LevelFile::kLevelsPerMode; ++n)
        for (const bool reverse : {false, true}) out.push_back({n, reverse});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, DeathRaceStart, ::testing::ValuesIn(EveryDeathRace()),
                         [](const ::testing::TestParamInfo<TurnRound>& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.reverse ? "Reversing" : "TurnedRound");
                         });

// ---- the lines in order ----

struct Walk {
    int mode, level;
    int skip;        // the line driven past instead of through; -1: none
    bool backwards;  // the skipped line is driven through backwards instead
    bool wins;
};

class CheckLines : public ::testing::TestWithParam<Walk> {};

// The truck is set down before each line in turn and driven through it, then through the
// finish: it wins only when it went through every line, the way each faces.
TEST_P(CheckLines, OnlyAllOfThemInOrderLetTheFinishCount) {
    const Walk c = GetParam();
    RaceScreen s(c.mode, c.level);
    s.ParkRivals();
    const int lines = static_cast<int>(s.level.checkLines.size());
    ASSERT_GT(lines, c.skip);
    ASSERT_EQ(s.race().lineCount(), lines);
    for (int k = 0; k < lines; ++k) {
        const Vector3 at = s.LineAt(k), way = s.LineWay(k);
        if (k == c.skip && !c.backwards) continue;
        if (k == c.skip) {
            s.PlaceBefore(s.player(), at, way, -10.f);
            ASSERT_TRUE(s.DriveUntil(Button::Brake, at, -way, kPast, 15.f)) << "line " << k << " backwards";
            continue;
        }
        s.PlaceBefore(s.player(), at, way, 10.f);
        ASSERT_TRUE(s.DriveUntil(Button::Gas, at, way, kPast, 15.f)) << "line " << k;
    }
    EXPECT_EQ(s.race().Passed(s.player()), c.skip < 0 ? lines : c.skip);
    const Vector3 finish = s.level.finish->volume.position;
    s.PlaceBefore(s.player(), finish, s.FinishWay(), 12.f);
    ASSERT_TRUE(s.DriveUntil(Button::Gas, finish, s.FinishWay(), 4.f, 8.f)) << "the finish";
    s.Seconds(2.f);
    EXPECT_EQ(s.outcome() == Outcome::Won, c.wins);
    EXPECT_EQ(Constant::islevelComplete, c.wins);
}

INSTANTIATE_TEST_SUITE_P(Races, CheckLines,
                         ::testing::Values(Walk{2, 1, -1, false, true}, Walk{2, 1, 2, false, false},
                                           Walk{2, 7, 0, true, false}, Walk{3, 1, -1, false, true},
                                           Walk{3, 2, 1, false, false}, Walk{4, 2, -1, false, true},
                                           Walk{4, 6, 3, true, false}),
                         [](const ::testing::TestParamInfo<Walk>& info) {
                             const Walk& w = info.param;
                             return "Mode" + std::to_string(w.mode) + "Level" + std::to_string(w.level) +
                                    (w.skip < 0 ? std::string("EveryLine")
                                                : (w.backwards ? "Backwards" : "Skips") + std::to_string(w.skip));
                         });

// ---- the race read-out ----

// Who leads: more lines passed, or as many and nearer the next one; and the way on is the
// next line, then the finish.
TEST(RaceProgress, TellsEachTrucksPlaceAndTheWayOn) {
    RaceScreen s(2, 6);
    GameObject& rival = *GameObject::FindGameObjectsWithTag("Enemy").at(0);
    RaceProgress& race = s.race();
    EXPECT_EQ(race.RacerCount(), 2);
    auto throughLine = [&](GameObject& truck, int k) {
        if (&truck == &s.player()) {
            s.PlaceBefore(truck, s.LineAt(k), s.LineWay(k), 10.f);
            ASSERT_TRUE(s.DriveUntil(Button::Gas, s.LineAt(k), s.LineWay(k), kPast, 15.f)) << k;
            return;
        }
        // The rival coasts through it, and waits past it.
        s.PlaceBefore(truck, s.LineAt(k), s.LineWay(k), 6.f);
        truck.GetComponent<RigidBody>()->velocity(glm::normalize(Flat(s.LineWay(k))) * 15.f);
        s.Seconds(1.2f);
        truck.GetComponent<RigidBody>()->isKinematic(true);
    };
    for (int k = 0; k < 3; ++k) throughLine(rival, k);
    ASSERT_EQ(race.Passed(rival), 3);
    EXPECT_EQ(race.Position(rival), 1);
    EXPECT_EQ(race.Position(s.player()), 2);
    ASSERT_TRUE(race.NextPoint(s.player()));
    EXPECT_NEAR(glm::distance(*race.NextPoint(s.player()), s.LineAt(0)), 0.f, 0.01f);
    EXPECT_NEAR(race.DistanceToNext(s.player()), glm::length(Flat(s.LineAt(0) - s.player().transform().position())),
                0.01f);

    for (int k = 0; k < 3; ++k) throughLine(s.player(), k);
    // As many lines each: the nearer to line 3 leads.
    const bool playerNearer = race.DistanceToNext(s.player()) < race.DistanceToNext(rival);
    EXPECT_EQ(race.Position(s.player()), playerNearer ? 1 : 2);
    EXPECT_EQ(race.Position(rival), playerNearer ? 2 : 1);
    for (int k = 3; k < race.lineCount(); ++k) throughLine(s.player(), k);
    EXPECT_TRUE(race.AllPassed(s.player()));
    EXPECT_EQ(race.Position(s.player()), 1);
    EXPECT_EQ(race.Position(rival), 2);
    EXPECT_NEAR(glm::distance(*race.NextPoint(s.player()), s.level.finish->volume.position), 0.f, 0.01f);
}

}  // namespace
