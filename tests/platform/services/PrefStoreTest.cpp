/*
 * Exercises PrefStore's typed keys, its file format checks and its behaviour when the file cannot
 * be read or written. The first group runs the same tests against a memory store and a file store,
 * closing and reopening the latter so that the checks see stored data. The later fixture works on
 * one prefs.db in a temporary folder: tests prepare bytes or SQL there, open the store, then
 * compare its values, its log lines and the files left on disk. RawDatabase plays a second program
 * that writes to or locks the same file. The last test covers the process-wide instance and how
 * scopes replace it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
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

// The closing quote matters in searches: a log line naming only prefs.db.corrupt-1 does not match
// the quoted form of prefs.db.
std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// Compares file contents without printing megabytes on a mismatch.
::testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
    if (got == want) return ::testing::AssertionSuccess();
    // Stops at the shorter length, so when one string is a prefix of the other the reported offset
    // is that length: "abc" against "abcd" gives sizes 3 and 4, first difference at 3.
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    return ::testing::AssertionFailure() << "sizes " << got.size() << " and " << want.size() << ", first difference at "
                                         << at;
}

// ---------------------------------------------------------------------------------------
// Kinds and defaults, the same in memory and on file.

enum class Backing { Memory, File };

// The backing is the test parameter, so a check added here must hold for both. A test that wants
// to see stored data calls Reopen() between its writes and its reads.
class PrefStoreKinds : public ::testing::TestWithParam<Backing> {
protected:
    std::unique_ptr<PrefStore> Make() {
        // The path is fixed within one test, which is why a second Make() finds the same file
        // again. In memory a second call would give a new store instead.
        return GetParam() == Backing::Memory ? PrefStore::OpenInMemory() : PrefStore::Open(dir_ / "prefs.db");
    }
    // Reopens a file store so the checks see what reached the file; memory stays as it is.
    void Reopen(std::unique_ptr<PrefStore>& store) {
        if (GetParam() == Backing::File) {
            // Closes the old store first. Assigning straight from Make() would open the file a
            // second time while the first store still held it.
            store.reset();
            store = Make();
        }
    }

    TempDir dir_;
};

TEST_P(PrefStoreKinds, AReadReturnsItsDefaultAndNeverCreatesTheKey) {
    auto store = Make();
    EXPECT_EQ(store->GetInt("Coins", 4500), 4500);
    EXPECT_EQ(store->GetInt("Coins"), 0);
    EXPECT_EQ(store->GetFloat("TotalAirTime"), 0.f);
    EXPECT_EQ(store->GetFloat("TotalAirTime", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("MUD_UNLOCK_TIME_"), "");
    EXPECT_EQ(store->GetString("MUD_UNLOCK_TIME_", "none"), "none");
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_FALSE(store->HasKey("TotalAirTime"));
    EXPECT_FALSE(store->HasKey("MUD_UNLOCK_TIME_"));
    EXPECT_EQ(store->size(), 0u);
    // Looks at the file as well, since a read that wrote its default there would show up as a key
    // after reopening.
    Reopen(store);
    EXPECT_EQ(store->size(), 0u);
}

TEST_P(PrefStoreKinds, AKeyHeldAsAnotherKindReadsAsTheDefault) {
    auto store = Make();
    store->SetInt("Coins", 5500);
    store->SetFloat("FreeStylePoints", 12.5f);
    // A number spelled as text stays text: the reads below as int and float expect their default
    // of 3, not a parsed value.
    store->SetString("DAILY_BONUS_LAST_TIME_", "-8584975396854775808");
    Reopen(store);

    EXPECT_EQ(store->GetInt("Coins", 4500), 5500);
    // No conversion between number kinds either: 5500 is held as an int, yet the float read gives
    // its default of 7.
    EXPECT_EQ(store->GetFloat("Coins", 7.f), 7.f);
    EXPECT_EQ(store->GetString("Coins", "d"), "d");
    EXPECT_EQ(store->GetInt("FreeStylePoints", -1), -1);
    EXPECT_EQ(store->GetFloat("FreeStylePoints"), 12.5f);
    EXPECT_EQ(store->GetString("FreeStylePoints"), "");
    EXPECT_EQ(store->GetInt("DAILY_BONUS_LAST_TIME_", 3), 3);
    EXPECT_EQ(store->GetFloat("DAILY_BONUS_LAST_TIME_", 3.f), 3.f);
    EXPECT_EQ(store->GetString("DAILY_BONUS_LAST_TIME_"), "-8584975396854775808");

    // A write of another kind replaces the key.
    store->SetString("Coins", "");
    store->SetInt("FreeStylePoints", 3);
    Reopen(store);
    // An empty string is a value, not an absence: the key exists, GetString gives "" rather than
    // "d", and GetInt falls back to 4500 because the old 5500 went with the old kind.
    EXPECT_TRUE(store->HasKey("Coins"));
    EXPECT_EQ(store->GetInt("Coins", 4500), 4500);
    EXPECT_EQ(store->GetString("Coins", "d"), "");
    EXPECT_EQ(store->GetFloat("FreeStylePoints", -1.f), -1.f);
    EXPECT_EQ(store->GetInt("FreeStylePoints"), 3);
    // Still three keys after five writes, so changing the kind replaced the entries instead of
    // adding a second one per kind.
    EXPECT_EQ(store->size(), 3u);
}

TEST_P(PrefStoreKinds, KeysAreCaseSensitiveAndExact) {
    auto store = Make();
    store->SetInt("Coins", 1);
    store->SetInt("coins", 2);
    store->SetInt("DAILY_BONUS_NUMBER_", 3);
    store->SetInt("STARS_1_3", 1);
    // One key is a prefix of the other, so a lookup that matched by prefix would mix up the values
    // 1 and 3.
    store->SetInt("STARS_1_30", 3);
    Reopen(store);
    EXPECT_EQ(store->GetInt("Coins"), 1);
    EXPECT_EQ(store->GetInt("coins"), 2);
    EXPECT_FALSE(store->HasKey("COINS"));
    EXPECT_FALSE(store->HasKey("Coins "));
    EXPECT_EQ(store->GetInt("DAILY_BONUS_NUMBER_"), 3);
    EXPECT_FALSE(store->HasKey("DAILY_BONUS_NUMBER"));
    EXPECT_EQ(store->GetInt("STARS_1_3"), 1);
    EXPECT_EQ(store->GetInt("STARS_1_30"), 3);
    EXPECT_FALSE(store->HasKey("STARS_1_03"));
}

TEST_P(PrefStoreKinds, DeletedKeysAreGone) {
    auto store = Make();
    store->SetInt("DAILY_BONUS_LAST_TIME_", 1);
    // Changes the kind before deleting, so that a leftover int entry under the same name would be
    // caught by HasKey below.
    store->SetString("DAILY_BONUS_LAST_TIME_", "x");
    store->SetInt("Keep", 1);
    store->DeleteKey("DAILY_BONUS_LAST_TIME_");
    // Deleting an unknown key is allowed, and must not create it.
    store->DeleteKey("NeverWritten");
    Reopen(store);
    EXPECT_FALSE(store->HasKey("DAILY_BONUS_LAST_TIME_"));
    EXPECT_EQ(store->GetString("DAILY_BONUS_LAST_TIME_", "gone"), "gone");
    EXPECT_FALSE(store->HasKey("NeverWritten"));
    EXPECT_EQ(store->GetInt("Keep"), 1);
    // A deletion leaves no lasting mark: the same key can be written again and survives another
    // reopening.
    store->SetString("DAILY_BONUS_LAST_TIME_", "back");
    Reopen(store);
    EXPECT_EQ(store->GetString("DAILY_BONUS_LAST_TIME_"), "back");
}

// The lambda gives each variant a readable suffix, Memory or File, in place of an index.
INSTANTIATE_TEST_SUITE_P(Backings, PrefStoreKinds, ::testing::Values(Backing::Memory, Backing::File),
                         [](const auto& info) { return info.param == Backing::Memory ? "Memory" : "File"; });

// ---------------------------------------------------------------------------------------
// What reaches the file.

class PrefStoreFile : public ::testing::Test {
protected:
    std::filesystem::path file() const { return dir_ / "prefs.db"; }
    // Names the place where the n-th bad file goes; numbering starts at 1.
    std::filesystem::path aside(int n) const { return dir_ / ("prefs.db.corrupt-" + std::to_string(n)); }

    TempDir dir_;
};

using Stored = std::variant<int, float, std::string>;

// Passes each getter a default that differs from the expected value, so a lost entry or one of the
// wrong kind cannot pass by accident.
void ExpectHolds(const PrefStore& store, const std::string& key, const Stored& value) {
    SCOPED_TRACE("key \"" + key + "\"");
    // A failed ASSERT leaves this helper only; the calling loop goes on with the next key.
    ASSERT_TRUE(store.HasKey(key));
    if (const int* i = std::get_if<int>(&value)) {
        // The complement differs from its operand for each int: 0 gets the default -1, and -1 gets
        // 0.
        EXPECT_EQ(store.GetInt(key, ~*i), *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        const float got = store.GetFloat(key, 123.f);
        // NaN compares unequal to itself and needs its own check. The other floats are compared by
        // bits, because == would accept 0.f where -0.f was stored.
        if (std::isnan(*f))
            EXPECT_TRUE(std::isnan(got)) << got;
        else
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(*f)) << got << " vs " << *f;
    } else {
        EXPECT_EQ(store.GetString(key, "default"), std::get<std::string>(value));
    }
}

TEST_F(PrefStoreFile, EveryValueSurvivesReopeningExactlyWithoutSave) {
    // Entries with an inner NUL are built with an explicit length; from a plain literal,
    // std::string would stop at the NUL. The key "" is in the list because an empty key is as
    // valid as another.
    const std::vector<std::pair<std::string, Stored>> entries = {
        {"Coins", 4500},
        {"Zero", 0},
        {"Min", std::numeric_limits<int>::min()},
        {"Max", std::numeric_limits<int>::max()},
        {"MinusOne", -1},
        {"FloatZero", 0.f},
        {"NegativeZero", -0.f},
        {"Tenth", 0.1f},
        {"FloatMax", std::numeric_limits<float>::max()},
        {"Tiny", std::numeric_limits<float>::denorm_min()},
        {"Infinity", std::numeric_limits<float>::infinity()},
        {"MinusInfinity", -std::numeric_limits<float>::infinity()},
        {"NaN", std::numeric_limits<float>::quiet_NaN()},
        {"Empty", std::string()},
        {"Moment", std::string("-8584975396854775808")},
        {"Unicode", std::string("Grüße ✓ 車")},
        {"Nul", std::string("a\0b", 3)},
        {"Long", std::string(100'000, 'x')},
        {"Quote", std::string("'); DROP TABLE prefs; --")},
        {"", 7},
        {std::string("k\0ey", 4), 8},
        {"key with spaces", std::string("v")},
        {"ключ", 9},
    };
    {
        // The block closes the store without calling Save(), so the values must have reached the
        // file through the setters or the closing.
        auto store = PrefStore::Open(file());
        ASSERT_TRUE(store->persistent());
        for (const auto& [key, value] : entries)
            std::visit(
                [&, &key = key](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // The branch has to be chosen at compile time: a plain if would also compile
                    // SetInt for the string alternative, which has no conversion to int.
                    if constexpr (std::is_same_v<T, int>)
                        store->SetInt(key, v);
                    else if constexpr (std::is_same_v<T, float>)
                        store->SetFloat(key, v);
                    else
                        store->SetString(key, v);
                },
                value);
    }
    // Starts after the writing store is gone, so it captures what opening the finished file logs.
    LogCapture log;
    auto store = PrefStore::Open(file());
    EXPECT_TRUE(log.lines().empty()) << log.Dump();
    // Equal counts show that no two keys were merged on the way, and that nothing was dropped or
    // added.
    EXPECT_EQ(store->size(), entries.size());
    for (const auto& [key, value] : entries) ExpectHolds(*store, key, value);
    // Guards against keys cut at the NUL: "k\0ey" must not be stored or found as "k".
    EXPECT_FALSE(store->HasKey("k"));
}

TEST_F(PrefStoreFile, SaveLeavesEverythingInTheMainFile) {
    auto store = PrefStore::Open(file());
    // Writes k0 to k199 and then removes k7, which leaves the 199 keys expected in the copy.
    for (int i = 0; i < 200; ++i) store->SetInt("k" + std::to_string(i), i);
    store->DeleteKey("k7");
    store->Save();
    // A copy of the main file alone, without its journal, must already hold every change.
    const auto copy = dir_ / "copy.db";
    // Copies while the store is still open. SQLite folds its write-ahead journal into the main
    // file when the last connection closes, so closing first would hide a Save() that had not done
    // so.
    WriteBytes(copy, ReadBytes(file()));
    auto copied = PrefStore::Open(copy);
    EXPECT_EQ(copied->size(), 199u);
    EXPECT_EQ(copied->GetInt("k199", -1), 199);
    EXPECT_FALSE(copied->HasKey("k7"));
}

TEST_F(PrefStoreFile, AnEmptyFileBecomesAStoreQuietly) {
    // SQLite takes a file of zero length for a new database, so this case counts as a fresh start,
    // with no error and nothing moved aside.
    WriteBytes(file(), "");
    LogCapture log;
    auto store = PrefStore::Open(file());
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(log.lines().empty()) << log.Dump();
    EXPECT_FALSE(std::filesystem::exists(aside(1)));
}

// A real store with enough in it to span many pages, as bytes.
std::string StoreBytes(const std::filesystem::path& scratch) {
    {
        // The inner block closes the store before its file is read; until then some changes could
        // still sit in the journal. The values alone come to 400 * 300 = 120000 bytes, so half of
        // the file is far more than its header.
        auto store = PrefStore::Open(scratch);
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    }
    return ReadBytes(scratch);
}

std::string SqliteFile(const std::filesystem::path& scratch, const std::string& sql) {
    {
        RawDatabase db(scratch);
        const std::string error = db.Exec(sql);
        // Reports with ADD_FAILURE because the ASSERT macros return without a value, which does
        // not compile in a function that returns a string.
        if (!error.empty()) ADD_FAILURE() << error;
    }
    return ReadBytes(scratch);
}

// Each case makes a file that must be refused for a different reason, from plain noise to a sound
// SQLite database that belongs to something else. The same steps then run for each one: a single
// error, the old bytes kept under the new name, and a working empty store.
TEST_F(PrefStoreFile, AFileThatIsNotAStoreIsMovedAsideOnceAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<std::string(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"garbage",
         [](const auto&) {
             std::string bytes(8192, '\0');
             // A fixed seed gives the same noise on each run. The top byte of the state is taken
             // because the low bits of such a generator repeat after a short cycle.
             std::uint32_t x = 12345;
             for (char& c : bytes) c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
             return bytes;
         }},
        {"text", [](const auto&) { return std::string("Coins=4500\n"); }},
        {"truncated header", [](const auto& scratch) { return StoreBytes(scratch).substr(0, 60); }},
        {"short header of an unknown format",
         [](const auto& scratch) {
             // SQLite's header takes 100 bytes, so 96 stops just short of a whole one, while the
             // changed byte lies inside the part that is kept.
             std::string bytes = StoreBytes(scratch).substr(0, 96);
             bytes[45] = 'C';
             return bytes;
         }},
        {"truncated",
         [](const auto& scratch) {
             const std::string bytes = StoreBytes(scratch);
             return bytes.substr(0, bytes.size() / 2);
         }},
        {"damaged page",
         [](const auto& scratch) {
             std::string bytes = StoreBytes(scratch);
             // Overwrites 190 bytes, from offset 4106 to 4295. The first 4096 bytes stay intact,
             // so the header still looks right and the damage has to be found further in.
             for (std::size_t i = 4096 + 10; i < 4096 + 200; ++i) bytes[i] = static_cast<char>(0xA5);
             return bytes;
         }},
        {"another program's database",
         [](const auto& scratch) {
             return SqliteFile(scratch,
                               "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
         }},
        {"same table, not ours",
         [](const auto& scratch) {
             // Has the right table name and columns but sets no application_id, so a check of the
             // table alone would wrongly accept it.
             return SqliteFile(scratch, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value ANY)");
         }},
        {"ours from a future version",
         [](const auto& scratch) {
             // Carries the same application_id as a real store, so the version number has to be
             // checked too.
             return SqliteFile(scratch,
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value ANY); "
                               "PRAGMA application_id = 1263816787; PRAGMA user_version = 9");
         }},
        {"ours without the table",
         [](const auto& scratch) {
             // Id and version both match here; what gives it away is the absent prefs table.
             return SqliteFile(scratch,
                               "CREATE TABLE other(x); PRAGMA application_id = 1263816787; PRAGMA user_version = 1");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case keeps the expected name at corrupt-1; in a shared one the number
        // would grow with each case.
        TempDir dir;
        const auto file = dir / "prefs.db";
        const auto aside = dir / "prefs.db.corrupt-1";
        // Built under another name, so that prefs.db and its companions do not exist before the
        // bad bytes are written.
        const std::string bad = c.make(dir / "scratch.db");
        WriteBytes(file, bad);

        std::unique_ptr<PrefStore> store;
        {
            LogCapture log;
            store = PrefStore::Open(file);
            // ASSERT rather than EXPECT, because the next line reads element 0.
            ASSERT_EQ(log.lines().size(), 1u) << log.Dump();
            const std::string& line = log.lines()[0].text;
            EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
            EXPECT_NE(line.find(Quoted(file)), std::string::npos) << line;
            EXPECT_NE(line.find(Quoted(aside)), std::string::npos) << line;
            // The error has to stay on one line even if the text it reports contains line breaks.
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
        EXPECT_TRUE(SameBytes(ReadBytes(aside), bad));
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(store->size(), 0u);
        store->SetInt("Coins", 5500);
        // Closes the fresh store so that the next open reads it from disk, which shows that the
        // replacement is itself accepted.
        store.reset();

        LogCapture log;
        store = PrefStore::Open(file);
        EXPECT_TRUE(log.lines().empty()) << log.Dump();
        EXPECT_EQ(store->GetInt("Coins", 4500), 5500);
        // The second open must find nothing to move, and must leave the file from the first move
        // untouched.
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db.corrupt-2"));
        EXPECT_TRUE(SameBytes(ReadBytes(aside), bad));
    }
}

TEST_F(PrefStoreFile, MovingAsideNeverReplacesAnEarlierBadFile) {
    // Occupies numbers 1 and 2, so the next free one is 3; a fixed name or a plain rename onto it
    // would destroy one of these files.
    WriteBytes(aside(1), "first");
    WriteBytes(aside(2), "second");
    WriteBytes(file(), "third bad file, long enough to be looked at as a database header at all......");
    LogCapture log;
    auto store = PrefStore::Open(file());
    EXPECT_EQ(log.Count(Quoted(aside(3))), 1) << log.Dump();
    EXPECT_EQ(ReadBytes(aside(1)), "first");
    EXPECT_EQ(ReadBytes(aside(2)), "second");
    EXPECT_EQ(ReadBytes(aside(3)).substr(0, 5), "third");
    EXPECT_TRUE(store->persistent());
}

TEST_F(PrefStoreFile, AJournalBesideABadFileMovesWithIt) {
    // A stale journal left next to the fresh store would be replayed into it.
    const std::string journal(5000, 'j');
    WriteBytes(file(), std::string(4096, 'g'));
    WriteBytes(dir_ / "prefs.db-wal", journal);
    auto store = PrefStore::Open(file());
    // The suffix goes after the new name, where SQLite looks for the journal of
    // prefs.db.corrupt-1, so the pair stays together.
    EXPECT_TRUE(SameBytes(ReadBytes(dir_ / "prefs.db.corrupt-1-wal"), journal));
    store->SetInt("Coins", 1);
    store.reset();
    EXPECT_EQ(PrefStore::Open(file())->GetInt("Coins"), 1);
}

// Read-only forbids the rename too: the file keeps its name and bytes, the error is logged once,
// and the store works from memory with persistent() false.
TEST_F(PrefStoreFile, ABadFileOpenedReadOnlyIsLeftAlone) {
    const std::string bad(4096, 'g');
    WriteBytes(file(), bad);
    LogCapture log;
    auto store = PrefStore::Open(file(), {.readOnly = true});
    EXPECT_EQ(log.Count(Quoted(file()), LogLevel::Error), 1) << log.Dump();
    EXPECT_EQ(log.lines().size(), 1u) << log.Dump();
    EXPECT_FALSE(store->persistent());
    store->SetInt("Coins", 3);
    EXPECT_EQ(store->GetInt("Coins"), 3);
    EXPECT_TRUE(SameBytes(ReadBytes(file()), bad));
    EXPECT_FALSE(std::filesystem::exists(aside(1)));
}

// A store as the first version wrote it: entries without checksums.
void WriteFirstVersionStore(const std::filesystem::path& file, const std::string& rows) {
    RawDatabase db(file);
    // In a STRICT table an ANY column keeps the type it is given, so the text 'x' stays text under
    // an integer kind and the odd rows below arrive as written.
    ASSERT_EQ(db.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value ANY) STRICT, "
                      "WITHOUT ROWID; PRAGMA application_id = 1263816787; PRAGMA user_version = 1; "
                      "INSERT INTO prefs VALUES " +
                      rows),
              "");
}

TEST_F(PrefStoreFile, EntriesOfAnUnknownShapeAreSkippedWithOneWarning) {
    // Five of the six rows are odd: text and a real under kind 0, a number too large for a 32-bit
    // int (1099511627776 is 2 to the 40th), an integer under kind 2, and the unknown kind 9. Only
    // Coins loads, hence size 1.
    WriteFirstVersionStore(file(),
                           "('Coins', 0, 4600), ('TextAsInt', 0, 'x'), ('Huge', 0, 1099511627776), "
                           "('IntAsString', 2, 5), ('Kind9', 9, 1), ('RealAsInt', 0, 2.5)");
    LogCapture log;
    auto store = PrefStore::Open(file());
    EXPECT_EQ(log.Count("ignored 5 entries", LogLevel::Warning), 1) << log.Dump();
    EXPECT_EQ(store->size(), 1u);
    EXPECT_EQ(store->GetInt("Coins"), 4600);
    // Writing the key again puts a sound entry in place of the odd one.
    store->SetInt("Huge", 1);
    store.reset();
    // Huge now holds a proper int, so the count drops from 5 to 4. The other odd rows are still in
    // the file, since skipping does not delete them.
    LogCapture again;
    EXPECT_EQ(PrefStore::Open(file())->GetInt("Huge"), 1);
    EXPECT_EQ(again.Count("ignored 4 entries"), 1) << again.Dump();
}

TEST_F(PrefStoreFile, AStoreThatCannotBeOpenedRunsInMemory) {
    // The parent folder does not exist. The store must not create it, as the last check confirms.
    const auto missing = dir_ / "no such folder" / "prefs.db";
    LogCapture log;
    auto store = PrefStore::Open(missing);
    EXPECT_EQ(log.Count(Quoted(missing), LogLevel::Error), 1) << log.Dump();
    EXPECT_FALSE(store->persistent());
    store->SetInt("Coins", 10);
    store->SetString("Moment", "m");
    store->Save();
    EXPECT_EQ(store->GetInt("Coins"), 10);
    EXPECT_EQ(store->GetString("Moment"), "m");
    // Neither the writes nor Save() may add to the one error from opening.
    EXPECT_EQ(log.lines().size(), 1u) << log.Dump();
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

// ---------------------------------------------------------------------------------------
// Writes that fail.

TEST_F(PrefStoreFile, RefusedWritesAreLoggedOnceAndKeptInMemory) {
    // The temporary store is destroyed at the end of this statement, so the file is closed and
    // holds 4500 before the read-only open.
    PrefStore::Open(file())->SetInt("Coins", 4500);
    {
        // Read-only stands in for a read-only folder or a full disk, which root would not notice.
        LogCapture log;
        auto store = PrefStore::Open(file(), {.readOnly = true});
        EXPECT_TRUE(log.lines().empty()) << log.Dump();
        EXPECT_EQ(store->GetInt("Coins"), 4500);
        // With the calls that follow, 24 changes and one Save() are refused, yet a single line is
        // logged. Logging per write would flood the log on a full disk.
        for (int i = 0; i < 20; ++i) store->SetInt("Coins", 5000 + i);
        store->SetFloat("TotalAirTime", 1.5f);
        store->SetString("MUD_UNLOCK_TIME_", "-8584975396854775808");
        store->DeleteKey("Coins");
        // Set again after the deletion, so the memory state has to follow the order of calls and
        // end at 6000.
        store->SetInt("Coins", 6000);
        store->Save();
        EXPECT_EQ(log.Count(Quoted(file()), LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.lines().size(), 1u) << log.Dump();
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->GetInt("Coins"), 6000);
        EXPECT_EQ(store->GetFloat("TotalAirTime"), 1.5f);
        EXPECT_EQ(store->GetString("MUD_UNLOCK_TIME_"), "-8584975396854775808");
    }
    auto store = PrefStore::Open(file());
    // The refused changes lived as long as the store did; the file still has the value from
    // before.
    EXPECT_EQ(store->GetInt("Coins"), 4500);
    EXPECT_FALSE(store->HasKey("TotalAirTime"));
}

TEST_F(PrefStoreFile, WritesHeldUpByAnotherWriterReachTheFileOnceItLetsGo) {
    // A timeout of 0 makes a blocked write fail at once. The lock is held by this same thread, so
    // waiting could not help.
    auto store = PrefStore::Open(file(), {.busyTimeoutMs = 0});
    store->SetInt("Before", 1);
    RawDatabase other(file());
    LogCapture log;

    // BEGIN IMMEDIATE takes SQLite's write lock straight away, without changing anything, and
    // ROLLBACK lets it go.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), "");
    store->SetInt("Coins", 5500);
    store->SetInt("Coins", 6500);
    store->SetString("DAILY_BONUS_LAST_TIME_", "-8584975396854775808");
    store->DeleteKey("Before");
    store->SetFloat("TotalAirTime", 2.f);
    EXPECT_EQ(log.Count("keeping changes in memory", LogLevel::Error), 1) << log.Dump();
    EXPECT_EQ(log.lines().size(), 1u) << log.Dump();
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->GetInt("Coins"), 6500);
    ASSERT_EQ(other.Exec("ROLLBACK"), "");

    // An ordinary write is enough to recover: it carries the held changes along, persistent()
    // turns true again, and an Info line reports it.
    store->SetInt("After", 1);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(log.Count("again", LogLevel::Info), 1) << log.Dump();

    // A second outage is news again; Save() retries what it held back.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), "");
    store->SetInt("During", 2);
    store->Save();
    // The count covers the whole test: one error for the first outage, one for this one. The
    // Save() above failed within the same outage and adds none.
    EXPECT_EQ(log.Count("keeping changes in memory", LogLevel::Error), 2) << log.Dump();
    ASSERT_EQ(other.Exec("ROLLBACK"), "");
    store->Save();
    EXPECT_TRUE(store->persistent());
    store.reset();

    auto reopened = PrefStore::Open(file());
    EXPECT_EQ(reopened->GetInt("Coins"), 6500);
    EXPECT_EQ(reopened->GetString("DAILY_BONUS_LAST_TIME_"), "-8584975396854775808");
    // Held deletions are replayed like held writes. Dropping them would bring Before back with its
    // old value 1.
    EXPECT_FALSE(reopened->HasKey("Before"));
    EXPECT_EQ(reopened->GetFloat("TotalAirTime"), 2.f);
    EXPECT_EQ(reopened->GetInt("After"), 1);
    EXPECT_EQ(reopened->GetInt("During"), 2);
}

// ---------------------------------------------------------------------------------------
// The process-wide store.

TEST(PrefStoreInstance, GameCodeReachesTheInstalledStore) {
    auto owned = PrefStore::OpenInMemory();
    // Kept to compare addresses after ownership has moved into the scope; use it only while that
    // scope lives.
    PrefStore* mine = owned.get();
    {
        PrefStore::Scope scope(std::move(owned));
        EXPECT_EQ(&PrefStore::Instance(), mine);
        EXPECT_EQ(PrefStore::Instance().GetInt("Coins", 4500), 4500);
        // Reads 4500 by default, since nothing is stored yet, and writes 5500, which must be
        // visible through the original pointer too.
        PrefStore::Instance().SetInt("Coins", PrefStore::Instance().GetInt("Coins", 4500) + 1000);
        EXPECT_EQ(mine->GetInt("Coins"), 5500);
        {
            // Scopes nest: the inner store hides the outer one completely, and ending the block
            // puts the outer one back.
            PrefStore::Scope inner(PrefStore::OpenInMemory());
            EXPECT_FALSE(PrefStore::Instance().HasKey("Coins"));
        }
        EXPECT_EQ(&PrefStore::Instance(), mine);
    }
    // With no scope left, Instance() still gives a usable store, one with an empty path and none
    // of the values written above.
    EXPECT_FALSE(PrefStore::Instance().HasKey("Coins"));
    EXPECT_TRUE(PrefStore::Instance().path().empty());
}

}  // namespace
}  // namespace engine
