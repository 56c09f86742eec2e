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
//
// A recording (script_recorder.hpp) is a script too: `run ...` lines that say how the run was set up, then
// raw input by position (`touch down 0 640 360`, `pointer 320 180`) under the frame it entered the engine
// (`frame 42`), and the frames' lengths (`step 0.0167`).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
enum class ScriptOp : std::uint8_t {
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
    // Raw input by position and frame, as a recording writes it (hand-written scripts may use them too).
    Frame,        ///< frame N: the commands after it feed frame N
    Step,         ///< step SECONDS: every frame from the next one on is SECONDS long
    TouchDown,    ///< touch down FINGER X Y
    TouchMove,    ///< touch move FINGER X Y
    TouchUp,      ///< touch up FINGER X Y
    TouchCancel,  ///< touch cancel FINGER X Y
    Click,        ///< click X Y: finger 0 taps a screen point
    Pointer,      ///< pointer X Y
    PointerDown,  ///< pointer down BUTTON
    PointerUp,    ///< pointer up BUTTON
    Screen,       ///< window W H: the game's screen is W x H pixels from now on
    Reply,        ///< reply N: the reply to the run's Nth web request arrives in this frame
};

/// One parsed line. A script may hold hundreds of thousands of them, so a command is a few numbers: its
/// texts (names, wait-for events) are kept once each in the Script's tables and named here by index.
struct ScriptCommand {
    int line = 0;  ///< 1-based line number in the script
    ScriptOp op = ScriptOp::Wait;
    Key key = Key::None;     ///< key commands
    std::uint32_t text = 0;  ///< index into Script::names, or Script::conditions for a wait-for
    Vec3 vector{0.0f};     ///< drag (dx, dy), tilt (x, y, z), axis value in x, screen points and sizes (x, y)
    double seconds = 0.0;  ///< wait, at, drag, hold, wait-for timeout, step
    long number = 0;       ///< frame, finger, pointer button
};

/// How a recorded run was set up: the `run ...` lines at the head of a script. Whatever a line leaves out
/// stays as the command line says.
struct RunHeader {
    std::string scene;                          ///< run scene NAME|INDEX
    std::string platform;                       ///< run platform android|desktop
    std::optional<bool> offline;                ///< run offline yes|no
    std::optional<std::pair<int, int>> window;  ///< run window W H (the screen, pixels)
    std::optional<bool> mouseIsTouch;           ///< run mouse touch|pointer
    bool repliesHeld = false;  ///< run replies held: web replies arrive in the frames `reply` lines give
    std::vector<std::pair<std::string, std::string>> settings;  ///< run set KEY=VALUE, run seed KEY N
};

/// A whole script, checked.
struct Script {
    RunHeader header;
    std::vector<ScriptCommand> commands;
    std::vector<std::string> names;     ///< each name the commands use, once
    std::vector<Condition> conditions;  ///< each wait-for event, once

    /// The object, button, axis or file a command names ("" for commands without one).
    const std::string& name(const ScriptCommand& c) const;
    /// The event a wait-for command waits for.
    const Condition& condition(const ScriptCommand& c) const;
};

/// Seconds of the run's clock the script takes at least (its waits, frames and input; a wait-for counts as
/// nothing), at 60 frames per second unless its `step` lines say otherwise. For the progress of a run.
double plannedLength(const Script& script);

/// Longest wait-for when the line gives no timeout, in run seconds.
inline constexpr double kDefaultWaitForTimeout = 30.0;

/// Largest script file read, in bytes. A script is typed or recorded input, not data: a long recording is a
/// few hundred kilobytes.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;

/// Checks of a parsed script against what the run knows (the build list's scenes ...): each gives empty
/// when the line is fine, else what is wrong, reported on its line with the parser's own findings.
struct ScriptCheck {
    /// Every command that parsed, with the script read so far (whose tables hold the command's texts).
    std::function<std::string(const ScriptCommand&, const Script&)> command;
    std::function<std::string(const std::string&)> startScene;  ///< the scene of a `run scene` line
};

/// Parses a script. Every bad line is reported as "ORIGIN:LINE: what is wrong", one per line of the
/// failure's message in line order, and no script is returned. `check`, when given, sees every command
/// and header line that parsed.
Result<Script> parseScript(std::string_view text, std::string_view origin = "script",
                           const ScriptCheck& check = {});
/// Reads and parses a script file: a folder, a device, an unreadable file or one over kMaxScriptBytes is
/// refused ("cannot read the script 'FILE': ...").
Result<Script> loadScript(const std::string& file, const ScriptCheck& check = {});

}  // namespace app
}  // namespace steelshift
