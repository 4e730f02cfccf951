#include "platform/services/PrefStoreConnection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/core/AppIdentity.h"

namespace engine {

namespace {

using Outcome = PrefStore::Connection::Outcome;

// Marks the file as ours ("KTPS") so a database from anything else is never taken for a store.
constexpr int kApplicationId = 0x4B545053;
// Version 2 added a checksum to every entry; version 1 files are upgraded in place.
constexpr int kSchemaVersion = 2;
constexpr int kUncheckedVersion = 1;

// A small journal: each commit appends a page to it, and on a nearly full disk a journal that
// is recycled only every few MiB would use up the free space long before.
constexpr int kAutoCheckpointPages = 64;
constexpr int kJournalSizeLimit = 256 * 1024;

const char* const kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value ANY, "
    "checksum INTEGER NOT NULL) STRICT, WITHOUT ROWID";
const char* const kUpsert =
    "INSERT OR REPLACE INTO prefs (key, kind, value, checksum) VALUES (?1, ?2, ?3, kt_checksum(?1, ?2, ?3))";
const char* const kUncheckedUpsert = "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)";

// FNV-1a over an entry exactly as SQLite hands it back, so a value changed on disk by even one
// bit no longer matches the checksum written with it.
class Fnv1a {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    void Add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            const unsigned char byte = static_cast<unsigned char>(value >> (8 * i));
            Add(&byte, 1);
        }
    }
    void Add(sqlite3_value* value) {
        const int type = sqlite3_value_type(value);
        Add(static_cast<std::uint64_t>(type));
        switch (type) {
            case SQLITE_INTEGER: Add(static_cast<std::uint64_t>(sqlite3_value_int64(value))); break;
            case SQLITE_FLOAT: Add(std::bit_cast<std::uint64_t>(sqlite3_value_double(value))); break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void* bytes = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(value))
                                                        : sqlite3_value_blob(value);
                const auto size = static_cast<std::size_t>(sqlite3_value_bytes(value));
                Add(static_cast<std::uint64_t>(size));
                if (bytes != nullptr) Add(bytes, size);
                break;
            }
            default: break;
        }
    }
    sqlite3_int64 value() const { return static_cast<sqlite3_int64>(hash_); }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

void ChecksumFunction(sqlite3_context* context, int count, sqlite3_value** values) {
    Fnv1a hash;
    for (int i = 0; i < count; ++i) hash.Add(values[i]);
    sqlite3_result_int64(context, hash.value());
}

bool RegisterChecksum(sqlite3* db) {
    return sqlite3_create_function(db, "kt_checksum", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                                   nullptr, ChecksumFunction, nullptr, nullptr) == SQLITE_OK;
}

std::uint32_t BigEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// Header fields SQLite does not treat as damage but should: a schema format it does not know
// makes every open fail, and a write version above 2 makes every write fail, for good.
std::optional<std::string> HeaderDamage(const unsigned char* header) {
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return std::nullopt;  // SQLite judges that
    if (header[18] < 1 || header[18] > 2) return "damaged header: write version " + std::to_string(header[18]);
    if (header[19] < 1 || header[19] > 2) return "damaged header: read version " + std::to_string(header[19]);
    if (const auto format = BigEndian32(header + 44); format > 4)
        return "damaged header: schema format " + std::to_string(format);
    if (const auto encoding = BigEndian32(header + 56); encoding > 1)
        return "damaged header: text encoding " + std::to_string(encoding);
    return std::nullopt;
}

std::optional<std::string> HeaderDamage(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // SQLite reads a file shorter than its header as if the rest were zeros.
    unsigned char header[100] = {};
    const ssize_t got = pread(fd, header, sizeof header, 0);
    ::close(fd);
    if (got < 16) return std::nullopt;
    return HeaderDamage(header);
}

// A "file:" address for SQLite's URI parameters.
std::string FileUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

bool NonEmptyFile(const std::filesystem::path& file) {
    struct stat info {};
    return stat(file.c_str(), &info) == 0 && info.st_size > 0;
}

// SQLite's integrity reports span lines; a log entry should not.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

bool IsUnreadable(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// One-row, one-column query used while checking a file.
struct Scalar {
    int code = SQLITE_OK;
    std::string reason;
    sqlite3_int64 number = 0;
    std::string text;
};

Scalar QueryScalar(sqlite3* db, const char* sql) {
    Scalar out;
    sqlite3_stmt* stmt = nullptr;
    out.code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (out.code == SQLITE_OK) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            out.number = sqlite3_column_int64(stmt, 0);
            if (const auto* text = sqlite3_column_text(stmt, 0))
                out.text.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, 0));
        } else if (rc != SQLITE_DONE) {
            out.code = rc;
        }
    }
    if (out.code != SQLITE_OK) out.reason = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return out;
}

