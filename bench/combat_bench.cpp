// One frame of an on-foot fight: the running player prefab with its orbit camera, and N enemy prefabs round
// it — a third patrolling their paths, the rest chasing the player on navigation agents, ten of them gunmen
// firing — with their animators, trigger volumes, shots and the physics step.

#include <benchmark/benchmark.h>

#include "content/enemy_prefabs.hpp"
#include "content/kit.hpp"
#include "content/player_prefab.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/audio/audio.hpp"
#include "platform/navigation/navigation.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_world.hpp"
#include "platform/ui/ui.hpp"
#include "player/cameras.hpp"

namespace steelshift {
namespace {

// One frame per physics step (0.02 s), so every frame measured carries exactly one step.
constexpr double kFrame = 0.02;
constexpr int kGuns = 10;

struct Fight {
    content::PlayerRobot player;
    std::vector<content::Enemy> enemies;
};

Fight buildFight(World& w, int enemies) {
    Fight f;
    GameObject& ground = w.object("Ground").at({0.0f, -0.5f, 0.0f}).scaled({200.0f, 1.0f, 200.0f});
    ground.addComponent<BoxCollider>();
    ground.addComponent<NavWalkable>();
    f.player = content::playerRobot(w, {0.0f, 0.0f, 0.0f});
    Camera& camera = content::kit::camera(w, {0.5f, 0.6f, 0.8f, 1.0f});
    auto& orbit = camera.gameObject().addComponent<ThirdPersonOrbitCam>();
    orbit.player = f.player.root->transform();
    content::EnemyPlace place;
    place.player = f.player.root->transform();
    place.wakeRadius = 2.0f;  // volumes small enough that most enemies stay on their own business
    for (int i = 0; i < enemies; ++i) {
        const float angle = static_cast<float>(i) * 6.2831853f / static_cast<float>(enemies);
        const float radius = 20.0f + 12.0f * static_cast<float>(i % 3);
        place.at = {radius * std::cos(angle), 0.0f, radius * std::sin(angle)};
        place.number = 1 + i % 4;
        if (i < kGuns) {
            content::Enemy e = content::gunman(w, place);
            e.mover->setEnabled(true);
            e.root->getComponent<lookatplayer>()->setEnabled(true);
            f.enemies.push_back(e);
        } else if (i % 3 == 0) {
            place.patrol = content::patrolPath(w, "Patrol", {place.at, place.at + Vec3(6.0f, 0.0f, 0.0f)});
            f.enemies.push_back(content::stickMan(w, place));
            place.patrol = nullptr;
        } else {
            content::Enemy e = content::axeMan(w, place);
            e.root->getComponent<thegoal>()->setEnabled(true);
            e.animator->play("running_inPlace", 0.0f);
            f.enemies.push_back(e);
        }
    }
    return f;
}

void BM_CombatFrame(benchmark::State& state) {
    Engine engine;
    engine.addService<Physics>(engine);
    engine.addService<RenderWorld>();
    engine.addService<Ui>(engine);
    engine.addService<AnimationSystem>(engine);
    engine.addService<Audio>(engine);
    engine.addService<Navigation>(engine);
    engine.world().beginBuild();
    Fight fight = buildFight(engine.world(), static_cast<int>(state.range(0)));
    engine.world().endBuild();
    for (int i = 0; i < 100; ++i) engine.tick(kFrame);

    int frames = 0;
    for (auto _ : state) {
        engine.tick(kFrame);
        // Back to the middle every 4 s, so the fight stays a fight instead of a chase across the yard.
        if (++frames % 200 == 0) {
            state.PauseTiming();
            fight.player.body->setPosition({0.0f, 1.0f, 0.0f});
            state.ResumeTiming();
        }
    }
    int firing = 0;
    for (const content::Enemy& e : fight.enemies) firing += e.mover && e.mover->enabled();
    state.counters["enemies"] = static_cast<double>(fight.enemies.size());
    state.counters["guns"] = firing;
    state.counters["objects"] = static_cast<double>(engine.world().objectCount());
}
BENCHMARK(BM_CombatFrame)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace steelshift

BENCHMARK_MAIN();
