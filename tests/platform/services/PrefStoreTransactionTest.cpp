/*
 * Checks that writes grouped by PrefStore::Transaction reach the file together or not at all.
 * Tests change values inside a body and compare two views: the store's getters, which see the
 * changes at once, and OnFile(), which asks the database through a separate connection and so sees
 * committed data. Bodies that throw, nested transactions and a commit blocked by another writer
 * are each followed to their end state.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "RawDatabase.h"
#include "platform/core/LogCapture.h"
#include "platform/services/PrefStore.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using test::RawDatabase;
using test::TempDir;

class PrefStoreTransaction : public ::testing::Test {
protected:
    std::filesystem::path file() const { return dir_ / "prefs.db"; }
    // What the file holds for a key, read from outside the store.
    std::string OnFile(const std::string& key) {
        // Each call opens a new connection, so it cannot see what the store has not committed.
        // Results are text, so the int 4500 reads as "4500", and a missing row gives "absent". The
        // key is pasted into the SQL and must not contain a single quote.
        return RawDatabase(file()).Query("SELECT coalesce((SELECT value FROM prefs WHERE key = '" + key +
                                         "'), 'absent')");
    }

    TempDir dir_;
};

// A purchase in the garage: the balance and the unlock belong together.
void Buy(PrefStore& store, int truck, int price) {
    // Opens a transaction of its own, so it works both alone and inside another body. A missing
    // balance counts as 4500: a price of 3000 leaves 1500.
    store.Transaction([&] {
        store.SetInt("Coins", store.GetInt("Coins", 4500) - price);
        store.SetInt("CarLock" + std::to_string(truck), 1);
    });
}

TEST_F(PrefStoreTransaction, WritesLandTogetherWhenTheBodyEnds) {
    auto store = PrefStore::Open(file());
    store->SetInt("Coins", 4500);
    store->Transaction([&] {
        store->SetInt("Coins", 1500);
        store->SetInt("CarLock3", 1);
        store->DeleteKey("TryFreeTruck");
        EXPECT_EQ(store->GetInt("Coins"), 1500) << "reads see the body's writes at once";
        EXPECT_EQ(OnFile("Coins"), "4500") << "nothing reaches the file before the end";
        EXPECT_EQ(OnFile("CarLock3"), "absent");
    });
    EXPECT_EQ(OnFile("Coins"), "1500");
    EXPECT_EQ(OnFile("CarLock3"), "1");
    // Starts from the committed 1500, so a price of 1000 leaves the 500 expected after reopening.
    Buy(*store, 4, 1000);
    store.reset();
    store = PrefStore::Open(file());
    EXPECT_EQ(store->GetInt("Coins"), 500);
    EXPECT_EQ(store->GetInt("CarLock3"), 1);
    EXPECT_EQ(store->GetInt("CarLock4"), 1);
}

TEST_F(PrefStoreTransaction, ABodyThatThrowsChangesNothingAndTheErrorGoesOn) {
    // Undoing must work without a database as well, so the same body runs on both kinds of store.
    for (const bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "in memory" : "on file");
        TempDir dir;
        auto store = inMemory ? PrefStore::OpenInMemory() : PrefStore::Open(dir / "prefs.db");
        store->SetInt("Coins", 4500);
        store->SetString("DAILY_BONUS_LAST_TIME_", "-8584975396854775808");
        EXPECT_THROW(store->Transaction([&] {
            store->SetInt("Coins", 5500);
            // The second write to the same key checks that undoing goes back to 4500, the value
            // before the body, and not to the 5500 in between.
            store->SetInt("Coins", 6500);
            store->DeleteKey("DAILY_BONUS_LAST_TIME_");
            store->SetInt("DAILY_BONUS_NUMBER_", 2);
            throw std::runtime_error("claim failed");
        }),
                     std::runtime_error);
        EXPECT_EQ(store->GetInt("Coins"), 4500);
        EXPECT_EQ(store->GetString("DAILY_BONUS_LAST_TIME_"), "-8584975396854775808");
        // Undo has three forms here: the overwritten value returns, the deleted key comes back,
        // and the new key disappears.
        EXPECT_FALSE(store->HasKey("DAILY_BONUS_NUMBER_"));
        EXPECT_FALSE(store->inTransaction());
        if (!inMemory) {
            // Reopens to see that the file agrees with the memory state and kept nothing from the
            // failed body.
            store.reset();
            store = PrefStore::Open(dir / "prefs.db");
            EXPECT_EQ(store->GetInt("Coins"), 4500);
            EXPECT_FALSE(store->HasKey("DAILY_BONUS_NUMBER_"));
        }
    }
}

TEST_F(PrefStoreTransaction, NestedTransactionsJoinTheOutermost) {
    auto store = PrefStore::Open(file());
    store->SetInt("Coins", 4500);
    store->Transaction([&] {
        Buy(*store, 2, 3000);  // the purchase's own transaction joins this one
        EXPECT_EQ(OnFile("CarLock2"), "absent");
        // The exception is caught inside the outer body, so the outer transaction goes on and can
        // still commit.
        EXPECT_THROW(store->Transaction([&] {
            store->SetInt("Coins", 0);
            store->SetInt("CarLock9", 1);
            throw std::runtime_error("inner");
        }),
                     std::runtime_error);
        // Back to 1500, the balance after Buy() took 3000 from 4500, and not to the 4500 from
        // before the outer body.
        EXPECT_EQ(store->GetInt("Coins"), 1500) << "only the inner writes are undone";
        EXPECT_FALSE(store->HasKey("CarLock9"));
        store->SetInt("SelectedCar", 2);
        store->Save();  // waits for the end
        // Save() inside a body must not commit early, or a later throw could no longer undo the
        // purchase.
        EXPECT_EQ(OnFile("Coins"), "4500");
    });
    EXPECT_EQ(OnFile("Coins"), "1500");
    EXPECT_EQ(OnFile("CarLock2"), "1");
    EXPECT_EQ(OnFile("CarLock9"), "absent");
    EXPECT_EQ(OnFile("SelectedCar"), "2");

    // An outer body that throws undoes a nested one that had finished.
    EXPECT_THROW(store->Transaction([&] {
        // Brings the balance to 500 and finishes normally, but joining the outer transaction means
        // its result stands only if the outer body ends well too.
        Buy(*store, 5, 1000);
        throw std::runtime_error("outer");
    }),
                 std::runtime_error);
    EXPECT_EQ(store->GetInt("Coins"), 1500);
    EXPECT_FALSE(store->HasKey("CarLock5"));
    EXPECT_EQ(OnFile("CarLock5"), "absent");
}

TEST_F(PrefStoreTransaction, ACommitHeldUpByAnotherWriterLandsWholeLater) {
    // Without a timeout the commit fails immediately while the other connection, in this same
    // thread, holds the write lock.
    auto store = PrefStore::Open(file(), {.busyTimeoutMs = 0});
    store->SetInt("Coins", 4500);
    RawDatabase other(file());
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), "");
    LogCapture log;
    Buy(*store, 1, 3000);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(log.Count("keeping changes in memory", LogLevel::Error), 1) << log.Dump();
    // A blocked commit is not a failed body: nothing is undone, and the store keeps 4500 - 3000 =
    // 1500 in memory.
    EXPECT_EQ(store->GetInt("Coins"), 1500);
    ASSERT_EQ(other.Exec("ROLLBACK"), "");
    // A later single write brings the whole purchase along in its commit.
    store->SetInt("SelectedCar", 1);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(OnFile("Coins"), "1500");
    EXPECT_EQ(OnFile("CarLock1"), "1");
}

}  // namespace
}  // namespace engine
