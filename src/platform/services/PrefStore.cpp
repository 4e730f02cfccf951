#include "platform/services/PrefStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/ServiceLocator.h"
#include "platform/services/DataFile.h"
#include "platform/services/PrefStoreConnection.h"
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
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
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
        if (access(companion.c_str(), F_OK) == 0 &&
            !DataFile::MoveWithoutReplacing(companion, companionAside, &error)) {
            *reason = "cannot move " + QuotedPath(companion) + ": " + std::strerror(error);
            return std::nullopt;
        }
    }
    std::filesystem::path shm = file;
    shm += "-shm";
    unlink(shm.c_str());
    return aside;
}

using Outcome = PrefStore::Connection::Outcome;

}  // namespace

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
            Log::Warning("PrefStore: cannot write " + QuotedPath(file) + " (" + attempt.reason + "); loaded its " +
                         count(saved.values) + " read-only" + inMemory);
            store->values_ = std::move(saved.values);
            return store;
        }
        if (saved.outcome == Outcome::Unreadable) {
            Log::Error("PrefStore: " + QuotedPath(file) + " is not a readable store (" + saved.reason +
                       ") and cannot be written (" + attempt.reason + "), so it is left as it is" + inMemory);
            store->values_ = std::move(saved.values);
            return store;
        }
        Log::Error("PrefStore: cannot open " + QuotedPath(file) + " (" + attempt.reason + ")" + inMemory);
        return store;
    }
    if (attempt.outcome == Outcome::Unreadable) {
        std::string problem = "PrefStore: " + QuotedPath(file) + " is not a readable store (" + attempt.reason + ")";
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
        problem += "; moved it to " + QuotedPath(*aside) + " and started a fresh store";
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
    if (Connection::IsFull(rc)) {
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
    if (rc != SQLITE_DONE && Connection::IsFull(rc)) c.EndTransaction();
    return rc;
}

bool PrefStore::WriteUnsaved() {
    if (unsaved_.empty()) return true;
    int rc = WriteUnsavedOnce();
    if (Connection::IsFull(rc)) {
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
