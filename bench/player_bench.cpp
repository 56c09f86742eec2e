// The robot player's frame: the arena of 200 crates with the player prefab running, its animators, the
// root motion, the grounded ray, and the orbit camera's clear-view search behind it, physics step included.

#include <benchmark/benchmark.h>

#include "content/robot_arena.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/audio/audio.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/render_world.hpp"
#include "platform/ui/ui.hpp"
#include "player/cameras.hpp"

namespace steelshift {
namespace {

// One frame per physics step (0.02 s), so every frame measured carries exactly one step.
constexpr double kFrame = 0.02;

void BM_RobotPlayerFrame(benchmark::State& state) {
    Engine engine;
    engine.addService<Physics>(engine);
    engine.addService<RenderWorld>();
    engine.addService<Ui>(engine);
    engine.addService<AnimationSystem>(engine);
    engine.addService<Audio>(engine);
    content::RobotArena arena;
    engine.world().beginBuild();
    arena = content::buildArena(engine.world());
    engine.world().endBuild();
    // Out into a street of crates, a little to the right: the camera has crates to look past.
    engine.input().pressKey(Key::Right);
    for (int i = 0; i < 5; ++i) engine.tick(kFrame);
    engine.input().releaseKey(Key::Right);
    for (int i = 0; i < 50; ++i) engine.tick(kFrame);

    int frames = 0;
    for (auto _ : state) {
        engine.tick(kFrame);
        // Back to the start every 8 s, so the robot keeps running among the crates instead of at a wall.
        if (++frames % 400 == 0) {
            state.PauseTiming();
            arena.player.body->setPosition({0.0f, 1.0f, 0.0f});
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(arena.orbit->targetCamOffset);
    state.counters["crates"] = arena.crateCount;
}
BENCHMARK(BM_RobotPlayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace steelshift

BENCHMARK_MAIN();
