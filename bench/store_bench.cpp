// Progress store: reads (served from memory) and the end-of-frame commit, against a real file in a
// temporary folder. Budgets: GetInt at most 50 ns; a frame of 100 writes plus its commit at most 2 ms.
// The *Full variants run the same work with synchronous=FULL, to show what power-cut safety would cost.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/progress_store.hpp"

namespace {

using steelshift::ProgressStore;
using steelshift::StoreOptions;
using steelshift::StoreSync;

// A temporary data folder for one benchmark run, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "steelshift-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The keys a real store holds, so lookups see a realistic table.
constexpr std::array<std::string_view, 12> kGameKeys{
    "MissionOpen", "Missio1_levelOpen", "Missio2_levelOpen", "Missio3_levelOpen", "Carpref", "TotalKeys",
    "TotalCoins",  "HighScore",         "SelectedPlayer",    "dogSelection",      "BuyDog2", "mremoveAllAds"};

std::vector<std::string> frameKeys(std::size_t count) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) keys.push_back("frameKey" + std::to_string(i));
    return keys;
}

void BM_StoreGetInt(benchmark::State& state) {
    BenchFolder folder;
    ProgressStore store = ProgressStore::open(folder.path());
    for (std::size_t i = 0; i < kGameKeys.size(); ++i)
        store.SetInt(kGameKeys[i], static_cast<std::int32_t>(i));
    for (const std::string& key : frameKeys(30)) store.SetString(key, "x");
    store.commit();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(kGameKeys[next], -1));
        next = next + 1 == kGameKeys.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_StoreGetInt);

// Frames of `writes` SetInt calls each followed by the end-of-frame commit, over as many frames as the
// benchmark runs (WAL growth and its checkpoints included). Reports writes per second and the slowest frame.
void frameCommit(benchmark::State& state, StoreSync sync) {
    BenchFolder folder;
    ProgressStore store = ProgressStore::open(folder.path(), {}, StoreOptions{sync});
    const auto keys = frameKeys(static_cast<std::size_t>(state.range(0)));
    std::int32_t frame = 0;
    double slowestMs = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        ++frame;
        for (const std::string& key : keys) store.SetInt(key, frame);
        if (!store.commit()) state.SkipWithError("commit failed");
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
        slowestMs = std::max(slowestMs, took.count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["slowest_frame_ms"] = slowestMs;
}

void BM_StoreFrameCommit(benchmark::State& state) {
    frameCommit(state, StoreSync::normal);
}
BENCHMARK(BM_StoreFrameCommit)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoreFrameCommitFull(benchmark::State& state) {
    frameCommit(state, StoreSync::full);
}
BENCHMARK(BM_StoreFrameCommitFull)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The alternative to frame commits: one transaction per write.
void commitEachWrite(benchmark::State& state, StoreSync sync) {
    BenchFolder folder;
    ProgressStore store = ProgressStore::open(folder.path(), {}, StoreOptions{sync});
    const auto keys = frameKeys(100);
    std::int32_t value = 0;
    for (auto _ : state) {
        ++value;
        store.SetInt(keys[static_cast<std::size_t>(value) % keys.size()], value);
        if (!store.commit()) state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StoreCommitEachWrite(benchmark::State& state) {
    commitEachWrite(state, StoreSync::normal);
}
BENCHMARK(BM_StoreCommitEachWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoreCommitEachWriteFull(benchmark::State& state) {
    commitEachWrite(state, StoreSync::full);
}
BENCHMARK(BM_StoreCommitEachWriteFull)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