int Exec(sqlite3* db, const char* sql, std::string* reason) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && reason) *reason = sqlite3_errmsg(db);
    return rc;
}

// Damage means the file is unreadable; anything else (locked, no permission, I/O) leaves the
// file alone.
Outcome OutcomeOf(int code) { return IsUnreadable(code) ? Outcome::Unreadable : Outcome::Failed; }

}  // namespace

PrefStore::Connection::Attempt PrefStore::Connection::Open(const std::filesystem::path& file,
                                                           const PrefStoreOptions& options) {
    if (!options.readOnly) {
        // SQLite would create it 0644; the journals it makes take the mode of the main file.
        const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    if (const auto damage = HeaderDamage(file)) return Salvage(file, *damage);

    auto connection = std::make_unique<Connection>();
    const int flags = options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int opened = sqlite3_open_v2(file.c_str(), &connection->db, flags, nullptr);
    if (opened != SQLITE_OK) {
        Attempt attempt;
        attempt.reason = connection->db ? connection->Error() : sqlite3_errstr(opened);
        return attempt;
    }
    sqlite3_busy_timeout(connection->db, options.busyTimeoutMs);
    Attempt attempt = Finish(std::move(connection), options.readOnly);
    if (attempt.outcome == Outcome::Ready && !options.readOnly &&
        sqlite3_db_readonly(attempt.connection->db, "main") == 1) {
        // SQLite quietly fell back to reading (a read-only file or mount): every write would fail.
        attempt.connection.reset();
        attempt.values.clear();
        attempt.outcome = Outcome::Failed;
        attempt.reason = "the file is read-only";
    }
    return attempt;
}

PrefStore::Connection::Attempt PrefStore::Connection::OpenSaved(const std::filesystem::path& file) {
    std::filesystem::path wal = file;
    wal += "-wal";
    auto connection = std::make_unique<Connection>();
    int opened = SQLITE_OK;
    const bool journal = NonEmptyFile(wal);
    if (journal) {
        // Committed changes may still be in the journal. Without locks and in exclusive mode
        // SQLite reads it into private memory instead of the shared index.
        opened = sqlite3_open_v2(file.c_str(), &connection->db, SQLITE_OPEN_READONLY, "unix-none");
        if (opened == SQLITE_OK)
            opened = sqlite3_exec(connection->db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    } else {
        // Nothing beside the main file: read it as it is, taking no locks at all.
        const std::string uri = FileUri(file) + "?immutable=1";
        opened = sqlite3_open_v2(uri.c_str(), &connection->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    if (opened != SQLITE_OK) {
        Attempt attempt;
        attempt.reason = connection->db ? connection->Error() : sqlite3_errstr(opened);
        return attempt;
    }
    return Finish(std::move(connection), true);
}

// Checks that the file is a store of ours, creating the schema in an empty one, checks it
// fully and reads every entry. Nothing is written to a file that turns out not to be a store.
PrefStore::Connection::Attempt PrefStore::Connection::Finish(std::unique_ptr<Connection> connection, bool readOnly) {
    Attempt attempt;
    connection->readOnly = readOnly;
    sqlite3* db = connection->db;
    sqlite3_extended_result_codes(db, 1);
    if (!RegisterChecksum(db)) {
        attempt.reason = "cannot register the checksum: " + connection->Error();
        return attempt;
    }
    int version = 0;
    attempt.outcome = connection->CheckSchema(readOnly, &version, &attempt.reason);
    std::size_t damaged = 0;
    if (attempt.outcome == Outcome::Ready) {
        // The whole file, not the quick check: that one misses keys out of order, and a store
        // that accepts them writes a second row for a key and may read the old one back.
        const Scalar check = QueryScalar(db, "PRAGMA integrity_check(1)");
        std::string problem;
        if (check.code != SQLITE_OK && !IsUnreadable(check.code)) {
            attempt.outcome = OutcomeOf(check.code);
            attempt.reason = check.reason;
        } else if (check.code != SQLITE_OK || check.text != "ok") {
            problem = "damaged: " + OneLine(check.code != SQLITE_OK ? check.reason : check.text);
        }
        if (attempt.outcome == Outcome::Ready) {
            attempt.outcome = connection->Load(attempt, version == kSchemaVersion, &damaged);
            if (damaged > 0 && problem.empty())
                problem = "damaged: " + std::to_string(damaged) + " entries do not match their checksum";
            if (!problem.empty()) {
                // Keep what could be read: each entry that matches its checksum is sound.
                attempt.recovered = attempt.outcome == Outcome::Ready || attempt.outcome == Outcome::Unreadable;
                attempt.outcome = Outcome::Unreadable;
                attempt.reason = problem;
            }
        }
    }
    if (attempt.outcome == Outcome::Ready && !readOnly && version == kUncheckedVersion)
        attempt.outcome = connection->Upgrade(&attempt.reason);
    if (attempt.outcome == Outcome::Ready && !readOnly) {
        // Committed changes then survive a crash of the program; Save() adds power loss.
        int rc = Exec(db, "PRAGMA journal_mode=WAL", &attempt.reason);
        if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=NORMAL", &attempt.reason);
        const std::string small = "PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimit) +
                                  "; PRAGMA wal_autocheckpoint=" + std::to_string(kAutoCheckpointPages);
        if (rc == SQLITE_OK) rc = Exec(db, small.c_str(), &attempt.reason);
        if (rc != SQLITE_OK) attempt.outcome = OutcomeOf(rc);
    }
    if (attempt.outcome == Outcome::Ready && !connection->Prepare(readOnly ? version != kUncheckedVersion : true)) {
        attempt.outcome = Outcome::Failed;
        attempt.reason = "cannot prepare writes: " + connection->Error();
    }
    if (attempt.outcome == Outcome::Ready) {
        attempt.connection = std::move(connection);
    } else {
        // Closing would otherwise fold a journal into a file that may be moved aside.
        int unused = 0;
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &unused);
    }
    return attempt;
}

PrefStore::Connection::Attempt PrefStore::Connection::Salvage(const std::filesystem::path& file,
                                                              const std::string& damage) {
    Attempt attempt;
    attempt.outcome = Outcome::Unreadable;
    attempt.reason = damage;
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    constexpr std::uintmax_t kLargest = 64u << 20;  // a store is a few KiB
    if (error || size < 100 || size > kLargest) return attempt;
    const std::string bytes = [&] {
        std::string out(static_cast<std::size_t>(size), '\0');
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::string();
        const ssize_t got = pread(fd, out.data(), out.size(), 0);
        ::close(fd);
        return got == static_cast<ssize_t>(out.size()) ? out : std::string();
    }();
    if (bytes.empty()) return attempt;
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (copy == nullptr) return attempt;
    std::memcpy(copy, bytes.data(), bytes.size());
    // A plain rollback-journal file of the newest format, in UTF-8: what every store is.
    copy[18] = copy[19] = 1;
    if (BigEndian32(copy + 44) > 4) copy[44] = copy[45] = copy[46] = 0, copy[47] = 4;
    if (BigEndian32(copy + 56) > 1) copy[56] = copy[57] = copy[58] = 0, copy[59] = 1;

    auto connection = std::make_unique<Connection>();
    if (sqlite3_open_v2(":memory:", &connection->db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_free(copy);
        return attempt;
    }
    if (sqlite3_deserialize(connection->db, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                            static_cast<sqlite3_int64>(bytes.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        return attempt;
    Attempt salvaged = Finish(std::move(connection), true);
    if (salvaged.outcome == Outcome::Ready || salvaged.recovered) {
        attempt.values = std::move(salvaged.values);
        attempt.skipped = salvaged.skipped;
        attempt.recovered = true;
    }
    return attempt;
}

Outcome PrefStore::Connection::CheckSchema(bool readOnly, int* schemaVersion, std::string* reason) {
    auto fail = [&](int code, const std::string& why) {
        *reason = why;
        return OutcomeOf(code);
    };
    auto unreadable = [&](const std::string& why) {
        *reason = why;
        return Outcome::Unreadable;
    };
    // Two rounds at most: another process may create the schema while we wait to.
    for (int round = 0; round < 2; ++round) {
        const Scalar objects = QueryScalar(db, "SELECT count(*) FROM sqlite_schema");
        if (objects.code != SQLITE_OK) return fail(objects.code, objects.reason);
        const Scalar appId = QueryScalar(db, "PRAGMA application_id");
        if (appId.code != SQLITE_OK) return fail(appId.code, appId.reason);
        const Scalar version = QueryScalar(db, "PRAGMA user_version");
        if (version.code != SQLITE_OK) return fail(version.code, version.reason);

        if (objects.number != 0 || appId.number != 0 || version.number != 0) {
            if (appId.number != kApplicationId) return unreadable("not a " + AppIdentity::Current().title + " store");
            if (version.number != kSchemaVersion && version.number != kUncheckedVersion)
                return unreadable("store version " + std::to_string(version.number) + ", expected " +
                                  std::to_string(kSchemaVersion));
            *schemaVersion = static_cast<int>(version.number);
            return Outcome::Ready;
        }
        // An empty file: make it a store.
        if (readOnly) return fail(SQLITE_READONLY, "the file holds no store and is opened read-only");
        int rc = Exec(db, "PRAGMA journal_mode=WAL", reason);
        if (rc == SQLITE_OK) rc = Exec(db, "BEGIN IMMEDIATE", reason);
        if (rc != SQLITE_OK) return OutcomeOf(rc);
        const Scalar recheck = QueryScalar(db, "SELECT count(*) FROM sqlite_schema");
        if (recheck.code != SQLITE_OK || recheck.number != 0) {
            Exec(db, "ROLLBACK", nullptr);
            if (recheck.code != SQLITE_OK) return fail(recheck.code, recheck.reason);
            continue;  // someone else got there first; look at what they made
        }
        const std::string create = std::string(kCreateTable) +
                                   "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                                   "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT";
        rc = Exec(db, create.c_str(), reason);
        if (rc != SQLITE_OK) {
            Exec(db, "ROLLBACK", nullptr);
            return OutcomeOf(rc);
        }
        *schemaVersion = kSchemaVersion;
        return Outcome::Ready;
    }
    return fail(SQLITE_BUSY, "the store kept changing while it was opened");
}

// Reads every entry it can. Entries whose checksum does not match are counted in `damaged`
// and left out; on an error part way the entries read so far are kept.
Outcome PrefStore::Connection::Load(Attempt& attempt, bool checked, std::size_t* damaged) {
    SqliteStatement select(db, checked ? "SELECT key, kind, value, checksum = kt_checksum(key, kind, value) FROM prefs"
                                       : "SELECT key, kind, value, 1 FROM prefs");
    if (!select.ok()) {
        // Our marks on the file but not our table: treat it as not a store.
        attempt.reason = "cannot read the table: " + Error();
        return (select.code() & 0xff) == SQLITE_ERROR ? Outcome::Unreadable : OutcomeOf(select.code());
    }
    sqlite3_stmt* row = select.get();
    auto text = [row](int column) {
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        return std::string(chars ? chars : "", static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
    };
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        if (sqlite3_column_int(row, 3) != 1 || sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            ++*damaged;
            continue;
        }
        const int type = sqlite3_column_type(row, 2);
        std::optional<Value> value;
        switch (sqlite3_column_int(row, 1)) {
            case kInt: {
                const sqlite3_int64 v = sqlite3_column_int64(row, 2);
                if (type == SQLITE_INTEGER && v >= std::numeric_limits<std::int32_t>::min() &&
                    v <= std::numeric_limits<std::int32_t>::max())
                    value = Value(static_cast<std::int32_t>(v));
                break;
            }
            case kFloat:
                if (type == SQLITE_FLOAT) value = Value(static_cast<float>(sqlite3_column_double(row, 2)));
                if (type == SQLITE_NULL) value = Value(std::numeric_limits<float>::quiet_NaN());
                break;
            case kString:
                if (type == SQLITE_TEXT) value = Value(text(2));
                break;
            default: break;
        }
        if (value)
            attempt.values.insert_or_assign(text(0), std::move(*value));
        else
            ++attempt.skipped;
    }
    if (rc != SQLITE_DONE) {
        attempt.reason = Error();
        return OutcomeOf(rc);
    }
    return Outcome::Ready;
}

// Gives every entry of a version 1 store its checksum, in one step.
Outcome PrefStore::Connection::Upgrade(std::string* reason) {
    const std::string upgrade =
        "BEGIN IMMEDIATE; ALTER TABLE prefs ADD COLUMN checksum INTEGER NOT NULL DEFAULT 0; "
        "UPDATE prefs SET checksum = kt_checksum(key, kind, value); PRAGMA user_version = " +
        std::to_string(kSchemaVersion) + "; COMMIT";
    const int rc = Exec(db, upgrade.c_str(), reason);
    if (rc == SQLITE_OK) return Outcome::Ready;
    Exec(db, "ROLLBACK", nullptr);
    *reason = "cannot upgrade the store: " + *reason;
    return OutcomeOf(rc) == Outcome::Unreadable ? Outcome::Unreadable : Outcome::Failed;
}

bool PrefStore::Connection::Prepare(bool checked) {
    upsert = SqliteStatement(db, checked ? kUpsert : kUncheckedUpsert);
    remove = SqliteStatement(db, "DELETE FROM prefs WHERE key = ?1");
    begin = SqliteStatement(db, "BEGIN IMMEDIATE");
    commit = SqliteStatement(db, "COMMIT");
    rollback = SqliteStatement(db, "ROLLBACK");
    checkpoint = SqliteStatement(db, "PRAGMA wal_checkpoint(FULL)");
    truncate = SqliteStatement(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    return upsert.ok() && remove.ok() && begin.ok() && commit.ok() && rollback.ok() && checkpoint.ok() && truncate.ok();
}

}  // namespace engine
