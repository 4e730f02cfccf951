#include <gtest/gtest.h>

#include <string>

#include "GarageFixture.h"
#include "platform/core/LogCapture.h"
#include "support/KilledMidWrite.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Buys truck 1 (price 3000) in a child process that is killed between the purchase's writes,
// then starts the game again on the same store: the truck and the coins land together.
TEST(PurchaseKill, AKillBetweenAPurchasesWritesNeitherGivesATruckAwayNorTakesCoins) {
    for (int at : {-2, 0, 1, -1}) {
        SCOPED_TRACE("killed after write " + std::to_string(at));
        test::TempDir dir;
        const auto file = dir / "prefs.db";
        ASSERT_TRUE(killed_mid_write::Run(at, [&](const std::function<void()>& arm) {
            LogCapture quiet;
            PrefStore::Scope store(PrefStore::Open(file));
            PrefStore::Instance().SetInt("Coins", 5000);
            GarageScene scene({0, 3000});
            scene.Open();
            scene.garage->moveRight();
            arm();
            scene.garage->UnlockThisTruck();
        }));

        PrefStore::Scope store(PrefStore::Open(file));
        const bool bought = PrefStore::Instance().GetInt("CarLock1", 0) == 1;
        EXPECT_EQ(bought, at == -1) << "only a committed purchase lands";
        EXPECT_EQ(PrefStore::Instance().GetInt("Coins", 4500), bought ? 2000 : 5000);
    }
}

}  // namespace
