#include "platform/store/progress_store.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/core/paths.hpp"

namespace steelshift {

namespace {

namespace fs = std::filesystem;

// The whole store is one table. `value` has no declared type on purpose: a column without affinity keeps
// what was bound, so an integer comes back as an integer and "12" stays a string, and typeof(value) is the
// key's type for anyone reading the file with the sqlite3 shell.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS progress (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM progress";

// The shape of `progress` as SQLite describes it: what it is (table, view ...), then per column its name,
// declared type, NOT NULL and primary-key position. Empty when there is no such object yet.
constexpr const char* kProgressShape =
    "SELECT (SELECT type FROM sqlite_master WHERE name = 'progress') || "
    "coalesce((SELECT group_concat(name || ' ' || type || ' ' || \"notnull\" || ' ' || pk, ', ') "
    "          FROM (SELECT * FROM pragma_table_info('progress') ORDER BY cid)), '')";
// What kCreateTable makes: key TEXT NOT NULL PRIMARY KEY, value NOT NULL without a type.
constexpr const char* kExpectedShape = "tablekey TEXT 1 1, value  1 0";
constexpr const char* kUpsert =
    "INSERT INTO progress (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
    "excluded.value";

// Under synchronous=NORMAL the WAL is flushed to disk only when it is checkpointed, inside some frame's
// commit. With SQLite's default of 1000 pages (4 MB) the slowest frame of bench_store took 13-15 ms; with
// 128 pages (512 KB, still hundreds of typical frames of a store this small) 3-4 ms, at no cost on average.
// It also bounds what a power cut can take: the commits since the last checkpoint.
constexpr const char* kAutoCheckpoint = "PRAGMA wal_autocheckpoint = 128";

// A writer that is still busy (the progress tool, a second copy of the game) gets this long before a commit
// gives up and retries at the next one; long enough to ride out a checkpoint, short enough not to be seen.
constexpr int kBusyTimeoutMs = 250;

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

struct Slot {
    StoreValue value;
    bool pending = false;  // in Impl::pending_ until the next successful commit
};

// Heterogeneous lookup lets GetInt(string_view) probe without building a std::string.
using ValueMap = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;
using Entry = ValueMap::value_type;

// What went wrong while opening, which decides what the store does about it.
enum class Trouble {
    none,
    damaged,   // the file is not a sound progress store: move it aside, start fresh
    unusable,  // the file or folder cannot be used this run (permissions, disk, busy): stay in memory
};

Trouble troubleOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Trouble::damaged;
        default:
            return Trouble::unusable;
    }
}

// One SQLite connection with the statements a commit needs, prepared once.
class Database {
public:
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { close(); }

    void close() {
        for (sqlite3_stmt* stmt : {upsert, begin, end, rollback}) sqlite3_finalize(stmt);
        upsert = begin = end = rollback = nullptr;
        sqlite3_close_v2(db);  // checkpoints the WAL into the main file and removes it
        db = nullptr;
    }

    const char* message() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

    // Runs one statement with no result rows; SQLITE_OK or the failing result code.
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Runs a statement and returns the first column of its first row; `rc` gets the result code.
    std::string firstText(const char* sql, int& rc) {
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        std::string text;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                const auto* chars = sqlite3_column_text(stmt, 0);
                if (chars != nullptr) text.assign(reinterpret_cast<const char*>(chars));
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return text;
    }

    int prepare(const char* sql, sqlite3_stmt*& stmt) {
        return sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    }

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* end = nullptr;
    sqlite3_stmt* rollback = nullptr;
};

struct OpenResult {
    std::unique_ptr<Database> database;
    Trouble trouble = Trouble::none;
    std::string reason;
    std::size_t skippedValues = 0;  // rows that are neither a 32-bit integer nor a string
    std::string firstSkippedKey;
};

OpenResult failure(Trouble trouble, std::string reason) {
    OpenResult result;
    result.trouble = trouble;
    result.reason = std::move(reason);
    return result;
}

OpenResult failure(int rc, const Database& database) {
    return failure(troubleOf(rc), database.message());
}

