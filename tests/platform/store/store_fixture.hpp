#pragma once
// What the store tests share: hooks that record what the store says and writes, and a plain SQLite
// connection to look at the file from outside the store.

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/progress_store.hpp"

namespace steelshift::testing {

/// Records every log line and every write of the stores made with hooks().
struct StoreRecorder {
    std::vector<std::pair<StoreLogLevel, std::string>> lines;
    std::vector<std::pair<std::string, StoreValue>> writes;

    StoreHooks hooks() {
        StoreHooks result;
        result.log = [this](StoreLogLevel level, std::string_view line) { lines.emplace_back(level, line); };
        result.written = [this](std::string_view key, const StoreValue& value) {
            writes.emplace_back(key, value);
        };
        return result;
    }

    /// Lines at warning level or louder.
    std::vector<std::string> complaints() const {
        std::vector<std::string> result;
        for (const auto& [level, line] : lines) {
            if (level != StoreLogLevel::info) result.push_back(line);
        }
        return result;
    }
};

/// A plain SQLite connection to a file, for looking from outside and for setting up odd files.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_busy_timeout(db_, 2000);
    }
    ~RawDatabase() { sqlite3_close(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    /// Runs statements; the error message, or empty on success.
    std::string exec(const std::string& sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
        std::string result = rc == SQLITE_OK ? "" : (message != nullptr ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        return result;
    }

    /// The first column of the first row as text ("" when there is none).
    std::string text(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0) != nullptr) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace steelshift::testing
