#pragma once

#include <sqlite3.h>

#include <utility>

namespace engine {

// A prepared SQLite statement that finalizes itself; kept prepared for reuse.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, const char* sql) {
        code_ = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    ~SqliteStatement() { sqlite3_finalize(stmt_); }
    SqliteStatement(SqliteStatement&& other) noexcept
        : stmt_(std::exchange(other.stmt_, nullptr)), code_(other.code_) {}
    SqliteStatement& operator=(SqliteStatement&& other) noexcept {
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

}  // namespace engine
