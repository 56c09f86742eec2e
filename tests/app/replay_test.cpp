// Whole runs of the program: the same script twice gives the same trace, a recording replays the run it was
// made from, an edited recording still plays (and goes another way where the edit says), and a damaged one is
// refused with its line number before anything runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "program_run.hpp"
#include "support/temp_dir.hpp"

namespace steelshift::app {
namespace {

using namespace steelshift::app::testing;
using steelshift::testing::TempDir;
namespace fs = std::filesystem;

const fs::path kTests = STEELSHIFT_TESTS_DIR;

// Every run script under tests/: the .txt files outside the data folders.
std::vector<fs::path> scenarioScripts() {
    std::vector<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(kTests)) {
        const fs::path& p = entry.path();
        // CMakeLists.txt has the extension of a run script, so it is ruled out by name.
        if (!entry.is_regular_file() || p.extension() != ".txt" || p.filename() == "CMakeLists.txt") continue;
        const std::string relative = fs::relative(p, kTests).generic_string();
        // Looks at the path below kTests, so a folder named data further up does not hide the
        // scripts. The two tests cover a data folder at the top and one deeper down.
        if (relative.starts_with("data/") || relative.find("/data/") != std::string::npos) continue;
        out.push_back(p);
    }
    // Directory iteration has no fixed order; sorting keeps the list of tests the same from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

// The command line for one offline run with its own data folder and trace. The console is kept to
// errors, so the output printed by a failed check stays short; `extra` goes last.
std::vector<std::string> headless(const fs::path& data, const fs::path& script, const fs::path& trace,
                                  std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--offline",        "--data-dir", data.string(),
                                     "--script",   script.string(),    "--trace",    trace.string(),
                                     "--set",      "log.console=error"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Line i of the result is line i + 1 of the file, which is what the damage cases count on.
// writeLines turns the list back into a file.
std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

void writeLines(const fs::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file);
    for (const std::string& l : lines) out << l << "\n";
}

// GoogleTest takes only letters, digits and underscores in these names, so
// "scenarios/reach_level_screen.txt" becomes "scenarios_reach_level_screen". Keeping the folders
// in the name tells apart scripts with the same file name. The cast is there because isalnum is
// undefined for negative char values.
std::string scriptName(const ::testing::TestParamInfo<fs::path>& info) {
    std::string name = fs::relative(info.param, kTests).replace_extension().generic_string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class EveryScenarioScript : public ::testing::TestWithParam<fs::path> {};

TEST_P(EveryScenarioScript, PlaysTheSameTwiceEventForEvent) {
    TempDir dir("steelshift-twice");
    const fs::path data = dir / "data";
    std::vector<std::string> traces[2];
    int codes[2];
    for (int i = 0; i < 2; ++i) {
        // The same folder and trace file both times (a fresh installation each), so paths in the trace
        // agree too.
        fs::remove_all(data);
        const fs::path trace = dir / "trace.jsonl";
        const ProgramRun run = runProgram(headless(data, GetParam(), trace));
        codes[i] = run.exitCode;
        // 2 is the exit status of a refused script, as the damage test below expects. Other
        // statuses are let through here, as long as both runs end with the same one.
        ASSERT_NE(run.exitCode, 2) << run.output;
        traces[i] = traceLines(trace, data);
    }
    EXPECT_EQ(codes[0], codes[1]);
    // Two empty traces would compare as equal and prove nothing.
    ASSERT_FALSE(traces[0].empty());
    const long at = firstDifference(traces[0], traces[1]);
    // When one trace is the start of the other, the index is the shorter one's length, so each
    // side is checked for range before it is printed.
    EXPECT_EQ(at, -1) << "first difference at event " << at << ":\n  "
                      << (at >= 0 && at < static_cast<long>(traces[0].size()) ? traces[0][at] : "(end)")
                      << "\n  "
                      << (at >= 0 && at < static_cast<long>(traces[1].size()) ? traces[1][at] : "(end)");
}

INSTANTIATE_TEST_SUITE_P(UnderTests, EveryScenarioScript, ::testing::ValuesIn(scenarioScripts()), scriptName);

// An empty list would leave the parameterised suite with nothing to run; this turns that into a
// failure.
TEST(ScenarioScripts, ThereAreSomeToPlay) {
    EXPECT_FALSE(scenarioScripts().empty()) << "no .txt run scripts under " << kTests;
}

TEST(ProgressLine, ShowsOnATerminalAndNowhereElse) {
    TempDir dir("steelshift-progress");
    // An hour of the menu's clock: long enough on the wall clock for the line to come.
    const std::vector<std::string> args = {"--headless", "--offline", "--data-dir", (dir / "data").string(),
                                           "--seconds",  "3600",      "--set",      "log.console=error"};
    const ProgramRun terminal = runProgramOnTerminal(args);
    ASSERT_EQ(terminal.exitCode, 0) << terminal.output;
    // The total in the line is the 3600 given to --seconds.
    EXPECT_NE(terminal.output.find("s of 3600.0 s ["), std::string::npos) << terminal.output;
    EXPECT_NE(terminal.output.find("x real time"), std::string::npos) << terminal.output;

    std::vector<std::string> quiet = args;
    quiet.push_back("--quiet");
    // Still on a terminal, so only --quiet can account for the missing line.
    const ProgramRun hushed = runProgramOnTerminal(quiet);
    ASSERT_EQ(hushed.exitCode, 0) << hushed.output;
    EXPECT_EQ(hushed.output.find("real time"), std::string::npos) << hushed.output;

    // The arguments of the first run again, now with the output going to a file: what differs is
    // the terminal.
    const ProgramRun piped = runProgram(args);
    ASSERT_EQ(piped.exitCode, 0) << piped.output;
    EXPECT_EQ(piped.output.find("real time"), std::string::npos) << piped.output;
}

// A recording of the real start-up scene tapped through to a level screen, made headless.
class ARecording : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so each has a recording of its own to edit. --until
    // ends the run when the level screen comes, and a failed ASSERT here keeps the test body from
    // running.
    void SetUp() override {
        const ProgramRun run =
            runProgram(headless(recordedData, kTests / "scenarios" / "reach_level_screen.txt", recordedTrace,
                                {"--record", recording.string(), "--until", "scene=LevelSelection"}));
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    // Plays a script into a data folder apart from the recorded one, so the replay cannot lean on
    // progress the recording run saved.
    ProgramRun replay(const fs::path& script) {
        return runProgram({"--headless", "--data-dir", replayData.string(), "--script", script.string(),
                           "--trace", replayTrace.string()});
    }

    // Stays first among the members: they are initialised in this order, and the paths below are
    // built from it.
    TempDir dir{"steelshift-recording"};
    fs::path recording = dir / "run.txt";
    fs::path recordedData = dir / "recorded";
    fs::path recordedTrace = dir / "recorded.jsonl";
    fs::path replayData = dir / "replay";
    fs::path replayTrace = dir / "replay.jsonl";
};

TEST_F(ARecording, ReplaysToTheSameTraceAndStoreWithNothingButTheFile) {
    const std::string text = readText(recording);
    // The step is 1/60 written with enough digits to read back as the same double; a rounded
    // 0.0167 would give the replay other frame times.
    for (const char* says :
         {"run scene StartUp", "run offline yes", "run window 1280 720", "run seed ads.seed 1",
          "step 0.016666666666666666", "touch down 0 ", "touch up 0 ", "quit"})
        EXPECT_NE(text.find(says), std::string::npos) << says << "\n" << text;

    // No --offline, no settings: the header says how the run was set up.
    const ProgramRun run = replay(recording);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The two runs are driven by different script files, so only the game's own events can be
    // expected to match.
    const auto recorded = traceLines(recordedTrace, recordedData, TraceView::Game);
    const auto replayed = traceLines(replayTrace, replayData, TraceView::Game);
    EXPECT_EQ(firstDifference(recorded, replayed), -1);
    // Equal traces alone would not show that the replay got as far as the level screen.
    EXPECT_NE(std::find_if(replayed.begin(), replayed.end(),
                           [](const std::string& l) {
                               return l.find("\"name\":\"LevelSelection\"") != std::string::npos;
                           }),
              replayed.end());
    EXPECT_EQ(storeOf(recordedData), storeOf(replayData));
    // Two empty stores would also be equal.
    EXPECT_FALSE(storeOf(replayData).empty());
}

TEST_F(ARecording, WithATapTakenOutStillPlaysAndGoesAnotherWayFromThatFrame) {
    // The last touch down is the tap on the category: without it the level screen never comes.
    std::vector<std::string> lines = linesOf(recording);
    // Searching from the end finds the last tap. The second search goes on from there, still
    // backwards, and so stops at the frame line the tap belongs to.
    const auto down = std::find_if(lines.rbegin(), lines.rend(),
                                   [](const std::string& l) { return l.starts_with("touch down"); });
    ASSERT_NE(down, lines.rend());
    const auto frameLine =
        std::find_if(down, lines.rend(), [](const std::string& l) { return l.starts_with("frame "); });
    ASSERT_NE(frameLine, lines.rend());
    // Drops the six characters of "frame ", so "frame 412" gives 412. Read before the erase, which
    // invalidates the iterators.
    const long frame = std::stol(frameLine->substr(6));
    // base() of a reverse iterator is the place after its element: for a tap at index 7,
    // down.base() is index 8 and next(down).base() is 7, the tap itself.
    lines.erase(std::next(down).base());
    const fs::path edited = dir / "edited.txt";
    writeLines(edited, lines);

    const ProgramRun run = replay(edited);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto recorded = traceLines(recordedTrace, recordedData, TraceView::Game);
    const auto replayed = traceLines(replayTrace, replayData, TraceView::Game);
    const long at = firstDifference(recorded, replayed);
    ASSERT_GE(at, 0) << "the edit changed nothing";
    // Everything before the tapped frame went as recorded; from there the click and what it did never came.
    ASSERT_LT(at, static_cast<long>(recorded.size()));
    const std::string& first = recorded[static_cast<std::size_t>(at)];
    // Reads the number after the first colon of the event as its frame, so it depends on that
    // being the first field of a trace line.
    EXPECT_GE(std::stol(first.substr(first.find(':') + 1)), frame) << first;
    auto has = [](const std::vector<std::string>& trace, const std::string& text) {
        return std::any_of(trace.begin(), trace.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    // Each text is looked for in both traces: its absence from the replay means something only
    // because the recording has it.
    EXPECT_TRUE(has(recorded, "\"op\":\"click\",\"object\":\"BtnCategory1\""));
    EXPECT_FALSE(has(replayed, "\"op\":\"click\",\"object\":\"BtnCategory1\""));
    EXPECT_TRUE(has(recorded, "\"name\":\"LevelSelection\""));
    EXPECT_FALSE(has(replayed, "\"name\":\"LevelSelection\""));
}

// One way to spoil a recording, with the message it must bring. `edit` is a plain function
// pointer, so the lambdas in the table cannot capture anything.
struct Damage {
    const char* name;
    const char* says;
    // Changes the recording's lines; returns the 1-based number of the line at fault.
    std::size_t (*edit)(std::vector<std::string>& lines);
};

// Gives lines.size() when nothing matches. The edits below use the index directly and so rely on
// the recording having such a line.
std::size_t firstOf(const std::vector<std::string>& lines, std::string_view start, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].starts_with(start)) return i;
    return lines.size();
}

TEST_F(ARecording, DamagedIsRefusedWithItsLineNumberBeforeTheRunStarts) {
    const Damage cases[] = {
        {"a bad line", "a screen point is two numbers",
         [](std::vector<std::string>& l) {
             const std::size_t i = firstOf(l, "touch down");
             l[i] = "touch down 0 640 high";
             return i + 1;
         }},
        {"an unknown command", "unknown command 'swipe'",
         [](std::vector<std::string>& l) {
             const std::size_t i = firstOf(l, "touch up");
             // The new line takes index i and pushes the touch up down by one, so the line at
             // fault is still i + 1.
             l.insert(l.begin() + static_cast<long>(i), "swipe left");
             return i + 1;
         }},
        {"frame numbers going backwards", "frame numbers never go back",
         [](std::vector<std::string>& l) {
             // Finds the first frame line after the first touch up. For "frame 2" to be a step
             // back, the recording must be past frame 2 by then.
             const std::size_t i = firstOf(l, "frame", firstOf(l, "touch up"));
             l[i] = "frame 2";
             return i + 1;
         }},
        {"a header line after the input", "'run' lines come before the first command",
         [](std::vector<std::string>& l) {
             l.push_back("run offline no");
             // The line was added at the end, so its number is the new size.
             return l.size();
         }},
        {"a start scene the build list lacks", "scene 'Nowhere' is not in the build list",
         [](std::vector<std::string>& l) {
             const std::size_t i = firstOf(l, "run scene");
             // Well formed as a line, unlike the swipe: it fails because of what it names, and
             // must still be reported with its line number.
             l[i] = "run scene Nowhere";
             return i + 1;
         }},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        // Read again for each case, so one damage does not carry over into the next.
        std::vector<std::string> lines = linesOf(recording);
        const std::size_t line = c.edit(lines);
        const fs::path damaged = dir / "damaged.txt";
        writeLines(damaged, lines);
        // A trace left by an earlier case would make the last check below fail for the wrong
        // reason.
        fs::remove(replayTrace);
        const ProgramRun run = replay(damaged);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        // Looks for path, line and message start as one piece, such as "damaged.txt:12: ", so a
        // right message with a wrong line number fails.
        EXPECT_NE(run.output.find(damaged.string() + ":" + std::to_string(line) + ": "), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(replayTrace)) << "the run started";
    }
}

}  // namespace
}  // namespace steelshift::app
