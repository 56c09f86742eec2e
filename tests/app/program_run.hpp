#pragma once
// The steelshift program run as a player or a reviewer runs it, for the tests of whole runs: its exit status
// and output, its trace read back as lines to compare, its progress store as key = value.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace steelshift::app::testing {

/// What one run of the program came to.
struct ProgramRun {
    int exitCode = -1;
    std::string output;  ///< standard output and standard error together
};

/// Runs the steelshift program (STEELSHIFT_PROGRAM) with `args` and waits for it, at most `timeoutSeconds`.
ProgramRun runProgram(const std::vector<std::string>& args, int timeoutSeconds = 120);

/// The same with standard output and standard error on a terminal of their own (a pseudo-terminal), as a
/// player at a shell sees them.
ProgramRun runProgramOnTerminal(const std::vector<std::string>& args, int timeoutSeconds = 120);

/// How much of a trace a comparison looks at.
enum class TraceView {
    Whole,  ///< every event; only the wall-clock figures ("18 ms") and the data folder are masked
    Game,  ///< the game's own events: no script commands, no lines of the front end ("window: ", "headless: ",
           ///< "steelshift: ")
};

/// The trace file's lines as compared: `dataFolder` is written as DATA, wall-clock figures as "# ms".
std::vector<std::string> traceLines(const std::filesystem::path& file,
                                    const std::filesystem::path& dataFolder,
                                    TraceView view = TraceView::Whole);

/// Index of the first line where two traces differ (the shorter one's length when one is the other's start),
/// or -1 when they are equal. For messages that show where a run went another way.
long firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b);

/// Every key of the progress store in `dataFolder`, with its value as text.
std::map<std::string, std::string> storeOf(const std::filesystem::path& dataFolder);

}  // namespace steelshift::app::testing
