// The progress store's rules as the game sees them (defaults, types, keys), what is kept across a reopen,
// and when writes reach the file.

#include "platform/store/progress_store.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <cstdint>
#include <limits>
#include <optional>

#include "store_fixture.hpp"
#include "support/temp_dir.hpp"

namespace steelshift::testing {
namespace {

using namespace std::string_literals;

// The game's rules must hold the same for the file-backed store and the one in memory.
class StoreRules : public ::testing::TestWithParam<bool> {
protected:
    // The parameter picks the backend: true opens a file in the temporary folder, false keeps
    // everything in memory.
    ProgressStore makeStore() {
        return GetParam() ? ProgressStore::open(dir_.path(), recorder_.hooks())
                          : ProgressStore::inMemory(recorder_.hooks());
    }

    // The folder and the recorder belong to the fixture, while the store is local to each test
    // body. The store is therefore destroyed first, and its closing commit still finds both.
    TempDir dir_;
    StoreRecorder recorder_;
};

TEST_P(StoreRules, MissingKeysAndKeysOfTheOtherTypeReadAsTheDefault) {
    ProgressStore store = makeStore();
    ASSERT_EQ(store.isPersistent(), GetParam());

    EXPECT_EQ(store.GetInt("TotalCoins", 250), 250);
    EXPECT_EQ(store.GetInt("TotalCoins"), 0);
    EXPECT_EQ(store.GetString("BundleIdentifier"), "");
    EXPECT_FALSE(store.find("TotalCoins").has_value());

    store.SetString("BundleIdentifier", "com.example.steelshift");
    store.SetInt("TotalCoins", 1750);
    // A type mismatch is treated like a missing key: the caller's default comes back, or 0 without
    // one, and nothing is converted.
    EXPECT_EQ(store.GetInt("BundleIdentifier", -1), -1);
    EXPECT_EQ(store.GetInt("BundleIdentifier"), 0);
    EXPECT_EQ(store.GetString("TotalCoins"), "");
    // The default of 9 must be ignored, because a value of the right type exists.
    EXPECT_EQ(store.GetInt("TotalCoins", 9), 1750);

    // A write of the other type replaces the value and its type.
    store.SetInt("BundleIdentifier", 3);
    // The two keys have now swapped types, so reads of the old type must fall back to defaults and
    // not return leftovers.
    store.SetString("TotalCoins", "many");
    EXPECT_EQ(store.GetInt("BundleIdentifier", -1), 3);
    EXPECT_EQ(store.GetString("BundleIdentifier"), "");
    EXPECT_EQ(store.GetInt("TotalCoins", -1), -1);
    EXPECT_EQ(store.GetString("TotalCoins"), "many");
    // Reading with the wrong type is ordinary use and must not be logged as a problem.
    EXPECT_TRUE(recorder_.complaints().empty());
}

TEST_P(StoreRules, KeysAreCaseSensitiveAndTheEmptyKeyIsAKey) {
    ProgressStore store = makeStore();
    store.SetInt("MissionOpen", 3);
    store.SetInt("", 1);

    EXPECT_EQ(store.GetInt("missionopen", -1), -1);
    EXPECT_EQ(store.GetInt("MISSIONOPEN", -1), -1);
    // A trailing space makes a different key, so names must not be trimmed.
    EXPECT_EQ(store.GetInt("MissionOpen "), 0);
    EXPECT_EQ(store.GetInt("MissionOpen"), 3);
    EXPECT_EQ(store.GetInt(""), 1);
    EXPECT_EQ(store.GetInt(" "), 0);
    // keys() comes back sorted, not in order of writing: the empty key was set second but is
    // listed first.
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"", "MissionOpen"}));
}

TEST_P(StoreRules, EveryWriteIsVisibleAtOnceAndReportedToTheTrace) {
    ProgressStore store = makeStore();
    store.SetInt("TotalKeys", 3);
    // Setting the same key again separates the two records: the pending set keeps one entry per
    // key, the trace one per call.
    store.SetInt("TotalKeys", 2);
    store.SetString("MoreApps", "market://details?id=x");

    EXPECT_EQ(store.GetInt("TotalKeys"), 2);
    EXPECT_EQ(store.pendingWrites(), 2u) << "two keys are pending, however often each was set";
    // Three calls give three entries in call order, including the value 3 that was overwritten
    // before any commit.
    const std::vector<std::pair<std::string, StoreValue>> expected{
        {"TotalKeys", StoreValue{3}},
        {"TotalKeys", StoreValue{2}},
        {"MoreApps", StoreValue{"market://details?id=x"s}}};
    EXPECT_EQ(recorder_.writes, expected);

    EXPECT_TRUE(store.commit());
    EXPECT_EQ(store.pendingWrites(), 0u);
    EXPECT_EQ(store.GetInt("TotalKeys"), 2);
}

