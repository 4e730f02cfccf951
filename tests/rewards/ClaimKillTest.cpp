/*
 * Checks that a daily claim reaches the preference file as one unit. A child process sets up the
 * bonus ladder on a file store and is killed at a chosen point of the claim; the parent then opens
 * the same file and compares the balance, entry number, flag and claim moment.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progress/Constants.h"
#include "progress/MomentStore.h"
#include "progress/TimeManagement.h"
#include "rewards/DailyBonus.h"
#include "support/KilledMidWrite.h"
#include "support/TempDir.h"

using namespace engine;
using Kestrel::Constants;

namespace {

// Claims the first daily entry (500 coins) in a child killed between the claim's writes
// (-2: before the claim, -1: once it has committed); the next start finds all of them or none.
TEST(ClaimKill, AKillBetweenADailyClaimsWritesLandsAllOfThemOrNone) {
    for (int at : {-2, 0, 1, 2, 3, -1}) {
        SCOPED_TRACE("killed after write " + std::to_string(at));
        test::TempDir dir;
        const auto file = dir / "prefs.db";
        ASSERT_TRUE(killed_mid_write::Run(at, [&](const std::function<void()>& arm) {
            LogCapture quiet;
            PrefStore::Scope store(PrefStore::Open(file));
            Engine engine;
            GameObject::Create("TimeManagement").AddComponent<Kestrel::TimeManagement>();
            GameObject& go = GameObject::Create("Bonus");
            auto& bonus = go.AddComponent<Kestrel::DailyBonus>();
            GameObject& entry = GameObject::Create("Entry");
            entry.AddComponent<RectTransform>();
            bonus.dailyBonuses.push_back({Kestrel::BonusType::Coins, 500, 0, &entry.AddComponent<Button>()});
            // The second entry lets the number move from 0 to 1. With a single entry the claim
            // would wrap back to 0 and look the same as no claim.
            bonus.dailyBonuses.push_back({Kestrel::BonusType::Coins, 750, 0, {}});
            engine.Tick(0.f);
            // The entry must be on offer first, because GiveBonus pays nothing for one that is
            // not.
            bonus.SetupBonusNow(0);
            engine.Tick(0.f);
            // Arming comes after the set-up, so the kill points are placed within the claim.
            arm();
            bonus.GiveBonus(0);
        }));

        PrefStore::Scope store(PrefStore::Open(file));
        PrefStore& prefs = PrefStore::Instance();
        // Only the committed run may show the claim, 4500 + 500 = 5000. Even a kill after write 3
        // must leave the old values.
        const bool claimed = at == -1;
        EXPECT_EQ(prefs.GetInt("Coins", 4500), claimed ? 5000 : 4500);
        EXPECT_EQ(Constants::GetDailyBonusNumber(), claimed ? 1 : 0);
        EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), claimed ? 0 : 1);
        EXPECT_EQ(Kestrel::MomentStore::ReadUtc(Constants::DAILY_BONUS_LAST_TIME).has_value(), claimed);
    }
}

}  // namespace
