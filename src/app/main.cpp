// steelshift: the program a player runs. In a window where there is a display; with --headless the same
// game without one, as tests and reviewers run it (docs/frontend.md, docs/scripts.md).

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/demo_scenes.hpp"
#include "app/headless.hpp"
#include "app/log_routing.hpp"
#include "app/offscreen.hpp"
#include "app/options.hpp"
#include "app/script_recorder.hpp"
#include "app/session.hpp"
#include "app/window.hpp"
#include "content/build_list.hpp"

// Works in stages, and a failure in one ends the program before the next: options, scenes and
// script, engine, recorder, then the run. What is refused before the run returns 2, except a
// window that cannot be opened, which returns 1. After the run its own exit code stands, unless
// that is 0 and the recording or the trace could not be written.
int main(int argc, char** argv) {
    using namespace steelshift;
    using namespace steelshift::app;
    const auto started = std::chrono::steady_clock::now();

    // --demo plays the demo build list instead of the game's own; the other options are parsed as usual.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Taken out before parsing because parseOptions does not know the flag and would report it as
    // an unknown option.
    const auto demoFlag = std::find(arguments.begin(), arguments.end(), std::string("--demo"));
    const bool demo = demoFlag != arguments.end();
    if (demo) arguments.erase(demoFlag);
    auto parsed = parseOptions(arguments);
    if (!parsed) {
        std::fprintf(stderr, "steelshift: %s\n", parsed.error().c_str());
        std::fputs(kUsage, stderr);
        return 2;
    }
    Options options = parsed.value();
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    std::vector<SceneEntry> scenes = demo ? demoScenes() : content::gameScenes();
    // Everything wrong with the script and the events asked for is told at once, before anything runs.
    std::vector<std::string> refused;
    std::unique_ptr<ScriptPlayer> player;
    std::optional<Script> script;
    // The scene check is made even when a script follows, so a wrong scene and a refused script
    // are reported together.
    if (Status s = checkScenes(options, nullptr, scenes); !s) refused.push_back(s.error());
    if (!options.script.empty()) {
        auto loaded = loadScript(options.script, sceneCheck(scenes));
        if (loaded) {
            script = std::move(loaded).value();
            // A recording says how its run was set up; the command line still has the last word.
            options = withRunHeader(std::move(options), script->header);
        } else {
            refused.push_back("the script was refused:\n" + loaded.error());
        }
    }
    if (!refused.empty()) {
        for (const std::string& r : refused) std::fprintf(stderr, "steelshift: %s\n", r.c_str());
        return 2;
    }
    // Copied now because the script is moved into the player further down, while the header is
    // still needed for applyRunHeader and the headless recording.
    const RunHeader header = script ? script->header : RunHeader{};
    // Resolved before makeEngine takes the scenes away. An index becomes the scene's name; a scene
    // that cannot be resolved keeps the text of the option.
    const std::string startName = [&] {
        auto index = startScene(options.scene, scenes);
        return index ? scenes[static_cast<std::size_t>(index.value())].name : options.scene;
    }();

    auto made = makeEngine(options, std::move(scenes), argc > 0 ? argv[0] : "steelshift");
    if (!made) {
        std::fprintf(stderr, "steelshift: %s\n", made.error().c_str());
        return 2;
    }
    Engine& engine = *made.value();
    if (script) {
        // This check has to wait for the engine, which knows the data folder. A refused screenshot
        // name ends the program before the first frame, and the message gives the script's file
        // and line.
        for (const ScriptCommand& c : script->commands) {
            if (c.op != ScriptOp::Screenshot) continue;
            if (Status s = refuseStoreFile(script->name(c), "screenshot", engine.paths().data); !s) {
                std::fprintf(stderr, "steelshift: %s:%d: %s\n", options.script.c_str(), c.line,
                             s.error().c_str());
                engine.shutdown();
                return 2;
            }
        }
        player = std::make_unique<ScriptPlayer>(std::move(*script));
    }
    applyRunHeader(engine, header);
    const auto font = engine.paths().assets / "fonts" / "DejaVuSans.ttf";
    RunPlan plan = planOf(options);
    // The progress line is kept for a person watching: with stdout sent to a file or a pipe,
    // isatty is false and it stays off.
    plan.progress = options.headless && !options.quiet && isatty(fileno(stdout));
    std::unique_ptr<ScriptRecorder> recorder;
    // Returns true without a recorder when no recording was asked for, so false means only that
    // the file could not be opened. Both branches below call it before their run starts, so that
    // the first frame is recorded too.
    auto startRecording = [&](const RecordedRun& run) -> bool {
        if (options.record.empty()) return true;
        auto opened = ScriptRecorder::open(options.record, engine, run);
        if (!opened) {
            engine.log().error("steelshift: ", opened.error());
            return false;
        }
        recorder = std::move(opened).value();
        return true;
    };

    RunOutcome outcome;
    if (options.headless) {
        // The offscreen renderer is made on the first picture: a run without one never touches GL.
        std::unique_ptr<OffscreenRenderer> offscreen;
        const int width = engine.settings().getInt("window.width", 1280);
        const int height = engine.settings().getInt("window.height", 720);
        Screenshooter shoot = [&](Engine& e, const std::string& file) -> Status {
            // Once made, the renderer serves all later pictures of the run. When creation fails
            // the pointer stays empty, so the next picture tries again.
            if (!offscreen) {
                auto created = OffscreenRenderer::create(font);
                if (!created) return Failure{created.error()};
                offscreen = std::move(created).value();
                e.log().info("offscreen: ", offscreen->description());
            }
            return offscreen->shoot(e, width, height, file);
        };
        if (!startRecording({startName, header.mouseIsTouch.value_or(false), 0.0})) {
            engine.shutdown();
            return 2;
        }
        // The player is null without a script and the recorder is null without --record.
        outcome = runHeadless(engine, plan, player.get(), shoot, recorder.get());
        if (outcome.firstFrameAt) {
            // Counted from the top of main, so option parsing, script loading and engine setup are
            // included.
            const auto ms =
                std::chrono::duration<double, std::milli>(*outcome.firstFrameAt - started).count();
            engine.log().info("headless: first frame ", static_cast<int>(ms), " ms after start");
        }
    } else {
        auto window = Window::open(engine, font);
        if (!window) {
            engine.log().error("cannot open a window (", window.error(),
                               "); run with --headless to play without a display");
            engine.shutdown();
            return 1;
        }
        if (!startRecording({startName, true, kWindowStepQuantum})) {
            engine.shutdown();
            return 2;
        }
        window.value()->record(recorder.get());
        outcome = window.value()->run(plan, player.get());
    }
    // A recording that cannot be finished turns a 0 into 1, but a run that already failed keeps
    // its own code.
    if (recorder)
        if (Status s = recorder->finish(); !s) {
            engine.log().error("steelshift: ", s.error());
            if (outcome.exitCode == 0) outcome.exitCode = 1;
        }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    engine.log().info("steelshift: ", outcome.summary, " after ", outcome.frames, " frames (",
                      outcome.seconds, " s of the run, ", static_cast<int>(wall * 1000.0), " ms wall)");
    if (!options.trace.empty()) engine.log().info("steelshift: trace written to ", options.trace);
    // There is no path to name when the log file could not be opened, so the line is left out
    // then.
    if (const LogRouting* routing = engine.findService<LogRouting>(); routing && !routing->file().empty())
        engine.log().info("steelshift: the full log is in ", routing->file().string());
    // The engine is shut down before the trace error is read, so a write that fails as late as the
    // shutdown still changes the exit status. The message goes straight to stderr for the same
    // reason: logging is over by now.
    engine.shutdown();
    // A run whose record is incomplete has not done what it was asked.
    if (const std::string& lost = engine.trace().writeError(); !lost.empty()) {
        std::fprintf(stderr, "steelshift: the trace '%s' could not be written: %s\n", options.trace.c_str(),
                     lost.c_str());
        return outcome.exitCode != 0 ? outcome.exitCode : 1;
    }
    return outcome.exitCode;
}
