#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/services/PrefStore.h"
#include "platform/services/SqliteStatement.h"

namespace engine {

// The SQLite side of the store: opening and checking a file, reading its entries, writing one.
struct PrefStore::Connection {
    // How each entry's value is stored.
    enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

    sqlite3* db = nullptr;
    bool readOnly = false;
    SqliteStatement upsert;
    SqliteStatement remove;
    SqliteStatement begin;
    SqliteStatement commit;
    SqliteStatement rollback;
    SqliteStatement checkpoint;
    SqliteStatement truncate;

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

    enum class Outcome { Ready, Unreadable, Failed };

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

    static bool IsFull(int code) { return (code & 0xff) == SQLITE_FULL; }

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

}  // namespace engine
