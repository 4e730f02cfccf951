/*
 * Tells game time from real time for each effect by slowing or stopping the game clock while ticks
 * go on at full length. The sample times and tolerances are chosen so that the two clocks give
 * different results. A change to a frame length or time scale therefore has to keep that gap, or a
 * test would pass on either clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTestScene.h"
#include "presentation/SpriteAnimation.h"
#include "presentation/SpriteAnimationManager.h"
#include "presentation/TextureOffSet.h"
#include "presentation/Vibrator.h"

using namespace engine;

// Which clock each effect follows, asserted in slow motion (game time at half speed) or
// paused (game time stopped): switching one to the other clock fails here.
namespace {

std::vector<Sprite> Frames(int n) {
    std::vector<Sprite> out;
    for (int i = 0; i < n; ++i) out.emplace_back(std::make_shared<Texture>(4, 4, "frame" + std::to_string(i)));
    return out;
}

TEST(WhichClockTest, SpriteAnimationStepsOnGameTime) {
    UiTestScene scene;
    Image& lock = scene.ImageWidget("lock", {0.f, 0.f}, {64.f, 64.f});
    lock.gameObject().SetActive(false);
    auto& anim = lock.gameObject().AddComponent<SpriteAnimation>();
    anim.sprites = Frames(4);  // a frame every 0.1 game seconds
    Time::timeScale(0.5f);
    lock.gameObject().SetActive(true);
    // On real time 0.15 s would already show picture 1.
    scene.engine.Tick(0.15f);  // 0.075 game seconds
    EXPECT_EQ(lock.sprite(), anim.sprites[0]);
    scene.engine.Tick(0.1f);  // 0.125
    EXPECT_EQ(lock.sprite(), anim.sprites[1]);
}

TEST(WhichClockTest, SpriteAnimationManagerKeepsPlayingWhilePaused) {
    UiTestScene scene;
    scene.engine.Tick(1.f / 60.f);
    Image& img = scene.ImageWidget("spinner", {0.f, 0.f}, {64.f, 64.f});
    auto& anim = img.gameObject().AddComponent<SpriteAnimationManager>();
    anim.sprites = Frames(3);
    anim.enabled(false);
    anim.enabled(true);
    // Stopped only after the routine has started. From here game time stands still, so any further
    // change of picture must come from real time.
    Time::timeScale(0.f);
    std::vector<Sprite> seen;
    for (int i = 0; i < 12; ++i) {
        scene.engine.Tick(1.f / 60.f);
        // Records changes only. At two frames per picture, 12 ticks give about six entries.
        if (seen.empty() || seen.back() != img.sprite()) seen.push_back(img.sprite());
    }
    EXPECT_GE(seen.size(), 5u) << "the pictures change on real time";
}

TEST(WhichClockTest, TextureOffSetScrollsWithGameTime) {
    Engine engine;
    auto& go = GameObject::Create("banner");
    auto& renderer = go.AddComponent<MeshRenderer>(std::make_shared<Material>());
    go.AddComponent<TextureOffSet>();
    Time::timeScale(0.5f);
    engine.Run(50, 0.02f);  // 1 s real, 0.5 s game
    // The scroll is -0.2 per game second, so half a second gives -0.1. Real time would give -0.2,
    // far outside the tolerance.
    EXPECT_NEAR(renderer.material()->GetTextureOffset("_MainTex").x, -0.1f, 0.02f);
}

TEST(WhichClockTest, VibratorWigglesEveryOneAndAHalfGameSeconds) {
    UiTestScene scene;
    GameObject& badge = GameObject::Create("badge");
    badge.SetActive(false);
    badge.AddComponent<RectTransform>();
    badge.AddComponent<Vibrator>();
    Time::timeScale(0.5f);
    badge.SetActive(true);
    // Turns the angle into a signed one, so that a badge resting at 345 degrees reads as -15.
    auto angle = [&] { return math::DeltaAngle(0.f, badge.transform().localEulerAngles().z); };
    std::vector<float> starts;
    bool resting = true;
    float restSince = -1.f;
    for (int i = 0; i < 160; ++i) {  // 4 s real, 2 s game
        scene.engine.Tick(0.025f);
        const bool atRest = std::abs(angle() + 15.f) < 1e-2f;
        // A wiggle can swing through the rest angle, so leaving it counts as a new start only
        // after more than 0.4 s of rest. The initial -1 lets the very first movement count.
        if (resting && !atRest && Time::realtimeSinceStartup() - restSince > 0.4f)
            starts.push_back(Time::realtimeSinceStartup());
        if (atRest && !resting) restSince = Time::realtimeSinceStartup();
        resting = atRest;
    }
    // 1.5 game seconds at half speed are 3 real ones, and the next start at 6 lies beyond the 4 s
    // run. On real time a third start would appear at 1.5 s.
    ASSERT_EQ(starts.size(), 2u) << "at 0 and 3 real seconds";
    EXPECT_NEAR(starts[1] - starts[0], 3.f, 0.06f);
}

}  // namespace
