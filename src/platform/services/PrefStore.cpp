#include "platform/services/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/services/DataFile.h"

namespace engine {

namespace {

// Serialises opening (schema creation, the corruption check, moving a bad file aside)
// between processes that start on one store at the same moment. Best effort: without a
// writable directory there is nothing to race about.
class OpenLock {
public:
    explicit OpenLock(const std::filesystem::path& file) {
        const std::string path = file.string() + ".lock";
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~OpenLock() {
        if (fd_ >= 0) ::close(fd_);  // releases the lock
    }
    OpenLock(const OpenLock&) = delete;
    OpenLock& operator=(const OpenLock&) = delete;

private:
    int fd_ = -1;
};

// Marks the file as ours ("KTPS") so a database from anything else is never taken for a store.
constexpr int kApplicationId = 0x4B545053;
// Version 2 added a checksum to every entry; version 1 files are upgraded in place.
constexpr int kSchemaVersion = 2;
constexpr int kUncheckedVersion = 1;
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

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

bool IsFull(int code) { return (code & 0xff) == SQLITE_FULL; }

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

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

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

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql) {
        code_ = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)), code_(other.code_) {}
    Statement& operator=(Statement&& other) noexcept {
        std::swap(stmt_, other.stmt_);
        code_ = other.code_;
        return *this;
    }

    bool ok() const { return stmt_ != nullptr; }
    int code() const { return code_; }
    sqlite3_stmt* get() const { return stmt_; }

    // Runs to completion (rows are not wanted); leaves the statement ready to run again.
    int Run() {
        int rc = SQLITE_ROW;
        while (rc == SQLITE_ROW) rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        return rc;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int code_ = SQLITE_OK;
};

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

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string* reason) {
    const auto aside = DataFile::MoveAside(file, ".corrupt", reason);
    if (!aside) return std::nullopt;
    int error = 0;
    // The journals belong to the bad file: a stale one left here would be replayed into the
    // fresh store. The shared-memory index holds nothing that is not in them.
    for (const char* suffix : {"-wal", "-journal"}) {
        std::filesystem::path companion = file;
        companion += suffix;
        std::filesystem::path companionAside = *aside;
        companionAside += suffix;
        if (access(companion.c_str(), F_OK) == 0 && !DataFile::MoveWithoutReplacing(companion, companionAside, &error)) {
            *reason = "cannot move " + Quoted(companion) + ": " + std::strerror(error);
            return std::nullopt;
        }
    }
    std::filesystem::path shm = file;
    shm += "-shm";
    unlink(shm.c_str());
    return aside;
}

enum class Outcome { Ready, Unreadable, Failed };

// Damage means the file is unreadable; anything else (locked, no permission, I/O) leaves the
// file alone.
Outcome OutcomeOf(int code) { return IsUnreadable(code) ? Outcome::Unreadable : Outcome::Failed; }

}  // namespace

struct PrefStore::Connection {
    sqlite3* db = nullptr;
    bool readOnly = false;
    Statement upsert;
    Statement remove;
    Statement begin;
    Statement commit;
    Statement rollback;
    Statement checkpoint;
    Statement truncate;

    ~Connection() {
        // Statements go first: a connection with live statements does not close.
        upsert = {};
        remove = {};
        begin = {};
        commit = {};
        rollback = {};
        checkpoint = {};
        truncate = {};
        sqlite3_close_v2(db);
    }

    std::string Error() const { return sqlite3_errmsg(db); }

    int Write(std::string_view key, const Value* value) {
        if (value == nullptr) {
            sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            return remove.Run();
        }
        sqlite3_stmt* stmt = upsert.get();
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<std::int32_t>(value)) {
            sqlite3_bind_int(stmt, 2, kInt);
            sqlite3_bind_int(stmt, 3, *i);
        } else if (const auto* f = std::get_if<float>(value)) {
            sqlite3_bind_int(stmt, 2, kFloat);
            sqlite3_bind_double(stmt, 3, *f);  // NaN is stored as NULL and read back as NaN
        } else {
            const auto& s = std::get<std::string>(*value);
            sqlite3_bind_int(stmt, 2, kString);
            sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        return upsert.Run();
    }

    // A failed statement can leave a transaction open; close it so later writes are not held.
    void EndTransaction() {
        if (sqlite3_get_autocommit(db) == 0) rollback.Run();
    }