// Reads every row into `values`. A row the game could not have written (a real number, a blob, an integer
// beyond 32 bits: someone edited the file) is skipped, so the key reads as its default.
int loadValues(Database& database, ValueMap& values, OpenResult& result) {
    sqlite3_stmt* select = nullptr;
    int rc = database.prepare(kSelectAll, select);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(select);
        if (rc != SQLITE_ROW) break;
        const auto* keyChars = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyChars != nullptr ? keyChars : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        const int type = sqlite3_column_type(select, 1);
        const sqlite3_int64 number = sqlite3_column_int64(select, 1);
        if (type == SQLITE_INTEGER && number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
            values.insert_or_assign(std::move(key), Slot{static_cast<std::int32_t>(number)});
        } else if (type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            values.insert_or_assign(
                std::move(key),
                Slot{std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 1)))});
        } else {
            if (result.skippedValues++ == 0) result.firstSkippedKey = std::move(key);
        }
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Opens the file, checks it and loads it. Nothing is moved or deleted here; the caller decides.
OpenResult openFile(const fs::path& file, StoreSync sync, ValueMap& values) {
    auto database = std::make_unique<Database>();
    int rc = sqlite3_open_v2(file.c_str(), &database->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return failure(rc, *database);
    sqlite3_extended_result_codes(database->db, 1);
    // SQLite quietly falls back to read-only for a write-protected file; a store that cannot be written must
    // say so now, not lose the first commit.
    if (sqlite3_db_readonly(database->db, "main") == 1)
        return failure(Trouble::unusable, "the file is read-only");
    sqlite3_busy_timeout(database->db, kBusyTimeoutMs);

    // Everything that decides whether the file is ours to use only reads it, so a damaged file is moved aside
    // exactly as it was found. The first read is also what finds out whether it is a database at all.
    const std::string integrity = database->firstText("PRAGMA integrity_check", rc);
    if (rc != SQLITE_OK) return failure(rc, *database);
    if (integrity != "ok") return failure(Trouble::damaged, "integrity check failed: " + integrity);
    const std::string shape = database->firstText(kProgressShape, rc);
    if (rc != SQLITE_OK) return failure(rc, *database);
    // A `progress` of another shape belongs to something else (or was edited by hand): the store could
    // neither read it right nor write to it, which is damage like any other.
    if (!shape.empty() && shape != kExpectedShape)
        return failure(Trouble::damaged, "not a progress store: its progress table is " + shape);

    const std::string journal = database->firstText("PRAGMA journal_mode = WAL", rc);
    if (rc != SQLITE_OK) return failure(rc, *database);
    if (journal != "wal")
        return failure(Trouble::unusable, "the WAL journal is not available (got '" + journal + "')");
    rc =
        database->exec(sync == StoreSync::full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    if (rc == SQLITE_OK) rc = database->exec(kAutoCheckpoint);
    if (rc != SQLITE_OK) return failure(rc, *database);

    rc = database->exec(kCreateTable);
    if (rc != SQLITE_OK) return failure(rc, *database);

    OpenResult result;
    values.clear();
    rc = loadValues(*database, values, result);
    if (rc != SQLITE_OK) return failure(rc, *database);

    for (auto [sql, stmt] :
         {std::pair{kUpsert, &database->upsert}, std::pair{"BEGIN IMMEDIATE", &database->begin},
          std::pair{"COMMIT", &database->end}, std::pair{"ROLLBACK", &database->rollback}}) {
        rc = database->prepare(sql, *stmt);
        if (rc != SQLITE_OK) return failure(rc, *database);
    }
    result.database = std::move(database);
    return result;
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// Renames the damaged file (and its WAL, which belongs to it) to progress.sqlite.damaged-YYYYMMDD-HHMMSS, so
// that a person can find it next to the fresh one. Returns the new name, or empty with `error` set.
fs::path moveAside(const fs::path& file, std::error_code& error) {
    const fs::path base = withSuffix(file, ".damaged-" + fileTimestamp());
    fs::path target = base;
    for (int n = 2; fs::exists(target, error) || fs::exists(withSuffix(target, "-wal"), error); ++n) {
        target = withSuffix(withSuffix(base, "-"), std::to_string(n));
    }
    fs::rename(file, target, error);
    if (error) return {};
    if (fs::exists(withSuffix(file, "-wal"), error))
        fs::rename(withSuffix(file, "-wal"), withSuffix(target, "-wal"), error);
    std::error_code ignored;  // the shared-memory index is rebuilt from the files; nothing is lost with it
    fs::remove(withSuffix(file, "-shm"), ignored);
    return target;
}

// Opens a finished copy on its own and reads it back: a sound file with a progress table holding `keys`
// rows at least, flushed to disk. Empty when it is a backup worth its name, else what is wrong.
std::string checkBackup(const fs::path& file, std::size_t keys) {
    Database copy;
    int rc = sqlite3_open_v2(file.c_str(), &copy.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return std::string("the copy does not open: ") + copy.message();
    const std::string integrity = copy.firstText("PRAGMA integrity_check", rc);
    if (rc != SQLITE_OK || integrity != "ok") return "the copy is damaged: " + integrity + copy.message();
    const std::string rows = copy.firstText("SELECT count(*) FROM progress", rc);
    if (rc != SQLITE_OK) return std::string("the copy has no progress table: ") + copy.message();
    // Rows the store skipped on loading (values of other types) are copied too, so more is fine.
    if (std::stoull(rows) < keys) return "the copy holds " + rows + " keys instead of " + std::to_string(keys);
    copy.close();
    // VACUUM INTO does not flush what it wrote; a backup must survive a power cut before it is named one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    return synced ? std::string() : std::string("the copy could not be flushed to disk");
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

struct ProgressStore::Impl {
    explicit Impl(StoreHooks hooks) : hooks_(std::move(hooks)) { pending_.reserve(64); }

    void log(StoreLogLevel level, std::string_view line) const {
        if (hooks_.log) hooks_.log(level, line);
    }

    void markPending(Entry& entry) {
        if (entry.second.pending) return;
        entry.second.pending = true;
        pending_.push_back(&entry);
    }

    void clearPending() {
        for (Entry* entry : pending_) entry->second.pending = false;
        pending_.clear();
    }

    // Writes the pending values in one transaction; on failure nothing is written and they stay pending.
    bool writePending() {
        sqlite3* db = database_->db;
        int rc = sqlite3_step(database_->begin);
        if (rc != SQLITE_DONE) {
            // A lock held by another program fails here, before anything is written.
            failure_ = sqlite3_errmsg(db);
            sqlite3_reset(database_->begin);
            return false;
        }
        sqlite3_reset(database_->begin);
        for (Entry* entry : pending_) {
            sqlite3_stmt* upsert = database_->upsert;
            // The map's nodes do not move, so the key and string can be bound without copying.
            sqlite3_bind_text(upsert, 1, entry->first.data(), static_cast<int>(entry->first.size()),
                              SQLITE_STATIC);
            if (const auto* number = std::get_if<std::int32_t>(&entry->second.value)) {
                sqlite3_bind_int(upsert, 2, *number);
            } else {
                const auto& text = std::get<std::string>(entry->second.value);
                sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
            rc = sqlite3_step(upsert);
            sqlite3_reset(upsert);
            sqlite3_clear_bindings(upsert);
            if (rc != SQLITE_DONE) break;
        }
        if (rc == SQLITE_DONE) {
            rc = sqlite3_step(database_->end);
            sqlite3_reset(database_->end);
        }
        if (rc == SQLITE_DONE) return true;
        failure_ = sqlite3_errmsg(db);
        if (sqlite3_get_autocommit(db) == 0) {
            sqlite3_step(database_->rollback);
            sqlite3_reset(database_->rollback);
        }
        return false;
    }

    StoreHooks hooks_;
    ValueMap values_;
    std::vector<Entry*> pending_;  // keys set since the last commit, each once, in first-write order
    std::unique_ptr<Database> database_;
    fs::path file_;
    std::string failure_;         // reason of the last failed commit
    bool commitFailing_ = false;  // the failure was logged; stay quiet until a commit succeeds again
};

ProgressStore::ProgressStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ProgressStore::ProgressStore(ProgressStore&&) noexcept = default;
ProgressStore& ProgressStore::operator=(ProgressStore&& other) noexcept {
    if (this != &other) {
        if (impl_) commit();
        impl_ = std::move(other.impl_);
    }
    return *this;
}

ProgressStore::~ProgressStore() {
    if (impl_) commit();
}

ProgressStore ProgressStore::inMemory(StoreHooks hooks) {
    return ProgressStore(std::make_unique<Impl>(std::move(hooks)));
}

ProgressStore ProgressStore::open(const fs::path& dataFolder, StoreHooks hooks, StoreOptions options) {
    auto impl = std::make_unique<Impl>(std::move(hooks));
    const auto inMemoryBecause = [&](const std::string& reason, std::string_view fix) {
        impl->values_.clear();
        impl->log(StoreLogLevel::error,
                  "progress will not be saved this run: " + reason + ". " + std::string(fix));
        return ProgressStore(std::move(impl));
    };

    std::error_code error;
    fs::create_directories(dataFolder, error);
    if (error || !fs::is_directory(dataFolder)) {
        const std::string why = error ? error.message() : "it is not a folder";
        return inMemoryBecause("cannot create the data folder '" + dataFolder.string() + "' (" + why + ")",
                               "Make it a writable folder (or point the game at another one) and restart.");
    }
    const fs::path file = dataFolder / kFileName;
    // A first start killed before SQLite wrote its header leaves a zero-length file. SQLite takes it as an
    // empty database, there is nothing in it to keep, and it is what a kill leaves, so it is no alarm.
    if (fs::is_regular_file(file, error) && fs::file_size(file, error) == 0) {
        impl->log(StoreLogLevel::info,
                  "progress file '" + file.string() + "' is empty (0 bytes); starting fresh");
    }

    OpenResult result = openFile(file, options.sync, impl->values_);
    if (result.trouble == Trouble::damaged) {
        result.database.reset();
        const fs::path aside = moveAside(file, error);
        if (aside.empty()) {
            return inMemoryBecause("the progress file '" + file.string() + "' is damaged (" + result.reason +
                                       ") and cannot be moved aside (" + error.message() + ")",
                                   "Move or delete that file by hand and restart.");
        }
        impl->log(StoreLogLevel::warning,
                  "progress file '" + file.string() + "' is damaged (" + result.reason + "); moved it to '" +
                      aside.string() + "' and started with fresh progress. The old file is kept there.");
        result = openFile(file, options.sync, impl->values_);
    }
    if (result.trouble != Trouble::none) {
        return inMemoryBecause("cannot use the progress file '" + file.string() + "' (" + result.reason + ")",
                               "Make sure the data folder is writable and the disk not full, close any other "
                               "copy of the game or steelshift-progress, and restart.");
    }
    if (result.skippedValues > 0) {
        impl->log(StoreLogLevel::warning,
                  "progress file '" + file.string() + "': ignored " + std::to_string(result.skippedValues) +
                      " value(s) that are neither a 32-bit integer nor a string (first: '" +
                      result.firstSkippedKey + "'); they read as their defaults");
    }
    impl->database_ = std::move(result.database);
    impl->file_ = file;
    impl->log(StoreLogLevel::info, "progress store '" + file.string() + "' opened with " +
                                       std::to_string(impl->values_.size()) + " keys");
    return ProgressStore(std::move(impl));
}

std::int32_t ProgressStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = impl_->values_.find(key);
    if (it == impl_->values_.end()) return defaultValue;
    const auto* number = std::get_if<std::int32_t>(&it->second.value);
    return number != nullptr ? *number : defaultValue;
}

std::int32_t ProgressStore::GetInt(std::string_view key) const {
    return GetInt(key, 0);
}

void ProgressStore::SetInt(std::string_view key, std::int32_t value) {
    auto it = impl_->values_.find(key);
    if (it == impl_->values_.end()) {
        it = impl_->values_.emplace(std::string(key), Slot{value}).first;
    } else {
        it->second.value = value;
    }
    impl_->markPending(*it);
    if (impl_->hooks_.written) impl_->hooks_.written(it->first, it->second.value);
}

std::string ProgressStore::GetString(std::string_view key) const {
    const auto it = impl_->values_.find(key);
    if (it == impl_->values_.end()) return {};
    const auto* text = std::get_if<std::string>(&it->second.value);
    return text != nullptr ? *text : std::string();
}

void ProgressStore::SetString(std::string_view key, std::string_view value) {
    auto it = impl_->values_.find(key);
    if (it == impl_->values_.end()) {
        it = impl_->values_.emplace(std::string(key), Slot{std::string(value)}).first;
    } else if (auto* text = std::get_if<std::string>(&it->second.value)) {
        text->assign(value);
    } else {
        it->second.value = std::string(value);
    }
    impl_->markPending(*it);
    if (impl_->hooks_.written) impl_->hooks_.written(it->first, it->second.value);
}

bool ProgressStore::commit() {
    Impl& impl = *impl_;
    if (impl.pending_.empty()) return true;
    if (!impl.database_) {
        impl.clearPending();
        return true;
    }
    if (!impl.writePending()) {
        if (!impl.commitFailing_) {
            impl.log(StoreLogLevel::error,
                     "progress could not be saved to '" + impl.file_.string() + "' (" + impl.failure_ +
                         "); it is kept in memory and saving is retried at every commit. "
                         "Free some disk space or close other programs using the file.");
            impl.commitFailing_ = true;
        }
        return false;
    }
    if (impl.commitFailing_) {
        impl.log(StoreLogLevel::info, "progress is being saved again to '" + impl.file_.string() + "'");
        impl.commitFailing_ = false;
    }
    impl.clearPending();
    return true;
}

bool ProgressStore::isPersistent() const {
    return impl_->database_ != nullptr;
}

const fs::path& ProgressStore::filePath() const {
    return impl_->file_;
}

std::size_t ProgressStore::pendingWrites() const {
    return impl_->pending_.size();
}

std::vector<std::string> ProgressStore::keys() const {
    std::vector<std::string> result;
    result.reserve(impl_->values_.size());
    for (const auto& [key, slot] : impl_->values_) result.push_back(key);
    std::sort(result.begin(), result.end());
    return result;
}

std::optional<StoreValue> ProgressStore::find(std::string_view key) const {
    const auto it = impl_->values_.find(key);
    if (it == impl_->values_.end()) return std::nullopt;
    return it->second.value;
}

bool ProgressStore::backupTo(const fs::path& target) {
    Impl& impl = *impl_;
    std::error_code error;
    if (!impl.database_) {
        impl.log(StoreLogLevel::error, "cannot back up: this progress store has no file");
        return false;
    }
    if (fs::exists(target, error)) {
        impl.log(StoreLogLevel::error,
                 "cannot back up to '" + target.string() + "': it exists already; pick another name");
        return false;
    }
    if (!commit()) return false;
    // Written under a hidden name and renamed only once checked, so a kill mid-copy can never leave a file
    // that is named like a backup and is not one. A leftover of such a kill has this name and is replaced.
    const fs::path partial = target.parent_path() / ("." + target.filename().string() + ".partial");
    // The copy's own journal goes too: SQLite would take a stale one as hot and play it into the new copy.
    const auto removePartial = [&partial] {
        std::error_code ignored;
        for (const char* suffix : {"", "-journal", "-wal"}) fs::remove(withSuffix(partial, suffix), ignored);
    };
    removePartial();
    const auto fail = [&](const std::string& why) {
        removePartial();
        impl.log(StoreLogLevel::error, "cannot back up to '" + target.string() + "' (" + why + ")");
        return false;
    };
    sqlite3_stmt* vacuum = nullptr;
    const std::string name = partial.string();
    int rc = impl.database_->prepare("VACUUM INTO ?1", vacuum);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(vacuum, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        rc = sqlite3_step(vacuum);
    }
    sqlite3_finalize(vacuum);
    if (rc != SQLITE_DONE) return fail(impl.database_->message());
    if (const std::string problem = checkBackup(partial, impl.values_.size()); !problem.empty())
        return fail(problem);
    fs::rename(partial, target, error);
    if (error) return fail(error.message());
    syncFolder(target.parent_path());
    return true;
}

bool ProgressStore::removeAll() {
    Impl& impl = *impl_;
    impl.clearPending();
    impl.values_.clear();
    if (!impl.database_) return true;
    if (impl.database_->exec("DELETE FROM progress") != SQLITE_OK) {
        impl.log(StoreLogLevel::error,
                 "cannot clear '" + impl.file_.string() + "' (" + impl.database_->message() + ")");
        return false;
    }
    return true;
}

}  // namespace steelshift
