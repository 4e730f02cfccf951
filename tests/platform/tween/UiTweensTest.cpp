/*
 * Plays tweens on the rectangle and the canvas group of one UI node and checks what they write as
 * frames pass. Movement goes to the anchored position, depth and scale to the node's transform,
 * and fades to the group's alpha. The tests also fix what a kill through the rectangle reaches and
 * what happens when the rectangle is removed. The last test chains shakes and width changes
 * through completion callbacks, as a tapped card would.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/UiTweens.h"
#include "platform/tween/VectorAsserts.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

// The rectangle is added to a node that already exists, and both need the engine, so the members
// must stay in this order.
struct UiTweensTest : ::testing::Test {
    Engine engine;
    GameObject& go = GameObject::Create("card");
    RectTransform& rect = go.AddComponent<RectTransform>();

    void Run(float seconds, float step = 0.01f) {
        const int frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) engine.Tick(step);
    }
};

TEST_F(UiTweensTest, AnchoredPositionOneAxisDepthAndFade) {
    rect.anchoredPosition({10.f, 20.f});
    go.transform().localPosition({0.f, 0.f, 5.f});
    auto& group = go.AddComponent<CanvasGroup>();
    UiTweens::AnchorPosY(rect, 220.f, 1.f).SetEase(Ease::Linear);
    UiTweens::Fade(group, 0.f, 1.f).SetEase(Ease::Linear);
    Run(0.5f);
    // x is changed while the y tween runs. The tween may write y only, so -4 has to survive to the
    // end.
    rect.anchoredPosition({-4.f, rect.anchoredPosition().y});  // x belongs to someone else
    Run(0.5f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, -4.f);
    EXPECT_NEAR(rect.anchoredPosition().y, 220.f, 1e-3f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.f);

    // The last argument turns on snapping. The x and y parts go to the anchored position and z to
    // the transform's local position, so the check below joins them from both places.
    UiTweens::AnchorPos3D(rect, {1.f, 2.f, -3.f}, 0.5f, true);
    Run(0.25f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, std::round(rect.anchoredPosition().x)) << "snapped to whole units";
    Run(0.25f);
    EXPECT_VEC3_NEAR(Vector3(rect.anchoredPosition(), go.transform().localPosition().z), Vector3(1.f, 2.f, -3.f),
                     1e-5f);
}

TEST_F(UiTweensTest, KillOnTheRectangleStopsEveryTweenOfTheNodeButNotItsGroupFade) {
    auto& group = go.AddComponent<CanvasGroup>();
    UiTweens::AnchorPos(rect, {100.f, 0.f}, 1.f);
    UiTweens::Scale(rect, 2.f, 1.f);
    UiTweens::LocalRotate(rect, {0.f, 0.f, 90.f}, 1.f);
    Tween::Move(go.transform(), {0.f, 5.f, 0.f}, 1.f);
    UiTweens::Fade(group, 0.f, 1.f);
    // The fourth tween was made on the plain transform, yet the rectangle's kill reaches it
    // because both belong to the same node. The fade has the group as its target and therefore
    // stays.
    EXPECT_EQ(UiTweens::Kill(rect), 4);
    EXPECT_EQ(Tween::CountTweensOf(group), 1);
}

TEST_F(UiTweensTest, TweensOfARemovedRectangleEndQuietly) {
    int updates = 0;
    UiTweens::AnchorPos(rect, {100.f, 0.f}, 1.f).OnUpdate([&] { ++updates; });
    Run(0.1f);
    // Only the component is destroyed. The count is read after the next tick, and from then on no
    // update may run although the node itself lives on.
    Object::Destroy(rect);  // the object stays, its rectangle goes
    engine.Tick(0.01f);
    const int before = updates;
    Run(1.f);
    EXPECT_EQ(updates, before);
    EXPECT_EQ(TweenManager::Instance().activeCount(), 0);
}

// The turn of a bonus card: an idle shake that repeats back and forth after a delay; a tap
// stops it, shakes hard for 1 s, then squeezes the width to 0 and back in 0.1 s each.
TEST_F(UiTweensTest, FlipCardShakeAndTurn) {
    Random::InitState(11);
    rect.anchoredPosition({50.f, 60.f});
    UiTweens::ShakeAnchorPos(rect, 2.f, 5.f, 5, 90.f, false, false).SetLoops(-1, LoopType::Yoyo).SetDelay(0.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 50.f) << "still in its delay";
    float maxOffset = 0.f;
    // 600 ticks of 0.01 s are 6 s, which is three loops of 2 s. Without fade-out the swings keep
    // their size, but they stay within the strength of 5.
    for (int i = 0; i < 600; ++i) {  // three loops: out, back, out
        engine.Tick(0.01f);
        maxOffset = std::max(maxOffset, glm::length(rect.anchoredPosition() - Vector2(50.f, 60.f)));
    }
    EXPECT_GT(maxOffset, 2.f);
    EXPECT_LE(maxOffset, 5.f + 1e-3f);
    EXPECT_EQ(Tween::CountTweensOf(go.transform()), 1) << "endless";

    // The tap.
    std::vector<std::string> steps;
    // A kill without completion leaves the card where the shake had moved it. The next shake takes
    // that place as its home, so the final check compares with this position and not with (50,
    // 60).
    EXPECT_EQ(UiTweens::Kill(rect, false), 1);
    const Vector2 tapped = rect.anchoredPosition();
    // The callbacks run in later frames, when the card may be gone, so each one that starts
    // another tween checks the handle first.
    Handle<RectTransform> card(rect);
    UiTweens::ShakeAnchorPos(rect, 1.f, 10.f, 100, 90.f, false, false).OnComplete([&steps, card] {
        steps.push_back("shaken@" + std::to_string(std::lround(Time::time() * 100)));
        if (!card) return;
        UiTweens::ScaleX(*card, 0.f, 0.1f).OnComplete([&steps, card] {
            steps.push_back("edge-on@" + std::to_string(std::lround(Time::time() * 100)));
            if (!card) return;
            UiTweens::ScaleX(*card, 1.f, 0.1f).OnComplete([&steps] {
                steps.push_back("turned@" + std::to_string(std::lround(Time::time() * 100)));
            });
        });
    });
    const float start = Time::time();
    Run(0.5f);
    EXPECT_GT(glm::length(rect.anchoredPosition() - tapped), 0.f);
    // This brings the time to 1.05 s after the tap: the shake ended at 1 s and the 0.1 s squeeze
    // is half done. No ease was set on it, so the default ease gives the expected width.
    Run(0.55f);
    EXPECT_NEAR(go.transform().localScale().x, 1.f - Easing::Evaluate(Tween::defaultEase, 0.5f), 1e-3f)
        << "halfway to edge-on";
    EXPECT_FLOAT_EQ(go.transform().localScale().y, 1.f);
    Run(0.2f);
    const long base = std::lround(start * 100);
    // Times are in hundredths of a second from the tap. The steps must fall at exactly 1.00, 1.10
    // and 1.20 s, so a tween made in a completion callback may not lose a frame.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"shaken@" + std::to_string(base + 100), "edge-on@" + std::to_string(base + 110),
                                        "turned@" + std::to_string(base + 120)}));
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.f);
    EXPECT_VEC3_NEAR(Vector3(rect.anchoredPosition(), 0.f), Vector3(tapped, 0.f), 1e-4f)
        << "a shake ends where it began";
}

}  // namespace
