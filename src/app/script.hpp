#pragma once
// Run scripts: timed input for a run of the game, one command a line (see docs/scripts.md).
//
//   wait 1.5                 # run seconds pass
//   tap Play                 # finger 0 taps the canvas object named "Play"
//   wait-for scene=1 10      # until the main menu has loaded, at most 10 s
//
// Times are seconds of the run's clock: 60 frames make a second in a headless run, whatever the game's time
// scale, so a frozen dialog cannot stall a script. The parser checks every line before a run starts; the
// player (script_player.hpp) feeds the commands to an engine frame by frame.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/input.hpp"
#include "platform/core/math.hpp"
#include "platform/core/result.hpp"

namespace steelshift {

class Engine;
struct TraceEvent;

namespace app {

/// What happened in one frame that a condition can wait for: the trace events and log lines it produced.
struct FrameRecord {
    std::vector<TraceEvent> events;
    std::vector<std::string> logLines;
};

/// Something a run waits for: `--until EVENT` and the script's `wait-for EVENT`.
struct Condition {
    enum class Kind {
        Scene,   ///< scene=INDEX or scene=NAME: that scene is the loaded one
        Click,   ///< click=OBJECT: a canvas button on that object was clicked this frame
        Trace,   ///< trace=EVENT: a trace event of that name was written this frame
        Log,     ///< log=TEXT: a log line containing TEXT was written this frame
        Object,  ///< object=NAME: an active object of that name exists
        Quit,    ///< quit: the game asked to quit
    };
    Kind kind = Kind::Quit;
    std::string value;              ///< the text after '='
    std::optional<int> sceneIndex;  ///< scene=INDEX

    /// True when it holds after a frame that produced `frame`.
    bool holds(Engine& engine, const FrameRecord& frame) const;
    /// The condition as written ("scene=1").
    std::string text() const;
};

/// Parses "scene=1", "click=Play", "quit" ...; the failure says which forms exist.
Result<Condition> parseCondition(std::string_view text);

/// What a script line does.
enum class ScriptOp {
    Wait,        ///< wait SECONDS
    At,          ///< at SECONDS (run clock)
    WaitFor,     ///< wait-for EVENT [TIMEOUT]
    Tap,         ///< tap OBJECT
    Drag,        ///< drag OBJECT DX DY SECONDS
    KeyDown,     ///< key down KEY
    KeyUp,       ///< key up KEY
    KeyTap,      ///< key tap KEY
    ButtonDown,  ///< button down NAME
    ButtonUp,    ///< button up NAME
    Hold,        ///< hold NAME SECONDS
    Tilt,        ///< tilt X Y Z
    Axis,        ///< axis NAME VALUE
    AxisOff,     ///< axis NAME off
    Screenshot,  ///< screenshot FILE
    Quit,        ///< quit
};

/// One parsed line.
struct ScriptCommand {
    int line = 0;  ///< 1-based line number in the script
    ScriptOp op = ScriptOp::Wait;
    std::string name;      ///< object, button, axis or file name
    Key key = Key::None;   ///< key commands
    Vec3 vector{0.0f};     ///< drag (dx, dy), tilt (x, y, z), axis value in x
    double seconds = 0.0;  ///< wait, at, drag, hold, wait-for timeout
    Condition condition;   ///< wait-for
};

/// A whole script, checked.
struct Script {
    std::vector<ScriptCommand> commands;
};

/// Longest wait-for when the line gives no timeout, in run seconds.
inline constexpr double kDefaultWaitForTimeout = 30.0;

/// Largest script file read, in bytes. A script is typed or recorded input, not data: a long recording is a
/// few hundred kilobytes.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;

/// A check of one parsed command against what the run knows (the build list's scenes ...): empty when it
/// is fine, else what is wrong, reported on the command's line with the parser's own findings.
using ScriptCheck = std::function<std::string(const ScriptCommand&)>;

/// Parses a script. Every bad line is reported as "ORIGIN:LINE: what is wrong", one per line of the
/// failure's message in line order, and no script is returned. `check`, when given, sees every command
/// that parsed.
Result<Script> parseScript(std::string_view text, std::string_view origin = "script",
                           const ScriptCheck& check = {});
/// Reads and parses a script file: a folder, a device, an unreadable file or one over kMaxScriptBytes is
/// refused ("cannot read the script 'FILE': ...").
Result<Script> loadScript(const std::string& file, const ScriptCheck& check = {});

}  // namespace app
}  // namespace steelshift
