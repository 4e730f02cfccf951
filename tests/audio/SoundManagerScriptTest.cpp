/*
 * Checks the game's sound player on a real engine and mixer: which copy of it stays, which channel
 * and clip each call uses, and how volumes and the menu's switches take effect. The fixture makes
 * an engine, an in-memory store and one player, which is the singleton for its tests; players made
 * later within a test are duplicates or deliberately bare. Calls start the sounds, and the tests
 * move them on by ticking the engine or mixing by hand, then read the channel's clip, state and
 * position. Destroyed copies go at the end of a frame, so a tick has to come before checking that
 * they are gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "audio/ClipLibrary.h"
#include "audio/SoundLevels.h"
#include "audio/SoundManager.h"
#include "audio/SoundManager_Script.h"
#include "audio/statsSoundHandler.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneManager.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"

using namespace engine;

namespace {

// Builds the channels before adding the component, all inside the builder, so the player is
// complete when Instantiate returns. Called a second time on the same engine it makes a duplicate,
// which lives only until the frame ends; hold that one by Handle, not by reference.
GameObject& MakeSoundPlayer(const std::string& name = "SoundManager") {
    auto& go = Instantiate([](GameObject& root) {
        SoundManager_Script::BuildChannels(root);
        root.AddComponent<SoundManager_Script>().AssignLibraryClips();
    });
    go.name(name);
    return go;
}

// Members are built in order: the engine must exist before the player, and the player before the
// reference to its component.
struct SoundManagerScriptTest : ::testing::Test {
    Engine engine;
    PrefStore::Scope store{PrefStore::OpenInMemory()};
    GameObject& player = MakeSoundPlayer();
    SoundManager_Script& sound = *player.GetComponent<SoundManager_Script>();
    // For channels that exist; the result of GetChannel is dereferenced unchecked.
    AudioSource& Channel(int c) { return *sound.GetChannel(c); }
};

// The run's sound player sets the mix up as it comes: music on its own bus, both buses at
// their headroom, and the volumes the player stored (a damaged value reads as full volume).
TEST(SoundLevelsTest, TheSoundPlayerMixesAtTheStoredVolumesUnderTheHeadroom) {
    struct Case {
        bool stored;
        float effects, music;          // as stored
        float wantEffects, wantMusic;  // as applied
    };
    // The rows are: nothing stored, which means full volume; ordinary values; the two ends of the
    // range; then damaged ones. Not-a-number reads as 1, 7 and infinity come down to 1, and -2
    // comes up to 0.
    for (Case c : {Case{false, 0.f, 0.f, 1.f, 1.f}, Case{true, 0.3f, 0.8f, 0.3f, 0.8f}, Case{true, 0.f, 1.f, 0.f, 1.f},
                   Case{true, std::nanf(""), 7.f, 1.f, 1.f}, Case{true, -2.f, INFINITY, 0.f, 1.f}}) {
        // A fresh engine and store for each row, so no volume carries over from the row before.
        Engine engine;
        PrefStore::Scope store{PrefStore::OpenInMemory()};
        if (c.stored) {
            PrefStore::Instance().SetFloat(Constant::EffectsVolume, c.effects);
            PrefStore::Instance().SetFloat(Constant::MusicVolume, c.music);
        }
        auto& sound = *MakeSoundPlayer().GetComponent<SoundManager_Script>();
        const AudioMixer& mixer = engine.System<AudioMixer>();
        // A bus gain is the volume times its headroom, so full volume still leaves the mix below
        // full scale.
        EXPECT_FLOAT_EQ(mixer.busGain(AudioBus::Effects), c.wantEffects * SoundLevels::kEffectsHeadroom) << c.effects;
        EXPECT_FLOAT_EQ(mixer.busGain(AudioBus::Music), c.wantMusic * SoundLevels::kMusicHeadroom) << c.music;
        EXPECT_EQ(sound.GetChannel(SoundManager_Script::kMusicChannel)->bus(), AudioBus::Music);
        for (int channel : {SoundManager_Script::kEffectsChannel, SoundManager_Script::kResultChannel,
                            SoundManager_Script::kWhooshChannel})
            EXPECT_EQ(sound.GetChannel(channel)->bus(), AudioBus::Effects);
    }
}

TEST_F(SoundManagerScriptTest, TheFirstSoundPlayerIsTheSingletonAndSurvivesSceneLoads) {
    EXPECT_EQ(SoundManager_Script::_instance.get(), &sound);
    // Being in the persistent scene is what carries the player through the load below.
    EXPECT_EQ(player.scene(), &engine.persistentScene());
    engine.RegisterScene("Menu", [](Scene&) { MakeSoundPlayer("copy"); });
    sound.playMusic_Sound(sound.mmSound, 1.0f);
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));  // outside a frame the load is immediate
    EXPECT_EQ(engine.activeScene().name(), "Menu");
    // The handle turns false once its object is destroyed, so it can be tested after the tick,
    // where a plain pointer would dangle.
    Handle<GameObject> copy = GameObject::Find("copy");
    ASSERT_TRUE(copy) << "the copy lives until the end of the frame";
    EXPECT_EQ(SoundManager_Script::_instance.get(), &sound);
    engine.Tick(0.02f);
    EXPECT_FALSE(copy);
    EXPECT_EQ(SoundManager_Script::_instance.get(), &sound);
    EXPECT_TRUE(Channel(SoundManager_Script::kMusicChannel).isPlaying()) << "music plays on across the load";
}

// The same rule without a scene load: the first player keeps the singleton, and the later one
// goes.
TEST_F(SoundManagerScriptTest, ADuplicateInTheSameSceneIsGoneAtTheEndOfTheFrame) {
    Handle<GameObject> copy = MakeSoundPlayer("copy");
    EXPECT_EQ(SoundManager_Script::_instance.get(), &sound);
    EXPECT_TRUE(copy);
    engine.Tick(0.02f);
    EXPECT_FALSE(copy);
    EXPECT_EQ(SoundManager_Script::_instance.get(), &sound);
}

// The copy sits under a screen's transform. Neither a move to the persistent scene nor the removal
// of the duplicate may reach its parent.
TEST_F(SoundManagerScriptTest, ACopyInsideAScreenDoesNotDragTheScreenAlong) {
    auto& screen = GameObject::Create("Screen");
    Handle<GameObject> copy = Instantiate(
        [](GameObject& root) {
            SoundManager_Script::BuildChannels(root);
            root.AddComponent<SoundManager_Script>();
        },
        &screen.transform());
    EXPECT_EQ(screen.scene(), &engine.activeScene());
    engine.Tick(0.02f);
    EXPECT_FALSE(copy);
    EXPECT_EQ(screen.scene(), &engine.activeScene());
}

TEST_F(SoundManagerScriptTest, EachOperationPlaysItsClipOnItsChannel) {
    using Op = void (SoundManager_Script::*)();
    // One row for each call: the channel it must use and the clip that must be on it afterwards.
    struct Case {
        Op op;  // called through a local pointer: g++ 12 UBSan misreads a call through the fixture
        int channel;
        AudioClipPtr clip;
    };
    const Case cases[] = {
        {&SoundManager_Script::buttonClickSound, 1, sound.buttonClick},
        {&SoundManager_Script::CoinAddupSound, 1, sound.coins},
        {&SoundManager_Script::PowerUpSound, 1, sound.powersound},
        {&SoundManager_Script::BoostUpSound, 1, sound.boostSound},
        {&SoundManager_Script::UnlockedSound, 1, sound.levelunlockedSound},
        {&SoundManager_Script::WhooshSound, 3, sound.whooshClip},
    };
    SoundManager_Script* target = &sound;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip->name());
        (target->*c.op)();
        AudioSource& ch = Channel(c.channel);
        EXPECT_EQ(ch.clip(), c.clip);
        EXPECT_TRUE(ch.isPlaying());
        // Nothing has been mixed yet, so the position is still 0; the short tick moves it on,
        // which makes the return to 0 after the second call meaningful.
        EXPECT_EQ(ch.timeSamples(), 0);
        engine.Tick(0.01f);
        EXPECT_GT(ch.timeSamples(), 0);
        (target->*c.op)();
        EXPECT_EQ(ch.timeSamples(), 0) << "asking again starts the sound over";
    }
    // Result sounds have channel 2 to themselves and their own stop call, so they are checked
    // apart from the table.
    sound.levelFail_Or_CompleteSound(sound.levelComplete);
    EXPECT_EQ(Channel(2).clip(), sound.levelComplete);
    EXPECT_TRUE(Channel(2).isPlaying());
    sound.Stop_levelFail_Or_CompleteSound();
    EXPECT_FALSE(Channel(2).isPlaying());
}

TEST_F(SoundManagerScriptTest, AClickCutsTheCoinSoundButAWhooshDoesNot) {
    auto& mixer = engine.System<AudioMixer>();
    sound.CoinAddupSound();
    // Moves the coin sound on first, so that it is really playing when the click replaces it.
    mixer.Mix(441);
    sound.buttonClickSound();
    AudioSource& effects = Channel(SoundManager_Script::kEffectsChannel);
    EXPECT_EQ(effects.clip(), sound.buttonClick);
    // What is heard now is the click alone, at the effects' level: the coin is gone.
    const float level = mixer.busGain(AudioBus::Effects);
    const auto out = mixer.Mix(200);
    // The output interleaves left and right, so 2 * i is the left sample of frame i. Any remainder
    // of the coin sound would add to it and break the match.
    for (int i = 0; i < 200; ++i) ASSERT_FLOAT_EQ(out[2 * i], sound.buttonClick->Sample(i, 0) * level) << i;

    sound.WhooshSound();
    EXPECT_TRUE(effects.isPlaying());
    EXPECT_EQ(effects.clip(), sound.buttonClick);
    // Still at the 200 frames just mixed: the whoosh neither stopped nor restarted the click.
    EXPECT_EQ(effects.timeSamples(), 200);
    EXPECT_TRUE(Channel(SoundManager_Script::kWhooshChannel).isPlaying());
}

TEST_F(SoundManagerScriptTest, BoostUpSoundStopSilencesWhateverPlaysOnTheEffectsChannel) {
    SoundManager_Script* target = &sound;
    // Two different sounds show that the stop goes by channel, not by what is playing there.
    for (auto op : {&SoundManager_Script::buttonClickSound, &SoundManager_Script::CoinAddupSound}) {
        (target->*op)();
        sound.WhooshSound();
        sound.BoostUpSoundStop();
        AudioSource& effects = Channel(SoundManager_Script::kEffectsChannel);
        EXPECT_FALSE(effects.isPlaying());
        // The stop leaves the boost clip on the channel, even though another clip was playing.
        EXPECT_EQ(effects.clip(), sound.boostSound);
        EXPECT_TRUE(Channel(SoundManager_Script::kWhooshChannel).isPlaying()) << "other channels play on";
    }
}

TEST_F(SoundManagerScriptTest, MusicChannelPlaysFromTheStartAtTheGivenVolume) {
    AudioSource& music = Channel(SoundManager_Script::kMusicChannel);
    sound.playMusic_Sound(sound.mmSound, 0.4f);
    EXPECT_EQ(music.clip(), sound.mmSound);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.volume(), 0.4f);
    // Moves the music away from its start; otherwise the check for position 0 after the resume
    // would prove nothing.
    engine.Tick(0.5f);
    sound.gp_Sound_Stop();
    EXPECT_FALSE(music.isPlaying());
    sound.gp_Sound_Resume();
    EXPECT_TRUE(music.isPlaying());
    // Despite its name, the resume starts the track over.
    EXPECT_EQ(music.timeSamples(), 0);
    sound.playMusic_Sound(sound.gpSound, 1.0f);
    EXPECT_EQ(music.clip(), sound.gpSound);
    EXPECT_TRUE(music.loop()) << "the channel keeps its loop flag";
}

TEST_F(SoundManagerScriptTest, VolumePropertiesSetTheListenerAndMusicAndShowOnTheSliders) {
    std::vector<float> shownVolume, shownMusic;
    sound.volumeSlider = [&](float v) { shownVolume.push_back(v); };
    sound.musicSlider = [&](float v) { shownMusic.push_back(v); };
    sound.AudioListenerVolume(0.3f);
    sound.AudioListenerMusic(0.7f);
    sound.AudioListenerMusic(1.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    EXPECT_FLOAT_EQ(Channel(0).volume(), 1.0f);
    EXPECT_EQ(shownVolume, std::vector<float>{0.3f});
    // 1.5 is limited to 1 before it is shown, so the slider and the channel agree.
    EXPECT_EQ(shownMusic, (std::vector<float>{0.7f, 1.0f}));
}

// The menu's switches reach every screen: sound off silences effects and clicks, music off
// keeps the music channel quiet (its clip waits there for the switch), and the resume after
// a pause does not bring it back.
TEST_F(SoundManagerScriptTest, TheMenuSoundSwitchesSilenceTheSingleton) {
    // A status of 1 means switched off and 0 means on.
    Constant::SetSoundStatus(1);
    Constant::SetMusicStatus(1);
    sound.buttonClickSound();
    sound.playMusic_Sound(sound.gpSound, 1.0f);
    sound.gp_Sound_Resume();
    EXPECT_FALSE(Channel(1).isPlaying());
    EXPECT_FALSE(Channel(0).isPlaying());
    // The clip is put on the channel even while music is off, so the resume below can start it
    // without another playMusic_Sound.
    EXPECT_EQ(Channel(0).clip(), sound.gpSound);

    Constant::SetSoundStatus(0);
    Constant::SetMusicStatus(0);
    sound.buttonClickSound();
    sound.gp_Sound_Resume();
    EXPECT_TRUE(Channel(1).isPlaying());
    EXPECT_TRUE(Channel(0).isPlaying());
}

TEST_F(SoundManagerScriptTest, ForPlayEveryClipALevelHearsIsInAtOnceAndTheMenuMusicWhenWaitedFor) {
    // A second player beside the fixture's; it is used before any tick, while it still exists as a
    // duplicate.
    auto& other = GameObject::Create("level player").AddComponent<SoundManager_Script>();
    other.AssignLibraryClipsForPlay();
    const std::vector<std::pair<AudioClipPtr, std::string_view>> now = {
        {other.gpSound, ClipLibrary::kGameplayMusic},
        {other.buttonClick, ClipLibrary::kButtonClick},
        {other.levelFail, ClipLibrary::kLevelFail},
        {other.levelComplete, ClipLibrary::kLevelComplete},
        {other.coins, ClipLibrary::kCoin},
        {other.powersound, ClipLibrary::kPowerUp},
        {other.levelunlockedSound, ClipLibrary::kUnlock},
        {other.whooshClip, ClipLibrary::kWhoosh},
        {other.boostSound, ClipLibrary::kBoost}};
    // Checked before WaitForClips, because a level may need any of these at once. The menu music
    // is left out and looked at after the wait.
    for (const auto& [clip, name] : now) {
        SCOPED_TRACE(std::string(name));
        ASSERT_NE(clip, nullptr);
        // The same pointer, not just an equal sound: clips are shared through the library.
        EXPECT_EQ(clip, ClipLibrary::Get(name));
    }
    other.WaitForClips();
    EXPECT_TRUE(other.clipsReady());
    EXPECT_EQ(other.mmSound, ClipLibrary::Get(ClipLibrary::kMenuMusic));
}

TEST_F(SoundManagerScriptTest, AMissingChannelIsLoggedAndSkipped) {
    LogCapture logs;
    // A player without channel objects. Each of the two calls below must log one warning and carry
    // on.
    auto& bare = GameObject::Create("bare").AddComponent<SoundManager_Script>();
    bare.AssignLibraryClips();
    bare.WhooshSound();
    bare.playMusic_Sound(bare.gpSound, 1.0f);
    EXPECT_EQ(logs.Count("no channel", LogLevel::Warning), 2);
    // Now the channel is found but has nothing to play with, which is a different warning; again
    // two calls give two.
    bare.gameObject().CreateChild("Music");  // a channel object without its audio source
    bare.gp_Sound_Stop();
    bare.AudioListenerMusic(0.5f);
    EXPECT_EQ(logs.Count("has no audio source", LogLevel::Warning), 2);
}

TEST_F(SoundManagerScriptTest, StatsSoundPlaysEachTimeItsPanelIsShown) {
    auto& panel = Instantiate([&](GameObject& root) {
        auto& src = root.AddComponent<AudioSource>();
        // With playOnAwake off, a sound that plays must have been started by the handler.
        src.playOnAwake(false);
        src.clip(ClipLibrary::Get(ClipLibrary::kWhoosh));
        root.AddComponent<statsSoundHandler>().StatsSound = src;
    });
    auto& src = *panel.GetComponent<AudioSource>();
    EXPECT_TRUE(src.isPlaying());
    engine.Tick(0.1f);
    panel.SetActive(false);
    EXPECT_FALSE(src.isPlaying());
    panel.SetActive(true);
    EXPECT_TRUE(src.isPlaying());
    // Showing the panel again plays the sound from its beginning, not from where hiding it cut it
    // off.
    EXPECT_EQ(src.timeSamples(), 0);
    // Handler before the source on the object: the sound still starts with the panel.
    auto& other = Instantiate([&](GameObject& root) {
        auto& handler = root.AddComponent<statsSoundHandler>();
        auto& s = root.AddComponent<AudioSource>();
        s.playOnAwake(false);
        s.clip(ClipLibrary::Get(ClipLibrary::kCoin));
        handler.StatsSound = s;
    });
    EXPECT_TRUE(other.GetComponent<AudioSource>()->isPlaying());
    GameObject::Create("empty").AddComponent<statsSoundHandler>();  // nothing to play: no crash
}

}  // namespace
