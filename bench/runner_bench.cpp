// The runner's hot paths: one frame (one physics step included) of a 2 km straight course with 300 obstacles
// and 1,000 coins ahead of the runner (each with its visibility rule, CoinsGet), built from the content's
// prefabs with every platform service.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "content/runner_course.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "runner/obstacles.hpp"
#include "runner/runner_controller.hpp"
#include "shell/mission_start.hpp"
#include "support/runner_autopilot.hpp"

namespace steelshift {
namespace {

constexpr int kObstacles = 300;
constexpr int kCoins = 1000;
constexpr float kLength = 2000.0f;
constexpr double kFrame = 0.02;  // one physics step per frame
// The runner covers 0.3 units a frame; it goes back to the start before it could run out of course.
constexpr int kFramesPerLap = 2000;

// Obstacles of every kind the runner dodges, in the outer lanes (the runner keeps the centre lane, so it
// keeps running however long the benchmark takes), every 6.5 units from 40 units on.
std::vector<content::CourseRow> obstacleRows() {
    using content::Lane;
    using content::Piece;
    const Piece pieces[] = {Piece::Barrier, Piece::Bar, Piece::Block, Piece::DeadlyWall};
    std::vector<content::CourseRow> rows;
    for (int i = 0; i < kObstacles; ++i)
        rows.push_back(
            {pieces[i % 4], i % 2 == 0 ? Lane::Left : Lane::Right, 40.0f + 6.5f * static_cast<float>(i)});
    return rows;
}

// An engine with every platform service over fresh folders under `folder`.
std::unique_ptr<Engine> freshEngine(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    EngineConfig config;
    config.paths.data = folder / "data";
    config.paths.assets = folder / "assets";
    config.paths.temp = folder / "temp";
    for (const auto& p : {config.paths.data, config.paths.assets, config.paths.temp})
        std::filesystem::create_directories(p);
    auto engine = std::make_unique<Engine>(std::move(config));
    installPlatformServices(*engine);
    return engine;
}

struct RunnerCourseScene {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "steelshift-runner-bench";
    std::unique_ptr<Engine> engine;
    Ref<GameObject> body;

    RunnerCourseScene() {
        engine = freshEngine(folder);
        const std::vector<content::CourseRow> rows = obstacleRows();
        World& w = engine->world();
        w.beginBuild();
        content::RunnerParts runner = content::buildCourse(w, {kLength, 15.0f, rows});
        for (int i = 0; i < kCoins; ++i)
            content::coin(w, static_cast<content::Lane>(i % 3), 30.0f + 1.9f * static_cast<float>(i));
        w.endBuild();
        body = runner.body;
        engine->tick(kFrame);
        runner.start->StartMission();                       // the briefing's play button
        for (int i = 0; i < 60; ++i) engine->tick(kFrame);  // settled, running
    }
    ~RunnerCourseScene() {
        engine.reset();
        std::filesystem::remove_all(folder);
    }
    void backToStart() {
        const Vec3 p = body->transform().localPosition();
        body->transform().setLocalPosition({p.x, p.y, 0.0f});
    }
};

void BM_RunnerFrame(benchmark::State& state) {
    RunnerCourseScene scene;
    int frames = 0;
    bool setOff = false;  // a lap ran forward (the last one may have just been put back at the start)
    for (auto _ : state) {
        scene.engine->tick(kFrame);
        if (++frames == kFramesPerLap) {
            state.PauseTiming();
            setOff = setOff || scene.body->transform().position().z > 1.0f;
            scene.backToStart();
            frames = 0;
            state.ResumeTiming();
        }
    }
    if (Playerhit::IsDeath) state.SkipWithError("the runner died: these were not running frames");
    if (!setOff && !(scene.body->transform().position().z > 1.0f))
        state.SkipWithError("the runner never set off");
    state.counters["objects"] = static_cast<double>(scene.engine->world().objectCount());
}
BENCHMARK(BM_RunnerFrame)->Unit(benchmark::kMillisecond);

// One frame of the longest shipped course ("Dog Run4") in play: the test player's keys keep the runner
// going round the blocks and walls, over the barriers and the water, under the bars and through the
// power-ups, as a good player does; at the finish the course is built again and the run starts over.
struct DogRunScene {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "steelshift-dog-run-bench";
    std::unique_ptr<Engine> engine;
    testing::RunnerPilot pilot;
    std::optional<Key> held;

    DogRunScene() {
        engine = freshEngine(folder);
        World& w = engine->world();
        w.beginBuild();
        content::RunnerParts runner = content::buildCourse(w, content::dogRunCourse(content::kDogRunCount - 1));
        w.endBuild();
        engine->tick(kPilotFrame);
        runner.start->StartMission();  // the briefing's play button
    }
    ~DogRunScene() {
        engine.reset();
        std::filesystem::remove_all(folder);
    }
    static constexpr double kPilotFrame = 1.0 / 60.0;
    void frame() {
        Input& in = engine->input();
        if (held) {
            in.releaseKey(*held);
            held.reset();
        } else if ((held = pilot.decide(engine->world()))) {
            in.pressKey(*held);
        }
        engine->tick(kPilotFrame);
    }
    // The run is over at the finish (the chest panel shows) or at a death; the milk stop and the flights
    // stop the runner's mover on the way, so a stopped runner is not the end.
    bool over() const { return Playerhit::IsDeath || engine->world().find("successcontent") != nullptr; }
};

void BM_RunnerCourseFrame(benchmark::State& state) {
    auto scene = std::make_unique<DogRunScene>();
    int frames = 0;
    int laps = 0;
    for (auto _ : state) {
        scene->frame();
        ++frames;
        if (frames > 200 * 60) {
            state.SkipWithError("the test player never reached the finish");
            break;
        }
        if (frames > 120 && scene->over()) {
            state.PauseTiming();
            if (Playerhit::IsDeath) {
                state.SkipWithError("the test player died: these were not the frames of a good run");
                break;
            }
            scene = std::make_unique<DogRunScene>();
            frames = 0;
            ++laps;
            state.ResumeTiming();
        }
    }
    state.counters["finishes"] = laps;
}
BENCHMARK(BM_RunnerCourseFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace steelshift
BENCHMARK_MAIN();
