/*
 * Fills the result dialog through routines started on the HUD. Print starts StartTextAnimation,
 * which starts HitAnimation beside it, writes the figures that suit the mode and finally types the
 * coins. HitPoints belongs to the run itself: it pays for hits and raises the count that
 * HitAnimation shows outside free style.
 */
#include "levelplay/ResultReadouts.h"

#include <cstdio>
#include <string>

#include "audio/SoundManager_Script.h"
#include "combat/LevelBaseTask.h"
#include "levelplay/GamePlayHud.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Text.h"
#include "progress/Constant.h"
#include "progress/GameMode.h"

using namespace engine;

namespace {

PrefStore& Store() { return PrefStore::Instance(); }

// Pads to at least two digits and cuts nothing: 7 gives "07", 123 gives "123". The buffer holds
// the longest long long with its sign.
std::string TwoDigits(long long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

// A float total as the player reads it: 3500 not 3500.0 or 3.5e3.
std::string PlainNumber(float v) {
    char buf[64];
    // Seven significant digits suit a float's precision. 12345678 comes out as "1.234568e+07", so
    // the 'e' sends it to the second format, which gives "12345678".
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    std::string s = buf;
    if (s.find('e') != std::string::npos) {
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
        s = buf;
    }
    return s;
}

}  // namespace

void ResultReadouts::Print(GamePlayHud& hud, const std::string& coins, bool instant) {
    // Two routines typing at once would append their characters to the same label.
    if (hud.IsRunning(typing_)) hud.StopRoutine(typing_);
    typing_ = hud.StartRoutine(StartTextAnimation(hud, coins, instant), "StartTextAnimation");
}

bool ResultReadouts::Typing(const GamePlayHud& hud) const { return hud.IsRunning(typing_); }

// `text` is taken by value because the routine outlives the call that started it. `hud` stays a
// reference and has to live as long as the routine. `instant` drops the pauses between the parts,
// but not the 0.16 seconds after each typed character.
Routine ResultReadouts::StartTextAnimation(GamePlayHud& hud, std::string text, bool instant) {
    if (!instant) co_await WaitRealSeconds(4.5f);
    hud.StartRoutine(HitAnimation(hud), "HitAnimation");
    if (!instant) co_await WaitRealSeconds(1.f);
    const int sceneMode = hud.SceneMode();
    // The scene's mode is tested before Constant::modeID, so a race scene shows the race time
    // whatever modeID says.
    if (sceneMode == GameMode::DeathRace || sceneMode == GameMode::StuntRace) {
        // Fractions are dropped: 3725.8 seconds becomes 3725 and prints as "01:02:05".
        const long long s = static_cast<long long>(hud.timeDuration);
        if (Text* t = hud.LevelEnemies.get())
            t->text(TwoDigits(s / 3600) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60));
    } else if (Constant::modeID == GameMode::FreeStyle) {
        const long long s = static_cast<long long>(Store().GetFloat(Constant::TotalAirTime, 0.f));
        if (Text* t = hud.LevelEnemies.get())
            t->text(TwoDigits(s / 3600) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60));
        if (Text* t = hud.TotalJumps.get()) t->text(std::to_string(Store().GetInt(Constant::JumpCount, 0)));
        const std::string points = PlainNumber(Store().GetFloat(Constant::FreeStylePoints, 0.f));
        // Emptied first, since the loop appends to whatever the label holds. The handle is fetched
        // again for each character because the label may go during a wait.
        if (Text* t = hud.pointsCount.get()) t->text("");
        for (char c : points) {
            if (Text* t = hud.pointsCount.get()) t->text(t->text() + c);
            co_await WaitSeconds(0.16f);
        }
    } else if (LevelBaseTask* task = GamePlayHud::LevelTask()) {
        if (Text* t = hud.LevelEnemies.get()) t->text(std::to_string(task->TotalEnemies));
    }
    if (!instant) co_await WaitSeconds(0.5f);
    if (Text* t = hud.totalCash.get()) t->text("");
    if (!instant) co_await WaitSeconds(1.f);
    for (char c : text) {
        if (Text* t = hud.totalCash.get()) t->text(t->text() + c);
        if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) sound->CoinAddupSound();
        co_await WaitSeconds(0.16f);
    }
}

Routine ResultReadouts::HitAnimation(GamePlayHud& hud) {
    co_await WaitSeconds(0.5f);
    // Free style counts flips as hits, replacing whatever the run had counted in hits_Nmbr.
    if (Constant::modeID == GameMode::FreeStyle) hud.hits_Nmbr = Store().GetInt(Constant::FlipCount, 0);
    for (int i = 0; i < hud.hits_Nmbr; ++i) {
        if (Text* t = hud.totalHits.get()) t->text(std::to_string(hud.hits_Nmbr));
        if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) sound->CoinAddupSound();
        co_await WaitSeconds(0.16f);
    }
}

Routine ResultReadouts::HitPoints(GamePlayHud& hud) {
    if (GameObject* pop = hud.extraPoints.get(); pop && !pop->activeSelf()) {
        pop->SetActive(true);
        co_await WaitSeconds(1.5f);
        if (GameObject* again = hud.extraPoints.get()) again->SetActive(false);
    }
    co_await WaitSeconds(0.2f);
    Constant::AddCoins(50);
    ++hud.hits_Nmbr;
}
