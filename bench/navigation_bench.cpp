// Navigation: building the mesh of a large level, and agents following paths
// across it. Run with ./run-benchmarks (release build).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <type_traits>
#include <vector>

#include "platform/navigation/navigation.hpp"

namespace steelshift {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kHalfLevel = 100.0f;  // a 200 m x 200 m level
constexpr int kObstacles = 500;

EngineConfig quietConfig() {
    EngineConfig c;
    c.paths.data = c.paths.assets = c.paths.temp = std::filesystem::temp_directory_path();
    return c;
}

// A small fixed-seed generator, so every run lays out the same level.
struct Lcg {
    std::uint32_t state = 12345u;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

// Ground and 500 crates, walls and kiosks, turned every which way.
void buildLevel(Engine& engine, Lcg& random) {
    World& world = engine.world();
    world.beginBuild();
    world.object("Ground").at({0, -0.5f, 0}).add<NavWalkable>(Vec3(2 * kHalfLevel, 1, 2 * kHalfLevel));
    for (int i = 0; i < kObstacles; ++i) {
        const Vec3 size{random.range(1, 6), random.range(1, 4), random.range(0.5f, 4)};
        world.object("Obstacle")
            .at({random.range(-kHalfLevel + 5, kHalfLevel - 5), size.y / 2,
                 random.range(-kHalfLevel + 5, kHalfLevel - 5)})
            .rotated({0, random.range(0, 180), 0})
            .add<NavObstacle>(size);
    }
    world.endBuild();
}

Vec3 randomPointOnMesh(const Navigation& navigation, Lcg& random) {
    for (;;) {
        const Vec3 p{random.range(-kHalfLevel, kHalfLevel), 0, random.range(-kHalfLevel, kHalfLevel)};
        if (auto onMesh = navigation.samplePosition(p, 2.0f)) return *onMesh;
    }
}

void BM_NavMeshBuild(benchmark::State& state) {
    Engine engine(quietConfig());
    engine.log().setConsoleLevel(LogLevel::Error);
    Navigation& navigation = engine.addService<Navigation>(engine);
    Lcg random;
    buildLevel(engine, random);
    for (auto _ : state) benchmark::DoNotOptimize(navigation.rebuild());
    state.counters["cells"] = static_cast<double>(navigation.grid().cellCount());
    state.counters["walkable"] = static_cast<double>(navigation.grid().walkableCount());
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// Walks to random points of the level one after another, as patrolling civilians do.
class Wanderer : public Behaviour {
public:
    Navigation* navigation = nullptr;
    Lcg* random = nullptr;
    void update() override {
        NavAgent* agent = gameObject().getComponent<NavAgent>();
        if (!agent->hasDestination() || (!agent->pathPending() && agent->remainingDistance() < 0.5f)) {
            agent->setDestination(randomPointOnMesh(*navigation, *random));
        }
    }
};

// Follows a target that walks round a circle, setting the destination every frame, as the goal walkers do.
class Chaser : public Behaviour {
public:
    Vec3 centre{0.0f};
    float angle = 0.0f;
    void update() override {
        angle += 0.3f * time().frameTime();  // the target walks about 2 m/s on an 8 m circle
        const Vec3 target = centre + Vec3(std::cos(angle) * 8.0f, 0, std::sin(angle) * 8.0f);
        gameObject().getComponent<NavAgent>()->setDestination(target);
    }
};

template <class Walker>
void runAgents(benchmark::State& state) {
    Engine engine(quietConfig());
    engine.log().setConsoleLevel(LogLevel::Error);
    Navigation& navigation = engine.addService<Navigation>(engine);
    Lcg random;
    buildLevel(engine, random);
    navigation.rebuild();
    const auto n = static_cast<int>(state.range(0));
    World& world = engine.world();
    world.beginBuild();
    for (int i = 0; i < n; ++i) {
        GameObject& o = world.object("Agent").at(randomPointOnMesh(navigation, random)).get();
        o.addComponent<NavAgent>();
        Walker& walker = o.addComponent<Walker>();
        if constexpr (std::is_same_v<Walker, Wanderer>) {
            walker.navigation = &navigation;
            walker.random = &random;
        } else {
            walker.centre = o.transform().position();
            walker.angle = random.range(0, 6.28f);
        }
    }
    world.endBuild();
    // Let the first searches and the start-up settle: the frames measured are frames in the middle of play.
    for (int i = 0; i < 120; ++i) engine.tick(kFrame);
    const std::int64_t searchesBefore = navigation.searchCount();
    for (auto _ : state) engine.tick(kFrame);
    state.counters["searches_per_frame"] = static_cast<double>(navigation.searchCount() - searchesBefore) /
                                           static_cast<double>(state.iterations());
}

void BM_NavAgents(benchmark::State& state) {
    runAgents<Wanderer>(state);
}
BENCHMARK(BM_NavAgents)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_NavAgentsChasing(benchmark::State& state) {
    runAgents<Chaser>(state);
}
BENCHMARK(BM_NavAgentsChasing)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace steelshift

BENCHMARK_MAIN();
