// Hot paths of the engine core: the frame tick, sequences, look-ups and
// copies. Run with ./run-benchmarks (release build).

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <coroutine>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/engine.hpp"
#include "raw_loop.hpp"

// Heap bytes in use (glibc), to report what an object really costs.
static long long heapInUse() {
    return static_cast<long long>(mallinfo2().uordblks);
}

namespace steelshift {
namespace {

constexpr double kFrame = 1.0 / 60.0;

EngineConfig quietConfig() {
    EngineConfig c;
    c.paths.data = c.paths.assets = c.paths.temp = std::filesystem::temp_directory_path();
    return c;
}

struct Accumulator : Behaviour {
    float total = 0.0f;
    void update() override { total += time().frameTime(); }
};

void BM_TickBehaviours(benchmark::State& state) {
    Engine engine(quietConfig());
    const auto n = static_cast<int>(state.range(0));
    engine.world().beginBuild();
    for (int i = 0; i < n; ++i) engine.world().create("Spinner").addComponent<Accumulator>();
    engine.world().endBuild();
    engine.tick(kFrame);
    for (auto _ : state) engine.tick(kFrame);
    // Seconds per behaviour per frame, shown by the library in its own units.
    state.counters["per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TickBehaviours)->Arg(1000)->Arg(10000);

// The same work as BM_TickBehaviours without an engine (see raw_loop.hpp).
void BM_RawVirtualLoop(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<bench::RawBase>> owned;
    std::vector<bench::RawBase*> items;
    for (int i = 0; i < n; ++i) {
        owned.push_back(bench::makeRawAccumulator());
        items.push_back(owned.back().get());
    }
    float dt = static_cast<float>(kFrame);
    for (auto _ : state) {
        benchmark::DoNotOptimize(dt);
        for (bench::RawBase* r : items) r->update(dt);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RawVirtualLoop)->Arg(1000)->Arg(10000);

void BM_TickIdleObjects(benchmark::State& state) {
    struct Idle : Behaviour {};
    Engine engine(quietConfig());
    const auto n = static_cast<int>(state.range(0));
    engine.world().beginBuild();
    for (int i = 0; i < n; ++i) engine.world().create("Rock").addComponent<Idle>();
    engine.world().endBuild();
    engine.tick(kFrame);
    for (auto _ : state) engine.tick(kFrame);
}
BENCHMARK(BM_TickIdleObjects)->Arg(100000);

struct Waiter : Behaviour {
    Sequence WaitOneFrame() { co_await nextFrame(); }
    Sequence WaitLong() { co_await seconds(1e6f); }
};

// Start a sequence that waits one frame and ends. Each iteration is one sequence; every 1,000 a frame
// runs and resumes them all, so the time includes its share of the resume and the end.
//
// Against BM_BareCoroutine (make, run, free one coroutine) it is 2.1-2.2x. The rest, measured with perf:
// a second resume (the wait) and its suspend, about 2 ns; the start's bookkeeping (the name interned, the
// slot taken and linked into the owner's list so stopSequence and deactivation find it), about 4 ns; the
// frame phase's pass over the waiters and the slot given back, about 4 ns. It does not depend on how many
// sequences are alive at once (the same at 100 and 10,000 per frame), so it is work, not cache misses.
void BM_SequenceWaitResume(benchmark::State& state) {
    Engine engine(quietConfig());
    Waiter& w = engine.world().create("Waiter").addComponent<Waiter>();
    engine.tick(kFrame);
    int pending = 0;
    for (auto _ : state) {
        w.startSequence("WaitOneFrame", w.WaitOneFrame());
        if (++pending == 1000) {
            engine.tick(kFrame);
            pending = 0;
        }
    }
    engine.tick(kFrame);
}
BENCHMARK(BM_SequenceWaitResume);

struct Bare {
    struct promise_type {
        Bare get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> h;
};

Bare bareCoroutine(int* counter) {
    ++*counter;
    co_return;
}

void BM_BareCoroutine(benchmark::State& state) {
    int counter = 0;
    for (auto _ : state) {
        Bare b = bareCoroutine(&counter);
        b.h.resume();
        b.h.destroy();
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_BareCoroutine);

// A per-frame debug line while debug lines are off (the shipped game's console, no trace): the level is
// checked before anything is formatted.
void BM_DebugLineOff(benchmark::State& state) {
    Engine engine(quietConfig());
    const std::string picked = "Car blue_3";
    int frame = 0;
    for (auto _ : state) engine.log().debug(picked, " Selected ", ++frame, " at ", 0.5f);
    benchmark::DoNotOptimize(frame);
}
BENCHMARK(BM_DebugLineOff);

void BM_WaitingSequences(benchmark::State& state) {
    Engine engine(quietConfig());
    const auto n = static_cast<int>(state.range(0));
    Waiter& w = engine.world().create("Waiter").addComponent<Waiter>();
    for (int i = 0; i < n; ++i) w.startSequence("WaitLong", w.WaitLong());
    engine.tick(kFrame);
    for (auto _ : state) engine.tick(kFrame);
    if (engine.sequences().liveCount() != static_cast<std::size_t>(n))
        state.SkipWithError("sequences ended early");
}
BENCHMARK(BM_WaitingSequences)->Arg(100000);

// A 10,000-object world with varied names and tags, as a big level has.
struct LookupWorld {
    Engine engine{quietConfig()};
    LookupWorld() {
        engine.world().beginBuild();
        for (int i = 0; i < 10000; ++i) {
            GameObject& o = engine.world().create(cat("Prop_", i));
            o.setTag(cat("tag", i % 50));
        }
        engine.world().create("Main Camera").setTag("MainCamera");
        engine.world().endBuild();
    }
};

void BM_FindByName(benchmark::State& state) {
    LookupWorld w;
    for (auto _ : state) benchmark::DoNotOptimize(w.engine.world().find("Main Camera"));
}
BENCHMARK(BM_FindByName);

void BM_FindWithTag(benchmark::State& state) {
    LookupWorld w;
    for (auto _ : state) benchmark::DoNotOptimize(w.engine.world().findWithTag("MainCamera"));
}
BENCHMARK(BM_FindWithTag);

void BM_InstantiatePrefab(benchmark::State& state) {
    struct Bullet : Behaviour {
        float speed = 40.0f;
        void update() override { transform().translate({0, 0, speed * time().frameTime()}); }
    };
    const Prefab prefab("Bullet", [](GameObject& root) { root.addComponent<Bullet>(); });
    Engine engine(quietConfig());
    std::vector<GameObject*> made;
    made.reserve(1000);
    for (auto _ : state) {
        made.push_back(&engine.world().instantiate(prefab, {0, 1, 0}, kIdentity));
        if (made.size() == 1000) {
            state.PauseTiming();
            for (GameObject* o : made) engine.world().destroy(*o);
            engine.tick(kFrame);
            made.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_InstantiatePrefab);

// What one empty object costs: the GameObject with its Transform, its slot and its index entries.
void BM_EmptyObjectMemory(benchmark::State& state) {
    constexpr int kObjects = 10000;
    double bytesPerObject = 0.0;
    for (auto _ : state) {
        Engine engine(quietConfig());
        const long long before = heapInUse();
        for (int i = 0; i < kObjects; ++i) engine.world().create("GameObject");
        bytesPerObject = static_cast<double>(heapInUse() - before) / kObjects;
    }
    state.counters["bytes_per_object"] = bytesPerObject;
    state.counters["sizeof_GameObject"] = static_cast<double>(sizeof(GameObject));
}
BENCHMARK(BM_EmptyObjectMemory)->Iterations(3);

}  // namespace
}  // namespace steelshift

BENCHMARK_MAIN();
