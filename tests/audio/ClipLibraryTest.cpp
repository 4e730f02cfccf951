/*
 * Measures the sounds that ClipLibrary synthesises and checks how it hands them out. The first
 * tests read the samples themselves for level, offset, length, loop seams and rough pitch. The
 * later ones check the cache: repeated and concurrent requests must yield the same clip object,
 * and an unknown name must give null. Clips stay cached between calls, so one may already exist
 * when a test asks for it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "audio/ClipLibrary.h"
#include "platform/core/LogCapture.h"

using namespace engine;

namespace {

// 16-bit PCM WAV, for listening to the library and measuring it with outside tools.
void WriteWav(const std::string& path, const AudioClip& clip) {
    std::ofstream f(path, std::ios::binary);
    // Values go out in the host's byte order, which matches the WAV layout on a little-endian
    // machine.
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // The data holds the samples of all channels interleaved, at two bytes each once converted:
    // 44100 mono samples make 88200 bytes.
    const auto bytes = static_cast<std::uint32_t>(clip.data().size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own eight-byte header: 4 for WAVE, 24 for the format chunk and
    // 8 for the data chunk's header make 36.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(clip.channels()));
    u32(static_cast<std::uint32_t>(clip.frequency()));
    // Bytes per second: 44100 stereo frames of 4 bytes give 176400.
    u32(static_cast<std::uint32_t>(clip.frequency() * clip.channels() * 2));
    u16(static_cast<std::uint16_t>(clip.channels() * 2));
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (float s : clip.data()) {
        // Clamping comes first because a sample beyond full scale would not fit 16 bits; 1.0
        // becomes 32767 and -1.0 becomes -32767.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        f.write(reinterpret_cast<const char*>(&v), 2);
    }
}

// Names the clips that must join end to start; the others are checked as short sounds that fade
// out.
bool IsLoop(std::string_view name) {
    return name == ClipLibrary::kMenuMusic || name == ClipLibrary::kGameplayMusic || name == ClipLibrary::kEngineLoop ||
           name == ClipLibrary::kCrowd;
}

TEST(ClipLibraryTest, EverySoundIsAudibleUnclippedAndCentred) {
    const char* dir = std::getenv("KT_AUDIO_WAV_DIR");  // set it to listen to the sounds
    for (std::string_view name : ClipLibrary::Names()) {
        SCOPED_TRACE(std::string(name));
        const AudioClipPtr clip = ClipLibrary::Get(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->frequency(), 44100);
        ASSERT_GT(clip->samples(), 0);
        double sum = 0.0, squares = 0.0;
        float peak = 0.0f;
        for (float s : clip->data()) {
            // One NaN or infinity would spoil the sums below, so the test stops at the first.
            ASSERT_TRUE(std::isfinite(s));
            sum += s;
            squares += static_cast<double>(s) * s;
            peak = std::max(peak, std::fabs(s));
        }
        const double n = static_cast<double>(clip->data().size());
        EXPECT_LT(peak, 0.9f) << "leaves headroom for the mix";
        EXPECT_GT(peak, 0.3f);
        // The root mean square catches a clip that has one loud peak but is otherwise almost
        // empty.
        EXPECT_GT(std::sqrt(squares / n), 0.02) << "not near-silent";
        EXPECT_LT(std::fabs(sum / n), 0.005) << "no offset";
        if (IsLoop(name)) {
            EXPECT_GE(clip->length(), 0.9f);
            EXPECT_LE(clip->length(), 20.0f);
            // The seam: the end leads into the start like any two neighbouring frames.
            for (int c = 0; c < clip->channels(); ++c)
                EXPECT_LT(std::fabs(clip->Sample(clip->samples() - 1, c) - clip->Sample(0, c)), 0.05f);
        } else {
            EXPECT_LT(clip->length(), 3.0f);
            EXPECT_LT(std::fabs(clip->Sample(clip->samples() - 1, 0)), 0.01f) << "ends without a click";
        }
        if (dir) WriteWav(std::string(dir) + "/" + std::string(name) + ".wav", *clip);
    }
}

TEST(ClipLibraryTest, MusicIsStereoAndTheCountdownGoIsHigherThanItsBeeps) {
    EXPECT_EQ(ClipLibrary::Get(ClipLibrary::kMenuMusic)->channels(), 2);
    EXPECT_EQ(ClipLibrary::Get(ClipLibrary::kGameplayMusic)->channels(), 2);
    // Zero crossings per second stand in for pitch.
    auto crossings = [](const AudioClip& c) {
        int n = 0;
        // Counts sign changes on the first channel; dividing by the length makes clips of
        // different duration comparable. A 100 Hz sine gives about 200 per second.
        for (int i = 1; i < c.samples(); ++i) n += (c.Sample(i - 1, 0) < 0) != (c.Sample(i, 0) < 0);
        return n / c.length();
    };
    EXPECT_GT(crossings(*ClipLibrary::Get(ClipLibrary::kCountdownGo)),
              1.5f * crossings(*ClipLibrary::Get(ClipLibrary::kCountdownBeep)));
}

TEST(ClipLibraryTest, EnginePitchFollowsRpmWithinWhatASourceCanPlay) {
    struct Case {
        float rpm, pitch;
    };
    // The pitch is rpm / 900 held between 0.3 and 3: 1800 gives 2, while 20000 would give about 22
    // and is cut to 3. NaN takes the lower limit.
    for (Case c : {Case{900.0f, 1.0f}, Case{1800.0f, 2.0f}, Case{450.0f, 0.5f}, Case{20000.0f, 3.0f}, Case{0.0f, 0.3f},
                   Case{-500.0f, 0.3f}, Case{NAN, 0.3f}})
        EXPECT_FLOAT_EQ(ClipLibrary::EnginePitch(c.rpm), c.pitch) << c.rpm;
}

TEST(ClipLibraryTest, ClipsAreMadeOnceAndUnknownNamesAreLogged) {
    // The pointers are compared, so an equal copy of the clip would fail.
    EXPECT_EQ(ClipLibrary::Get(ClipLibrary::kCoin), ClipLibrary::Get(ClipLibrary::kCoin));
    LogCapture logs;
    EXPECT_EQ(ClipLibrary::Get("kazoo"), nullptr);
    EXPECT_FALSE(ClipLibrary::Has("kazoo"));
    EXPECT_EQ(logs.Count("kazoo", LogLevel::Error), 1);
}

TEST(ClipLibraryTest, ClipsAskedForFromSeveralThreadsAtOnceAreMadeOnce) {
    // Each thread asks for the same clips in its own order; all get the very same clips.
    const std::vector<std::string_view> names = {ClipLibrary::kCrash, ClipLibrary::kExplosion, ClipLibrary::kCardFlip};
    std::vector<std::future<std::vector<AudioClipPtr>>> askers;
    for (int t = 0; t < 4; ++t)
        askers.push_back(std::async(std::launch::async, [&names, t] {
            std::vector<AudioClipPtr> got(names.size());
            for (std::size_t k = 0; k < names.size(); ++k) {
                // Thread 1 asks for indexes 1, 2, 0 and thread 2 for 2, 0, 1, so different clips
                // are first requested at the same time. Storing by index keeps the results
                // comparable.
                const std::size_t i = (k + static_cast<std::size_t>(t)) % names.size();
                got[i] = ClipLibrary::Get(names[i]);
            }
            return got;
        }));
    // The main thread joins the race while the askers may still be running.
    ClipLibrary::Prepare(names);
    // A future gives its value once, so the first result is kept and the loop below starts at the
    // second.
    const std::vector<AudioClipPtr> first = askers.front().get();
    for (std::size_t t = 1; t < askers.size(); ++t) EXPECT_EQ(askers[t].get(), first);
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_NE(first[i], nullptr);
        EXPECT_EQ(ClipLibrary::Get(names[i]), first[i]);
    }
}

TEST(ClipLibraryTest, PrepareSkipsUnknownNamesQuietlyAndPreloadMakesEveryClip) {
    LogCapture logs;
    ClipLibrary::Prepare({ClipLibrary::kTyping, "kazoo", ClipLibrary::kCountdownGo});
    EXPECT_EQ(logs.Count("kazoo"), 0) << logs.Dump();
    ClipLibrary::Preload();
    EXPECT_TRUE(ClipLibrary::AllCached());
}

}  // namespace
