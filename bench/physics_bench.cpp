// Physics and vehicle hot paths: one fixed step of a scene of resting boxes and trigger volumes (with the
// same scene in a plain Bullet world as the yardstick, timed in the same loop), a ray cast among a thousand
// colliders, and a step of twenty driven cars.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/physics/bullet_access.hpp"
#include "platform/physics/physics.hpp"
#include "platform/vehicles/vehicle_controller.hpp"

namespace steelshift {
namespace {

constexpr float kStep = 0.02f;
constexpr int kTriggers = 100;
constexpr int kSettleSteps = 250;  // 5 s: long enough for resting bodies to fall asleep

// Boxes on a grid two metres apart, just above the ground; trigger volumes 3 m wide over every third box,
// so each overlaps a few of them.
Vec3 boxPosition(int i) {
    return {2.0f * static_cast<float>(i % 20), 0.5f, 2.0f * static_cast<float>(i / 20)};
}
Vec3 triggerPosition(int i) {
    return boxPosition(3 * i) + Vec3(1.0f, 0.5f, 0.0f);
}
const Vec3 kTriggerSize{3.0f, 2.0f, 1.0f};

// Counts what reaches it, so deliveries are real calls.
class Counter : public Behaviour {
public:
    void onTriggerEnter(Collider&) override { ++calls; }
    void onTriggerStay(Collider&) override { ++calls; }
    void onTriggerExit(Collider&) override { ++calls; }
    long calls = 0;
};

struct EngineScene {
    Engine engine;
    Physics& physics = engine.addService<Physics>(engine);
    std::vector<Rigidbody*> bodies;

    EngineScene(int boxes, bool sleep) {
        World& w = engine.world();
        w.object("Ground").at({20.0f, -0.5f, 20.0f}).scaled({200.0f, 1.0f, 200.0f}).add<BoxCollider>();
        for (int i = 0; i < boxes; ++i) {
            GameObject& o = w.object("Box").at(boxPosition(i));
            o.addComponent<BoxCollider>();
            Rigidbody& rb = o.addComponent<Rigidbody>();
            if (!sleep) bulletBody(rb).setActivationState(DISABLE_DEACTIVATION);
            bodies.push_back(&rb);
        }
        for (int i = 0; i < kTriggers; ++i) {
            GameObject& o = w.object("Zone").at(triggerPosition(i));
            o.addComponent<BoxCollider>(kTriggerSize).setTrigger(true);
            o.addComponent<Counter>();
        }
        for (int i = 0; i < kSettleSteps; ++i) physics.fixedStep(kStep);
    }
};

struct BareScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(100.0f, 0.5f, 100.0f)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape triggerShape{bullet::toBullet(kTriggerSize * 0.5f)};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> triggers;

    BareScene(int boxes, bool sleep) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(20.0f, -0.5f, 20.0f)));
        world.addCollisionObject(&ground);
        btVector3 inertia;
        boxShape.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < boxes; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
            info.m_startWorldTransform.setOrigin(bullet::toBullet(boxPosition(i)));
            auto& b = bodies.emplace_back(std::make_unique<btRigidBody>(info));
            if (!sleep) b->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(b.get());
        }
        for (int i = 0; i < kTriggers; ++i) {
            auto& t = triggers.emplace_back(std::make_unique<btCollisionObject>());
            t->setCollisionShape(&triggerShape);
            t->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            t->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), bullet::toBullet(triggerPosition(i))));
            world.addCollisionObject(t.get());
        }
        for (int i = 0; i < kSettleSteps; ++i) world.stepSimulation(kStep, 0, kStep);
    }
};

// The engine's step and the bare Bullet step of the same scene are timed in turn, step by step, in one
// loop: this machine's load changes from second to second, and two benchmarks run one after the other
// saw different loads (their ratio swung from 1.0 to 1.8 between runs). Each benchmark reports one side's
// time; BM_PhysicsStep* also reports the ratio of the two sides measured together ("vs_bare"). Both scenes
// are checked to be in their steady state (asleep, or kept awake) before and after the timing.
struct PairedScenes {
    EngineScene engine;
    BareScene bare;
    bool asleep;  // the steady state: every body asleep, or every body awake

    PairedScenes(int boxes, bool sleep) : engine(boxes, sleep), bare(boxes, sleep), asleep(sleep) {}

    /// Bodies whose state is not the steady one (awake when they should sleep); 0 in a steady state.
    int unsettled() const {
        int n = 0;
        for (const auto& b : bare.bodies) n += (b->getActivationState() == ISLAND_SLEEPING) != asleep;
        for (const Rigidbody* rb : engine.bodies) n += rb->isSleeping() != asleep;
        return n;
    }
};

