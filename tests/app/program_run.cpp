/*
 * Runs the program at STEELSHIFT_PROGRAM as a child process and turns what it leaves behind into
 * values a test can compare. runProgram collects the output in a temporary file and polls for the
 * exit, while runProgramOnTerminal reads it live from a pseudo-terminal; both kill a child that
 * overruns its time, and exitCode stays -1 unless the child exited by itself. Afterwards
 * traceLines loads a trace with its variable parts masked, firstDifference finds where two such
 * lists part, and storeOf reads the progress store. These read files the program wrote, so the run
 * has to be over first.
 */
#include "program_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/store/progress_store.hpp"

namespace steelshift::app::testing {

ProgramRun runProgram(const std::vector<std::string>& args, int timeoutSeconds) {
    ProgramRun run;
    // A file takes the output without a reader; a full pipe would block the child, since the
    // parent only waits here.
    char name[] = "/tmp/steelshift-program-XXXXXX";
    const int out = mkstemp(name);
    if (out < 0) return run;
    std::vector<char*> argv;
    std::string program = STEELSHIFT_PROGRAM;
    argv.push_back(program.data());
    // execv wants writable char pointers. The copies are complete before a pointer is taken, so
    // none is left dangling by a growing vector.
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        const int none = open("/dev/null", O_RDONLY);
        dup2(none, STDIN_FILENO);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            run.output = "(killed: it ran longer than the test allows)\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(out);
    // Opened anew by name to read from the start: the descriptor out shares its offset with the
    // child, which has moved it to the end.
    std::ifstream in(name);
    std::ostringstream text;
    text << in.rdbuf();
    run.output += text.str();
    unlink(name);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

ProgramRun runProgramOnTerminal(const std::vector<std::string>& args, int timeoutSeconds) {
    ProgramRun run;
    std::string program = STEELSHIFT_PROGRAM;
    std::vector<std::string> copies = args;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) return run;
    if (pid == 0) {
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buffer[4096];
    for (;;) {
        pollfd fd{terminal, POLLIN, 0};
        // The 50 ms limit lets the deadline be checked even while the program prints nothing.
        if (poll(&fd, 1, 50) > 0) {
            const ssize_t n = read(terminal, buffer, sizeof buffer);
            // On Linux the read fails with an error, not 0, once the other side is closed, hence
            // <= 0.
            if (n <= 0) break;  // the program closed the terminal: it has ended
            run.output.append(buffer, static_cast<std::size_t>(n));
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            break;
        }
    }
    close(terminal);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

std::vector<std::string> traceLines(const std::filesystem::path& file,
                                    const std::filesystem::path& dataFolder, TraceView view) {
    static const std::regex wallClock("[0-9]+ ms");
    const std::string folder = dataFolder.string();
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (view == TraceView::Game) {
            if (line.find("\"event\":\"script\"") != std::string::npos) continue;
            if (line.find("\"text\":\"window: ") != std::string::npos ||
                line.find("\"text\":\"headless: ") != std::string::npos ||
                line.find("\"text\":\"steelshift: ") != std::string::npos)
                continue;
        }
        // An empty folder name would be found at position 0 for ever, so it is ruled out first.
        for (auto at = line.find(folder); !folder.empty() && at != std::string::npos; at = line.find(folder))
            line.replace(at, folder.size(), "DATA");
        lines.push_back(std::regex_replace(line, wallClock, "# ms"));
    }
    return lines;
}

// The result can equal the length of either list, so check it before using it as an index.
long firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

std::map<std::string, std::string> storeOf(const std::filesystem::path& dataFolder) {
    std::map<std::string, std::string> out;
    ProgressStore store = ProgressStore::open(dataFolder);
    for (const std::string& key : store.keys()) {
        const auto value = store.find(key);
        if (!value) continue;
        // The quotes keep the number 1 and the string "1" apart when stores are compared.
        out[key] = std::holds_alternative<std::int32_t>(*value)
                       ? std::to_string(std::get<std::int32_t>(*value))
                       : "\"" + std::get<std::string>(*value) + "\"";
    }
    return out;
}

}  // namespace steelshift::app::testing
