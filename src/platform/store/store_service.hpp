#pragma once
// The progress store as an engine service: opened in the run's data folder,
// its log lines in the engine log, every write in the trace as a `store`
// event, and committed at the engine's commit points (the end of every frame,
// before a scene load, at quit).

#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"

namespace steelshift {

/// Owns the run's ProgressStore. Install it first among the services so every other one can use it.
class StoreService : public EngineSystem {
public:
    /// Opens the store in `engine.paths().data` (an in-memory store when that folder cannot be used).
    explicit StoreService(Engine& engine, StoreOptions options = {});
    /// Uses a given store (tests, tools).
    StoreService(Engine& engine, ProgressStore store);

    /// The store behaviours read and write.
    ProgressStore& store() { return store_; }

    void beforeSceneLoad() override { store_.commit(); }
    void endFrame() override { store_.commit(); }
    void shutdown() override { store_.commit(); }

    /// The hooks that route the store's log lines and writes into `engine`.
    static StoreHooks hooksFor(Engine& engine);

private:
    ProgressStore store_;
};

}  // namespace steelshift
