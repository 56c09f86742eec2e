// Trouble with the progress file or the data folder never stops the game: a damaged file is moved aside
// and a fresh store starts; a folder that cannot be written gives a store in memory, told once.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>

#include "platform/store/progress_store.hpp"
#include "store_fixture.hpp"
#include "support/temp_dir.hpp"

namespace steelshift::testing {
namespace {

namespace fs = std::filesystem;

// The string is sized from the file first and then filled in one read. The file must exist,
// because `fs::file_size` throws when it does not. Binary mode keeps the bytes exact, as the tests
// compare them.
std::string readFile(const fs::path& file) {
    std::string bytes(fs::file_size(file), '\0');
    std::ifstream(file, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The stream is a temporary, so it flushes and closes at the end of the statement. The caller can
// open, resize or compare the file straight afterwards.
void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A real progress file big enough to span many pages, closed cleanly (everything in the main file).
void writeRealStore(const fs::path& folder) {
    // The store is destroyed when this function returns, so the callers can cut or overwrite the
    // file with no connection open on it. The values alone come to 400 × 200 = 80,000 bytes.
    ProgressStore store = ProgressStore::open(folder);
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
}

// Looks in the folder itself, not below it, so a rescued file counts only if it stays beside the
// progress file. The order of the result is unspecified; callers check the count before they use
// the first entry.
std::vector<fs::path> damagedFiles(const fs::path& folder) {
    std::vector<fs::path> result;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("progress.sqlite.damaged-"))
            result.push_back(entry.path());
    }
    return result;
}

// One way to spoil the progress file. `damage` must leave a file at `file`, because the test reads
// its bytes straight afterwards. It gets the folder too, for cases that first build a real store
// there.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path& folder, const fs::path& file)> damage;
    // Found by googletest through argument-dependent lookup, so a failing case is printed by its
    // name instead of as raw bytes.
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

// Each case gets a new fixture, and with it a folder and a recorder of its own. The hooks point
// into `recorder_`, which outlives the stores because these are locals of the test body.
class DamagedFile : public ::testing::TestWithParam<DamageCase> {
protected:
    TempDir dir_;
    StoreRecorder recorder_;
};

// Damages the file, opens the store over it, then checks three things: the fresh store works, the
// old bytes survive under another name, and the next start is quiet.
TEST_P(DamagedFile, IsMovedAsideAndAFreshStoreStarts) {
    const fs::path file = dir_.path() / ProgressStore::kFileName;
    GetParam().damage(dir_.path(), file);
    // Read before the store opens, since opening moves this file away and puts a new one in its
    // place.
    const std::string damagedBytes = readFile(file);

    {
        // The inner block closes this store before the folder is searched and the file is opened
        // again, as a restart would.
        ProgressStore store = ProgressStore::open(dir_.path(), recorder_.hooks());
        ASSERT_TRUE(store.isPersistent()) << "a fresh store starts on disk";
        // Nothing is salvaged, not even from the truncated file, where some of the 400 keys might
        // still be readable.
        EXPECT_TRUE(store.keys().empty());
        store.SetInt("MissionOpen", 2);
    }

    const auto aside = damagedFiles(dir_.path());
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside `EXPECT_TRUE`, so a mismatch prints the short message rather than kilobytes
    // of binary.
    EXPECT_TRUE(readFile(aside[0]) == damagedBytes) << "the damaged file is kept as it was";
    const auto complaints = recorder_.complaints();
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_NE(complaints[0].find("damaged"), std::string::npos) << complaints[0];
    EXPECT_NE(complaints[0].find(aside[0].filename().string()), std::string::npos)
        << "the log names the file";

    // The fresh store is a sound one: it keeps what was written and needs no second rescue.
    recorder_.lines.clear();
    // The recorded lines were cleared just before, so the complaints checked below can come only
    // from this second open.
    const ProgressStore reopened = ProgressStore::open(dir_.path(), recorder_.hooks());
    EXPECT_EQ(reopened.GetInt("MissionOpen"), 2);
    EXPECT_TRUE(recorder_.complaints().empty());
    // Still the one file from the first rescue: a second one would mean that the fresh store was
    // itself taken for damaged.
    EXPECT_EQ(damagedFiles(dir_.path()).size(), 1u);
}

// The lambda at the end turns the case name into the test name, so names must be unique and hold
// only characters googletest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Store, DamagedFile,
    ::testing::Values(DamageCase{"RandomBytes",
                                 [](const fs::path&, const fs::path& file) {
                                     // The fixed seed gives the same bytes on each run, so a
                                     // failure can be repeated.
                                     std::mt19937 random(7);
                                     std::string bytes(8192, '\0');
                                     for (char& c : bytes) c = static_cast<char>(random());
                                     writeFile(file, bytes);
                                 }},
                      DamageCase{"TruncatedDatabase",
                                 [](const fs::path& folder, const fs::path& file) {
                                     writeRealStore(folder);
                                     // The header at the front survives but describes a database
                                     // twice as long as what is left.
                                     fs::resize_file(file, fs::file_size(file) / 2);
                                 }},
                      DamageCase{"HeaderOnly",
                                 [](const fs::path& folder, const fs::path& file) {
                                     writeRealStore(folder);
                                     // An SQLite header is 100 bytes long, so at 60 bytes even the
                                     // header is incomplete.
                                     fs::resize_file(file, 60);
                                 }},
                      DamageCase{"FailsIntegrityCheck",
                                 [](const fs::path& folder, const fs::path& file) {
                                     writeRealStore(folder);
                                     // Scribble over the middle of the file, where the table's pages are.
                                     std::string bytes = readFile(file);
                                     // The loop stays inside the file, which holds well over
                                     // 80,000 bytes. Size and header are unchanged, so the harm
                                     // shows only when the pages themselves are read.
                                     for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 600; ++i)
                                         bytes[i] = '\x5a';
                                     writeFile(file, bytes);
                                 }},
                      DamageCase{"AnotherProgramsDatabase",
                                 [](const fs::path&, const fs::path& file) {
                                     // This is a valid SQLite file whose table has the right name
                                     // but neither a `key` nor a `value` column. The temporary
                                     // connection closes at the end of the statement, before the
                                     // test reads the file.
                                     RawDatabase(file).exec(
                                         "CREATE TABLE progress (id INTEGER PRIMARY KEY, score REAL)");
                                 }},
                      // The columns the store reads are there, but it could never write to it.
                      DamageCase{"ProgressTableOfAnotherShape",
                                 [](const fs::path&, const fs::path& file) {
                                     RawDatabase(file).exec(
                                         "CREATE TABLE progress (key INTEGER, value TEXT, extra BLOB);"
                                         "INSERT INTO progress VALUES (1, 'one', x'00')");
                                 }},
                      DamageCase{"ProgressKeyWithoutPrimaryKey",
                                 [](const fs::path&, const fs::path& file) {
                                     // Both columns exist, but without a primary key nothing keeps
                                     // a key unique, and an upsert on `key` would have no
                                     // constraint to conflict with.
                                     RawDatabase(file).exec("CREATE TABLE progress (key TEXT, value)");
                                 }},
                      // A text column would turn every stored number into a string.
                      DamageCase{"ProgressValueWithTextAffinity",
                                 [](const fs::path&, const fs::path& file) {
                                     // SQLite would store 1750 in this column as the text '1750'.
                                     // The key column is as it should be, so only the declared
                                     // type of `value` gives the table away.
                                     RawDatabase(file).exec(
                                         "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value TEXT "
                                         "NOT NULL)");
                                 }},
                      DamageCase{"ProgressIsAView",
                                 [](const fs::path&, const fs::path& file) {
                                     // Selecting `key` and `value` works here, but SQLite refuses
                                     // writes to a view that has no INSTEAD OF trigger.
                                     RawDatabase(file).exec(
                                         "CREATE TABLE other (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                                         "CREATE VIEW progress AS SELECT key, value FROM other");
                                 }}),
    [](const auto& param) { return param.param.name; });

TEST(StoreDamage, AZeroLengthFileStartsFreshInPlace) {
    TempDir dir;
    StoreRecorder recorder;
    writeFile(dir.path() / ProgressStore::kFileName, "");
    {
        ProgressStore store = ProgressStore::open(dir.path(), recorder.hooks());
        ASSERT_TRUE(store.isPersistent());
        store.SetInt("TotalKeys", 3);
    }
    // A kill during the very first start leaves such a file, so it is told, but as no alarm.
    EXPECT_TRUE(recorder.complaints().empty());
    // Guards the `lines[0]` below. Since there were no complaints, the line that says "empty" must
    // be at info level.
    ASSERT_FALSE(recorder.lines.empty());
    EXPECT_NE(recorder.lines[0].second.find("empty"), std::string::npos) << recorder.lines[0].second;
    EXPECT_TRUE(damagedFiles(dir.path()).empty()) << "an empty file holds nothing worth keeping";
    EXPECT_EQ(ProgressStore::open(dir.path()).GetInt("TotalKeys"), 3);
}

TEST(StoreDamage, ValuesTheGameCannotHaveWrittenReadAsDefaults) {
    TempDir dir;
    StoreRecorder recorder;
    // The table has a shape the store accepts, so the test reaches the checks on single values.
    // 4294967296 is 2^32, which does not fit a 32-bit integer.
    RawDatabase(dir.path() / ProgressStore::kFileName)
        .exec(
            "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
            "INSERT INTO progress VALUES ('real', 1.5), ('blob', x'00ff'), ('huge', 4294967296),"
            " ('TotalCoins', 1750), ('MoreApps', 'market://dev');");

    const ProgressStore store = ProgressStore::open(dir.path(), recorder.hooks());
    ASSERT_TRUE(store.isPersistent());
    EXPECT_EQ(store.GetInt("TotalCoins"), 1750);
    EXPECT_EQ(store.GetString("MoreApps"), "market://dev");
    // The default of -1 shows that the value was refused: cut to 32 bits, 4294967296 would read as
    // 0, and 1.5 cut to an integer would read as 1.
    EXPECT_EQ(store.GetInt("huge", -1), -1);
    EXPECT_EQ(store.GetInt("real", -1), -1);
    EXPECT_EQ(store.GetString("blob"), "");
    // Three bad rows (`real`, `blob` and `huge`) give a single line with their count, not one line
    // each.
    ASSERT_EQ(recorder.complaints().size(), 1u);
    EXPECT_NE(recorder.complaints()[0].find("ignored 3"), std::string::npos) << recorder.complaints()[0];
    EXPECT_TRUE(damagedFiles(dir.path()).empty()) << "the rest of the file is sound and stays in use";
}

// Root ignores permission bits, so the unwritable folders here are ones that no user can create or use.
struct UnwritableCase {
    const char* name;
    // Puts the obstacle in place below `root` and returns the path that the store is then told to
    // use.
    std::function<fs::path(const fs::path& root)> dataFolder;
    friend void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }
};

