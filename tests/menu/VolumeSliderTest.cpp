/*
 * Drives the two volume rows of the settings dialog with injected pointer events and follows each
 * change to the places it must reach: the slider's value, its readout and fill, the stored
 * preference and the mixer bus. Open brings the menu to the dialog and must run before a row is
 * looked up. Each injected event is followed by a short run, which lets the interface handle it
 * before anything is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/SoundLevels.h"
#include "audio/VolumeSlider.h"
#include "menu/MenuTestScene.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

// The settings' two volume sliders, tapped and dragged on the real menu.
struct VolumeSliderTest : ::testing::Test {
    MenuTestScene scene;

    void Open() {
        scene.Launch();
        scene.DailyBonusClaimedToday();
        scene.AgreeAndLoadAds();
        // With polling off, the injected events are the only pointer input the interface gets.
        scene.engine->System<UISystem>().pollInput = false;
        Tap("Settings");
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(MenuTestScene::Up(scene.menu().Setting));
    }
    // A part of the settings dialog by its path under it.
    static RectTransform& Rect(const std::string& path) {
        Transform* t = GameObject::Find("Setting")->transform().Find(path);
        // ASSERT cannot be used in a function that returns a value, and the next line dereferences
        // the result, so the path must exist.
        EXPECT_NE(t, nullptr) << path;
        return *t->gameObject().GetComponent<RectTransform>();
    }
    // A point `across` (0 left .. 1 right) along a rectangle's middle, in screen pixels.
    static Vector2 At(const RectTransform& rect, float across) {
        const Vector4 r = rect.screenRect();
        // z is the width and w the height: with x = 100 and z = 200, 0.25 gives 150. Values above
        // 1 land past the right end, which the drag test uses.
        return {r.x + r.z * across, r.y + r.w * 0.5f};
    }
    void Tap(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        EventSystem::InjectClick(At(*go->GetComponent<RectTransform>(), 0.5f));
        scene.Run(0.05f);
    }
    // Both rows have parts with the same names, such as Bar and Down, so these are found by path
    // instead of by bare name.
    void TapIn(const std::string& path, float across = 0.5f) {
        EventSystem::InjectClick(At(Rect(path), across));
        scene.Run(0.05f);
    }
    VolumeSlider& Slider(const char* row) {
        return *Rect(std::string(row) + "/Bar").gameObject().GetComponent<VolumeSlider>();
    }
    std::string Readout(const char* row) {
        return Rect(std::string(row) + "/Bar/Level").gameObject().GetComponent<Text>()->text();
    }
    float Fill(const char* row) {
        return Rect(std::string(row) + "/Bar/Fill").gameObject().GetComponent<Image>()->fillAmount();
    }
    // Fetched from the scene's engine on each call, so it is still the right mixer after a second
    // Launch.
    AudioMixer& mixer() { return scene.engine->System<AudioMixer>(); }
};

TEST_F(VolumeSliderTest, StepsAndTapsAreStoredAndHeardAtOnce) {
    Open();
    for (const char* row : {"EffectsVolume", "MusicVolume"}) {
        EXPECT_EQ(Readout(row), "100%") << "a fresh install plays at full volume";
        EXPECT_FLOAT_EQ(Fill(row), 1.f);
    }
    for (int i = 0; i < 3; ++i) TapIn("EffectsVolume/Down");
    // The default of -1 makes a value that was never stored fail the check.
    EXPECT_NEAR(scene.prefs().GetFloat(Constant::EffectsVolume, -1.f), 0.7f, 1e-6f);
    EXPECT_NEAR(mixer().busVolume(AudioBus::Effects), 0.7f, 1e-6f);
    EXPECT_EQ(Readout("EffectsVolume"), "70%");
    EXPECT_NEAR(Fill("EffectsVolume"), 0.7f, 1e-6f);
    EXPECT_FLOAT_EQ(mixer().busVolume(AudioBus::Music), 1.f) << "the other bus is left alone";

    TapIn("MusicVolume/Bar", 0.25f);
    EXPECT_NEAR(mixer().busVolume(AudioBus::Music), 0.25f, 0.01f);
    // The tap's place may be off by 0.01, but the stored level has to match the one heard.
    EXPECT_NEAR(scene.prefs().GetFloat(Constant::MusicVolume, -1.f), mixer().busVolume(AudioBus::Music), 1e-6f);
    EXPECT_EQ(Readout("MusicVolume"), "25%");

    // A drag follows the finger, and past the ends it holds at 0 or 1.
    EventSystem::InjectPointerDown(At(Rect("MusicVolume/Bar"), 0.5f));
    scene.Run(0.05f);
    for (float across : {0.7f, 0.9f, 1.4f}) {
        EventSystem::InjectPointerMove(At(Rect("MusicVolume/Bar"), across));
        scene.Run(0.05f);
    }
    EventSystem::InjectPointerUp(At(Rect("MusicVolume/Bar"), 1.4f));
    scene.Run(0.05f);
    EXPECT_FLOAT_EQ(mixer().busVolume(AudioBus::Music), 1.f);

    // A step after a drag lands on a whole tenth; the steps stop at the ends.
    TapIn("MusicVolume/Bar", 0.33f);
    // From about 0.33 a step goes to 0.2, not 0.23.
    TapIn("MusicVolume/Down");
    EXPECT_NEAR(Slider("MusicVolume").value(), 0.2f, 1e-6f);
    // 0.2 needs two steps to reach 0; the other two must change nothing.
    for (int i = 0; i < 4; ++i) TapIn("MusicVolume/Down");
    EXPECT_EQ(Slider("MusicVolume").value(), 0.f);
    EXPECT_EQ(Readout("MusicVolume"), "0%");
    EXPECT_EQ(mixer().busGain(AudioBus::Music), 0.f);
    // Three steps bring 0.7 to 1, and the other eleven must leave it there.
    for (int i = 0; i < 14; ++i) TapIn("EffectsVolume/Up");
    EXPECT_EQ(Slider("EffectsVolume").value(), 1.f);
    // The switches are still what they were.
    EXPECT_FALSE(Constant::GetSoundStatus());
    EXPECT_FALSE(Constant::GetMusicStatus());
}

TEST_F(VolumeSliderTest, TheNextLaunchStartsAtTheStoredLevels) {
    Open();
    for (int i = 0; i < 5; ++i) TapIn("EffectsVolume/Down");
    TapIn("MusicVolume/Down");
    // The steps of Open are written out below so that the gains can be checked before the dialog
    // is shown: the levels must come from the launch, not from the sliders.
    scene.Launch();
    EXPECT_NEAR(mixer().busGain(AudioBus::Effects), 0.5f * SoundLevels::kEffectsHeadroom, 1e-6f);
    EXPECT_NEAR(mixer().busGain(AudioBus::Music), 0.9f * SoundLevels::kMusicHeadroom, 1e-6f);
    scene.DailyBonusClaimedToday();
    scene.AgreeAndLoadAds();
    scene.engine->System<UISystem>().pollInput = false;
    Tap("Settings");
    EXPECT_EQ(Readout("EffectsVolume"), "50%");
    EXPECT_EQ(Readout("MusicVolume"), "90%");
}

}  // namespace
