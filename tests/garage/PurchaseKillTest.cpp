#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "GarageFixture.h"
#include "platform/core/LogCapture.h"
#include "rewards/BundledWrites.h"
#include "services/TempDir.h"

using namespace engine;

namespace {

int killAt = 0;

// The child side of a kill: the process dies by SIGKILL right after write `killAt`
// of the purchase (-1: once it has committed), with nothing flushed or unwound.
void DieHere(int index) {
    if (index == killAt) raise(SIGKILL);
}

// Buys truck 1 (price 3000) in a child process that is killed between the purchase's writes,
// then starts the game again on the same store: the truck and the coins land together.
TEST(PurchaseKill, AKillBetweenAPurchasesWritesNeitherGivesATruckAwayNorTakesCoins) {
    for (int at : {-2, 0, 1, -1}) {
        SCOPED_TRACE("killed after write " + std::to_string(at));
        test::TempDir dir;
        const auto file = dir / "prefs.db";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            {
                LogCapture quiet;
                PrefStore::Scope store(PrefStore::Open(file));
                PrefStore::Instance().SetInt("Coins", 5000);
                GarageScene scene({0, 3000});
                scene.Open();
                scene.garage->moveRight();
                killAt = at;
                Kestrel::BundledWrites::afterWrite = &DieHere;
                if (at == -2) raise(SIGKILL);  // before the purchase
                scene.garage->UnlockThisTruck();
            }
            _exit(3);  // the kill did not come
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        PrefStore::Scope store(PrefStore::Open(file));
        const bool bought = PrefStore::Instance().GetInt("CarLock1", 0) == 1;
        EXPECT_EQ(bought, at == -1) << "only a committed purchase lands";
        EXPECT_EQ(PrefStore::Instance().GetInt("Coins", 4500), bought ? 2000 : 5000);
    }
}

}  // namespace
