#pragma once
// Records a play-through as a run script (docs/scripts.md): what the engine's input received, frame by frame,
// and how long each frame was, under a header that says how the run was set up. `--record FILE` makes one in
// the window and in headless runs; `--script FILE` plays it back.
//
//   run scene Startup          # the header: start scene, platform branch, network, screen, seeds, settings
//   run window 1280 720
//   step 0.0167                # every frame from here on is 16.7 ms long (written again when it changes)
//   frame 42                   # what follows entered the engine in frame 42
//   touch down 0 640 360
//
// The recorder listens to Input's feed, so it writes what the window, a script or the key map actually gave
// the game, nothing derived from it; and to the web service, so a replay hands each web reply to the game in
// the frame it came in (`reply N`).

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/result.hpp"

namespace steelshift::app {

/// What the header states that the engine alone does not know.
struct RecordedRun {
    std::string scene;          ///< the start scene's name
    bool mouseIsTouch = false;  ///< the window's mouse is finger 0 and the pointer at once
    /// Frame times are rounded to this many seconds, the rest carried to the next frame, so the file holds
    /// them exactly and short (a window's). 0 writes them as they are (a headless run's 60 per second).
    double quantum = 0.0;
};

/// Writes one recording. Made before the first frame, finished after the last; main thread only.
class ScriptRecorder {
public:
    /// Creates `file`, writes the header and starts listening to the engine's input. Fails naming the file.
    static Result<std::unique_ptr<ScriptRecorder>> open(const std::string& file, Engine& engine,
                                                        const RecordedRun& run);
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    /// Call just before each tick with the seconds the driver means to give it; returns the seconds to tick
    /// with (rounded to the quantum). Writes the frame's length and the screen's size when they change.
    double beforeFrame(double seconds);
    /// Ends the file after the last frame (the replay runs as many frames, then quits) and stops listening.
    /// Fails when the file could not be written in full.
    Status finish();

private:
    ScriptRecorder(Engine& engine, std::ofstream out, std::string file, double quantum);
    void heard(const InputFeed& feed);
    void heardReply(std::uint64_t serial);
    // Writes one command for the next frame (input is fed between frames), after the frame line when it is
    // the first of its frame; writeIn names the frame.
    void write(const std::string& line);
    void writeIn(std::int64_t frame, const std::string& line);
    void unhook();

    Engine& engine_;
    std::ofstream out_;
    std::string file_;
    double quantum_;
    std::int64_t frame_ = 0;    // the frame the last line was written for
    std::int64_t quanta_ = 0;   // frame time given so far, in quanta
    double realSeconds_ = 0.0;  // frame time asked for so far
    std::optional<double> step_;
    Vec2 screen_{0.0f};
    bool finished_ = false;
};

}  // namespace steelshift::app
