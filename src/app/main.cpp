// steelshift: the program a player runs. In a window where there is a display; with --headless the same
// game without one, as tests and reviewers run it (docs/frontend.md, docs/scripts.md).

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
#include "app/session.hpp"
#include "app/window.hpp"
#include "content/build_list.hpp"

int main(int argc, char** argv) {
    using namespace steelshift;
    using namespace steelshift::app;
    const auto started = std::chrono::steady_clock::now();

    // --demo plays the demo build list instead of the game's own; the other options are parsed as usual.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto demoFlag = std::find(arguments.begin(), arguments.end(), std::string("--demo"));
    const bool demo = demoFlag != arguments.end();
    if (demo) arguments.erase(demoFlag);
    auto parsed = parseOptions(arguments);
    if (!parsed) {
        std::fprintf(stderr, "steelshift: %s\n", parsed.error().c_str());
        std::fputs(kUsage, stderr);
        return 2;
    }
    const Options& options = parsed.value();
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    std::vector<SceneEntry> scenes = demo ? demoScenes() : content::gameScenes();
    std::unique_ptr<ScriptPlayer> player;
    std::optional<Script> script;
    if (!options.script.empty()) {
        auto loaded = loadScript(options.script);
        if (!loaded) {
            std::fprintf(stderr, "steelshift: the script was refused:\n%s\n", loaded.error().c_str());
            return 2;
        }
        script = std::move(loaded).value();
    }
    if (Status s = checkScenes(options, script ? &*script : nullptr, scenes); !s) {
        std::fprintf(stderr, "steelshift: %s\n", s.error().c_str());
        return 2;
    }
    if (script) player = std::make_unique<ScriptPlayer>(std::move(*script));

    auto made = makeEngine(options, std::move(scenes), argc > 0 ? argv[0] : "steelshift");
    if (!made) {
        std::fprintf(stderr, "steelshift: %s\n", made.error().c_str());
        return 2;
    }
    Engine& engine = *made.value();
    const auto font = engine.paths().assets / "fonts" / "DejaVuSans.ttf";
    const RunPlan plan = planOf(options);

    RunOutcome outcome;
    if (options.headless) {
        // The offscreen renderer is made on the first picture: a run without one never touches GL.
        std::unique_ptr<OffscreenRenderer> offscreen;
        const int width = engine.settings().getInt("window.width", 1280);
        const int height = engine.settings().getInt("window.height", 720);
        Screenshooter shoot = [&](Engine& e, const std::string& file) -> Status {
            if (!offscreen) {
                auto created = OffscreenRenderer::create(font);
                if (!created) return Failure{created.error()};
                offscreen = std::move(created).value();
                e.log().info("offscreen: ", offscreen->description());
            }
            return offscreen->shoot(e, width, height, file);
        };
        outcome = runHeadless(engine, plan, player.get(), shoot);
        if (outcome.firstFrameAt) {
            const auto ms =
                std::chrono::duration<double, std::milli>(*outcome.firstFrameAt - started).count();
            engine.log().info("first frame ", static_cast<int>(ms), " ms after start");
        }
    } else {
        auto window = Window::open(engine, font);
        if (!window) {
            engine.log().error("cannot open a window (", window.error(),
                               "); run with --headless to play without a display");
            engine.shutdown();
            return 1;
        }
        outcome = window.value()->run(plan, player.get());
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    engine.log().info("steelshift: ", outcome.summary, " after ", outcome.frames, " frames (",
                      outcome.seconds, " s of the run, ", static_cast<int>(wall * 1000.0), " ms wall)");
    if (!options.trace.empty()) engine.log().info("steelshift: trace written to ", options.trace);
    if (const LogRouting* routing = engine.findService<LogRouting>(); routing && !routing->file().empty())
        engine.log().info("steelshift: the full log is in ", routing->file().string());
    engine.shutdown();
    return outcome.exitCode;
}
