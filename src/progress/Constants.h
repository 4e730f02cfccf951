/*
 * Pairs a static setter and getter with each saved key, so the class needs no instance and keeps
 * no changing state of its own. The flag and the bonus number travel as integers, the moments as
 * text.
 */
#pragma once

#include <string>

namespace Kestrel {

// Key names and accessors of the stored bonus and timer moments.
class Constants {
public:
    // The spelling of a key is part of the saved data, trailing underscore included: once it
    // changes, values saved under the old text are no longer found.
    static inline const std::string DAILY_BONUS_DONT_SHOW_AGAIN = "DAILY_BONUS_DONT_SHOW_AGAIN";
    static inline const std::string DAILY_BONUS_NUMBER = "DAILY_BONUS_NUMBER_";
    static inline const std::string DAILY_BONUS_LAST_TIME = "DAILY_BONUS_LAST_TIME_";
    static inline const std::string HOURLY_BONUS_LAST_TIME = "HOURLY_BONUS_LAST_TIME_";
    static inline const std::string MUD_UNLOCK_TIME = "MUD_UNLOCK_TIME_";

    static void SetDailyBonusDontShowAgain(int value);
    static int GetDailyBonusDontShowAgain();
    static void SetDailyBonusNumber(int value);
    static int GetDailyBonusNumber();
    static void SetDailyBonusLastTime(const std::string& text);
    static std::string GetDailyBonusLastTime();
    static void SetHourlyBonusLastTime(const std::string& text);
    static std::string GetHourlyBonusLastTime();
    static void SetMudRaceUnlockTime(const std::string& text);
    static std::string GetMudRaceUnlockTime();
};

}  // namespace Kestrel
