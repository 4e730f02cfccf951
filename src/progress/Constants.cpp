/*
 * Passes each bonus or timer value straight to the preference store under its fixed key, without
 * caching, checking or parsing. Moments are plain text at this level, so writers and readers of
 * one key have to agree on its form.
 */
#include "progress/Constants.h"

#include "platform/services/PrefStore.h"

namespace Kestrel {

namespace {
engine::PrefStore& Store() { return engine::PrefStore::Instance(); }
}  // namespace

void Constants::SetDailyBonusDontShowAgain(int value) { Store().SetInt(DAILY_BONUS_DONT_SHOW_AGAIN, value); }
// Reads 1 until something is stored, whereas the bonus number below reads 0, so a missing flag and
// a stored 0 give different answers.
int Constants::GetDailyBonusDontShowAgain() { return Store().GetInt(DAILY_BONUS_DONT_SHOW_AGAIN, 1); }
void Constants::SetDailyBonusNumber(int value) { Store().SetInt(DAILY_BONUS_NUMBER, value); }
int Constants::GetDailyBonusNumber() { return Store().GetInt(DAILY_BONUS_NUMBER, 0); }
void Constants::SetDailyBonusLastTime(const std::string& text) { Store().SetString(DAILY_BONUS_LAST_TIME, text); }
std::string Constants::GetDailyBonusLastTime() { return Store().GetString(DAILY_BONUS_LAST_TIME); }
void Constants::SetHourlyBonusLastTime(const std::string& text) { Store().SetString(HOURLY_BONUS_LAST_TIME, text); }
std::string Constants::GetHourlyBonusLastTime() { return Store().GetString(HOURLY_BONUS_LAST_TIME); }
void Constants::SetMudRaceUnlockTime(const std::string& text) { Store().SetString(MUD_UNLOCK_TIME, text); }
std::string Constants::GetMudRaceUnlockTime() { return Store().GetString(MUD_UNLOCK_TIME); }

}  // namespace Kestrel
