#pragma once
// The persistent progress store: 32-bit integers and UTF-8 strings under case-sensitive keys, one type per
// key, a default for every key that was never written.
//
// Reads are served from memory. Writes land in memory at once (the next read sees them) and are written to
// one SQLite file (WAL journal) when the engine calls commit(): at the end of every frame that wrote, before
// a scene load and at quit. A killed process therefore loses at most the frame it was in.
//
// The store never takes the game down: a damaged file is moved aside and a fresh store starts; a data folder
// that cannot be written gives an in-memory store for the run. Both are told once through the log hook.
// All calls come from the main thread; the store holds no locks.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace steelshift {

/// A stored value: a 32-bit integer or a UTF-8 string. The alternative is the key's type.
using StoreValue = std::variant<std::int32_t, std::string>;

/// How loud a store log line is; `error` lines tell the player that progress is at risk.
enum class StoreLogLevel { info, warning, error };

/// Where the store reports to. Both are optional; the engine routes them to its log and its trace.
struct StoreHooks {
    /// Plain log lines ("progress will not be saved ..."); called from open() and commit() only.
    std::function<void(StoreLogLevel, std::string_view)> log;
    /// Every SetInt and SetString, after the value is in memory; the key and value live only for the call.
    std::function<void(std::string_view key, const StoreValue& value)> written;
};

/// How far a commit is pushed before commit() returns (the SQLite `synchronous` setting).
enum class StoreSync {
    /// WAL + synchronous=NORMAL: a commit survives any crash or kill of the game's process; after a power
    /// cut the file is still intact but the commits since the last checkpoint may be missing. No disk flush
    /// per frame.
    normal,
    /// WAL + synchronous=FULL: every commit also survives a power cut, at the price of one disk flush each.
    full,
};

/// Tuning that the engine normally leaves alone.
struct StoreOptions {
    // The game's choice is `normal`. Android kills games in the background all the time, and a killed
    // process loses nothing that was committed (the crash test kills a writer a thousand times). `full`
    // would put a disk flush into every frame that writes; it cost 2x per 100-write frame and 5x per
    // single-write commit on a desktop SSD (bench_store), and a phone's flash storage flushes far slower,
    // often more than a whole frame. Power cuts on a phone are rare next to process kills, and even then
    // the file stays readable.
    /// See StoreSync.
    StoreSync sync = StoreSync::normal;
};

/// The game's persistent key/value settings. Movable, not copyable; one per installation and run.
class ProgressStore {
public:
    /// The file's name inside the data folder.
    static constexpr std::string_view kFileName = "progress.sqlite";

    /// Opens (or creates) `dataFolder`/progress.sqlite, creating the folder if needed, and loads every value.
    /// Never throws for trouble with the folder or the file: see the header comment; isPersistent() tells.
    static ProgressStore open(const std::filesystem::path& dataFolder, StoreHooks hooks = {},
                              StoreOptions options = {});
    /// A store that lives only in memory (tests, or a run whose data folder is unusable); commit() is a
    /// no-op.
    static ProgressStore inMemory(StoreHooks hooks = {});

    /// Takes over the store; the moved-from object may only be destroyed or assigned to.
    ProgressStore(ProgressStore&&) noexcept;
    /// Commits this store's pending values, then takes over `other`. Open the replacement only after the
    /// old store has committed, or the new one will not see its last frame.
    ProgressStore& operator=(ProgressStore&& other) noexcept;
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;
    /// Commits what is pending, then closes the file.
    ~ProgressStore();

    // --- What the game's behaviours call, under the names they were written with. ---

    /// The integer stored under `key`; `defaultValue` when the key was never written or holds a string.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    /// GetInt(key, 0).
    std::int32_t GetInt(std::string_view key) const;
    /// Stores an integer under `key` (replacing a string stored there); visible to the next read at once.
    void SetInt(std::string_view key, std::int32_t value);
    /// The string stored under `key`; empty when the key was never written or holds an integer.
    std::string GetString(std::string_view key) const;
    /// Stores a string under `key` (replacing an integer stored there); visible to the next read at once.
    void SetString(std::string_view key, std::string_view value);

    // --- Typed keys: a key table's entries (anything with a `name` and a `defaultValue`) carry their type
    // and default, so a read names only the key. The store itself knows no key table. ---

    /// The value stored under `key.name`, or `key.defaultValue` while nothing of the key's type is stored.
    /// An integer default reads an integer, a string default a string.
    template <class Key>
    requires requires(const Key& k) { std::string_view(k.name), k.defaultValue; }
    auto get(const Key& key) const {
        if constexpr (std::is_integral_v<std::remove_cvref_t<decltype(key.defaultValue)>>) {
            return GetInt(key.name, key.defaultValue);
        } else {
            const std::optional<StoreValue> stored = find(key.name);
            if (stored && std::holds_alternative<std::string>(*stored)) return std::get<std::string>(*stored);
            return std::string(key.defaultValue);
        }
    }
    /// Stores `value` under `key.name` with the key's type.
    template <class Key, class Value>
    requires requires(const Key& k) { std::string_view(k.name), k.defaultValue; }
    void set(const Key& key, const Value& value) {
        if constexpr (std::is_integral_v<std::remove_cvref_t<decltype(key.defaultValue)>>) {
            SetInt(key.name, value);
        } else {
            SetString(key.name, value);
        }
    }

    // --- What the engine and the progress tool call. ---

    /// Writes every value set since the last commit in one transaction. The engine calls it at the end of
    /// each frame, before a scene load and at quit; it costs nothing when nothing was set. A failed commit
    /// keeps the values pending for the next call and is logged once, not every frame. True when nothing is
    /// left pending.
    bool commit();
    /// False when the store lives in memory only (inMemory(), or open() could not use the data folder).
    bool isPersistent() const;
    /// The file in use; empty when not persistent.
    const std::filesystem::path& filePath() const;
    /// Number of keys set since the last successful commit.
    std::size_t pendingWrites() const;
    /// Every stored key, sorted by byte value. Allocates; not for the per-frame path.
    std::vector<std::string> keys() const;
    /// The value stored under `key`, with its type; nullopt when the key was never written.
    std::optional<StoreValue> find(std::string_view key) const;

    /// Writes a consistent copy of the committed store to `target` (which must not exist yet). For the
    /// progress tool; the game never calls it. False, with a log line, when there is no file or it fails.
    bool backupTo(const std::filesystem::path& target);
    /// Removes every key and commits at once. For the progress tool's reset; the game never deletes a key.
    /// False, with a log line, when the file could not be changed (the memory is cleared either way).
    bool removeAll();

private:
    struct Impl;
    explicit ProgressStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace steelshift
