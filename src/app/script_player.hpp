#pragma once
// Plays a parsed script into an engine, frame by frame. The driver of the run (headless loop or window)
// calls beforeFrame before each tick, with the run clock at the start of that frame, and afterFrame after
// it with what the frame produced. Input is fed between frames, as a front end feeds it.

#include <string>
#include <vector>

#include "app/script.hpp"

namespace steelshift::app {

/// Feeds a Script's commands to an engine. One per run; main thread only.
class ScriptPlayer {
public:
    explicit ScriptPlayer(Script script) : script_(std::move(script)) {}

    /// Feeds whatever is due before the next frame; `clock` is the run's seconds at its start.
    void beforeFrame(Engine& engine, double clock);
    /// Lets a wait-for see the frame that just ran; `frame` must stay alive (the driver reuses one record),
    /// as a wait-for that starts next also looks at it: what happened in the frame just run counts.
    void afterFrame(Engine& engine, const FrameRecord& frame);

    /// True when every command has run (a `quit` never finishes: the run stops there).
    bool finished() const { return next_ >= script_.commands.size(); }
    /// True once a command could not be carried out (see error()); the run stops with a failure.
    bool failed() const { return !error_.empty(); }
    /// Why it failed, naming the script line.
    const std::string& error() const { return error_; }
    /// True once the script's `quit` was reached.
    bool quitRequested() const { return quit_; }
    /// The length of the next frame as the script's last `step` gave it (a recording's frame times), or
    /// nullopt for the driver's own (60 per second headless, the real time in a window).
    std::optional<double> frameStep() const { return step_; }
    /// Seconds of the run's clock the whole script takes at least (see plannedLength).
    double plannedLength() const { return app::plannedLength(script_); }
    /// Pictures the script asked for since the last call, oldest first (take them before the frame runs).
    std::vector<std::string> takeScreenshots() { return std::exchange(screenshots_, {}); }

private:
    // Runs the current command; false while it has to wait for a later frame.
    bool step(Engine& engine, const ScriptCommand& c, double clock);
    void fail(const ScriptCommand& c, const std::string& why);
    void advance();

    Script script_;
    std::size_t next_ = 0;
    bool begun_ = false;    // the current command has started (and was traced)
    int phase_ = 0;         // its progress
    double until_ = 0.0;    // run clock the current command waits for
    double started_ = 0.0;  // run clock it started at
    Vec2 from_{0.0f};       // drag start
    bool satisfied_ = false;
    bool quit_ = false;
    std::string error_;
    std::vector<std::string> screenshots_;
    const FrameRecord* last_ = nullptr;  // the frame just run
    std::optional<double> step_;
};

/// Lays the game's canvases and cameras out for a screen of `pixels` (what a window's size gives them).
void setScreenSize(Engine& engine, Vec2 pixels);

/// The name of a script command as the trace writes it ("tap", "wait-for" ...).
std::string_view opName(ScriptOp op);

}  // namespace steelshift::app
