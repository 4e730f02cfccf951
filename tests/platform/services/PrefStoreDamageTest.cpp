/*
 * Damages the file of a preference store and checks that reopening it does not hand back a wrong
 * value. StoreFile turns the entries of Progress into the bytes of a closed store, a test alters
 * some of them, and ExpectSafe opens the result, compares entries through Holds, writes again and
 * reopens. The tests for changed values, header damage and the upgrade do their own opening,
 * because they expect particular log output or an exact set of survivors. A store has to be closed
 * before its file is read or replaced, hence the inner scopes and resets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "RawDatabase.h"
#include "platform/core/LogCapture.h"
#include "platform/services/PrefStore.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using test::RawDatabase;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

using Stored = std::variant<int, float, std::string>;
using Entries = std::vector<std::pair<std::string, Stored>>;

// A player's store: every kind of value, keys of many lengths.
Entries Progress() {
    // The list comes to 22 entries, 8 here plus 10 and 4 from the loops, all with distinct keys.
    // The size() checks depend on that, since a repeated key would count twice here but once in
    // the store.
    Entries entries = {
        {"Coins", 7300},
        {"Level", 12},
        {"SelectedCarNo", 3},
        {"TotalAirTime", 12.75f},
        {"FreeStylePoints", -0.f},
        {"DAILY_BONUS_LAST_TIME_", std::string("-8584975396854775808")},
        {"HOURLY_BONUS_LAST_TIME_", std::string("-8584975300000000000")},
        {"MUD_UNLOCK_TIME_", std::string()},
    };
    for (int i = 1; i <= 10; ++i) entries.push_back({"STARS_1_" + std::to_string(i), i % 3 + 1});
    for (int i = 0; i < 4; ++i) entries.push_back({"CarLock" + std::to_string(i), 1});
    return entries;
}

// The active type of the variant picks the setter, so 12 is stored as an int and 12.75f as a
// float.
void Write(PrefStore& store, const std::string& key, const Stored& value) {
    if (const int* i = std::get_if<int>(&value))
        store.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&value))
        store.SetFloat(key, *f);
    else
        store.SetString(key, std::get<std::string>(value));
}

bool Holds(const PrefStore& store, const std::string& key, const Stored& value) {
    // Checked first, so a missing key fails whatever the getters would return for it.
    if (!store.HasKey(key)) return false;
    // No int equals its own complement (~7300 is -7301), so a getter that fell back to its default
    // cannot pass.
    if (const int* i = std::get_if<int>(&value)) return store.GetInt(key, ~*i) == *i;
    // Compared as bits because == treats -0.f (0x80000000) and 0.f (0) as equal and would hide a
    // lost sign.
    if (const float* f = std::get_if<float>(&value))
        return std::bit_cast<std::uint32_t>(store.GetFloat(key, 123.f)) == std::bit_cast<std::uint32_t>(*f);
    return store.GetString(key, "default") == std::get<std::string>(value);
}

// The bytes of a cleanly closed store holding the entries.
std::string StoreFile(const std::filesystem::path& scratch, const Entries& entries) {
    {
        // The block ends the store's life before ReadBytes runs, so the bytes are those of a
        // closed file.
        auto store = PrefStore::Open(scratch);
        for (const auto& [key, value] : entries) Write(*store, key, value);
    }
    return ReadBytes(scratch);
}

class PrefStoreDamage : public ::testing::Test {
protected:
    std::filesystem::path file() const { return dir_ / "prefs.db"; }
    // ExpectSafe and the header test delete this file before each case, so finding it after an
    // open means that open moved the damaged file aside.
    std::filesystem::path aside() const { return dir_ / "prefs.db.corrupt-1"; }

    // Opens damaged bytes and checks the promise: every entry is read back exactly as written,
    // or the file was moved aside and what came back is exact as far as it goes; either way a
    // write made now survives reopening, and so does every entry that loaded.
    void ExpectSafe(const std::string& bytes, const Entries& entries, const std::string& what) {
        SCOPED_TRACE(what);
        // Leftovers of the previous case would spoil this one: an old journal does not belong to
        // the new bytes, and an old .corrupt-1 file would be taken for a fresh move.
        for (const char* suffix : {"", "-wal", "-shm", ".corrupt-1", ".corrupt-1-wal"})
            std::filesystem::remove(file().string() + suffix);
        WriteBytes(file(), bytes);
        LogCapture log;
        auto store = PrefStore::Open(file());
        const bool movedAside = std::filesystem::exists(aside());
        ASSERT_TRUE(store->persistent()) << log.Dump();
        // Damage may be reported once or not at all, but one open must not flood the log.
        ASSERT_LE(log.lines().size(), 1u) << log.Dump();
        if (movedAside) {
            // The file set aside must still be the damaged input, byte for byte.
            ASSERT_EQ(ReadBytes(aside()), bytes);
        }
        std::vector<std::string> loaded;
        for (const auto& [key, value] : entries) {
            // Without a move every entry is required. After a move an entry may be missing, but
            // one that is present must be exact.
            if (!movedAside || store->HasKey(key)) {
                ASSERT_TRUE(Holds(*store, key, value)) << "\"" << key << "\" " << log.Dump();
                loaded.push_back(key);
            }
        }
        // Catches extra entries, such as a key with a flipped bit loaded as a key of its own
        // beside the real ones.
        ASSERT_EQ(store->size(), loaded.size()) << log.Dump();
        store->SetInt("Coins", 9999);
        store->SetInt("After", 1);
        // Closes the file so that the next open reads what reached the disk and not this object's
        // memory.
        store.reset();

        LogCapture again;
        store = PrefStore::Open(file());
        // A second open has to be silent, which shows that the first one left a sound file behind.
        ASSERT_TRUE(again.lines().empty()) << again.Dump();
        ASSERT_EQ(store->GetInt("Coins"), 9999);
        ASSERT_EQ(store->GetInt("After"), 1);
        // Coins is left out because it was overwritten with 9999 above. Entries lost in the first
        // open are not expected to return.
        for (const auto& [key, value] : entries)
            if (key != "Coins" && std::find(loaded.begin(), loaded.end(), key) != loaded.end()) {
                ASSERT_TRUE(Holds(*store, key, value)) << "\"" << key << "\" after reopening";
            }
    }

    TempDir dir_;
};

// Flips each bit of the first occurrence of three keys in the file, one bit per case.
TEST_F(PrefStoreDamage, AFlippedBitInAKeyNeverBringsAnOldValueBack) {
    const Entries entries = Progress();
    const std::string good = StoreFile(dir_ / "scratch.db", entries);
    int mutants = 0;
    for (const char* key : {"Coins", "STARS_1_7", "CarLock2"}) {
        const std::size_t at = good.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        for (std::size_t bit = 0; bit < 8 * std::strlen(key); ++bit) {
            std::string bytes = good;
            // Bit 13 of "Coins" is bit 5 of byte 1, so 'o' (0x6F) becomes 'O' (0x4F) and the key
            // on disk reads "COins".
            bytes[at + bit / 8] = static_cast<char>(bytes[at + bit / 8] ^ (1 << bit % 8));
            ExpectSafe(bytes, entries, std::string(key) + " bit " + std::to_string(bit));
            // A failed ASSERT in ExpectSafe returns only from that helper, so the test has to stop
            // itself here.
            if (HasFatalFailure()) return;
            ++mutants;
        }
    }
    // One case per bit, 8 * 22 = 176, so a loop that ended early would show.
    EXPECT_EQ(mutants, 8 * (5 + 9 + 8));
}

TEST_F(PrefStoreDamage, AValueChangedOnDiskIsCaughtAndTheRestIsKept) {
    const Entries entries = Progress();
    StoreFile(file(), entries);
    {
        // The change goes in through plain SQL, so the database stays well formed and only the
        // entry's checksum can give it away. The block closes this connection before the store
        // opens.
        RawDatabase db(file());
        ASSERT_EQ(db.Exec("UPDATE prefs SET value = 999999 WHERE key = 'Coins'"), "");
    }
    LogCapture log;
    auto store = PrefStore::Open(file());
    ASSERT_EQ(log.lines().size(), 1u) << log.Dump();
    EXPECT_NE(log.lines()[0].text.find("checksum"), std::string::npos) << log.Dump();
    EXPECT_NE(log.lines()[0].text.find("corrupt-1"), std::string::npos) << log.Dump();
    EXPECT_FALSE(store->HasKey("Coins"));
    // Only the altered entry is dropped; the other 21 load.
    EXPECT_EQ(store->size(), entries.size() - 1);
    for (const auto& [key, value] : entries)
        if (key != "Coins") {
            EXPECT_TRUE(Holds(*store, key, value)) << key;
        }
    store.reset();
    // Opens the file afresh, so the count comes from disk.
    EXPECT_EQ(PrefStore::Open(file())->size(), entries.size() - 1) << "the recovered entries were written";
}

// Stricter than ExpectSafe: each case must log exactly one line naming the damaged field, and
// every entry must be recovered.
TEST_F(PrefStoreDamage, HeaderDamageIsMovedAsideAndEveryEntryRecovered) {
    const Entries entries = Progress();
    const std::string good = StoreFile(dir_ / "scratch.db", entries);
    struct Case {
        std::size_t offset;
        unsigned char value;
        const char* what;
    };
    // The SQLite header keeps the schema format as a big-endian number in bytes 44 to 47 and the
    // text encoding in 56 to 59, so the cases hit both high and low bytes of a field.
    const Case cases[] = {
        {18, 3, "write version"}, {18, 0x82, "write version"}, {19, 3, "read version"},  {44, 0x80, "schema format"},
        {47, 5, "schema format"}, {47, 0x14, "schema format"}, {59, 2, "text encoding"}, {57, 1, "text encoding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("byte " + std::to_string(c.offset) + " = " + std::to_string(c.value));
        std::string bytes = good;
        bytes[c.offset] = static_cast<char>(c.value);
        for (const char* suffix : {"", ".corrupt-1"}) std::filesystem::remove(file().string() + suffix);
        WriteBytes(file(), bytes);
        LogCapture log;
        auto store = PrefStore::Open(file());
        ASSERT_EQ(log.lines().size(), 1u) << log.Dump();
        EXPECT_NE(log.lines()[0].text.find(c.what), std::string::npos) << log.Dump();
        EXPECT_EQ(ReadBytes(aside()), bytes);
        EXPECT_TRUE(store->persistent());
        for (const auto& [key, value] : entries) EXPECT_TRUE(Holds(*store, key, value)) << key;
        store->SetInt("Coins", 1);
        store.reset();
        LogCapture again;
        store = PrefStore::Open(file());
        EXPECT_TRUE(again.lines().empty()) << again.Dump();
        EXPECT_EQ(store->GetInt("Coins"), 1);
        // Coins was overwritten, not added, so the count is still that of the original entries.
        EXPECT_EQ(store->size(), entries.size());
    }
}

TEST_F(PrefStoreDamage, AFirstVersionStoreIsUpgradedWithItsValues) {
    {
        // Builds a version 1 table by hand, with no checksum column. The kinds 0, 1 and 2 are read
        // back below as int, float and string.
        RawDatabase db(file());
        ASSERT_EQ(db.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value ANY) "
                          "STRICT, WITHOUT ROWID; PRAGMA application_id = 1263816787; PRAGMA user_version = 1; "
                          "INSERT INTO prefs VALUES ('Coins', 0, 5500), ('TotalAirTime', 1, 2.5), "
                          "('MUD_UNLOCK_TIME_', 2, '-8584975396854775808')"),
                  "");
    }
    // Round 0 opens the old layout and round 1 the file that round 0 left, so the values must
    // survive both the upgrade and a reload, without a log line.
    for (int round = 0; round < 2; ++round) {
        LogCapture log;
        auto store = PrefStore::Open(file());
        EXPECT_TRUE(log.lines().empty()) << log.Dump();
        EXPECT_EQ(store->GetInt("Coins"), 5500);
        EXPECT_EQ(store->GetFloat("TotalAirTime"), 2.5f);
        EXPECT_EQ(store->GetString("MUD_UNLOCK_TIME_"), "-8584975396854775808");
    }
    EXPECT_EQ(RawDatabase(file()).Query("PRAGMA user_version"), "2");
    // Upgraded entries carry checksums like new ones.
    ASSERT_EQ(RawDatabase(file()).Exec("UPDATE prefs SET value = 1 WHERE key = 'Coins'"), "");
    LogCapture log;
    EXPECT_FALSE(PrefStore::Open(file())->HasKey("Coins"));
    EXPECT_EQ(log.Count("checksum", LogLevel::Error), 1) << log.Dump();
}

// Thousands of hostile edits of a real store file: single flipped bits anywhere, and runs of
// random bytes.
TEST_F(PrefStoreDamage, NoMutationOfTheFileLosesACommittedWriteOrReadsBackAWrongValue) {
    const Entries entries = Progress();
    const std::string good = StoreFile(dir_ / "scratch.db", entries);
    // A fixed seed gives the same sequence on each run, so the case named in a failure can be
    // repeated for the same file bytes.
    std::mt19937 random(20261223);
    auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int i = 0; i < 400; ++i) {
        std::string bytes = good;
        const std::size_t bit = below(bytes.size() * 8);
        bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << bit % 8));
        ExpectSafe(bytes, entries, "bit " + std::to_string(bit));
        if (HasFatalFailure()) return;
    }
    for (int i = 0; i < 400; ++i) {
        std::string bytes = good;
        // Half the runs land in the first page, where the header and the schema live.
        const std::size_t at = i % 2 ? below(100) : below(bytes.size());
        // Runs are 1 to 8 bytes long. One that starts at 99 with length 8 ends at byte 106, and
        // the loop below cuts off a run that would pass the end of the file.
        const std::size_t length = 1 + below(8);
        for (std::size_t j = at; j < at + length && j < bytes.size(); ++j) bytes[j] = static_cast<char>(random());
        ExpectSafe(bytes, entries, std::to_string(length) + " random bytes at " + std::to_string(at));
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace engine
