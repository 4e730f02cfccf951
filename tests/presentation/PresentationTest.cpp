/*
 * Drives the tweening, camera and sound-triggering components of the presentation layer through
 * simulated frames and checks where they leave their objects. In most tests a GameObject is built
 * inactive, its components get their settings, and activation then starts the effect. Time moves
 * only when an Engine is ticked, so each expected value follows from the number and length of the
 * ticks. The static Time::timeScale separates effects that run on real time from those that stop
 * with the game. Live tween counts show whether restarting or hiding an object left an animation
 * behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/ClipLibrary.h"
#include "audio/SoundManager_Script.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/services/PrefStore.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/VectorAsserts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "presentation/CameraShake.h"
#include "presentation/CurrencyTweener.h"
#include "presentation/CutsceneTweener.h"
#include "presentation/PathTweener.h"
#include "presentation/RectTweener.h"
#include "presentation/ScaleTween.h"
#include "presentation/SimpleRotate.h"
#include "presentation/TransformTweener.h"
#include "presentation/TweenManager.h"
#include "presentation/TweenManager3D.h"
#include "presentation/Vibrator.h"
#include "presentation/btnShine.h"

using namespace engine;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own Engine. It is a
// member and not a local so that Run and the test bodies tick the same one.
struct PresentationTest : ::testing::Test {
    Engine engine;

    void Run(float seconds, float step = 0.01f) {
        // The float quotient can land just below a whole number, where a plain cast would lose a
        // frame; rounding keeps 0.25 s at 0.01 s per step at 25 ticks. A duration that is no
        // multiple of the step goes to the nearest frame count.
        const int frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) engine.Tick(step);
    }

    // An inactive element, so designer values can be set before it is shown.
    GameObject& Element(const char* name, Vector2 anchored = Vector2(0.f)) {
        GameObject& go = GameObject::Create(name);
        go.SetActive(false);
        go.AddComponent<RectTransform>().anchoredPosition(anchored);
        return go;
    }
};

// ---- Kestrel::TweenManager ----

TEST_F(PresentationTest, APanelSlidesInWhileTheGameIsPausedAtTimeScaleZero) {
    GameObject& panel = Element("panel", {40.f, -600.f});
    auto& tm = panel.AddComponent<Kestrel::TweenManager>();
    tm.startY = -600.f;
    tm.endY = 0.f;
    tm.duration = 0.5f;
    Time::timeScale(0.f);
    panel.SetActive(true);
    Run(0.25f);
    auto* rect = panel.GetComponent<RectTransform>();
    EXPECT_NEAR(rect->anchoredPosition().y, -300.f, 0.5f) << "linear by default";
    // This takes the total to 0.55 s, a little past the 0.5 s duration, so the check sees the
    // settled end value and doesn't depend on which frame finishes the move.
    Run(0.3f);
    EXPECT_NEAR(rect->anchoredPosition().x, 40.f, 1e-4f) << "x is off: it stays where the element was";
    EXPECT_NEAR(rect->anchoredPosition().y, 0.f, 1e-4f);
}

// Runs the axis switches in three combinations together with scale, fade and sound. No duration is
// set, so the numbers rest on the default of one second: after 50 ticks x is halfway from 100 to
// 200, at 150, and y halfway from -50 to 50, at 0. An axis that is off must keep the 7 or 9 it was
// placed at.
TEST_F(PresentationTest, TweenManagerAxesScaleFadeAndSounds) {
    struct Case {
        bool isX, isY, withGroup;
    } cases[] = {{false, true, false}, {true, false, true}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.isX) + std::to_string(c.isY) + std::to_string(c.withGroup));
        // Each case gets its own Engine and has to advance it through local; the fixture's Run
        // would tick the other one.
        Engine local;
        PrefStore::Scope store{PrefStore::OpenInMemory()};
        GameObject& player = Instantiate([](GameObject& root) {
            SoundManager_Script::BuildChannels(root);
            root.AddComponent<SoundManager_Script>().whooshClip = ClipLibrary::Get(ClipLibrary::kWhoosh);
        });
        AudioSource& whoosh =
            *player.GetComponent<SoundManager_Script>()->GetChannel(SoundManager_Script::kWhooshChannel);
        GameObject& go = GameObject::Create("panel");
        go.SetActive(false);
        auto& rect = go.AddComponent<RectTransform>();
        rect.anchoredPosition({7.f, 9.f});
        CanvasGroup* group = c.withGroup ? &go.AddComponent<CanvasGroup>() : nullptr;
        auto& tm = go.AddComponent<Kestrel::TweenManager>();
        tm.isX = c.isX;
        tm.isY = c.isY;
        tm.startX = 100.f;
        tm.endX = 200.f;
        tm.startY = -50.f;
        tm.endY = 50.f;
        tm.isScale = true;
        tm.isFade = true;
        tm.fadeDelay = 0.5f;
        tm.playSound = true;
        tm.playSoundOnStart = true;
        go.SetActive(true);
        // Read before any tick, so the scale of 2 must have been applied by the activation itself
        // and not by the first frame of the tween.
        EXPECT_VEC3_NEAR(go.transform().localScale(), Vector3(2.f), 1e-5f);
        for (int i = 0; i < 50; ++i) local.Tick(0.01f);
        EXPECT_TRUE(whoosh.isPlaying()) << "on start";
        // Silences the start sound; otherwise it could still be playing at the second check and
        // hide a missing completion sound.
        whoosh.Stop();
        EXPECT_NEAR(rect.anchoredPosition().x, c.isX ? 150.f : 7.f, 1e-3f);
        EXPECT_NEAR(rect.anchoredPosition().y, c.isY ? 0.f : 9.f, 1e-3f);
        if (group) {
            EXPECT_FLOAT_EQ(group->alpha(), 1.f) << "the fade waits for its delay";
        }
        for (int i = 0; i < 60; ++i) local.Tick(0.01f);  // 1.1 s
        EXPECT_TRUE(whoosh.isPlaying()) << "and on completion";
        EXPECT_VEC3_NEAR(go.transform().localScale(), Vector3(1.f), 1e-5f);
        if (group) {
            // The fade begins at 0.5 s and has run for 0.6 s by now. Going linearly from 1 to 0 in
            // one second, it stands at 1 - 0.6 = 0.4.
            EXPECT_NEAR(group->alpha(), 0.4f, 1e-3f);
        }
    }
}

// Hides and shows the panel halfway through a looping move. The new move must begin at 0 again:
// 0.25 s later y is 25, whereas a move that had carried on from 50 would be at 75. One more second
// brings a looping move back to 25, while one that ran once would rest at 100.
TEST_F(PresentationTest, TweenManagerRestartsFromItsStartValuesOnEachActivation) {
    GameObject& panel = Element("panel");
    auto& tm = panel.AddComponent<Kestrel::TweenManager>();
    tm.startY = 0.f;
    tm.endY = 100.f;
    tm.isLoopable = true;
    panel.SetActive(true);
    Run(0.5f);
    panel.SetActive(false);
    panel.SetActive(true);
    EXPECT_EQ(Tween::CountTweensOf(panel.transform()), 1) << "the earlier move was killed";
    Run(0.25f);
    EXPECT_NEAR(panel.GetComponent<RectTransform>()->anchoredPosition().y, 25.f, 1e-3f);
    Run(1.f);
    EXPECT_NEAR(panel.GetComponent<RectTransform>()->anchoredPosition().y, 25.f, 1e-3f) << "loops endlessly";
}

TEST_F(PresentationTest, TweenManagerShownAgainRestartsItsEndlessFadeInsteadOfAddingOne) {
    GameObject& panel = Element("panel");
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& tm = panel.AddComponent<Kestrel::TweenManager>();
    // With the position move off, the fade is the only tween to count. It has its own loop switch,
    // isLoop, apart from the isLoopable that repeats the move.
    tm.isPosition = false;
    tm.isFade = true;
    tm.startFadeVal = 0.f;
    tm.endFadeVal = 1.f;
    tm.isLoop = true;
    for (int shown = 0; shown < 3; ++shown) {
        panel.SetActive(true);
        Run(0.3f);
        panel.SetActive(false);
    }
    panel.SetActive(true);
    // The fade is counted on the CanvasGroup, which is its target, and not on the transform. This
    // is the fourth showing, so loops that outlived hiding would add up to four here. The alpha of
    // 0 is read before a tick: the value reached in the previous showing has to be overwritten on
    // activation.
    EXPECT_EQ(Tween::CountTweensOf(group), 1) << "one fade, however often the panel was shown";
    EXPECT_FLOAT_EQ(group.alpha(), 0.f);
    Run(0.25f);
    EXPECT_NEAR(group.alpha(), 0.25f, 1e-3f) << "restarted from the start value";
}

TEST_F(PresentationTest, NoSoundPlayerNoWhoosh) {
    GameObject& panel = Element("panel");
    auto& tm = panel.AddComponent<Kestrel::TweenManager>();
    tm.playSound = tm.playSoundOnStart = true;
    // Short enough that the 0.2 s run covers both moments at which a sound is asked for, the start
    // and the completion, with no sound manager present.
    tm.duration = 0.1f;
    panel.SetActive(true);
    Run(0.2f);
    EXPECT_FALSE(SoundManager_Script::_instance);
    // The unqualified name is the engine's own tween registry, not the Kestrel::TweenManager
    // component added above. A count of zero means that no tween is left running or waiting.
    EXPECT_EQ(TweenManager::Instance().activeCount(), 0);
}

TEST_F(PresentationTest, ElementTweensWithoutARectangleAreSkippedWithALogLine) {
    LogCapture cap(LogLevel::Warning);
    GameObject& go = GameObject::Create("plain");
    go.SetActive(false);
    // Three components that need a rectangle share an object without one. Each has to log its own
    // warning and start nothing, hence three lines and no active tween.
    go.AddComponent<Kestrel::TweenManager>();
    go.AddComponent<TweenLibraries::RectTweener>();
    go.AddComponent<Kestrel::btnShine>();
    go.SetActive(true);
    Run(0.1f);
    EXPECT_EQ(cap.Count("has no RectTransform", LogLevel::Warning), 3);
    EXPECT_EQ(TweenManager::Instance().activeCount(), 0);
}

// ---- 3D twin ----

TEST_F(PresentationTest, TweenManager3DWithZOffSitsAtEndZ) {
    GameObject& go = GameObject::Create("prop");
    go.SetActive(false);
    // The z of 5 differs from endZ on purpose: it tells an axis that jumps to its end value from
    // one that is left alone. The x axis, which is not switched on here, does stay at its 3.
    go.transform().localPosition({3.f, 4.f, 5.f});
    auto& tm = go.AddComponent<Kestrel::TweenManager3D>();
    tm.isZ = false;
    tm.startY = -10.f;
    tm.endY = 10.f;
    tm.endZ = 8.f;
    tm.isScale = true;
    tm.duration = 1.f;
    go.SetActive(true);
    EXPECT_VEC3_NEAR(go.transform().localPosition(), Vector3(3.f, -10.f, 8.f), 1e-5f);
    Time::timeScale(0.f);
    Run(0.5f);
    EXPECT_VEC3_NEAR(go.transform().localPosition(), Vector3(3.f, -10.f, 8.f), 1e-5f) << "on the scaled clock";
    Time::timeScale(1.f);
    Run(1.f);
    EXPECT_VEC3_NEAR(go.transform().localPosition(), Vector3(3.f, 10.f, 8.f), 1e-4f);
    EXPECT_VEC3_NEAR(go.transform().localScale(), Vector3(1.f), 1e-5f);
}

// ---- TweenLibraries ----

TEST_F(PresentationTest, RectAndTransformTweenersByKind) {
    using RT = TweenLibraries::RectTweener;
    using TT = TweenLibraries::TransformTweener;
    struct Case {
        // The number is cast to the TweenType of either class, so both enums must keep this same
        // order. Reordering one of them would make the switch below check the wrong property.
        int kind;  // 0 scale, 1 position, 2 rotation
        bool rect;
    } cases[] = {{0, true}, {1, true}, {2, true}, {0, false}, {1, false}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.rect ? " rect" : " transform"));
        Engine local;
        GameObject& go = GameObject::Create("n");
        go.SetActive(false);
        const Vector3 start(10.f, 20.f, 30.f), end(30.f, 40.f, 50.f);
        if (c.rect) {
            go.AddComponent<RectTransform>();
            auto& t = go.AddComponent<RT>();
            t.tweenType = static_cast<RT::TweenType>(c.kind);
            t.startVector = start;
            t.endVector = end;
            t.delay = 0.2f;
        } else {
            auto& t = go.AddComponent<TT>();
            t.tweenType = static_cast<TT::TweenType>(c.kind);
            t.startVector = start;
            t.endVector = end;
            t.delay = 0.2f;
            // Set only for this class, because its default duration is 0. The rectangle version
            // keeps its default, which must be one second for the shared halfway values to hold:
            // 0.7 s minus the 0.2 s delay is half of it.
            t.duration = 1.f;
        }
        Time::timeScale(0.f);  // both are independent of the time scale
        go.SetActive(true);
        for (int i = 0; i < 70; ++i) local.Tick(0.01f);  // 0.2 s delay, then halfway
        const Vector3 half(20.f, 30.f, 40.f);
        Transform& tr = go.transform();
        switch (c.kind) {
            case 0: EXPECT_VEC3_NEAR(tr.localScale(), half, 1e-3f); break;
            case 1:
                if (c.rect) {
                    const auto* r = go.GetComponent<RectTransform>();
                    EXPECT_NEAR(r->anchoredPosition().x, 20.f, 1e-3f);
                    EXPECT_NEAR(r->anchoredPosition().y, 30.f, 1e-3f);
                    // For a rectangle the vector is split: x and y go to the anchored position,
                    // while z ends up in the local position of the transform.
                    EXPECT_NEAR(tr.localPosition().z, 40.f, 1e-3f);
                } else {
                    EXPECT_VEC3_NEAR(tr.localPosition(), half, 1e-3f);
                }
                break;
            case 2:
                // The halfway rotation is compared as the angle to the slerp of both end
                // rotations. Halving the Euler angles would in general describe a different
                // orientation.
                EXPECT_NEAR(math::Angle(tr.localRotation(), glm::slerp(math::Euler(start), math::Euler(end), 0.5f)),
                            0.f, 0.1f);
                break;
        }
    }
}

TEST_F(PresentationTest, TransformTweenerDefaultsJumpToTheEndAndReactivationKillsTheEarlierLoop) {
    GameObject& go = GameObject::Create("n");
    go.SetActive(false);
    auto& t = go.AddComponent<TweenLibraries::TransformTweener>();
    t.tweenType = TweenLibraries::TransformTweener::TweenType::Position;
    t.endVector = {1.f, 2.f, 3.f};
    go.SetActive(true);
    engine.Tick(0.01f);
    EXPECT_VEC3_NEAR(go.transform().localPosition(), Vector3(1.f, 2.f, 3.f), 1e-5f) << "duration 0 by default";

    t.duration = 1.f;
    t.isLoop = true;
    t.loopType = LoopType::Yoyo;
    t.endVector = {10.f, 0.f, 0.f};
    // The new settings take effect on the next activation, so the object is switched off and on.
    // The second round meets a loop that is already running, which is the situation where a second
    // tween could pile up.
    go.SetActive(false);
    go.SetActive(true);
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(Tween::CountTweensOf(go.transform()), 1);
    // One second takes x from 0 to 10, and the next half second brings it back to 5. A loop that
    // restarted would also show 5 at this moment, so it is the value and not the direction that is
    // checked here.
    Run(1.5f);
    EXPECT_VEC3_NEAR(go.transform().localPosition(), Vector3(5.f, 0.f, 0.f), 1e-3f) << "yoyo on the way back";
}

// ---- fixed effects ----

TEST_F(PresentationTest, ScaleTweenAndShineLoop) {
    GameObject& button = Element("button", {5.f, 6.f});
    auto& scale = button.AddComponent<Kestrel::ScaleTween>();
    scale.isX = true;
    scale.startX = 1.f;
    scale.endX = 2.f;
    auto& shine = button.AddComponent<Kestrel::btnShine>();
    shine.isX = true;
    shine.startX = -100.f;
    shine.endX = 100.f;
    button.SetActive(true);
    EXPECT_VEC3_NEAR(button.transform().localScale(), Vector3(1.f, 1.f, 0.f), 1e-5f) << "depth flattened";
    Time::timeScale(0.f);
    Run(3.f);  // one and a half loops of 2 s
    // Both effects use the default ease, so the expected values are computed from it and not
    // written as numbers. They hold for whatever curve is the default, as long as the tweens use
    // the same one.
    const float eased = Easing::Evaluate(Tween::defaultEase, 0.5f);
    EXPECT_NEAR(button.transform().localScale().x, 1.f + eased, 1e-3f);
    EXPECT_FLOAT_EQ(button.transform().localScale().y, 1.f);
    const auto* rect = button.GetComponent<RectTransform>();
    EXPECT_NEAR(rect->anchoredPosition().x, -100.f + 200.f * eased, 1e-2f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 6.f);
}

// Wiggle starts are the frames on which the element leaves its -15 degree rest.
TEST_F(PresentationTest, VibratorWigglesEveryOneAndAHalfSecondsAndStopsWhenHidden) {
    GameObject& badge = Element("badge");
    badge.AddComponent<Vibrator>();
    badge.SetActive(true);
    std::vector<float> starts;
    float maxScale = 0.f;
    bool resting = true;
    // Starting at -1 lets the very first wiggle count: at 0.025 s the rest has seemingly lasted
    // 1.025 s, well over the 0.2 s limit.
    float restSince = -1.f;  // a wiggle passes the rest angle too, but never stays there
    // Euler angles may be reported as 345 where -15 is meant; the signed difference from 0 maps
    // both to -15, so they can be compared with the rest angle.
    auto angle = [&] { return math::DeltaAngle(0.f, badge.transform().localEulerAngles().z); };
    EXPECT_NEAR(angle(), -15.f, 1e-3f);
    for (int i = 0; i < 124; ++i) {  // 3.1 s
        engine.Tick(0.025f);
        const bool atRest = std::abs(angle() + 15.f) < 1e-2f;
        // Leaving the rest angle counts as a start only after a rest of more than 0.2 s. A wiggle
        // that swings through -15 sets restSince on one frame and leaves soon after, so it is
        // ignored. The test must come before resting is updated, since it compares this frame with
        // the last.
        if (resting && !atRest && Time::time() - restSince > 0.2f) starts.push_back(Time::time());
        if (atRest && !resting) restSince = Time::time();
        resting = atRest;
        maxScale = std::max(maxScale, badge.transform().localScale().x);
        // Index 39 is the fortieth tick of 0.025 s, which makes exactly one second.
        if (i == 39) {
            EXPECT_NEAR(badge.transform().localScale().x, 1.1f, 1e-3f) << "pulse peaks at 1 s";
        }
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[0], 0.f, 0.026f);
    EXPECT_NEAR(starts[1], 1.5f, 0.026f);
    EXPECT_NEAR(starts[2], 3.0f, 0.026f);
    EXPECT_LE(maxScale, 1.1f + 1e-4f);

    badge.SetActive(false);
    EXPECT_EQ(Tween::CountTweensOf(badge.transform()), 0);
    // Longer than the 1.5 s between wiggles, so a delayed one that survived hiding would have come
    // due within this run.
    Run(2.f);
    EXPECT_EQ(TweenManager::Instance().activeCount(), 0) << "no wiggle is left waiting";
}

TEST_F(PresentationTest, PathTweenerVisitsEachNodeInFourTimesItsDuration) {
    GameObject& a = GameObject::Create("a");
    a.transform().SetPositionAndRotation({10.f, 0.f, 0.f}, math::Euler(0.f, 90.f, 0.f));
    GameObject& b = GameObject::Create("b");
    b.transform().SetPositionAndRotation({10.f, 0.f, 10.f}, math::Euler(0.f, 180.f, 0.f));
    GameObject& rig = GameObject::Create("rig");
    rig.SetActive(false);
    auto& path = rig.AddComponent<PathTweener>();
    // The empty handle in the middle has to be reported with its zero-based index and then skipped
    // without taking up any time, as the times below leave no room for a third node.
    path.pathTransforms = {a.transform(), Handle<Transform>(), b.transform()};
    LogCapture cap(LogLevel::Warning);
    rig.SetActive(true);
    EXPECT_EQ(cap.Count("path node 1 is missing", LogLevel::Warning), 1);
    Transform& tr = rig.transform();
    // With a duration of one second each node takes four: wait, move, wait, turn. The first node
    // is reached at 2 s and its rotation at 4 s; the last node is reached at 6 s and its rotation
    // at 8 s. The checks sit on these borders.
    Run(1.f, 0.05f);
    EXPECT_VEC3_NEAR(tr.position(), Vector3(0.f), 1e-5f) << "waits a duration first";
    Run(1.f, 0.05f);
    EXPECT_VEC3_NEAR(tr.position(), Vector3(10.f, 0.f, 0.f), 1e-4f);
    EXPECT_NEAR(math::Angle(tr.rotation(), Quaternion(1.f, 0.f, 0.f, 0.f)), 0.f, 0.05f) << "turns only after a pause";
    Run(2.f, 0.05f);
    EXPECT_NEAR(math::Angle(tr.rotation(), math::Euler(0.f, 90.f, 0.f)), 0.f, 0.05f);
    Run(2.f, 0.05f);
    EXPECT_VEC3_NEAR(tr.position(), Vector3(10.f, 0.f, 10.f), 1e-4f);
    Run(2.f, 0.05f);
    EXPECT_NEAR(math::Angle(tr.rotation(), math::Euler(0.f, 180.f, 0.f)), 0.f, 0.05f);
    EXPECT_EQ(TweenManager::Instance().activeCount(), 0);
}

TEST_F(PresentationTest, SimpleRotateTurnsTwentyDegreesPerSecondOfGameTime) {
    GameObject& go = GameObject::Create("prop");
    go.transform().localRotation(math::Euler(90.f, 0.f, 0.f));  // its own up axis is tipped over
    go.AddComponent<SimpleRotate>();
    const Vector3 up = go.transform().up();
    Run(1.5f);
    // 1.5 s at 20 degrees per second gives 30 degrees. Turning about the world's up axis would
    // give the same angle, so the next check is needed too: only a turn about the object's own
    // axis leaves that axis where it was.
    EXPECT_NEAR(math::Angle(go.transform().localRotation(), math::Euler(90.f, 0.f, 0.f)), 30.f, 0.05f);
    EXPECT_VEC3_NEAR(go.transform().up(), up, 1e-4f) << "about its own up axis";
    Time::timeScale(0.f);
    const Quaternion before = go.transform().localRotation();
    Run(1.f);
    EXPECT_NEAR(math::Angle(go.transform().localRotation(), before), 0.f, 1e-3f);
}

TEST_F(PresentationTest, CurrencyTweenerSendsItsCoinsOnePerFrameAfterASecondOfRealTime) {
    GameObject& canvasGo = GameObject::Create("canvas");
    auto& canvas = canvasGo.AddComponent<Canvas>();
    // In this mode the scale factor is given directly, so two pixels per unit holds whatever the
    // screen size.
    canvas.uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas.scaleFactor = 2.f;
    GameObject& target = canvasGo.CreateChild("wallet");
    target.AddComponent<RectTransform>().anchoredPosition({100.3f, 40.2f});
    GameObject& source = canvasGo.CreateChild("source");
    source.AddComponent<RectTransform>();
    auto& shower = source.AddComponent<CurrencyTweener>();
    shower.targetTransform = target.GetComponent<RectTransform>();
    shower.currencyAmount = 3;
    shower.currencyTemplate = [](GameObject& coin) {
        coin.name("coin");
        coin.AddComponent<RectTransform>();
    };
    Random::InitState(7);
    LogCapture cap(LogLevel::Info);
    shower.AddCurrency();
    // All coins exist as children of the source as soon as AddCurrency returns; only their
    // departure is spread over time.
    ASSERT_EQ(shower.pool().size(), 3u);
    EXPECT_EQ(source.transform().childCount(), 3);
    EXPECT_EQ(cap.Count("CurrencyTweener target at (100.3", LogLevel::Info), 1);

    // A coin counts as sent while one tween targets its transform, so this works only before the
    // coin has arrived.
    auto sent = [&](std::size_t i) { return Tween::CountTweensOf(shower.pool()[i]->transform()) == 1; };
    Time::timeScale(0.f);  // the first wait is real time
    Run(0.9f, 0.1f);
    EXPECT_FALSE(sent(0));
    Time::timeScale(1.f);
    int frames = 0;
    // Ticks until the first coin leaves and counts frames so that a coin that never leaves fails
    // the test and doesn't hang it. With 0.9 s already spent at time scale zero, a wait on game
    // time would last until about 1.9 s and miss the check on real time below.
    while (!sent(0) && frames < 100) {
        engine.Tick(0.01f);
        ++frames;
    }
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.f, 0.011f);
    EXPECT_FALSE(sent(1));
    engine.Tick(0.01f);
    EXPECT_TRUE(sent(1)) << "one coin per frame";
    EXPECT_FALSE(sent(2));
    Run(1.f);
    // Whole pixels at two pixels per unit: 100.3 -> 100.5, 40.2 -> 40.0.
    for (auto& coin : shower.pool()) EXPECT_VEC3_NEAR(coin->transform().position(), Vector3(100.5f, 40.f, 0.f), 1e-4f);
    EXPECT_EQ(source.transform().childCount(), 3) << "the coins stay";
}

// ---- cut-scene camera and shake ----

struct CutsceneFixture : PresentationTest {
    GameObject& cam = GameObject::Create("camera");
    std::vector<Vector3> starts;

    // Builds a rig whose shots lie 100 units apart in x. Each glides from z 0 to z 30 while
    // turning to a yaw of 40 degrees, over three seconds. The rig is activated last, because the
    // first shot begins at that point and needs the camera and the whole list.
    Kestrel::CutsceneTweener& Make(int shots) {
        GameObject& rig = GameObject::Create("cutscene");
        rig.SetActive(false);
        auto& c = rig.AddComponent<Kestrel::CutsceneTweener>();
        c.cameraObject = cam.transform();
        for (int i = 0; i < shots; ++i) {
            GameObject& s = GameObject::Create("start" + std::to_string(i));
            s.transform().position({static_cast<float>(i) * 100.f, 0.f, 0.f});
            GameObject& e = GameObject::Create("end" + std::to_string(i));
            e.transform().SetPositionAndRotation({static_cast<float>(i) * 100.f, 0.f, 30.f},
                                                 math::Euler(0.f, 40.f, 0.f));
            c.CameraTransform.push_back({s.transform(), e.transform(), 3.f});
        }
        rig.SetActive(true);
        return c;
    }

    // Times at which the camera is put back at a start node (a shot begins).
    std::vector<float> Watch(float seconds, float step) {
        std::vector<float> out;
        float lastZ = cam.transform().position().z;
        const int frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) {
            engine.Tick(step);
            const float z = cam.transform().position().z;
            // Within a shot z only grows, so a clear drop means the camera was put back at a start
            // node. Looking at z and not x also catches a single shot that replays itself. Real
            // time is recorded, which keeps the result usable when the time scale is zero.
            if (z < lastZ - 1.f) out.push_back(Time::realtimeSinceStartup());
            lastZ = z;
        }
        return out;
    }
};

TEST_F(CutsceneFixture, ThreeShotsOfThreeSecondsRepeatEveryTwelveSeconds) {
    auto& cut = Make(3);
    EXPECT_VEC3_NEAR(cam.transform().position(), Vector3(0.f), 1e-5f);
    Run(1.5f, 0.05f);
    EXPECT_GT(cam.transform().position().z, 10.f);
    Run(1.6f, 0.05f);  // 3.1 s: the glide is over, the pause runs
    EXPECT_VEC3_NEAR(cam.transform().position(), Vector3(0.f, 0.f, 30.f), 1e-4f);
    EXPECT_NEAR(math::Angle(cam.transform().rotation(), math::Euler(0.f, 40.f, 0.f)), 0.f, 0.05f);
    // The index already names the next shot while the pause runs; the camera still stands at the
    // end of the first one.
    EXPECT_EQ(cut.currentShot(), 1);
    const auto restarts = Watch(21.f, 0.05f);  // up to 24.1 s
    ASSERT_EQ(restarts.size(), 6u);            // shots start at 4, 8, 12, 16, 20 and 24 s
    // A three-second glide plus a one-second pause puts the starts four seconds apart. The
    // tolerance allows about two frames of 0.05 s, as glide and pause may each end a frame late.
    for (std::size_t i = 0; i < restarts.size(); ++i) EXPECT_NEAR(restarts[i], 4.f * static_cast<float>(i + 1), 0.11f);
    EXPECT_NEAR(cut.skyRotation(), 0.4f * Time::time(), 1e-4f);
}

TEST_F(CutsceneFixture, OneShotReplaysEveryFourSecondsAndAPauseFreezesOnlyTheGlide) {
    auto& cut = Make(1);
    const auto restarts = Watch(8.1f, 0.05f);
    ASSERT_EQ(restarts.size(), 2u);
    EXPECT_NEAR(restarts[0], 4.f, 0.11f);
    EXPECT_NEAR(restarts[1], 8.f, 0.11f);
    EXPECT_EQ(cut.currentShot(), 0);

    Run(3.f, 0.05f);  // 11.1 s: the glide is over, the real-time pause runs
    // The time scale must drop only after the glide has ended at about 11 s. Stopped any earlier,
    // the glide would never finish and the pause would never begin. The restart then falls near 12
    // s, inside the watched second.
    Time::timeScale(0.f);
    const auto paused = Watch(1.f, 0.05f);
    EXPECT_EQ(paused.size(), 1u) << "the pause between shots ends on real time";
    const Vector3 frozen = cam.transform().position();
    Run(2.f, 0.05f);
    EXPECT_VEC3_NEAR(cam.transform().position(), frozen, 1e-5f) << "the glide itself is frozen";
}

TEST_F(CutsceneFixture, MissingNodesAreLoggedAndNothingPlays) {
    LogCapture cap(LogLevel::Error);
    GameObject& rig = GameObject::Create("cutscene");
    rig.SetActive(false);
    auto& c = rig.AddComponent<Kestrel::CutsceneTweener>();
    c.cameraObject = cam.transform();
    // An entry with neither node set. Activation must log the error once and start no tween.
    c.CameraTransform.push_back({});
    rig.SetActive(true);
    Run(1.f);
    EXPECT_EQ(cap.Count("lacks its start or end node", LogLevel::Error), 1);
    EXPECT_EQ(TweenManager::Instance().activeCount(), 0);
}

TEST_F(CutsceneFixture, DisablingStopsTheCycle) {
    auto& cut = Make(2);
    Run(1.f, 0.05f);
    cut.gameObject().SetActive(false);
    const Vector3 at = cam.transform().position();
    // Over two full four-second cycles, so either a surviving glide or a pending next shot would
    // move the camera.
    Run(10.f, 0.05f);
    EXPECT_VEC3_NEAR(cam.transform().position(), at, 1e-5f);
    EXPECT_EQ(TweenManager::Instance().activeCount(), 0);
}

TEST_F(PresentationTest, CameraShakeJittersAroundItsRestAndPinsItWhenOff) {
    Random::InitState(3);
    GameObject& cam = GameObject::Create("camera");
    // Placed before the component becomes active, since this is the rest position the shake has to
    // move around and come back to.
    cam.transform().localPosition({1.f, 2.f, 3.f});
    cam.SetActive(false);
    auto& shake = cam.AddComponent<CameraShake>();
    shake.shakeDuration = 1.f;
    cam.SetActive(true);
    float maxOffset = 0.f;
    for (int i = 0; i < 50; ++i) {
        engine.Tick(0.02f);
        // Keeps the largest offset of the 50 frames, because a single random offset may be close
        // to zero. The peak must show real movement yet stay within the default reach of 0.7.
        maxOffset = std::max(maxOffset, glm::length(cam.transform().localPosition() - Vector3(1.f, 2.f, 3.f)));
    }
    EXPECT_GT(maxOffset, 0.1f);
    EXPECT_LE(maxOffset, 0.7f + 1e-4f);
    EXPECT_FLOAT_EQ(shake.shakeDuration, 1.f) << "never counted down";
    // A negative duration is the off state: one tick must reset it to 0 and put the camera back at
    // its rest position, with no jitter left over.
    shake.shakeDuration = -2.f;
    engine.Tick(0.02f);
    EXPECT_FLOAT_EQ(shake.shakeDuration, 0.f);
    EXPECT_VEC3_NEAR(cam.transform().localPosition(), Vector3(1.f, 2.f, 3.f), 1e-6f);
}

}  // namespace