void stepPair(benchmark::State& state, bool sleep, bool timeEngine) {
    PairedScenes scenes(static_cast<int>(state.range(0)), sleep);
    if (scenes.unsettled() != 0) {
        state.SkipWithError("the scene has not settled");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTotal{}, bareTotal{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        scenes.engine.physics.fixedStep(kStep);
        const auto t1 = Clock::now();
        scenes.bare.world.stepSimulation(kStep, 0, kStep);
        const auto t2 = Clock::now();
        engineTotal += t1 - t0;
        bareTotal += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(timeEngine ? t1 - t0 : t2 - t1).count());
    }
    if (scenes.unsettled() != 0) state.SkipWithError("bodies left their steady state while timed");
    if (timeEngine) {
        state.counters["vs_bare"] =
            std::chrono::duration<double>(engineTotal) / std::chrono::duration<double>(bareTotal);
        state.counters["pairs"] = static_cast<double>(scenes.engine.physics.pairCount());
    }
}

// The boxes as they are in a level: at rest, so asleep.
void BM_PhysicsStep(benchmark::State& state) {
    stepPair(state, true, true);
}
BENCHMARK(BM_PhysicsStep)->Arg(300)->UseManualTime();

void BM_BareBulletStep(benchmark::State& state) {
    stepPair(state, true, false);
}
BENCHMARK(BM_BareBulletStep)->Arg(300)->UseManualTime();

// The same with sleeping switched off: every contact and overlap is reported and delivered every step.
void BM_PhysicsStepAwake(benchmark::State& state) {
    stepPair(state, false, true);
}
BENCHMARK(BM_PhysicsStepAwake)->Arg(300)->UseManualTime();

void BM_BareBulletStepAwake(benchmark::State& state) {
    stepPair(state, false, false);
}
BENCHMARK(BM_BareBulletStepAwake)->Arg(300)->UseManualTime();

void BM_Raycast(benchmark::State& state) {
    Engine engine;
    Physics& physics = engine.addService<Physics>(engine);
    // A thousand crates and pillars scattered over 200 × 200 m, fixed seed.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = engine.world().object("Prop").at(
            {next() * 200.0f - 100.0f, next() * 4.0f, next() * 200.0f - 100.0f});
        o.addComponent<BoxCollider>(Vec3(0.5f + next() * 2.0f));
    }
    physics.fixedStep(kStep);
    std::vector<Ray> rays;
    for (int i = 0; i < 64; ++i) {
        const Vec3 from{next() * 200.0f - 100.0f, 1.0f + next(), next() * 200.0f - 100.0f};
        const Vec3 dir = glm::normalize(Vec3(next() - 0.5f, 0.0f, next() - 0.5f));
        rays.push_back({from, dir});
    }
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const auto hit = physics.raycast(rays[i++ & 63], 50.0f);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast);

void BM_VehicleStep(benchmark::State& state) {
    Engine engine;
    Physics& physics = engine.addService<Physics>(engine);
    World& w = engine.world();
    w.object("Road").at({0.0f, -0.5f, 0.0f}).scaled({2000.0f, 1.0f, 2000.0f}).add<BoxCollider>();
    const int cars = static_cast<int>(state.range(0));
    w.beginBuild();
    for (int i = 0; i < cars; ++i) {
        GameObject& o =
            w.object("Car").at({40.0f * static_cast<float>(i % 5), 1.0f, 40.0f * static_cast<float>(i / 5)});
        o.addComponent<BoxCollider>(Vec3(1.8f, 0.6f, 4.0f)).setCenter({0.0f, 0.5f, 0.0f});
        o.addComponent<Rigidbody>().setMass(1200.0f);
        o.addComponent<VehicleController>();
        auto& input = o.addComponent<VehicleInput>();
        input.steeringSource = [] { return 0.5f; };  // circles, so they stay on the road however long it runs
        input.throttleSource = [] { return 0.8f; };
    }
    w.endBuild();
    engine.tick(0.0);  // starts the behaviours
    for (int i = 0; i < 100; ++i) {
        w.runFixedUpdate();
        physics.fixedStep(kStep);
    }
    for (auto _ : state) {
        w.runFixedUpdate();
        physics.fixedStep(kStep);
    }
}
BENCHMARK(BM_VehicleStep)->Arg(20);

}  // namespace
}  // namespace steelshift

BENCHMARK_MAIN();
