/*
 * Start reads the progress of the mode chosen by ModePref and writes it to the bar and the label,
 * both out of ten.
 */
#include "combat/completionStats.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/services/PrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/Constant.h"

using namespace engine;

// Tries one digit, then more, until the text reads back as the same float: 2.5 gives "2", then
// "2.5". Nine digits are enough for any finite float; NaN never equals itself and falls through to
// the end.
std::string completionStats::Shortest(float v) {
    for (int digits = 1; digits <= 9; ++digits) {
        char text[48];
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v) return text;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

void completionStats::Start() {
    switch (ModePref) {
        case 0: value = static_cast<float>(PrefStore::Instance().GetInt(Constant::level, 0)); break;
        // Modes 1 to 5 show one less than the unlocked number: 4 unlocked gives 3, a bar at 0.3
        // and "3/10".
        case 1: value = static_cast<float>(Constant::getDeadlyUnlockedLevels() - 1); break;
        case 2: value = static_cast<float>(Constant::getDeathRaceUnlockedLevels() - 1); break;
        case 3: value = static_cast<float>(Constant::getStuntRaceUnlockedLevels() - 1); break;
        case 4: value = static_cast<float>(Constant::getMudRaceUnlockedLevels() - 1); break;
        case 5: value = static_cast<float>(Constant::getFreeStyleUnlockedLevels() - 1); break;
        default: break;
    }
    if (FillBar) FillBar->fillAmount(value / 10.f);
    if (CompletionText) CompletionText->text(Shortest(value) + "/10");
}
