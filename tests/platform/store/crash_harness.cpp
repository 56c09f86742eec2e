#include "crash_harness.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace steelshift::testing {

namespace {

struct Writer {
    pid_t pid = -1;
    int output = -1;  // read end of the writer's stdout
};

Writer startWriter(const std::filesystem::path& folder) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const std::string program = crashWriterPath().string();
    const std::string dir = folder.string();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(program.c_str(), program.c_str(), dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

// Reads until the writer has printed its first frame (or ended), so the kill lands mid-run however slowly
// the program starts (sanitizer builds start in tens of milliseconds).
std::string awaitFirstFrame(int fd) {
    std::string text;
    char buffer[256];
    while (text.find('\n') == std::string::npos) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    return text;
}

// Everything the writer printed before it died; the pipe holds it until it is read.
std::string drain(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fd);
    return text;
}

// The last complete line; a line without its newline was not printed.
std::optional<std::int32_t> lastPrintedValue(const std::string& text) {
    const std::size_t end = text.rfind('\n');
    if (end == std::string::npos) return std::nullopt;
    const std::size_t before = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
    const std::size_t from = before == std::string::npos ? 0 : before + 1;
    std::int32_t value = 0;
    std::from_chars(text.data() + from, text.data() + end, value);
    return value;
}

std::string integrityOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = std::string("cannot open: ") + sqlite3_errmsg(db);
    } else {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        } else {
            result = std::string("integrity check did not run: ") + sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

}  // namespace

std::filesystem::path crashWriterPath() {
    return STORE_CRASH_WRITER;
}

KillReport killWriterRepeatedly(const std::filesystem::path& folder, int kills, unsigned seed) {
    std::mt19937 random(seed);
    // One kill in five comes at any moment after the start, most of them while the writer is still opening
    // the store; the others come at a random moment after its first frame, in the thick of the commits.
    std::uniform_int_distribution<int> startDelayUs(0, 25'000);
    std::uniform_int_distribution<int> runDelayUs(0, 10'000);
    KillReport report;
    const std::filesystem::path file = folder / ProgressStore::kFileName;
    for (int kill = 0; kill < kills; ++kill) {
        const Writer writer = startWriter(folder);
        if (writer.pid < 0) {
            ADD_FAILURE() << "cannot start " << crashWriterPath();
            return report;
        }
        const bool midRun = kill % 5 != 0;
        std::string printed = midRun ? awaitFirstFrame(writer.output) : std::string();
        std::this_thread::sleep_for(
            std::chrono::microseconds(midRun ? runDelayUs(random) : startDelayUs(random)));
        ::kill(writer.pid, SIGKILL);
        int status = 0;
        waitpid(writer.pid, &status, 0);
        printed += drain(writer.output);
        if (!WIFSIGNALED(status)) {
            ADD_FAILURE() << "kill " << kill << ": the writer ended by itself with status "
                          << WEXITSTATUS(status) << " instead of being killed";
            return report;
        }
        ++report.kills;
        if (const auto last = lastPrintedValue(printed)) {
            if (*last > report.lastPrinted) ++report.killsWithNewFrames;
            report.lastPrinted = *last;
        }
        if (!std::filesystem::exists(file)) {
            if (report.lastPrinted == 0) continue;  // killed before it created the file: nothing to check
            ADD_FAILURE() << "kill " << kill << ": the progress file is gone";
            return report;
        }

        const std::string integrity = integrityOf(file);
        std::vector<std::string> complaints;
        StoreHooks hooks;
        hooks.log = [&complaints](StoreLogLevel level, std::string_view line) {
            if (level != StoreLogLevel::info) complaints.emplace_back(line);
        };
        const ProgressStore store = ProgressStore::open(folder, hooks);
        const std::int32_t stored = store.GetInt(kCrashCounterKey);
        const std::string frame = checkCrashFrame(store);
        if (integrity != "ok" || !complaints.empty() || !store.isPersistent() ||
            stored < report.lastPrinted || !frame.empty()) {
            ADD_FAILURE() << "kill " << kill << " (after " << report.lastPrinted
                          << " was printed): integrity '" << integrity << "', stored counter " << stored
                          << ", frame check '" << frame << "', " << complaints.size() << " complaint(s)"
                          << (complaints.empty() ? "" : ": ")
                          << (complaints.empty() ? "" : complaints.front());
            return report;
        }
        // Frames committed but killed before printing count too: the next run goes on from the stored value.
        report.lastPrinted = stored;
    }
    return report;
}

}  // namespace steelshift::testing
