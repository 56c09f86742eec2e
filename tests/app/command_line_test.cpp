// The real program against bad command lines, bad files and failing outputs: each gets its exit status and
// a message that names the mistake, and none hangs, crashes or touches saved progress.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/temp_dir.hpp"

namespace steelshift {
namespace {

namespace fs = std::filesystem;

// What a finished run left behind. `exit` is the program's own status, or 128 plus the signal
// number if a signal ended it. 127 also stands for a program that could not be started.
struct ProgramRun {
    int exit = -1;  // -1: it had to be killed
    std::string output;
};

// Runs steelshift with `args`, its output (both streams) in one text; kills it after `limit`.
ProgramRun runProgram(const std::vector<std::string>& args, const fs::path& folder,
                      std::chrono::seconds limit = std::chrono::seconds(60)) {
    const fs::path log = folder / "output.txt";
    const pid_t child = ::fork();
    if (child == 0) {
        // O_TRUNC empties the file on each run, so the text returned belongs to this run alone
        // even when a test starts the program many times in one folder.
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        // The player's own folder is the test's: nothing reaches the real one, whatever the arguments say.
        ::setenv("XDG_DATA_HOME", (folder / "home").c_str(), 1);
        // execv() wants pointers to non-const characters but does not change them. They point into
        // `args`, which stays alive in the child until the program replaces it.
        std::vector<char*> argv{const_cast<char*>(STEELSHIFT_PROGRAM)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv() finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::execv(STEELSHIFT_PROGRAM, argv.data());
        ::_exit(127);
    }
    ProgramRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // With WNOHANG, waitpid() returns 0 as long as the child is still running, so the loop can
    // watch the deadline between the short sleeps. A blocking wait would hang the test together
    // with a hanging program.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            // Marks a run that was killed here, after the second waitpid() has collected the
            // child. Both checks below then skip it and `exit` stays -1. Otherwise SIGKILL, signal
            // 9, would give 137 and look like a program that died by itself.
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (status != -1 && WIFEXITED(status)) run.exit = WEXITSTATUS(status);
    // A crash gets a number no test expects: a segmentation fault, signal 11, gives 139.
    if (status != -1 && WIFSIGNALED(status)) run.exit = 128 + WTERMSIG(status);
    // Read only after the child has ended, so the text is complete.
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

// Creates the missing parent folders first, since an output stream does not. A file that is
// already there is replaced, which lets a test write the same script anew.
void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Returns the exact bytes, so two readings can be compared. A missing file gives an empty text and
// no error, so a caller that relies on the content has to check first that the file exists.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TheProgram : public ::testing::Test {
protected:
    TheProgram() {
        fs::create_directories(data_);
        fs::create_directories(dir_ / "folder");
        // One byte over the limit for scripts: 4 << 20 is 4194304, and one more gives the 4194305
        // named in the expected message. The same file is also over the 1 MiB allowed for
        // settings.
        writeFile(dir_ / "big.txt", std::string((std::size_t{4} << 20) + 1, '\n'));
    }

    // A headless offline run on the test's own data folder.
    std::vector<std::string> headless(std::vector<std::string> more) const {
        // The fixed arguments come first and those of the case follow them.
        std::vector<std::string> args{"--headless", "--offline", "--data-dir", data_.string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // Must stay declared before data_, which is built from it: members are initialised in the
    // order of their declaration.
    testing::TempDir dir_;
    const fs::path data_ = dir_ / "data";
};

struct Case {
    std::vector<std::string> args;  // after --headless --offline --data-dir DATA
    int exit;
    // A part of the output that has to appear, not the whole of it.
    std::string message;
};

// Runs the program once per case and checks status and message. It uses EXPECT throughout, so one
// failing case does not hide the ones after it, and `shown` names the arguments that caused the
// failure.
void expectCases(const std::vector<Case>& cases,
                 const std::function<std::vector<std::string>(std::vector<std::string>)>& argsOf,
                 const fs::path& folder) {
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += " '" + a + "'";
        const ProgramRun r = runProgram(argsOf(c.args), folder);
        EXPECT_EQ(r.exit, c.exit) << shown << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos)
            << shown << ": expected \"" << c.message << "\" in:\n"
            << r.output;
    }
}

TEST_F(TheProgram, BadArgumentsAndFilesAreRefusedWithTheirReason) {
    const std::string folder = (dir_ / "folder").string();
    const std::string big = (dir_ / "big.txt").string();
    // Status 2 means that the arguments were refused, status 1 that an output failed. The progress
    // store is tried under several names: with the endings SQLite gives its side files, and by a
    // path through "..", so comparing the text of one path is not enough. /dev/full can be opened,
    // but each write to it fails for lack of space.
    const std::vector<Case> cases = {
        // Inputs that are not readable files.
        {{"--script", "/dev/zero"}, 2, "cannot read the script '/dev/zero': it is not a regular file"},
        {{"--script", folder}, 2, "cannot read the script '" + folder + "': it is a folder"},
        {{"--script", big}, 2, "cannot read the script '" + big + "': it has 4194305 bytes, more than the 4 MiB"},
        {{"--script", (dir_ / "missing.txt").string()}, 2, "there is no such file"},
        {{"--settings", folder}, 2, "cannot read the settings file '" + folder + "': it is a folder"},
        {{"--settings", "/dev/zero"}, 2, "cannot read the settings file '/dev/zero': it is not a regular file"},
        {{"--settings", big}, 2, "more than the 1 MiB it may have"},
        // Empty values are mistakes, not defaults.
        {{"--script", ""}, 2, "--script needs a value, got an empty one"},
        {{"--seconds", ""}, 2, "--seconds needs a value, got an empty one"},
        {{"--trace", ""}, 2, "--trace needs a value, got an empty one"},
        {{"--screenshot", ""}, 2, "--screenshot needs a value, got an empty one"},
        {{"--settings", ""}, 2, "--settings needs a value, got an empty one"},
        {{"--until", ""}, 2, "--until needs a value, got an empty one"},
        {{"--scene", ""}, 2, "--scene needs a value, got an empty one"},
        {{"--frames", ""}, 2, "--frames needs a value, got an empty one"},
        {{"--set", ""}, 2, "--set expects key=value, got ''"},
        {{"--set", "=5"}, 2, "--set expects key=value, got '=5'"},
        // A picture after the end of the run.
        {{"--screenshot", (dir_ / "x.png").string(), "--at", "100", "--frames", "5"},
         2,
         "--at 100 is after the run's end: --frames 5 is"},
        {{"--screenshot", (dir_ / "x.png").string(), "--at", "3", "--seconds", "2"},
         2,
         "--at 3 is after the run's end (--seconds 2)"},
        // Outputs that would wipe the progress store.
        {{"--trace", (data_ / "progress.sqlite").string(), "--frames", "1"}, 2, "that is the progress store"},
        {{"--trace", (data_ / "progress.sqlite-wal").string(), "--frames", "1"}, 2, "that is the progress store"},
        {{"--screenshot", (data_ / "progress.sqlite-journal").string(), "--frames", "1"},
         2,
         "that is the progress store"},
        {{"--trace", (dir_ / "data" / ".." / "data" / "progress.sqlite-shm").string(), "--frames", "1"},
         2,
         "that is the progress store"},
        {{"--record", (data_ / "progress.sqlite").string(), "--frames", "1"}, 2, "that is the progress store"},
        {{"--record", ""}, 2, "--record needs a value, got an empty one"},
        // A failed write fails the run.
        {{"--trace", "/dev/full", "--frames", "3"}, 1, "the trace '/dev/full' could not be written: No space"},
        {{"--record", "/dev/full", "--frames", "3"}, 1, "--record: writing '/dev/full' failed"},
    };
    expectCases(cases, [&](std::vector<std::string> a) { return headless(std::move(a)); }, dir_.path());

    // The empty data folder is refused, not taken as the player's real one.
    const ProgramRun r = runProgram({"--headless", "--offline", "--data-dir", "", "--frames", "1"}, dir_.path());
    EXPECT_EQ(r.exit, 2) << r.output;
    EXPECT_NE(r.output.find("--data-dir needs a value, got an empty one"), std::string::npos) << r.output;
    // runProgram() points XDG_DATA_HOME at "home" in the test's folder, so this is where the store
    // would appear if the empty value were taken as the default folder.
    EXPECT_FALSE(fs::exists(dir_ / "home" / "steelshift" / "progress.sqlite"));
}

TEST_F(TheProgram, TheTraceNeverOverwritesSavedProgress) {
    // A run that makes the store, then one that points its trace at it.
    ASSERT_EQ(runProgram(headless({"--frames", "3"}), dir_.path()).exit, 0);
    const fs::path store = data_ / "progress.sqlite";
    ASSERT_TRUE(fs::exists(store));
    // The bytes are kept for comparison, because a refusal that came only after the file had been
    // opened for writing would already have emptied it.
    const std::string before = readFile(store);
    const ProgramRun r = runProgram(headless({"--trace", store.string(), "--frames", "3"}), dir_.path());
    EXPECT_EQ(r.exit, 2) << r.output;
    EXPECT_EQ(readFile(store), before);
    // Through a link to it too.
    fs::create_symlink(store, dir_ / "innocent.jsonl");
    // The link's own name and folder give no hint of the store, so the refusal has to come from
    // what the link leads to.
    EXPECT_EQ(runProgram(headless({"--trace", (dir_ / "innocent.jsonl").string(), "--frames", "3"}), dir_.path())
                  .exit,
              2);
    EXPECT_EQ(readFile(store), before);
}

// All these runs end with status 0: a bad setting costs a warning, not the run. The endless and
// not-a-number times matter most, since a frame loop cannot count with them.
TEST_F(TheProgram, BadSettingsAreWarnedAndTheirDefaultsUsed) {
    const std::vector<Case> cases = {
        {{"--set", "time.fixed_step=nan", "--frames", "5"}, 0, "time.fixed_step = 'nan' refused"},
        {{"--set", "time.fixed_step=-nan", "--frames", "5"}, 0, "time.fixed_step = '-nan' refused"},
        {{"--set", "time.fixed_step=inf", "--frames", "5"}, 0, "time.fixed_step = 'inf' refused"},
        {{"--set", "time.frame_cap=nan", "--frames", "5"}, 0, "time.frame_cap = 'nan' refused"},
        {{"--set", "window.width=abc", "--frames", "1"}, 0, "window.width = 'abc' refused: expects a whole number"},
        {{"--set", "audio.volume=7", "--frames", "1"}, 0, "audio.volume = '7' refused: expects a finite number"},
        {{"--set", "nosuch.key=1", "--frames", "1"}, 0, "unknown setting 'nosuch.key'"},
    };
    expectCases(cases, [&](std::vector<std::string> a) { return headless(std::move(a)); }, dir_.path());

    // The player's own settings file: every start used to hang on it.
    writeFile(dir_ / "home" / "steelshift" / "settings.ini", "[time]\nfixed_step = nan\n");
    // Started without --data-dir, so the program looks in its default folder, where the settings
    // file was just written.
    const ProgramRun r = runProgram({"--headless", "--offline", "--frames", "5"}, dir_.path());
    EXPECT_EQ(r.exit, 0) << r.output;
    EXPECT_NE(r.output.find("settings.ini:2: time.fixed_step = 'nan' refused"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("keeping '0.02'"), std::string::npos) << r.output;
}

TEST_F(TheProgram, EveryMistakeOfAScriptIsToldBeforeTheRunInOneFormat) {
    const fs::path script = dir_ / "f.txt";
    writeFile(script,
              "wait-for scene=Nowhere 5\n"
              "wait 1\n"
              "jump high\n"
              "wait-for scene=99\n");
    const ProgramRun r = runProgram(headless({"--script", script.string(), "--trace", (dir_ / "t.jsonl").string()}),
                                    dir_.path());
    EXPECT_EQ(r.exit, 2) << r.output;
    const std::string name = script.string();
    const auto first = r.output.find(name + ":1: scene 'Nowhere' is not in the build list");
    const auto third = r.output.find(name + ":3: unknown command 'jump'");
    const auto fourth = r.output.find(name + ":4: scene 99 is outside the build list");
    EXPECT_NE(first, std::string::npos) << r.output;
    EXPECT_NE(third, std::string::npos) << r.output;
    EXPECT_NE(fourth, std::string::npos) << r.output;
    // The order is worth checking only because the three texts were looked for above. A missing
    // one has the position npos, the largest value, and could pass as coming last.
    EXPECT_LT(first, third);
    EXPECT_LT(third, fourth);
    // Places are given as file:number: only, so no message may spell one out in words.
    EXPECT_EQ(r.output.find(" line "), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir_ / "t.jsonl")) << "nothing runs while the script is wrong";
}

TEST_F(TheProgram, AScriptOfGarbageIsToldInItsFirstMistakesAndACount) {
    const fs::path script = dir_ / "garbage.txt";
    std::string text;
    for (int i = 0; i < 80; ++i) text += "bogus line\n";
    writeFile(script, text);
    const ProgramRun r = runProgram(headless({"--script", script.string()}), dir_.path());
    EXPECT_EQ(r.exit, 2) << r.output;
    EXPECT_NE(r.output.find(script.string() + ":50: unknown command 'bogus'"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(script.string() + ":51:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(script.string() + ": 30 more lines are wrong"), std::string::npos) << r.output;
}

TEST_F(TheProgram, AScriptCutShortByTheRunLimitFailsTheRun) {
    const fs::path script = dir_ / "long.txt";
    // Together 601 s, one more than the limit of 600 s, while the 599 s of the second script just
    // fit. These are seconds of the run's own time: runProgram() would kill the program after 60
    // real ones.
    writeFile(script, "wait 599\nwait 2\n");
    ProgramRun r = runProgram(headless({"--script", script.string()}), dir_.path());
    EXPECT_EQ(r.exit, 1) << r.output;
    EXPECT_NE(r.output.find("the script had not ended when the run's 600 s limit came"), std::string::npos)
        << r.output;
    // One that ends in time is done.
    writeFile(script, "wait 599\n");
    r = runProgram(headless({"--script", script.string()}), dir_.path());
    EXPECT_EQ(r.exit, 0) << r.output;
}

TEST_F(TheProgram, AScreenshotThatCannotBeWrittenFailsTheRun) {
    const ProgramRun r = runProgram(headless({"--screenshot", "/dev/full", "--frames", "2"}), dir_.path());
    // Taking a picture needs offscreen rendering. On a machine without it the run fails earlier
    // for another reason, which says nothing about writing the file, so the test is skipped.
    if (r.output.find("EGL") != std::string::npos) GTEST_SKIP() << "no offscreen rendering here: " << r.output;
    EXPECT_EQ(r.exit, 1) << r.output;
    EXPECT_NE(r.output.find("cannot write '/dev/full': No space left on device"), std::string::npos) << r.output;
    // The program must not announce success before the write has proved to have worked.
    EXPECT_EQ(r.output.find("screenshot written"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace steelshift
