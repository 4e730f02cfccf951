#include "platform/services/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "platform/core/AppIdentity.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceLocator.h"
#include "platform/services/QuotedPath.h"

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
constexpr int kSchemaVersion = 1;
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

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

// Moves a file out of the way under a name that is not taken, never replacing anything.
bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to, int* error) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
        *error = errno;
        return false;
    }
    // Filesystems without no-replace renames: a hard link fails on an existing name too.
    if (link(from.c_str(), to.c_str()) != 0) {
        *error = errno;
        return false;
    }
    unlink(from.c_str());
    return true;
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string* reason) {
    std::filesystem::path aside;
    int error = 0;
    for (int n = 1;; ++n) {
        aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (MoveWithoutReplacing(file, aside, &error)) break;
        if (error != EEXIST || n >= 10000) {
            *reason = std::strerror(error);
            return std::nullopt;
        }
    }
    // The journals belong to the bad file: a stale one left here would be replayed into the
    // fresh store. The shared-memory index holds nothing that is not in them.
    for (const char* suffix : {"-wal", "-journal"}) {
        std::filesystem::path companion = file;
        companion += suffix;
        std::filesystem::path companionAside = aside;
        companionAside += suffix;
        if (access(companion.c_str(), F_OK) == 0 && !MoveWithoutReplacing(companion, companionAside, &error)) {
            *reason = "cannot move " + QuotedPath(companion) + ": " + std::strerror(error);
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

    ~Connection() {
        // Statements go first: a connection with live statements does not close.
        upsert = {};
        remove = {};
        begin = {};
        commit = {};
        rollback = {};
        checkpoint = {};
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

    // What opening a file found.
    struct Attempt {
        Outcome outcome = Outcome::Failed;
        std::string reason;
        std::unique_ptr<Connection> connection;
        ValueMap values;
        std::size_t skipped = 0;  // entries of a kind or shape we do not know
    };

    static Attempt Open(const std::filesystem::path& file, const PrefStoreOptions& options);

private:
    Outcome CheckSchema(bool readOnly, std::string* reason);
    Outcome Load(Attempt& attempt);
    bool Prepare();
};

// Opens the file and checks that it is a store of ours, creating the schema in an empty one,
// and reads every entry. Nothing is written to a file that turns out not to be a store.
PrefStore::Connection::Attempt PrefStore::Connection::Open(const std::filesystem::path& file,
                                                           const PrefStoreOptions& options) {
    Attempt attempt;
    auto connection = std::make_unique<Connection>();
    connection->readOnly = options.readOnly;
    const int flags = options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int opened = sqlite3_open_v2(file.c_str(), &connection->db, flags, nullptr);
    if (opened != SQLITE_OK) {
        attempt.reason = connection->db ? connection->Error() : sqlite3_errstr(opened);
        return attempt;
    }
    sqlite3* db = connection->db;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, options.busyTimeoutMs);

    attempt.outcome = connection->CheckSchema(options.readOnly, &attempt.reason);
    if (attempt.outcome == Outcome::Ready) attempt.outcome = connection->Load(attempt);
    if (attempt.outcome == Outcome::Ready && !options.readOnly) {
        // Committed changes then survive a crash of the program; Save() adds power loss.
        int rc = Exec(db, "PRAGMA journal_mode=WAL", &attempt.reason);
        if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=NORMAL", &attempt.reason);
        if (rc != SQLITE_OK) attempt.outcome = OutcomeOf(rc);
    }
    if (attempt.outcome == Outcome::Ready && !connection->Prepare()) {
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

Outcome PrefStore::Connection::CheckSchema(bool readOnly, std::string* reason) {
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
            if (version.number != kSchemaVersion)
                return unreadable("store version " + std::to_string(version.number) + ", expected " +
                                  std::to_string(kSchemaVersion));
            break;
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
        const std::string create =
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value ANY) STRICT, "
            "WITHOUT ROWID; PRAGMA application_id = " +
            std::to_string(kApplicationId) + "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT";
        rc = Exec(db, create.c_str(), reason);
        if (rc != SQLITE_OK) {
            Exec(db, "ROLLBACK", nullptr);
            return OutcomeOf(rc);
        }
        break;
    }
    const Scalar check = QueryScalar(db, "PRAGMA quick_check(1)");
    if (check.code != SQLITE_OK) return fail(check.code, check.reason);
    if (check.text != "ok") return unreadable("damaged: " + OneLine(check.text));
    return Outcome::Ready;
}

Outcome PrefStore::Connection::Load(Attempt& attempt) {
    Statement select(db, "SELECT key, kind, value FROM prefs");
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

bool PrefStore::Connection::Prepare() {
    upsert = Statement(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
    remove = Statement(db, "DELETE FROM prefs WHERE key = ?1");
    begin = Statement(db, "BEGIN IMMEDIATE");
    commit = Statement(db, "COMMIT");
    rollback = Statement(db, "ROLLBACK");
    checkpoint = Statement(db, "PRAGMA wal_checkpoint(FULL)");
    return upsert.ok() && remove.ok() && begin.ok() && commit.ok() && rollback.ok() && checkpoint.ok();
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

    const OpenLock lock(file);
    Connection::Attempt attempt = Connection::Open(file, options);
    if (attempt.outcome == Outcome::Unreadable) {
        const std::string problem =
            "PrefStore: " + QuotedPath(file) + " is not a readable store (" + attempt.reason + ")";
        attempt = {};  // closes the file before it moves
        if (options.readOnly) {
            Log::Error(problem + "; opened read-only, so it is left as it is" + inMemory);
            return store;
        }
        std::string moveError;
        const auto aside = MoveAside(file, &moveError);
        if (!aside) {
            Log::Error(problem + " and cannot be moved aside (" + moveError + ")" + inMemory);
            return store;
        }
        Log::Error(problem + "; moved it to " + QuotedPath(*aside) + " and started a fresh store");
        attempt = Connection::Open(file, options);
        if (attempt.outcome != Outcome::Ready) {
            Log::Error("PrefStore: cannot start a fresh store at " + QuotedPath(file) + " (" + attempt.reason + ")" +
                       inMemory);
            return store;
        }
    } else if (attempt.outcome == Outcome::Failed) {
        Log::Error("PrefStore: cannot open " + QuotedPath(file) + " (" + attempt.reason + ")" + inMemory);
        return store;
    }
    if (attempt.skipped > 0)
        Log::Warning("PrefStore: ignored " + std::to_string(attempt.skipped) + " entries of " + QuotedPath(file) +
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
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    Persist(key);
}

void PrefStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    // Written even when absent here: another process may have stored it.
    Persist(key);
}

bool PrefStore::persistent() const { return connection_ != nullptr && !failing_; }

void PrefStore::Persist(std::string_view key) {
    if (!connection_) return;
    const auto it = values_.find(key);
    const int rc = connection_->Write(key, it == values_.end() ? nullptr : &it->second);
    if (rc != SQLITE_DONE) {
        if (unsaved_.find(key) == unsaved_.end()) unsaved_.emplace(key);
        WriteFailed("cannot write \"" + std::string(key) + "\"");
        return;
    }
    if (!unsaved_.empty()) {
        if (const auto done = unsaved_.find(key); done != unsaved_.end()) unsaved_.erase(done);
        if (!WriteUnsaved()) return;
    }
    WriteSucceeded();
}

bool PrefStore::WriteUnsaved() {
    if (unsaved_.empty()) return true;
    Connection& c = *connection_;
    int rc = c.begin.Run();
    for (auto it = unsaved_.begin(); rc == SQLITE_DONE && it != unsaved_.end(); ++it) {
        const auto value = values_.find(*it);
        rc = c.Write(*it, value == values_.end() ? nullptr : &value->second);
    }
    if (rc == SQLITE_DONE) rc = c.commit.Run();
    if (rc != SQLITE_DONE) {
        WriteFailed("cannot write " + std::to_string(unsaved_.size()) + " earlier changes");
        return false;
    }
    unsaved_.clear();
    return true;
}

void PrefStore::Save() {
    if (!connection_) return;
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

void PrefStore::WriteFailed(std::string_view what) {
    const std::string error = connection_->Error();
    connection_->EndTransaction();
    // Logged once per outage: a full disk would otherwise flood the log on every write.
    if (failing_) return;
    failing_ = true;
    Log::Error("PrefStore: " + std::string(what) + " to " + QuotedPath(path_) + " (" + error +
               "); keeping changes in memory and retrying with later writes");
}

void PrefStore::WriteSucceeded() {
    if (!failing_ || !unsaved_.empty()) return;
    failing_ = false;
    Log::Info("PrefStore: changes reach " + QuotedPath(path_) + " again");
}

PrefStore& PrefStore::Instance() {
    return ServiceLocator<PrefStore>::Get([] { return OpenInMemory(); });
}

std::unique_ptr<PrefStore> PrefStore::Install(std::unique_ptr<PrefStore> store) {
    return ServiceLocator<PrefStore>::Install(std::move(store));
}

}  // namespace engine
