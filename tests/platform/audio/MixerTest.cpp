/*
 * Renders sound in blocks with Mix, or through engine frames with Tick, and compares the
 * interleaved stereo output and the source positions with values worked out from the clips. The
 * fixture holds an engine, its mixer and one enabled listener, without which the mix is silent. A
 * test makes a source, starts it and then advances it. Each block moves the positions on, so the
 * number and size of earlier calls decide which clip frames are expected next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

// A quiet, non-repeating mono signal: every frame is different, so an offset shows.
AudioClipPtr MakeClip(int frames, float amp = 0.3f, int channels = 1) {
    std::vector<float> s(static_cast<std::size_t>(frames) * channels);
    // Channels differ in phase and level. Channel 0 is scaled by 0.5, so with the default amp it
    // peaks near 0.15; channel 1 is scaled by 1.0 and shifted by 1.3 radians.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[static_cast<std::size_t>(i) * channels + c] = amp * std::sin(0.05f * i + 1.3f * c) * (0.5f + 0.5f * c);
    return AudioClip::Create("test", std::move(s), channels);
}

// A flat signal makes the output equal the plain sum of the levels at any position, so tests of
// gain need not follow clip frames.
AudioClipPtr Constant(float value, int frames) {
    return AudioClip::Create("dc", std::vector<float>(static_cast<std::size_t>(frames), value), 1);
}

// The members depend on their order: the engine must be live before its mixer is asked for and
// before the static GameObject::Create can make an object in it.
struct MixerTest : ::testing::Test {
    Engine engine;
    AudioMixer& mixer = engine.System<AudioMixer>();
    GameObject& ears = GameObject::Create("ears");
    MixerTest() { ears.AddComponent<AudioListener>(); }

    // Makes a source that stays silent until the test calls Play, because playOnAwake is off
    // before it gets a clip. The component belongs to its GameObject, so the reference is good
    // only until that object is destroyed.
    AudioSource& Source(AudioClipPtr clip, const std::string& name = "source") {
        auto& src = GameObject::Create(name).AddComponent<AudioSource>();
        src.playOnAwake(false);
        src.clip(std::move(clip));
        return src;
    }
};

TEST_F(MixerTest, OneSourceReproducesTheClipScaledByItsVolumeAndTheListenerVolume) {
    const auto clip = MakeClip(500);
    struct Case {
        float volume, listener;
    };
    for (Case c : {Case{1.0f, 1.0f}, Case{0.5f, 1.0f}, Case{1.0f, 0.25f}, Case{0.6f, 0.5f}, Case{0.0f, 1.0f}}) {
        auto& src = Source(clip);
        src.volume(c.volume);
        AudioListener::volume(c.listener);
        // The levels are set before Play, and the output must match from frame 0 on, so a new
        // sound starts at its full level without a glide. With 0.6 and 0.5 each sample is scaled
        // by 0.3.
        src.Play();
        const auto out = mixer.Mix(400);
        for (int i = 0; i < 400; ++i) {
            const float want = clip->Sample(i, 0) * c.volume * c.listener;
            ASSERT_FLOAT_EQ(out[2 * i], want) << "frame " << i << " volume " << c.volume;
            ASSERT_FLOAT_EQ(out[2 * i + 1], want);
        }
        // Every case adds another source to the same mixer, so the last one must stop or it would
        // be heard in the next case.
        src.Stop();
    }
}

TEST_F(MixerTest, StereoClipKeepsItsChannels) {
    const auto clip = MakeClip(300, 0.3f, 2);
    Source(clip).Play();
    const auto out = mixer.Mix(300);
    for (int i = 0; i < 300; ++i) {
        ASSERT_FLOAT_EQ(out[2 * i], clip->Sample(i, 0));
        ASSERT_FLOAT_EQ(out[2 * i + 1], clip->Sample(i, 1));
    }
}

TEST_F(MixerTest, PitchResamplesTheClip) {
    const auto clip = MakeClip(1000);
    auto& src = Source(clip);
    src.pitch(2.0f);
    src.Play();
    auto out = mixer.Mix(300);
    for (int i = 0; i < 300; ++i) ASSERT_NEAR(out[2 * i], clip->Sample(2 * i, 0), 1e-6f);
    // At pitch 2, 300 output frames use up 600 clip frames.
    EXPECT_EQ(src.timeSamples(), 600);

    // Play starts the clip over from frame 0, although the position stood at 600.
    src.pitch(0.5f);
    src.Play();
    out = mixer.Mix(200);
    for (int i = 0; i < 100; ++i) {
        // At pitch 0.5, clip frame i lands on output frame 2i, which is index 4i in the
        // interleaved block. Output frame 2i + 1, at index 4i + 2, falls half-way to the next clip
        // frame.
        ASSERT_NEAR(out[4 * i], clip->Sample(i, 0), 1e-6f);
        // Half-way frames are interpolated between neighbours.
        ASSERT_NEAR(out[4 * i + 2], 0.5f * (clip->Sample(i, 0) + clip->Sample(i + 1, 0)), 1e-6f);
    }
}

TEST_F(MixerTest, LoopingWrapsAndAOneShotClipEnds) {
    const auto clip = MakeClip(100);
    auto& looped = Source(clip, "looped");
    looped.loop(true);
    looped.Play();
    auto out = mixer.Mix(250);
    for (int i = 0; i < 250; ++i) ASSERT_FLOAT_EQ(out[2 * i], clip->Sample(i % 100, 0)) << i;
    EXPECT_TRUE(looped.isPlaying());
    // 250 frames are two full turns of the 100-frame clip and 50 frames of the third.
    EXPECT_EQ(looped.timeSamples(), 50);
    looped.Stop();

    auto& once = Source(clip, "once");
    once.Play();
    out = mixer.Mix(250);
    for (int i = 0; i < 100; ++i) ASSERT_FLOAT_EQ(out[2 * i], clip->Sample(i, 0));
    // The clip ends inside the block, and the rest of that block must be exact silence. The source
    // then reports itself stopped and its position back at 0.
    for (int i = 100; i < 250; ++i) ASSERT_EQ(out[2 * i], 0.0f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(once.time(), 0.0f);
}

TEST_F(MixerTest, StoppingOneSourceLeavesTheOthers) {
    auto& a = Source(Constant(0.1f, 10000), "a");
    auto& b = Source(Constant(0.2f, 10000), "b");
    a.Play();
    b.Play();
    auto out = mixer.Mix(10);
    EXPECT_NEAR(out[0], 0.3f, 1e-6f);
    a.Stop();
    out = mixer.Mix(10);
    // Stop works from the first sample of the next block: the level is 0.2 throughout, with no
    // tail of the stopped source.
    for (float s : out) ASSERT_NEAR(s, 0.2f, 1e-6f);
    EXPECT_TRUE(b.isPlaying());
    EXPECT_FALSE(a.isPlaying());
}

TEST_F(MixerTest, PlayCutsOnlyTheSourcesOwnSoundAndOneShotsLayer) {
    auto& src = Source(Constant(0.1f, 10000));
    src.Play();
    mixer.Mix(50);
    src.PlayOneShot(Constant(0.05f, 100), 2.0f);  // 0.05 × 2 on top
    auto out = mixer.Mix(10);
    EXPECT_NEAR(out[0], 0.2f, 1e-6f);
    src.clip(Constant(0.3f, 10000));
    src.Play();  // the new clip replaces the old one; the one-shot goes on
    out = mixer.Mix(10);
    // The new clip gives 0.3 and the one-shot still adds 0.05 × 2 = 0.1. The source's position
    // counts only the new clip, hence 10 and not 70.
    EXPECT_NEAR(out[0], 0.4f, 1e-6f);
    EXPECT_EQ(src.timeSamples(), 10);
    // The one-shot has played 20 of its 100 frames by now, so this block carries it past its end.
    mixer.Mix(100);
    EXPECT_EQ(src.oneShotCount(), 0);
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(MixerTest, PauseHoldsThePositionAndMuteKeepsTimeRunning) {
    auto& src = Source(MakeClip(1000));
    src.Play();
    mixer.Mix(100);
    src.Pause();
    EXPECT_FALSE(src.isPlaying());
    mixer.Mix(100);
    // The block rendered during the pause leaves the position where the first 100 frames put it.
    EXPECT_EQ(src.timeSamples(), 100);
    src.UnPause();
    src.mute(true);
    mixer.Mix(200);  // the mute fades in over a few milliseconds, so it does not click
    const auto out = mixer.Mix(100);
    for (float s : out) ASSERT_EQ(s, 0.0f);
    // 100 frames before the pause and 200 + 100 while muted make 400. The paused block adds
    // nothing.
    EXPECT_EQ(src.timeSamples(), 400);
}

TEST_F(MixerTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
    auto& game = Source(Constant(0.1f, 10000), "game");
    auto& menu = Source(Constant(0.2f, 10000), "menu");
    menu.ignoreListenerPause(true);
    game.Play();
    menu.Play();
    AudioListener::pause(true);
    const auto out = mixer.Mix(20);
    EXPECT_NEAR(out[0], 0.2f, 1e-6f);
    // The held source has not moved at all, while the one that ignores the pause played the whole
    // block.
    EXPECT_EQ(game.timeSamples(), 0);
    EXPECT_EQ(menu.timeSamples(), 20);
    AudioListener::pause(false);
}

TEST_F(MixerTest, WithoutAnEnabledListenerTheMixIsSilentButTimePasses) {
    LogCapture logs;
    auto& src = Source(Constant(0.2f, 10000));
    src.Play();
    ears.GetComponent<AudioListener>()->enabled(false);
    auto out = mixer.Mix(100);
    for (float s : out) ASSERT_EQ(s, 0.0f);
    // A second silent block shows two things: the position goes on to 200, and the warning is not
    // repeated.
    mixer.Mix(100);
    EXPECT_EQ(src.timeSamples(), 200);
    EXPECT_EQ(logs.Count("no AudioListener", LogLevel::Warning), 1) << "said once, not every block";
    ears.GetComponent<AudioListener>()->enabled(true);
    out = mixer.Mix(10);
    // The level is back on the first sample after the listener is enabled, without a fade.
    EXPECT_NEAR(out[0], 0.2f, 1e-6f);
}

TEST_F(MixerTest, LoudSumsAreBentSmoothlyBelowFullScale) {
    EXPECT_EQ(AudioMixer::SoftClip(0.5f), 0.5f);
    EXPECT_EQ(AudioMixer::SoftClip(-0.8f), -0.8f);
    float previous = 0.0f;
    // The curve may never fall as its input grows and must mirror itself for negative input. Below
    // an input of 2 it stays strictly under 1; from there on 1 itself is allowed.
    for (float x = 0.0f; x < 20.0f; x += 0.01f) {
        const float y = AudioMixer::SoftClip(x);
        ASSERT_GE(y, previous);
        ASSERT_LE(y, 1.0f);
        if (x < 2.0f) {
            ASSERT_LT(y, 1.0f);
        }
        ASSERT_EQ(AudioMixer::SoftClip(-x), -y);
        previous = y;
    }
    for (int i = 0; i < 2; ++i) Source(Constant(0.5f, 1000), "loud").Play();
    // Two sources at 0.5 sum to full scale, 1.0, and must come out a little below it.
    for (float s : mixer.Mix(100)) ASSERT_TRUE(s > 0.9f && s < 1.0f) << s;
}

// A full-scale sine: the loudest clip there can be, so sums of it overrun the mix at once.
AudioClipPtr Sine(float hz, int frames, float amp = 1.0f) {
    std::vector<float> s(static_cast<std::size_t>(frames));
    // One second of frames holds hz whole cycles, so a clip of kDefaultFrequency frames at 440 Hz
    // has 440.
    for (int i = 0; i < frames; ++i) s[i] = amp * std::sin(6.2831853f * hz * i / AudioClip::kDefaultFrequency);
    return AudioClip::Create("sine", std::move(s), 1);
}

// Gives the largest magnitude from index from onward, or 0 when there is nothing to look at. The
// index counts samples, so stereo frame n begins at 2n.
float Peak(const std::vector<float>& samples, std::size_t from = 0) {
    float peak = 0.0f;
    for (std::size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

TEST_F(MixerTest, BusesScaleOnlyTheirOwnSourcesByHeadroomTimesVolume) {
    auto& effect = Source(Constant(0.2f, 100000), "effect");
    auto& music = Source(Constant(0.1f, 100000), "music");
    music.bus(AudioBus::Music);
    effect.Play();
    music.Play();
    struct Case {
        float effectsVolume, effectsHeadroom, musicVolume, musicHeadroom;
    };
    // The sources play on through all cases. The fourth, for example, expects 0.2 × 0.8 × 0.5 +
    // 0.1 × 0.6 × 0.25 = 0.08 + 0.015 = 0.095.
    for (Case c : {Case{1.0f, 1.0f, 1.0f, 1.0f}, Case{0.5f, 1.0f, 1.0f, 1.0f}, Case{1.0f, 1.0f, 0.0f, 1.0f},
                   Case{0.8f, 0.5f, 0.6f, 0.25f}, Case{0.0f, 0.7f, 1.0f, 0.0f}}) {
        mixer.busVolume(AudioBus::Effects, c.effectsVolume);
        mixer.busHeadroom(AudioBus::Effects, c.effectsHeadroom);
        mixer.busVolume(AudioBus::Music, c.musicVolume);
        mixer.busHeadroom(AudioBus::Music, c.musicHeadroom);
        mixer.Mix(500);  // a change of level is spread over a few milliseconds
        const float want = 0.2f * c.effectsVolume * c.effectsHeadroom + 0.1f * c.musicVolume * c.musicHeadroom;
        for (float s : mixer.Mix(50)) ASSERT_NEAR(s, want, 1e-6f) << c.effectsVolume << " " << c.musicVolume;
    }
}

TEST_F(MixerTest, ABusLevelChangeGlidesInsteadOfClicking) {
    auto& src = Source(Constant(0.5f, 100000));
    src.Play();
    mixer.Mix(100);
    mixer.busVolume(AudioBus::Effects, 0.0f);
    const auto out = mixer.Mix(200);
    // Neighbouring frames of the left channel may differ by at most 0.5 / 64, about 0.0078. The
    // fall from 0.5 to 0 therefore takes at least 64 frames, and it must be over by the last frame
    // of the block.
    for (int i = 1; i < 200; ++i) ASSERT_LE(std::fabs(out[2 * i] - out[2 * i - 2]), 0.5f / 64) << i;
    EXPECT_EQ(out[2 * 199], 0.0f);
}

TEST_F(MixerTest, BadBusLevelsAreRefusedWithALogLine) {
    LogCapture logs;
    mixer.busVolume(AudioBus::Music, 0.4f);
    mixer.busVolume(AudioBus::Music, std::nanf(""));
    mixer.busHeadroom(AudioBus::Effects, INFINITY);
    // Refused values leave the earlier setting alone: the volume keeps 0.4 and the headroom its
    // default of 1.
    EXPECT_EQ(mixer.busVolume(AudioBus::Music), 0.4f);
    EXPECT_EQ(mixer.busHeadroom(AudioBus::Effects), 1.0f);
    EXPECT_EQ(logs.Count("refused", LogLevel::Warning), 2);
    // Finite values out of range are not refused but brought to the nearest limit: 3 becomes 1,
    // and a headroom of -1 gives a gain of 0 instead of turning the signal over.
    mixer.busVolume(AudioBus::Effects, 3.0f);
    mixer.busHeadroom(AudioBus::Music, -1.0f);
    EXPECT_EQ(mixer.busVolume(AudioBus::Effects), 1.0f);
    EXPECT_EQ(mixer.busGain(AudioBus::Music), 0.0f);
}

// However many full-scale sources sound at once, the mix stays clear of full scale, and it is
// turned down as a whole: the sum keeps its wave shape instead of flattening into a square.
TEST_F(MixerTest, AnyNumberOfLoudSourcesIsTurnedDownNotClipped) {
    const auto clip = Sine(440.0f, AudioClip::kDefaultFrequency);
    for (int count : {1, 2, 4, 32, 64}) {
        std::vector<AudioSource*> sources;
        for (int i = 0; i < count; ++i) {
            sources.push_back(&Source(clip, "loud"));
            sources.back()->Play();
        }
        const auto out = mixer.Mix(AudioMixer::kOutputRate / 2);
        ASSERT_LT(Peak(out), 0.99f) << count << " sources";
        // Past the first cycle the gain holds still, so each sample is the sum scaled alike.
        const float gain = mixer.limiterGain();
        // The limit applies even to a single source, since a full-scale sine alone already passes
        // the 0.99 asked for above.
        EXPECT_LT(gain, 1.0f);
        for (int i = 200; i < AudioMixer::kOutputRate / 2; ++i) {
            const float sum = count * clip->Sample(i, 0);
            // Samples beyond the knee are also bent by the soft clip, so they no longer equal sum
            // × gain. Only those below it can show that the gain is the same for all.
            if (std::fabs(sum * gain) < AudioMixer::kSoftClipKnee) {
                ASSERT_NEAR(out[2 * i], sum * gain, 2e-3f) << count << " sources, frame " << i;
            }
        }
        // Destroying an object is put off to the end of a frame. The empty tick carries it out, so
        // the next count does not start with these sources still in the mix.
        for (AudioSource* s : sources) Object::Destroy(s->gameObject());
        engine.Tick(0.0f);
    }
}

TEST_F(MixerTest, AfterABurstTheLimiterLetsGoAndTheMixIsTheSumAgain) {
    const auto burst = Sine(200.0f, AudioClip::kDefaultFrequency / 10);
    // Eight sines in step add up to a peak near 8, which forces the gain far down.
    for (int i = 0; i < 8; ++i) Source(burst, "burst").Play();
    auto& quiet = Source(MakeClip(AudioClip::kDefaultFrequency * 3));
    quiet.Play();
    mixer.Mix(AudioMixer::kOutputRate / 10);
    EXPECT_LT(mixer.limiterGain(), 0.5f);
    // The gain comes back smoothly, never in a jump.
    float last = mixer.limiterGain();
    // The count of 100 blocks is a bound: a limiter that never recovered would end the loop and
    // fail the check below instead of running for ever.
    for (int block = 0; block < 100 && mixer.limiterGain() < 1.0f; ++block) {
        mixer.Mix(441);
        ASSERT_GE(mixer.limiterGain(), last);
        ASSERT_LT(mixer.limiterGain() - last, 0.1f);
        last = mixer.limiterGain();
    }
    EXPECT_EQ(mixer.limiterGain(), 1.0f);
    // The position must be read before the next block, because Mix moves it on. Output frame i
    // then corresponds to clip frame at + i, unscaled because the gain is exactly 1.
    const int at = quiet.timeSamples();
    const auto out = mixer.Mix(300);
    for (int i = 0; i < 300; ++i) ASSERT_FLOAT_EQ(out[2 * i], quiet.clip()->Sample(at + i, 0)) << i;
}

TEST_F(MixerTest, FramesRenderTheRealTimeThatPassedEvenWhenTheGameIsPaused) {
    // Capturing makes the frames render without a device and keeps what they rendered for the
    // checks below.
    mixer.capture(true);
    auto& src = Source(MakeClip(AudioClip::kDefaultFrequency * 2));
    src.Play();
    Time::timeScale(0.0001f);
    // 25 frames of 0.02 s are half a second of real time, while game time hardly moves at this
    // scale.
    for (int i = 0; i < 25; ++i) engine.Tick(0.02f);
    EXPECT_NEAR(src.time(), 0.5f, 2.0f / AudioClip::kDefaultFrequency);
    // Half a second of stereo holds kDefaultFrequency samples in all. The tolerance of 2 samples
    // allows one frame of rounding.
    EXPECT_NEAR(static_cast<double>(mixer.captured().size()), AudioClip::kDefaultFrequency, 2.0);
    // What the frames rendered is the clip itself, without gaps at frame boundaries.
    for (int i = 0; i < 20000; ++i) ASSERT_FLOAT_EQ(mixer.captured()[2 * i], src.clip()->Sample(i, 0)) << i;
}

TEST_F(MixerTest, ALongFrameSkipsAheadWithoutRenderingItAll) {
    mixer.capture(true);
    auto& src = Source(MakeClip(1000));
    src.loop(true);
    src.Play();
    engine.Tick(100.0f);
    // The rendered part is capped at kMaxRenderFrames, two samples each, yet the position moves by
    // the full 100 seconds, taken modulo the clip's 1000 frames.
    EXPECT_EQ(mixer.captured().size(), static_cast<std::size_t>(AudioMixer::kMaxRenderFrames) * 2);
    EXPECT_EQ(src.timeSamples(), (100 * AudioClip::kDefaultFrequency) % 1000);
    mixer.capture(false);
    engine.Tick(0.5f);  // headless: nothing rendered, the position still follows the clock
    EXPECT_EQ(src.timeSamples(), (int)((100.5 * AudioClip::kDefaultFrequency)) % 1000);
}

// Headless frames move on every source that sounds, however it came to sound, and it goes on
// after a source fell silent and sounds again.
TEST_F(MixerTest, HeadlessFramesMoveOnEverySourceThatSounds) {
    // Gives the whole number of output frames due by the current real time. Expected positions are
    // the difference of two such totals, so rounding in single frames does not add up.
    const auto rendered = [] {
        return static_cast<int>(std::floor(Time::realtimeAsDouble() * AudioMixer::kOutputRate));
    };
    const auto clip = MakeClip(AudioClip::kDefaultFrequency * 10);
    auto& played = Source(clip, "played");
    auto& resumed = Source(clip, "resumed");
    auto& woken = Source(clip, "woken");
    auto& again = Source(MakeClip(1000), "again");
    auto& layered = Source(clip, "layered");
    auto& idle = Source(clip, "idle");
    woken.gameObject().SetActive(false);
    engine.Tick(0.02f);
    const int start = rendered();
    played.Play();
    resumed.Play();
    resumed.Pause();
    again.Play();
    layered.PlayOneShot(MakeClip(1000));
    woken.Play();  // while its object is off: it sounds once the object comes on
    engine.Run(2, 0.02f);
    EXPECT_FALSE(again.isPlaying()) << "1000 frames are over within two frames";
    EXPECT_EQ(layered.oneShotCount(), 0);
    EXPECT_EQ(resumed.timeSamples(), 0);
    // From here the woken and the resumed source both begin to move, so their positions are
    // measured from this moment, and the played one from the earlier start.
    woken.gameObject().SetActive(true);
    const int woke = rendered();
    resumed.UnPause();
    again.Play();
    layered.PlayOneShot(clip);
    engine.Run(3, 0.02f);
    EXPECT_EQ(played.timeSamples(), rendered() - start);
    EXPECT_EQ(woken.timeSamples(), rendered() - woke);
    EXPECT_EQ(resumed.timeSamples(), rendered() - woke);
    EXPECT_FALSE(again.isPlaying()) << "it sounded again and ended again";
    // The second one-shot uses the ten-second clip, so unlike the first it is still sounding.
    EXPECT_EQ(layered.oneShotCount(), 1);
    EXPECT_EQ(idle.timeSamples(), 0);
    // The four are played, resumed, woken and layered. The short clip has ended again and the idle
    // source was never started.
    EXPECT_EQ(mixer.activeSourceCount(), 4);
}

TEST_F(MixerTest, SourcesLeaveTheMixWhenDisabledOrDestroyed) {
    auto& src = Source(Constant(0.2f, 100000));
    src.Play();
    EXPECT_EQ(mixer.activeSourceCount(), 1);
    src.gameObject().SetActive(false);
    EXPECT_FALSE(src.isPlaying());
    // Disabling takes the source out of the mixer altogether. Enabling puts it back in the count
    // but does not resume what it was playing.
    EXPECT_EQ(mixer.sourceCount(), 0);
    src.gameObject().SetActive(true);
    EXPECT_EQ(mixer.sourceCount(), 1);
    EXPECT_FALSE(src.isPlaying()) << "no clip plays on its own unless asked";
    Object::Destroy(src.gameObject());
    // Destruction is carried out at the end of a frame, so the count drops only after a tick.
    engine.Tick(0.0f);
    EXPECT_EQ(mixer.sourceCount(), 0);
    for (float s : mixer.Mix(10)) ASSERT_EQ(s, 0.0f);
}

TEST_F(MixerTest, PlayOnAwakeStartsASourceWhenItIsEnabled) {
    const auto clip = Constant(0.2f, 100000);
    // The clip is set inside the builder, before the component wakes, so a source with the default
    // settings finds a clip to start and nobody has to call Play.
    auto& go = engine::Instantiate([&](GameObject& root) { root.AddComponent<AudioSource>().clip(clip); });
    EXPECT_TRUE(go.GetComponent<AudioSource>()->isPlaying());
}

TEST_F(MixerTest, BadValuesAreRefusedWithALogLine) {
    LogCapture logs;
    auto& src = Source(MakeClip(100));
    src.volume(std::nanf(""));
    src.pitch(INFINITY);
    EXPECT_EQ(src.volume(), 1.0f);
    EXPECT_EQ(src.pitch(), 1.0f);
    // Only non-finite values are refused. These two are limited to 1 and 0 without a "refused"
    // line, which keeps that count at 2.
    src.volume(4.0f);
    src.pitch(-2.0f);
    EXPECT_EQ(src.volume(), 1.0f);
    EXPECT_EQ(src.pitch(), 0.0f);
    src.clip(nullptr);
    src.Play();
    EXPECT_FALSE(src.isPlaying());
    src.PlayOneShot(nullptr);
    EXPECT_EQ(logs.Count("refused", LogLevel::Warning), 2);
    // One warning comes from Play on a source without a clip and one from the null one-shot.
    EXPECT_EQ(logs.Count("no clip", LogLevel::Warning), 2);

    // Five channels give an empty clip. Eleven samples in two channels give 5 whole frames and
    // lose the odd one, and a NaN sample becomes silence. Together the three log one error and two
    // warnings.
    EXPECT_EQ(AudioClip::Create("five", std::vector<float>(10, 0.0f), 5)->samples(), 0);
    EXPECT_EQ(AudioClip::Create("odd", std::vector<float>(11, 0.0f), 2)->samples(), 5);
    const auto nan = AudioClip::Create("nan", {0.1f, std::nanf(""), 0.2f});
    EXPECT_EQ(nan->Sample(1, 0), 0.0f);
    EXPECT_EQ(logs.Count("AudioClip", LogLevel::Error), 1);
    EXPECT_EQ(logs.Count("AudioClip", LogLevel::Warning), 2);
    for (float s : mixer.Mix(10)) ASSERT_EQ(s, 0.0f);
}

TEST_F(MixerTest, WhenNoDeviceOpensTheMixerSaysSoOnceAndGoesOn) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // The text is copied because a later setenv may change or free what getenv returned. A null
    // pointer is remembered apart from an empty value, so an unset variable is unset again
    // afterwards.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "kt-no-such-driver", 1);
    LogCapture logs(LogLevel::Info);
    EXPECT_FALSE(mixer.OpenDevice());
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_FALSE(mixer.deviceOpen());
    EXPECT_EQ(logs.Count("null device", LogLevel::Warning), 1);
    EXPECT_EQ(logs.lines().size(), 1u);
    auto& src = Source(MakeClip(100000));
    src.Play();
    // Without a device the position follows the clock: a frame of 0.1 s moves it by 0.1 s.
    engine.Tick(0.1f);
    EXPECT_NEAR(src.time(), 0.1f, 0.001f);
}

TEST_F(MixerTest, FramesFeedARealDeviceThroughSdl) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // SDL's silent driver: a real device thread, no sound card
    const bool opened = mixer.OpenDevice();
    // The variable is put back before the skip below, which leaves the test at once and would
    // otherwise pass the dummy driver on to later tests.
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    if (!opened) GTEST_SKIP() << "this SDL has no dummy audio driver";
    EXPECT_TRUE(mixer.deviceOpen());
    auto& src = Source(MakeClip(100000));
    src.Play();
    for (int i = 0; i < 10; ++i) engine.Tick(0.02f);
    // Ten frames of 0.02 s give 0.2 s, the same as without a device.
    EXPECT_NEAR(src.time(), 0.2f, 0.001f);
    mixer.CloseDevice();
    EXPECT_FALSE(mixer.deviceOpen());
}

TEST_F(MixerTest, AHeadlessRunNamesTheNullDeviceOnce) {
    LogCapture logs(LogLevel::Info);
    // A headless open reports false like a failed one, and leaves a single line naming the null
    // device.
    EXPECT_FALSE(mixer.OpenDevice(/*headless=*/true));
    EXPECT_FALSE(mixer.deviceOpen());
    EXPECT_EQ(logs.Count("null device"), 1);
}

}  // namespace
