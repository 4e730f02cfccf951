/*
 * Drives the sound manager against real audio sources on a hand-stepped engine, then checks clip,
 * loop flag, volume, pitch and play state along with the preference keys its switches write. The
 * fixture builds one source for effects and one for music and wires both in by hand. Effects start
 * a frame or more after the request, so those tests tick the engine before looking, whereas music
 * is checked straight after the call. Preferences live in memory for the length of a test.
 */
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Time.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"

using namespace engine;

namespace {

struct SoundManagerTest : ::testing::Test {
    // Members are built in declaration order, so the engine and the in-memory store are in place
    // before the first object is created.
    Engine engine;
    PrefStore::Scope store{PrefStore::OpenInMemory()};
    GameObject& go = GameObject::Create("Sounds");
    AudioSource& effects = go.CreateChild("Effects").AddComponent<AudioSource>();
    AudioSource& music = go.CreateChild("Music").AddComponent<AudioSource>();
    SoundManager& manager = go.AddComponent<SoundManager>();
    SoundManagerTest() {
        go.AddComponent<AudioListener>();
        // Neither source may start by itself, or the isPlaying checks would not show what the
        // manager did.
        effects.playOnAwake(false);
        music.playOnAwake(false);
        manager.AssignLibraryClips();
        manager.SoundAudioSource = effects;
        manager.MusicAudioSource = music;
    }
    PrefStore& prefs() { return PrefStore::Instance(); }
};

TEST_F(SoundManagerTest, PlaySoundPicksClipLoopAndVolumeByIdOnTheNextFrame) {
    struct Case {
        int id;
        AudioClipPtr clip;
        bool loop;
        float volume;
    };
    const Case cases[] = {
        {0, manager.buttonClickSound, false, 0.5f}, {1, manager.levelSuccessSound, true, 1.0f},
        {2, manager.levelFailSound, false, 1.0f},   {39, manager.levelFail2Sound, false, 1.0f},
        {44, manager.TypingSound, false, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        effects.Stop();
        // A volume that no case expects, on a stopped source, keeps one case's result from passing
        // as the next one's: IDs 2 and 39 both end at 1.0.
        effects.volume(0.1f);
        manager.PlaySound(c.id);
        EXPECT_EQ(manager.mSoundCurrentID, c.id);
        EXPECT_FALSE(effects.isPlaying()) << "even a delay of 0 waits for the next frame";
        engine.Tick(0.02f);
        EXPECT_EQ(effects.clip(), c.clip);
        EXPECT_EQ(effects.loop(), c.loop);
        EXPECT_FLOAT_EQ(effects.volume(), c.volume);
        EXPECT_FLOAT_EQ(effects.pitch(), 1.0f);
        EXPECT_TRUE(effects.isPlaying());
    }
}

TEST_F(SoundManagerTest, AnUnknownIdPlaysNothingButIsRecorded) {
    manager.PlaySound(2);
    engine.Tick(0.02f);
    // Silences ID 2 so that a playing source afterwards could come only from ID 7.
    effects.Stop();
    manager.PlaySound(7);
    engine.Tick(0.02f);
    EXPECT_FALSE(effects.isPlaying());
    EXPECT_EQ(manager.mSoundCurrentID, 7);
    EXPECT_EQ(manager.mSoundPreviousID, 2);
}

TEST_F(SoundManagerTest, TheMenuSoundSwitchSilencesItButItsOwnSoundKeyDoesNot) {
    // The stored values read as "off" flags: StopSound writes 1 and StartSound writes 0.
    manager.StopSound();
    EXPECT_EQ(prefs().GetInt("SoundStatus", -1), 1);
    manager.PlaySound(0);
    engine.Tick(0.02f);
    EXPECT_TRUE(effects.isPlaying()) << "\"SoundStatus\" is not what PlaySound reads";
    manager.StartSound();
    EXPECT_EQ(prefs().GetInt("SoundStatus", -1), 0);

    effects.Stop();
    // Here 1 silences too, but through the status that PlaySound does consult, so ID 1 never
    // starts and 0 stays the current ID.
    Constant::SetSoundStatus(1);
    manager.PlaySound(1);
    engine.Tick(0.02f);
    EXPECT_FALSE(effects.isPlaying());
    EXPECT_EQ(manager.mSoundCurrentID, 0) << "returns before recording the ID";
}

TEST_F(SoundManagerTest, MusicKeysAreRecordedAndStopMusicLeavesTheMusicPlaying) {
    // Muted and quiet beforehand, to show that PlayMusic undoes both.
    music.mute(true);
    music.volume(0.2f);
    manager.PlayMusic(1);
    EXPECT_EQ(music.clip(), manager.gamePlayMusic);
    EXPECT_FALSE(music.mute());
    EXPECT_EQ(music.volume(), 1.0f);
    EXPECT_TRUE(music.isPlaying());
    manager.PlayMusic(0);
    EXPECT_EQ(music.clip(), manager.menuMusic);
    // ID 2 selects no music, so the clip chosen by ID 0 stays.
    manager.PlayMusic(2);
    EXPECT_EQ(music.clip(), manager.menuMusic);

    manager.StopMusic();
    EXPECT_EQ(prefs().GetInt("MusicStatus", -1), 1);
    EXPECT_TRUE(music.isPlaying());
    // StopMusic records its status without touching the source, so the source is stopped by hand
    // before StartMusic can be seen to start it.
    music.Stop();
    manager.StartMusic();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(prefs().GetInt("MusicStatus", -1), 0);
    manager.changeVolume();
    EXPECT_FALSE(prefs().HasKey("Sound"));
}

TEST_F(SoundManagerTest, DelayedSoundWaitsGameTimeAndItsLastArgumentIsTheVolume) {
    // At half speed the ticks bring game time to 0.5, 1.1 and 1.6 s, so the 1.0 s sound fires in
    // the second tick and the 1.5 s sound in the third.
    Time::timeScale(0.5f);
    manager.StartRoutine(manager.PlaySoundWithDelay(effects, manager.TypingSound, 1.0f, true, 0.25f));
    manager.StartRoutine(manager.PlaySoundWithDelay(effects, manager.levelFailSound, 1.5f, false, 0.75f));
    engine.Tick(1.0f);  // half a second of game time
    EXPECT_FALSE(effects.isPlaying());
    engine.Tick(1.2f);
    EXPECT_EQ(effects.clip(), manager.TypingSound);
    EXPECT_TRUE(effects.loop());
    EXPECT_FLOAT_EQ(effects.volume(), 0.25f);
    EXPECT_FLOAT_EQ(effects.pitch(), 1.0f);
    engine.Tick(1.0f);
    EXPECT_EQ(effects.clip(), manager.levelFailSound) << "the last one to fire wins";
    EXPECT_FALSE(effects.loop());
    EXPECT_FLOAT_EQ(effects.volume(), 0.75f);
}

TEST_F(SoundManagerTest, ItSurvivesSceneLoadsFromItsFirstFrameAndCopesWithoutSources) {
    EXPECT_NE(go.scene(), &engine.persistentScene());
    engine.Tick(0.02f);
    EXPECT_EQ(go.scene(), &engine.persistentScene());

    LogCapture logs;
    manager.SoundAudioSource.Reset();
    manager.MusicAudioSource.Reset();
    manager.PlaySound(0);
    manager.PlayMusic(0);
    manager.StartMusic();
    engine.Tick(0.02f);
    EXPECT_EQ(logs.Count("no effects source", LogLevel::Warning), 1);
    // One warning comes from PlayMusic and one from StartMusic, which still writes its status
    // without a source.
    EXPECT_EQ(logs.Count("no music source", LogLevel::Warning), 2);
    EXPECT_EQ(prefs().GetInt("MusicStatus", -1), 0);
}

}  // namespace
