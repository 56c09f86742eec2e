// The log of a run: the whole of it in steelshift.log in the data folder, the terminal only what the player
// needs, and a line that repeats for ever does not fill the disk.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/log_routing.hpp"
#include "app/session.hpp"
#include "support/temp_dir.hpp"

namespace steelshift::app {
namespace {

using steelshift::testing::TempDir;

// A file that cannot be opened reads as empty text, so a missing log shows up as a line not found.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// One run made as the program makes it, with its own data folder, which logs `lines` and ends.
struct LoggedRun {
    // Belongs to the struct and not to one call, so a second play on the same LoggedRun finds the
    // data folder the first one left.
    TempDir dir{"steelshift-log"};
    std::string terminal;
    std::string file;

    // Returns void because the ASSERT macros need it. A failed one ends only play; the calling
    // test goes on with whatever terminal and file then hold.
    void play(std::vector<std::string> extra, const std::function<void(Log&)>& lines) {
        std::vector<std::string> args = {"--headless", "--offline",
                                         "--data-dir", (dir / "data").string(),
                                         "--set",      std::string("paths.assets=") + STEELSHIFT_ASSETS};
        args.insert(args.end(), extra.begin(), extra.end());
        auto options = parseOptions(args);
        ASSERT_TRUE(options.ok()) << options.error();
        ::testing::internal::CaptureStderr();
        {
            // The engine lives in an inner scope, so it is destroyed before the captured text and
            // the log file are read, and what it logs while ending is in both reads.
            auto engine = makeEngine(options.value(), {{"Empty", [](World&) {}}}, "steelshift");
            ASSERT_TRUE(engine.ok()) << engine.error();
            lines(engine.value()->log());
            engine.value()->shutdown();
        }
        terminal = ::testing::internal::GetCapturedStderr();
        file = readFile(dir / "data" / "steelshift.log");
    }
};

// The level alone does not decide what the terminal shows: of the two info lines only the
// "steelshift:" one appears by default, and of the two warnings the "settings:" one does while the
// "ads:" one stays in the file.
void everyKind(Log& log) {
    log.debug("navigation: mesh of 0x0 cells");
    log.info("URL is: http://127.0.0.1:8765/adconfig");
    log.warning("ads: unknown ad unit ''");
    log.info("steelshift: screenshot written to menu.png");
    log.warning("settings: window.width expects a number");
    log.error("the local ad configuration could not be deciphered");
}

TEST(LogRouting, TheTerminalShowsWhatThePlayerNeedsAndTheFileHasEverything) {
    LoggedRun run;
    run.play({}, everyKind);
    EXPECT_NE(run.terminal.find("steelshift: screenshot written to menu.png"), std::string::npos);
    EXPECT_NE(run.terminal.find("settings: window.width expects a number"), std::string::npos);
    // everyKind logs this error without a prefix, so the "steelshift: " in front of it is put
    // there for the terminal. The file check below expects the bare text after "[error] ".
    EXPECT_NE(run.terminal.find("steelshift: the local ad configuration could not be deciphered"),
              std::string::npos);
    EXPECT_EQ(run.terminal.find("unknown ad unit"), std::string::npos) << run.terminal;
    EXPECT_EQ(run.terminal.find("URL is"), std::string::npos) << run.terminal;
    EXPECT_EQ(run.terminal.find("navigation"), std::string::npos) << run.terminal;
    // "progress store" is not among the lines of everyKind: it has to come from the engine's own
    // logging, which shows that the file also takes lines from outside the callback.
    for (const char* line : {"[debug] navigation: mesh", "[info] URL is:", "[warning] ads: unknown ad unit",
                             "[error] the local ad configuration", "progress store"})
        EXPECT_NE(run.file.find(line), std::string::npos) << line << " missing from\n" << run.file;
}

TEST(LogRouting, VerboseAndTheConsoleSettingPutMoreOrLessOnTheTerminal) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    // The setting is a threshold that replaces the default choice in both directions: at warning
    // the "ads:" line comes through, at error even the screenshot line is held back.
    const Case cases[] = {
        {{"--verbose"}, {"navigation: mesh", "URL is", "unknown ad unit", "could not be deciphered"}, {}},
        {{"--set", "log.console=warning"}, {"unknown ad unit", "window.width"}, {"URL is", "navigation"}},
        {{"--set", "log.console=error"}, {"could not be deciphered"}, {"screenshot written", "unknown ad"}},
    };
    for (const Case& c : cases) {
        // A new run for each case gives it its own data folder, so the file check cannot be met by
        // an earlier case's log.
        LoggedRun run;
        run.play(c.args, everyKind);
        for (const auto& s : c.shown)
            EXPECT_NE(run.terminal.find(s), std::string::npos) << c.args[0] << ": " << s;
        for (const auto& s : c.hidden)
            EXPECT_EQ(run.terminal.find(s), std::string::npos) << c.args[0] << ": " << s;
        EXPECT_NE(run.file.find("navigation: mesh"), std::string::npos) << "the file has everything";
    }
}

TEST(LogRouting, ALineRepeatedForEverIsWrittenAFewTimesThenCounted) {
    LoggedRun run;
    run.play({}, [](Log& log) {
        for (int i = 0; i < 5000; ++i) {
            log.warning("ads: unknown ad unit ''");
            // Stands between the repeated warnings, so the same text never comes twice in a row.
            // Repeats have to be counted by text, not just against the line before.
            log.info(cat("frame ", i % 3));
        }
        log.info("the last line");
    });
    // The closing count quotes the text as well, hence the + 1. With a limit of 5, say, there
    // would be 6 matches and the closing line would speak of 4995 more times.
    EXPECT_EQ(count(run.file, "ads: unknown ad unit ''"),
              static_cast<std::size_t>(LogRouting::kRepeatsWritten) + 1)
        << "the copies and the closing count";
    EXPECT_NE(run.file.find(cat("[repeats] ", 5000 - LogRouting::kRepeatsWritten,
                                " more times: ads: unknown ad unit ''")),
              std::string::npos);
    EXPECT_NE(run.file.find("the last line"), std::string::npos);
    // The warnings alone, 5000 times 23 characters, would take 115000 bytes if each were written.
    EXPECT_LT(run.file.size(), 20000u);
}

TEST(LogRouting, ARunThatStartsAgainReplacesTheOldLog) {
    LoggedRun run;
    run.play({}, [](Log& log) { log.info("first run"); });
    // Uses the same data folder as the first run and reads the same steelshift.log again into
    // run.file.
    run.play({}, [](Log& log) { log.info("second run"); });
    EXPECT_EQ(run.file.find("first run"), std::string::npos);
    EXPECT_NE(run.file.find("second run"), std::string::npos);
}

}  // namespace
}  // namespace steelshift::app