    // Folds the journal into the main file and empties it, giving its space back.
    void Truncate() {
        if (!readOnly) truncate.Run();
    }

    // What opening a file found.
    struct Attempt {
        Outcome outcome = Outcome::Failed;
        std::string reason;
        std::unique_ptr<Connection> connection;
        ValueMap values;
        std::size_t skipped = 0;  // entries of a kind or shape we do not know
        // For an unreadable file: `values` holds the entries that could still be read.
        bool recovered = false;
    };

    static Attempt Open(const std::filesystem::path& file, const PrefStoreOptions& options);
    // Loads a file that cannot be opened for writing, without the shared-memory index that a
    // normal open needs and cannot create in a read-only place or on a full disk.
    static Attempt OpenSaved(const std::filesystem::path& file);

private:
    static Attempt Finish(std::unique_ptr<Connection> connection, bool readOnly);
    // Reads a copy of a file whose header is damaged, with the header put right.
    static Attempt Salvage(const std::filesystem::path& file, const std::string& damage);
    Outcome CheckSchema(bool readOnly, int* version, std::string* reason);
    Outcome Load(Attempt& attempt, bool checked, std::size_t* damaged);
    Outcome Upgrade(std::string* reason);
    bool Prepare(bool checked);
};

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
        if (opened == SQLITE_OK) opened = sqlite3_exec(connection->db, "PRAGMA locking_mode=EXCLUSIVE", nullptr,
                                                       nullptr, nullptr);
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
PrefStore::Connection::Attempt PrefStore::Connection::Finish(std::unique_ptr<Connection> connection,
                                                             bool readOnly) {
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
    if (attempt.outcome == Outcome::Ready &&
        !connection->Prepare(readOnly ? version != kUncheckedVersion : true)) {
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
            if (appId.number != kApplicationId) return unreadable("not a Kestrel Trucks store");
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
    Statement select(db, checked ? "SELECT key, kind, value, checksum = kt_checksum(key, kind, value) FROM prefs"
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
    upsert = Statement(db, checked ? kUpsert : kUncheckedUpsert);
    remove = Statement(db, "DELETE FROM prefs WHERE key = ?1");
    begin = Statement(db, "BEGIN IMMEDIATE");
    commit = Statement(db, "COMMIT");
    rollback = Statement(db, "ROLLBACK");
    checkpoint = Statement(db, "PRAGMA wal_checkpoint(FULL)");
    truncate = Statement(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    return upsert.ok() && remove.ok() && begin.ok() && commit.ok() && rollback.ok() && checkpoint.ok() &&
           truncate.ok();
}

PrefStore::PrefStore() = default;

PrefStore::~PrefStore() {
    // Last chance for changes that could not be written before; nothing is logged this late.
    if (connection_ && !unsaved_.empty()) WriteUnsaved();
}

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() { return std::unique_ptr<PrefStore>(new PrefStore()); }

std::unique_ptr<PrefStore> PrefStore::Open(const std::filesystem::path& file, PrefStoreOptions options) {
    std::unique_ptr<PrefStore> store(new PrefStore());
    store->path_ = file;
    const std::string inMemory = "; changes are kept in memory only";
    auto count = [](const ValueMap& values) { return std::to_string(values.size()) + " entries"; };

    const OpenLock lock(file);
    Connection::Attempt attempt = Connection::Open(file, options);
    if (attempt.outcome == Outcome::Failed) {
        // Readable but not writable here (a read-only folder or mount, a full disk): show the
        // saved progress rather than a fresh game.
        Connection::Attempt saved = Connection::OpenSaved(file);
        if (saved.outcome == Outcome::Ready) {
            Log::Warning("PrefStore: cannot write " + Quoted(file) + " (" + attempt.reason + "); loaded its " +
                         count(saved.values) + " read-only" + inMemory);
            store->values_ = std::move(saved.values);
            return store;
        }
        if (saved.outcome == Outcome::Unreadable) {
            Log::Error("PrefStore: " + Quoted(file) + " is not a readable store (" + saved.reason +
                       ") and cannot be written (" + attempt.reason + "), so it is left as it is" + inMemory);
            store->values_ = std::move(saved.values);
            return store;
        }
        Log::Error("PrefStore: cannot open " + Quoted(file) + " (" + attempt.reason + ")" + inMemory);
        return store;
    }
    if (attempt.outcome == Outcome::Unreadable) {
        std::string problem = "PrefStore: " + Quoted(file) + " is not a readable store (" + attempt.reason + ")";
        ValueMap recovered = std::move(attempt.values);
        attempt = {};  // closes the file before it moves
        if (options.readOnly) {
            Log::Error(problem + "; opened read-only, so it is left as it is" + inMemory);
            store->values_ = std::move(recovered);
            return store;
        }
        std::string moveError;
        const auto aside = MoveAside(file, &moveError);
        if (!aside) {
            Log::Error(problem + " and cannot be moved aside (" + moveError + ")" + inMemory);
            store->values_ = std::move(recovered);
            return store;
        }
        problem += "; moved it to " + Quoted(*aside) + " and started a fresh store";
        if (!recovered.empty()) problem += " with the " + count(recovered) + " that could still be read";
        attempt = Connection::Open(file, options);
        if (attempt.outcome != Outcome::Ready) {
            Log::Error(problem + ", but cannot open it (" + attempt.reason + ")" + inMemory);
            store->values_ = std::move(recovered);
            return store;
        }
        Log::Error(problem);
        store->connection_ = std::move(attempt.connection);
        store->values_ = std::move(recovered);
        for (const auto& [key, value] : store->values_) store->unsaved_.insert(key);
        store->WriteUnsaved();
        return store;
    }
    if (attempt.skipped > 0)
        Log::Warning("PrefStore: ignored " + std::to_string(attempt.skipped) + " entries of " + Quoted(file) +
                     " with an unknown kind or a value of the wrong type");
    store->connection_ = std::move(attempt.connection);
    store->values_ = std::move(attempt.values);
    return store;
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
    return std::string(defaultValue);
}

void PrefStore::SetInt(std::string_view key, int value) { Put(key, Value(static_cast<std::int32_t>(value))); }
void PrefStore::SetFloat(std::string_view key, float value) { Put(key, Value(value)); }
void PrefStore::SetString(std::string_view key, std::string_view value) { Put(key, Value(std::string(value))); }

void PrefStore::Put(std::string_view key, Value value) {
    RememberForUndo(key);
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    Persist(key);
}

void PrefStore::DeleteKey(std::string_view key) {
    RememberForUndo(key);
    Erase(key);
    // Written even when absent here: another process may have stored it.
    Persist(key);
}

void PrefStore::Erase(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

bool PrefStore::persistent() const { return connection_ != nullptr && !failing_; }

void PrefStore::Persist(std::string_view key) {
    if (inTransaction()) {
        if (touched_.find(key) == touched_.end()) touched_.emplace(key);
        return;
    }
    if (!connection_) return;
    if (!unsaved_.empty()) {
        // Earlier changes go in the same commit, so a group that failed together lands together.
        if (unsaved_.find(key) == unsaved_.end()) unsaved_.emplace(key);
        if (WriteUnsaved()) WriteSucceeded();
        return;
    }
    const auto it = values_.find(key);
    const Value* value = it == values_.end() ? nullptr : &it->second;
    int rc = connection_->Write(key, value);
    if (IsFull(rc)) {
        // The journal may hold the space that is missing: fold it in and try once more.
        connection_->EndTransaction();
        connection_->Truncate();
        rc = connection_->Write(key, value);
    }
    if (rc != SQLITE_DONE) {
        unsaved_.emplace(key);
        WriteFailed("cannot write \"" + std::string(key) + "\"");
        return;
    }
    WriteSucceeded();
}

int PrefStore::WriteUnsavedOnce() {
    Connection& c = *connection_;
    int rc = c.begin.Run();
    for (auto it = unsaved_.begin(); rc == SQLITE_DONE && it != unsaved_.end(); ++it) {
        const auto value = values_.find(*it);
        rc = c.Write(*it, value == values_.end() ? nullptr : &value->second);
    }
    if (rc == SQLITE_DONE) rc = c.commit.Run();
    if (rc != SQLITE_DONE && IsFull(rc)) c.EndTransaction();
    return rc;
}

bool PrefStore::WriteUnsaved() {
    if (unsaved_.empty()) return true;
    int rc = WriteUnsavedOnce();
    if (IsFull(rc)) {
        connection_->Truncate();
        rc = WriteUnsavedOnce();
    }
    if (rc != SQLITE_DONE) {
        WriteFailed("cannot write " + std::to_string(unsaved_.size()) + " changes");
        return false;
    }
    unsaved_.clear();
    return true;
}

void PrefStore::Save() {
    if (inTransaction()) {
        saveRequested_ = true;
        return;
    }
    if (!connection_) return;
    // With changes still waiting, what came before goes into the main file first, so a journal
    // that filled a nearly full disk makes room for them.
    if (!unsaved_.empty()) connection_->Truncate();
    if (!WriteUnsaved()) return;
    if (connection_->readOnly) return;
    // A full checkpoint syncs the journal and then the main file, so everything committed so
    // far survives power loss.
    sqlite3_stmt* stmt = connection_->checkpoint.get();
    int rc = sqlite3_step(stmt);
    const bool blocked = rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) != 0;
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE && (rc & 0xff) != SQLITE_BUSY) {
        WriteFailed("cannot save");
        return;
    }
    if (blocked || rc != SQLITE_DONE) {
        // Another process is reading; the journal alone then holds the changes, so sync it.
        std::filesystem::path wal = path_;
        wal += "-wal";
        const int fd = open(wal.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            fdatasync(fd);
            close(fd);
        }
    }
    WriteSucceeded();
}

void PrefStore::Transaction(const std::function<void()>& body) {
    undo_.emplace_back();
    try {
        body();
    } catch (...) {
        UndoLevel();
        throw;
    }
    EndLevel();
}

void PrefStore::RememberForUndo(std::string_view key) {
    if (undo_.empty()) return;
    auto& level = undo_.back();
    for (const Undo& u : level)
        if (u.key == key) return;  // the state before this level is what counts
    const auto it = values_.find(key);
    level.push_back({std::string(key), it == values_.end() ? std::nullopt : std::optional<Value>(it->second)});
}

void PrefStore::UndoLevel() {
    std::vector<Undo> level = std::move(undo_.back());
    undo_.pop_back();
    for (auto it = level.rbegin(); it != level.rend(); ++it) {
        if (it->previous)
            values_.insert_or_assign(it->key, std::move(*it->previous));
        else
            Erase(it->key);
    }
    // The keys stay touched: an outer level that commits writes their restored state.
    if (undo_.empty()) {
        touched_.clear();
        saveRequested_ = false;
    }
}

void PrefStore::EndLevel() {
    std::vector<Undo> level = std::move(undo_.back());
    undo_.pop_back();
    if (!undo_.empty()) {
        // The outer level may still be undone; it needs the states from before this one too.
        for (Undo& u : level) {
            const auto& outer = undo_.back();
            const bool known = std::any_of(outer.begin(), outer.end(), [&](const Undo& o) { return o.key == u.key; });
            if (!known) undo_.back().push_back(std::move(u));
        }
        return;
    }
    if (connection_)
        for (const auto& key : touched_)
            if (unsaved_.find(key) == unsaved_.end()) unsaved_.insert(key);
    touched_.clear();
    if (connection_ && WriteUnsaved()) WriteSucceeded();
    if (std::exchange(saveRequested_, false)) Save();
}

void PrefStore::WriteFailed(std::string_view what) {
    const std::string error = connection_->Error();
    connection_->EndTransaction();
    // Logged once per outage: a full disk would otherwise flood the log on every write.
    if (failing_) return;
    failing_ = true;
    Log::Error("PrefStore: " + std::string(what) + " to " + Quoted(path_) + " (" + error +
               "); keeping changes in memory and retrying with later writes");
}

void PrefStore::WriteSucceeded() {
    if (!failing_ || !unsaved_.empty()) return;
    failing_ = false;
    Log::Info("PrefStore: changes reach " + Quoted(path_) + " again");
}

namespace {
std::unique_ptr<PrefStore>& InstalledStore() {
    static std::unique_ptr<PrefStore> store;
    return store;
}
}  // namespace

PrefStore& PrefStore::Instance() {
    auto& store = InstalledStore();
    if (!store) store = OpenInMemory();
    return *store;
}

std::unique_ptr<PrefStore> PrefStore::Install(std::unique_ptr<PrefStore> store) {
    return std::exchange(InstalledStore(), std::move(store));
}

}  // namespace engine
