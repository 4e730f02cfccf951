/*
 * Drives Animation components in a UI scene that is ticked by hand, then reads the moved
 * transforms, group alpha and clip time back. Clips are built in code from curves of time and
 * value pairs, added to a component, and started by name or when the object is enabled. The steps
 * passed to Tick add up to the clip time, so the expected values can be worked out by hand.
 * Holding the end, looping, unseen frames and events that change the clip list are covered.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/LogCapture.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Animation.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTestScene.h"

using namespace engine;

namespace {

using P = AnimationClip::Property;

// Builds a half-second clip: scale and alpha run from one value to the other, while the child
// named label goes to 100 at 0.25 s and back to 40 at the end.
AnimationClip PanelClip(const std::string& name, float from, float to) {
    AnimationClip c;
    c.name = name;
    c.Add(P::LocalScale, {{0.f, from}, {0.5f, to}});
    c.Add(P::GroupAlpha, {{0.f, from}, {0.5f, to}});
    c.Add(P::AnchoredPositionY, {{0.f, 0.f}, {0.25f, 100.f}, {0.5f, 40.f}}, "label");
    return c;
}

TEST(Animation, PlaysNamedClipsAndHoldsTheirEnd) {
    UiTestScene scene;
    auto& panel = scene.Widget("panel", {0.f, 0.f}, {300.f, 100.f});
    auto& label = scene.Widget("label", {0.f, 0.f}, {100.f, 20.f}, &panel.gameObject());
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    auto& anim = panel.gameObject().AddComponent<Animation>();
    anim.playAutomatically = false;
    anim.AddClip(PanelClip("air time anim reverse", 0.f, 1.f));
    anim.AddClip(PanelClip("air time anim", 1.f, 0.f));

    ASSERT_TRUE(anim.Play("air time anim reverse"));
    EXPECT_TRUE(anim.IsPlaying("air time anim reverse"));
    EXPECT_FALSE(anim.IsPlaying("air time anim"));
    // No tick has run yet: Play itself applies the first keys, so the scale is already 0.
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 0.f);
    // Two steps of 0.125 s reach 0.25 s, half of the clip: scale and alpha are midway between 0
    // and 1, and the label is on its middle key.
    scene.engine.Tick(0.125f);
    scene.engine.Tick(0.125f);
    EXPECT_NEAR(panel.transform().localScale().y, 0.5f, 1e-4f);
    EXPECT_NEAR(group.alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(label.anchoredPosition().y, 100.f, 1e-3f);
    // This step overshoots the 0.5 s end, so the clip stops with its last keys applied.
    scene.engine.Tick(0.5f);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1.f);
    EXPECT_NEAR(label.anchoredPosition().y, 40.f, 1e-3f);

    // Playing the closing clip starts it from its beginning.
    anim.Play("air time anim");
    scene.engine.Tick(0.25f);
    EXPECT_NEAR(group.alpha(), 0.5f, 1e-4f);
}

// A decoration's clip moves nothing in frames nobody sees, and the next drawn frame puts it
// where it would have been all along, also when a one-off clip ended unseen.
TEST(Animation, AClipOnlySeenWaitsForADrawnFrame) {
    struct Case {
        AnimationClip::WrapMode wrap;
        float expected;  // local turn after 2.5 s of a 0 -> 90 degree, 2 s clip
    };
    // After 2.5 s the looping 2 s clip is 0.5 s into its second pass, 0.5 / 2 * 90 = 22.5 degrees;
    // the one-off clip rests on its last key, 90.
    for (const Case& c : {Case{AnimationClip::WrapMode::Loop, 22.5f}, Case{AnimationClip::WrapMode::Once, 90.f}}) {
        UiTestScene scene;
        GameObject& go = scene.Widget("swirl", {0.f, 0.f}, {10.f, 10.f}).gameObject();
        auto& anim = go.AddComponent<Animation>();
        // AddClip returns the stored clip by reference, so its name, wrap mode and curve can be
        // filled in after it was added.
        AnimationClip& clip = anim.AddClip({});
        clip.name = "spin";
        clip.wrapMode = c.wrap;
        clip.Add(P::LocalEulerY, {{0.f, 0.f}, {2.f, 90.f}});
        anim.onlyWhenSeen = true;
        anim.Play("spin");
        scene.engine.framesDrawn = false;
        for (int i = 0; i < 10; ++i) scene.engine.Tick(0.25f);
        EXPECT_NEAR(go.transform().localEulerAngles().y, 0.f, 1e-3f) << "moved unseen";
        scene.engine.framesDrawn = true;
        // A zero step adds no time of its own, so the turn read next comes from the 2.5 s gathered
        // while unseen.
        scene.engine.Tick(0.f);
        EXPECT_NEAR(go.transform().localEulerAngles().y, c.expected, 1e-3f);
    }
}

TEST(Animation, DefaultClipPlaysOnEnableAndUnknownNamesAreLogged) {
    UiTestScene scene;
    GameObject& go = scene.Widget("panel", {0.f, 0.f}, {10.f, 10.f}).gameObject();
    // The object is off while the component and its clip are added, so that switching it on is
    // what starts the clip.
    go.SetActive(false);
    auto& anim = go.AddComponent<Animation>();
    anim.AddClip(PanelClip("pop", 0.f, 2.f));
    // Nobody set this name by hand: adding a clip to an empty component made it the default.
    EXPECT_EQ(anim.clip, "pop");
    go.SetActive(true);
    EXPECT_TRUE(anim.IsPlaying("pop"));

    LogCapture log;
    EXPECT_FALSE(anim.Play("missing"));
    EXPECT_EQ(log.Count("missing", LogLevel::Warning), 1);
    EXPECT_TRUE(anim.IsPlaying("pop"));  // an unknown name leaves the current clip alone
}

TEST(Animation, EventsFireOnceAndLoopsWrap) {
    UiTestScene scene;
    GameObject& go = scene.Widget("truck", {0.f, 0.f}, {10.f, 10.f}).gameObject();
    auto& anim = go.AddComponent<Animation>();
    anim.playAutomatically = false;
    int fired = 0;
    AnimationClip drive;
    drive.name = "drive";
    drive.Add(P::LocalPositionZ, {{0.f, 0.f}, {1.f, 10.f}});
    drive.AddEvent(1.f, [&](GameObject&) { ++fired; });
    anim.AddClip(drive);
    anim.Play("drive");
    // Three seconds pass over a one-second clip, so the event on its last key must fire when the
    // end is reached and not again afterwards.
    for (int i = 0; i < 30; ++i) scene.engine.Tick(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(go.transform().localPosition().z, 10.f, 1e-4f);

    AnimationClip spin;
    spin.name = "spin";
    spin.wrapMode = AnimationClip::WrapMode::Loop;
    spin.Add(P::LocalEulerZ, {{0.f, 0.f}, {1.f, 90.f}});
    anim.AddClip(spin);
    anim.Play("spin");
    // Together 1.5 s on a one-second loop, which leaves the clip time at 0.5.
    scene.engine.Tick(0.75f);
    scene.engine.Tick(0.75f);
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_NEAR(anim.time(), 0.5f, 1e-4f);

    // Unscaled clips keep moving through a pause.
    anim.useUnscaledTime = true;
    // Scaled time would move by just 0.000025 s in the next step, so reaching 0.5 + 0.25 = 0.75
    // shows that the unscaled step was used.
    Time::timeScale(0.0001f);
    scene.engine.Tick(0.25f);
    EXPECT_NEAR(anim.time(), 0.75f, 1e-4f);
    // The time scale is global: left as it was, later tests in the same process would run almost
    // frozen.
    Time::timeScale(1.f);
}

TEST(Animation, AnEventMayReshapeTheClipListWhileItFires) {
    UiTestScene scene;
    GameObject& go = scene.Widget("truck", {0.f, 0.f}, {10.f, 10.f}).gameObject();
    auto& anim = go.AddComponent<Animation>();
    anim.playAutomatically = false;
    int early = 0, late = 0;
    AnimationClip grow;
    grow.name = "grow";
    grow.Add(P::LocalPositionZ, {{0.f, 0.f}, {1.f, 10.f}});
    // The first event adds enough clips to move the list, and gives the playing clip a new event.
    grow.AddEvent(0.2f, [&](GameObject&) {
        ++early;
        for (int i = 0; i < 16; ++i) {
            AnimationClip extra;
            extra.name = "extra" + std::to_string(i);
            anim.AddClip(std::move(extra));
        }
    });
    grow.AddEvent(0.3f, [&](GameObject&) { ++late; });
    anim.AddClip(grow);
    anim.Play("grow");
    // One step passes both events, so the second comes due after the first has changed the clip
    // list. The position must still come from the playing clip: 0.5 * 10 = 5.
    scene.engine.Tick(0.5f);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
    EXPECT_NEAR(go.transform().localPosition().z, 5.f, 1e-4f);
    scene.engine.Tick(1.f);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_NEAR(go.transform().localPosition().z, 10.f, 1e-4f);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

}  // namespace
