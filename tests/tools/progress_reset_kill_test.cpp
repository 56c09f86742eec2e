// `steelshift-progress reset` killed at any moment: the progress is either still in the store or in a
// backup, and no file is named like a backup unless it is a whole one.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/store/progress_store.hpp"
#include "support/temp_dir.hpp"

namespace steelshift {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Enough progress that the copy takes a while, so kills land inside it.
constexpr int kKeys = 60000;

std::string firstText(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string text = "(does not open)";
    // Read-write, as the game opens it: a killed writer's WAL is then taken in, not an obstacle.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            text = sqlite3_errmsg(db);
        } else if (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* chars = sqlite3_column_text(stmt, 0);
            text = chars ? reinterpret_cast<const char*>(chars) : "";
        } else {
            text = sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return text;
}

// Starts a reset of `folder`, kills it after `delay` (unless it is done by then); true when it was killed.
bool resetKilledAfter(const fs::path& folder, Clock::duration delay) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        ::execl(STEELSHIFT_PROGRESS_TOOL, STEELSHIFT_PROGRESS_TOOL, "--data-dir", folder.c_str(), "reset",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto deadline = Clock::now() + delay;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an unkilled reset succeeds";
    return false;
}

TEST(ProgressReset, AKillDuringResetNeverLeavesAFakeBackupNorLosesProgress) {
    testing::TempDir dir;
    const fs::path original = dir / "original";
    {
        ProgressStore store = ProgressStore::open(original);
        for (int i = 0; i < kKeys; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'p'));
        ASSERT_TRUE(store.commit());
    }
    const fs::path source = original / ProgressStore::kFileName;

    // One whole reset tells how long a reset takes here; the kills are spread over that time.
    const fs::path timed = dir / "timed";
    fs::create_directories(timed);
    fs::copy_file(source, timed / ProgressStore::kFileName);
    const auto started = Clock::now();
    ASSERT_FALSE(resetKilledAfter(timed, std::chrono::seconds(120)));
    const auto whole = Clock::now() - started;

    constexpr int kKills = 16;
    int killed = 0;
    for (int k = 0; k < kKills; ++k) {
        const fs::path folder = dir / ("run" + std::to_string(k));
        fs::create_directories(folder);
        fs::copy_file(source, folder / ProgressStore::kFileName);
        if (resetKilledAfter(folder, whole * (k + 1) / (kKills + 1))) ++killed;

        int backups = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with("progress.sqlite.backup-")) continue;
            ++backups;
            EXPECT_EQ(firstText(entry.path(), "PRAGMA integrity_check"), "ok") << name << " after kill " << k;
            EXPECT_EQ(firstText(entry.path(), "SELECT count(*) FROM progress"), std::to_string(kKeys))
                << name << " after kill " << k << " is named like a backup but is not a whole one";
        }
        // Until a whole backup exists, the store itself still holds everything.
        if (backups == 0) {
            EXPECT_EQ(firstText(folder / ProgressStore::kFileName, "SELECT count(*) FROM progress"),
                      std::to_string(kKeys))
                << "kill " << k << ": progress lost without a backup";
        }
        fs::remove_all(folder);
    }
    EXPECT_GE(killed, kKills / 4) << "most kills should land while the reset runs (a whole one took "
                                  << std::chrono::duration<double>(whole).count() << " s)";
}

}  // namespace
}  // namespace steelshift