class UnwritableFolder : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableFolder, GivesAnInMemoryStoreAndSaysSoOnce) {
    TempDir dir;
    StoreRecorder recorder;
    const fs::path folder = GetParam().dataFolder(dir.path());

    ProgressStore store = ProgressStore::open(folder, recorder.hooks());
    EXPECT_FALSE(store.isPersistent());
    store.SetInt("TotalCoins", 1750);
    EXPECT_EQ(store.GetInt("TotalCoins"), 1750) << "the run goes on with its progress in memory";
    // The commits report success although nothing reaches the disk, and the count below shows that
    // they add no complaint to the one made at opening.
    EXPECT_TRUE(store.commit());
    EXPECT_TRUE(store.commit());

    const auto complaints = recorder.complaints();
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_NE(complaints[0].find("progress will not be saved"), std::string::npos) << complaints[0];
    EXPECT_EQ(recorder.lines[0].first, StoreLogLevel::error);
}

INSTANTIATE_TEST_SUITE_P(Store, UnwritableFolder,
                         ::testing::Values(UnwritableCase{"BelowARegularFile",
                                                          [](const fs::path& root) {
                                                              // A path cannot continue below a regular file, so
                                                              // creating the folder fails for root as well.
                                                              writeFile(root / "file", "x");
                                                              return root / "file" / "steelshift";
                                                          }},
                                           UnwritableCase{"IsARegularFile",
                                                          [](const fs::path& root) {
                                                              writeFile(root / "steelshift", "x");
                                                              return root / "steelshift";
                                                          }},
                                           UnwritableCase{"ProgressFileIsAFolder",
                                                          [](const fs::path& root) {
                                                              // Here the folder itself is usable, but a directory
                                                              // sits where the database file should be.
                                                              fs::create_directories(
                                                                  root / "steelshift" /
                                                                  ProgressStore::kFileName);
                                                              return root / "steelshift";
                                                          }}),
                         [](const auto& param) { return param.param.name; });

TEST(StoreDamage, AReadOnlyFolderWithProgressGivesAnInMemoryStore) {
    TempDir dir;
    {
        ProgressStore store = ProgressStore::open(dir.path());
        store.SetInt("MissionOpen", 4);
    }
    // The folder can still be listed and entered, but no file can be created in it, such as the
    // journal SQLite writes beside a database.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Root passes this check in spite of the mode just set, and the store would then open on disk,
    // so the test is skipped.
    if (access(dir.path().c_str(), W_OK) == 0) {
        GTEST_SKIP() << "running as root: permission bits do not stop root (the UnwritableFolder cases cover "
                        "folders nobody can write)";
    }
    StoreRecorder recorder;
    const ProgressStore store = ProgressStore::open(dir.path(), recorder.hooks());
    EXPECT_FALSE(store.isPersistent());
    ASSERT_EQ(recorder.complaints().size(), 1u);
    EXPECT_NE(recorder.complaints()[0].find("progress will not be saved"), std::string::npos);
    // Write permission has to come back before the last open, or that store would be in memory too
    // and could not show what the file holds.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(ProgressStore::open(dir.path()).GetInt("MissionOpen"), 4) << "the file was left alone";
}

}  // namespace
}  // namespace steelshift::testing
