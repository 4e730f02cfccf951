#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

// Every sound the game uses, drawn with the platform's synthesiser (the game ships no audio
// files). A clip is made on its first request and shared after; Preload makes them all.
class ClipLibrary {
public:
    static constexpr std::string_view kMenuMusic = "menu_music";          // loop, stereo
    static constexpr std::string_view kGameplayMusic = "gameplay_music";  // loop, stereo
    static constexpr std::string_view kButtonClick = "button_click";
    static constexpr std::string_view kCoin = "coin";
    static constexpr std::string_view kPowerUp = "power_up";
    static constexpr std::string_view kBoost = "boost";
    static constexpr std::string_view kUnlock = "unlock";
    static constexpr std::string_view kWhoosh = "whoosh";
    static constexpr std::string_view kLevelComplete = "level_complete";
    static constexpr std::string_view kLevelFail = "level_fail";
    static constexpr std::string_view kLevelFail2 = "level_fail_2";
    static constexpr std::string_view kCountdownBeep = "countdown_beep";  // the three low beeps
    static constexpr std::string_view kCountdownGo = "countdown_go";      // the high "go"
    static constexpr std::string_view kCrash = "crash";
    static constexpr std::string_view kExplosion = "explosion";
    static constexpr std::string_view kEngineLoop = "engine_loop";  // loop
    static constexpr std::string_view kCardShake = "card_shake";
    static constexpr std::string_view kCardFlip = "card_flip";
    static constexpr std::string_view kCrowd = "crowd";  // loop
    static constexpr std::string_view kTyping = "typing";

    // The engine loop at pitch 1 sounds like a V8 at this many revolutions per minute, so an
    // engine sound's pitch is rpm / kEngineLoopRpm.
    static constexpr float kEngineLoopRpm = 900.0f;
    // The engine loop's pitch for an engine speed, kept where a source can play it (a stalled
    // or negative reading still idles audibly).
    static float EnginePitch(float rpm);

    // The named clip; an unknown name is logged and answers nullptr.
    static engine::AudioClipPtr Get(std::string_view name);
    static const std::vector<std::string_view>& Names();
    static bool Has(std::string_view name);
    static void Preload();
    // Makes the named clips that are not made yet, side by side, and returns when all are.
    static void Prepare(const std::vector<std::string_view>& names);
    // Whether every clip has been synthesized already (Get then costs nothing).
    static bool AllCached();
    // Whether the named clip is made (Get then costs nothing).
    static bool IsMade(std::string_view name);

    // Clips are kept in the user's cache folder (CacheDirectory) and read back on later
    // start-ups; off, every clip is synthesised (the tests keep it off).
    static void UseDiskCache(bool on) { diskCache_ = on; }
    // Names the cache folder: the synthesiser's version and a digest of the sounds' sources.
    static std::string DiskKey();

private:
    static inline bool diskCache_ = true;
};
