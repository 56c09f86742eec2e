#pragma once
// The headless run: the same game with no window, 60 frames per second of the run's clock, as fast as the
// CPU allows. It feeds a script, watches for --until, stops at --seconds or --frames or when the game quits,
// and asks for pictures through a Screenshooter (the offscreen renderer), so this library holds no GL code
// and a run without --screenshot never makes a GL context.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "app/options.hpp"
#include "app/script_player.hpp"
#include "app/script_recorder.hpp"
#include "platform/core/engine.hpp"

namespace steelshift::app {

/// Length of one headless frame: 60 frames per second of the run's clock.
inline constexpr double kHeadlessFrame = 1.0 / 60.0;

/// Draws the engine's world as it stands into a PNG file.
using Screenshooter = std::function<Status(Engine& engine, const std::string& file)>;

/// What a run came to.
struct RunOutcome {
    int exitCode = 0;     ///< 0 done, 1 failed
    std::string summary;  ///< one line: why it stopped
    long frames = 0;
    double seconds = 0.0;  ///< run clock at the end
    /// When the first frame had run (start-up timing).
    std::optional<std::chrono::steady_clock::time_point> firstFrameAt;
};

/// What stops a run and what it does on the way (from the command line, or made by a test).
struct RunPlan {
    std::optional<Condition> until;
    std::optional<double> seconds;
    std::optional<long> frames;
    std::string screenshot;
    std::optional<double> screenshotAt;
    /// Shows a one-line progress bar on standard output while a long run plays (main sets it when that is a
    /// terminal and --quiet is not given).
    bool progress = false;
};

/// The plan of a command line.
RunPlan planOf(const Options& options);

/// Plays `engine` (its start scene already asked for) headless until the plan or the game stops it.
/// `script` may be null; `shoot` may be empty when no picture is asked for (asking for one then fails).
/// Frames are 1/60 s of the run's clock unless the script's `step` lines give their lengths. `recorder`
/// (may be null) records the run's input; the caller finishes it.
RunOutcome runHeadless(Engine& engine, const RunPlan& plan, ScriptPlayer* script, const Screenshooter& shoot,
                       ScriptRecorder* recorder = nullptr);

/// Moves what the trace recorded in the last frame into `frame` (events, and the text of log lines).
void collectFrame(Engine& engine, FrameRecord& frame);

}  // namespace steelshift::app
