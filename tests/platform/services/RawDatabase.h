#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine::test {

// A plain SQLite connection for poking at store files from the outside.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    }
    ~RawDatabase() { sqlite3_close_v2(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Runs the statements; returns the error text, empty on success.
    std::string Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return {};
        std::string out = error ? error : "error";
        sqlite3_free(error);
        return out;
    }

    // The first column of the first row, as text.
    std::string Query(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return "prepare: " + Error();
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            if (const auto* text = sqlite3_column_text(stmt, 0)) out = reinterpret_cast<const char*>(text);
        } else {
            out = "step: " + Error();
        }
        sqlite3_finalize(stmt);
        return out;
    }

    std::string Error() const { return sqlite3_errmsg(db_); }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace engine::test