// Bool() supplies false and true, so every StoreRules test runs once per backend; the lambda turns
// the flag into a readable test name.
INSTANTIATE_TEST_SUITE_P(Backends, StoreRules, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Sqlite" : "InMemory"; });

// Tests that need a real file, to reopen it or to inspect it from a second connection.
class StoreFile : public ::testing::Test {
protected:
    std::filesystem::path file() const { return dir_.path() / ProgressStore::kFileName; }

    TempDir dir_;
    StoreRecorder recorder_;
};

TEST_F(StoreFile, EveryKindOfValueSurvivesReopening) {
    // Covers both ends of the 32-bit range, empty and non-ASCII text, and embedded zero bytes. The
    // s suffix keeps the full length of "a\0b"; a plain literal would be cut at the zero byte.
    const std::vector<std::pair<std::string, StoreValue>> values{
        {"MissionOpen", StoreValue{9}},
        {"lowest", StoreValue{std::numeric_limits<std::int32_t>::min()}},
        {"highest", StoreValue{std::numeric_limits<std::int32_t>::max()}},
        {"", StoreValue{1}},
        {"BundleIdentifier", StoreValue{"com.example.steelshift"s}},
        {"empty", StoreValue{""s}},
        {"digits", StoreValue{"12"s}},  // a string of digits stays a string
        {"unicode", StoreValue{"Straße ✓ 車"s}},
        {"with\0nul"s, StoreValue{"a\0b"s}},
        {"key with spaces", StoreValue{"line one\nline two"s}},
    };
    {
        // The inner scope ends this store before the next one opens the same folder, so the values
        // read below have to come from the file.
        ProgressStore store = ProgressStore::open(dir_.path(), recorder_.hooks());
        for (const auto& [key, value] : values) {
            // get_if gives null when the value holds the other type, which leaves the string for
            // the else branch.
            if (const auto* number = std::get_if<std::int32_t>(&value)) {
                store.SetInt(key, *number);
            } else {
                store.SetString(key, std::get<std::string>(value));
            }
        }
        // No commit: closing the store commits what is pending.
    }
    const ProgressStore store = ProgressStore::open(dir_.path(), recorder_.hooks());
    ASSERT_TRUE(store.isPersistent());
    // Comparing the count catches extra keys, which the lookups below would not notice.
    EXPECT_EQ(store.keys().size(), values.size());
    for (const auto& [key, value] : values)
        EXPECT_EQ(store.find(key), std::optional<StoreValue>(value)) << key;
    // The type has to survive the file too: "12" must not come back as a number.
    EXPECT_EQ(store.GetInt("digits", -1), -1);
    EXPECT_TRUE(recorder_.complaints().empty());
}

TEST_F(StoreFile, WritesReachTheFileTogetherAtCommit) {
    ProgressStore store = ProgressStore::open(dir_.path(), recorder_.hooks());
    // A second connection to the same file sees committed data only, which makes it a fair witness
    // of what was saved.
    RawDatabase outside(file());
    store.SetInt("TotalCoins", 1750);
    store.SetInt("HighScore", 420);
    store.SetString("BundleIdentifier", "com.example.steelshift");

    EXPECT_EQ(outside.text("SELECT count(*) FROM progress"), "0")
        << "nothing reaches the file before the commit";
    ASSERT_TRUE(store.commit());
    EXPECT_EQ(outside.text("SELECT count(*) FROM progress"), "3");
    // typeof shows how SQLite stored the value, so a number saved as text would fail here even
    // though it prints the same.
    EXPECT_EQ(outside.text("SELECT typeof(value) || ':' || value FROM progress WHERE key = 'TotalCoins'"),
              "integer:1750");
    EXPECT_EQ(outside.text("SELECT typeof(value) FROM progress WHERE key = 'BundleIdentifier'"), "text");
    EXPECT_EQ(outside.text("PRAGMA journal_mode"), "wal");
}

TEST_F(StoreFile, AFailedCommitKeepsTheValuesAndIsToldOnce) {
    ProgressStore store = ProgressStore::open(dir_.path(), recorder_.hooks());
    RawDatabase other(file());
    // BEGIN IMMEDIATE takes the write lock at once, without changing anything, so the store's
    // commit cannot start writing until this transaction ends.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), "");  // another writer holds the file

    store.SetInt("TotalCoins", 1750);
    EXPECT_FALSE(store.commit());
    // Written between two failing commits, so the pending set has to grow from one key to two and
    // lose neither.
    store.SetInt("HighScore", 420);
    EXPECT_FALSE(store.commit());
    ASSERT_EQ(recorder_.complaints().size(), 1u) << "a failing commit is logged once, not every frame";
    // The reason is SQLite's own, even though the lock stops the commit at its very first step.
    EXPECT_NE(recorder_.complaints()[0].find("(database is locked)"), std::string::npos)
        << recorder_.complaints()[0];
    EXPECT_EQ(store.GetInt("TotalCoins"), 1750);
    EXPECT_EQ(store.pendingWrites(), 2u);

    // Releases the lock. One commit must then save both keys, including the one left from the
    // first failed attempt.
    ASSERT_EQ(other.exec("COMMIT"), "");
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(other.text(
                  "SELECT group_concat(key || '=' || value, ',') FROM (SELECT * FROM progress ORDER BY key)"),
              "HighScore=420,TotalCoins=1750");
    // The last log line must be at info level: recovery is reported, but not as a complaint.
    EXPECT_EQ(recorder_.lines.back().first, StoreLogLevel::info) << "saving again is told as well";
}

TEST_F(StoreFile, RemoveAllAndBackupServeTheProgressTool) {
    ProgressStore store = ProgressStore::open(dir_.path(), recorder_.hooks());
    store.SetInt("MissionOpen", 4);
    const auto backup = dir_.path() / "backup.sqlite";
    // No commit comes before this call, yet the copy is expected to hold the 4 that was just set.
    ASSERT_TRUE(store.backupTo(backup));
    EXPECT_FALSE(store.backupTo(backup)) << "an existing backup is never overwritten";
    // No separate commit follows, so removeAll itself has to empty the file. The backup is read
    // afterwards to show that it is independent of the store.
    ASSERT_TRUE(store.removeAll());
    EXPECT_TRUE(store.keys().empty());
    EXPECT_EQ(RawDatabase(file()).text("SELECT count(*) FROM progress"), "0");
    EXPECT_EQ(RawDatabase(backup).text("SELECT value FROM progress WHERE key = 'MissionOpen'"), "4");
}

TEST_F(StoreFile, ABackupIsWrittenUnderAHiddenNameAndNamedOnlyOnceChecked) {
    ProgressStore store = ProgressStore::open(dir_.path(), recorder_.hooks());
    store.SetInt("MissionOpen", 4);
    const auto backup = dir_.path() / "progress.sqlite.backup-1";
    // The hidden name is the backup's own name with a leading dot and a .partial ending, in the
    // same folder.
    const auto partial = dir_.path() / ".progress.sqlite.backup-1.partial";
    // What a copy killed half-way leaves: garbage under the hidden name, which the next backup replaces.
    std::ofstream(partial) << "half a copy";
    ASSERT_TRUE(store.backupTo(backup));
    // Success must also clear the hidden file, leaving only the finished backup.
    EXPECT_FALSE(std::filesystem::exists(partial));
    EXPECT_EQ(RawDatabase(backup).text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(RawDatabase(backup).text("SELECT value FROM progress WHERE key = 'MissionOpen'"), "4");

    // A copy that cannot be made leaves nothing behind under either name.
    const auto nowhere = dir_.path() / "missing-folder" / "progress.sqlite.backup-2";
    // The parent folder does not exist, so the copy fails before it can create a file, and the
    // store must report that.
    EXPECT_FALSE(store.backupTo(nowhere));
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    EXPECT_NE(recorder_.complaints().back().find("cannot back up to"), std::string::npos);
}

}  // namespace
}  // namespace steelshift::testing
