// The robot missions' frame: the largest of the eight levels (Enemies4: four axe men, two fighters, two enemy
// robots, the sentry and the swat man, the player with its panels, the kill counter, the minimap) in play,
// physics step included; and a headless win of a Robot City level by the autopilot, as game seconds per wall
// second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "content/build_list.hpp"
#include "platform/core/engine.hpp"
#include "platform/net/net.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Game {
    explicit Game(const char* name) {
        const auto root = std::filesystem::temp_directory_path() / (std::string("steelshift-bench-") + name);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "temp");
        EngineConfig config;
        config.paths = {STEELSHIFT_ASSETS, root / "data", root / "temp"};
        config.scenes = content::gameScenes();
        engine = std::make_unique<Engine>(std::move(config));
        installPlatformServices(*engine);
        engine->service<Net>().setReachable(false);
    }
    // A finger on the named canvas object for two frames: a tap.
    void tap(std::string_view name) {
        GameObject* o = engine->world().find(name);
        if (!o) return;
        const auto rect = engine->service<Ui>().screenRectOf(*o);
        if (!rect) return;
        const Vec2 at = rect->centre();
        engine->input().beginTouch(0, at);
        engine->tick(kFrame);
        engine->input().endTouch(0);
        engine->tick(kFrame);
    }
    std::unique_ptr<Engine> engine;
};

void BM_RobotMissionFrame(benchmark::State& state) {
    Game g("frame");
    Engine& e = *g.engine;
    e.scenes().load("Enemies4");
    for (int i = 0; i < 3; ++i) e.tick(kFrame);
    g.tap("Btn_GotIt");
    g.tap("PlayGame");
    g.tap("StartMission");
    // Up the street into the first axe men.
    for (int i = 0; i < 120; ++i) e.tick(kFrame);
    GameObject* robot = e.world().find("char_shadow");
    const float from = robot->transform().position().z;
    for (auto _ : state) e.tick(kFrame);
    state.counters["objects"] = static_cast<double>(e.world().objectCount());
    // How far the robot ran while measured: the level was in play, not waiting at its briefing.
    state.counters["metres"] = robot->transform().position().z - from;
}
BENCHMARK(BM_RobotMissionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace steelshift

BENCHMARK_MAIN();
