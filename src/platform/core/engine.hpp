#pragma once
// The engine: one game world with its services, advanced by tick().
//
// One frame (Engine::tick), in this order:
//   1. time and input latch; systems' beginFrame (web polling ...)
//   2. a pending scene load (systems' beforeSceneLoad first: the store commits)
//   3. start of the behaviours due to start
//   4. as many fixed steps as scaled time owes, each: fixedUpdate, the systems' fixedStep (physics step,
//      collision and trigger calls), sequences waiting for a physics step
//   5. systems' beforeUpdate (the UI event system), update
//   6. timed sequences
//   7. lateUpdate
//   8. systems' beforeGui, onGui, systems' afterGui
//   9. destruction of what was marked, children before parents
//  10. systems' endFrame (the store commits the frame's writes); the trace is flushed
// The front end then draws the world.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/input.hpp"
#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scenes.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"
#include "platform/core/world.hpp"

namespace steelshift {

class Engine;

/// A service with a part in the frame (physics, store, UI, web ...). Installed with Engine::addService,
/// owned by the engine, called in installation order; each hook has a fixed place in tick().
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame() {}
    virtual void beforeSceneLoad() {}
    virtual void afterSceneLoad() {}
    /// One physics step of `step` game seconds.
    virtual void fixedStep(float step) { (void)step; }
    virtual void beforeUpdate() {}
    virtual void beforeGui() {}
    virtual void afterGui() {}
    virtual void endFrame() {}
    /// The engine shuts down (quit): last chance to save.
    virtual void shutdown() {}
};

/// What an engine starts with.
struct EngineConfig {
    Paths paths;
    Settings settings;
    std::vector<SceneEntry> scenes;
};

/// One running game. Main thread only; tests make as many as they like.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Runs one frame for `realSeconds` of real time (see the order above).
    void tick(double realSeconds);
    /// Systems' shutdown, then every object destroyed. Idempotent; also run by the destructor.
    void shutdown();

    Time& time() { return time_; }
    Input& input() { return input_; }
    World& world() { return *world_; }
    SceneManager& scenes() { return scenes_; }
    Log& log() { return log_; }
    Trace& trace() { return trace_; }
    Settings& settings() { return settings_; }
    const Paths& paths() const { return paths_; }
    SequenceScheduler& sequences() { return sequences_; }
    /// True once quit() was asked for; the driver stops calling tick().
    bool quitRequested() const { return scenes_.quitRequested(); }

    /// Installs a service of type S built from `args`; one per type.
    template <class S, class... Args>
    S& addService(Args&&... args);
    /// The installed service of type S, or null.
    template <class S>
    S* findService() const;
    /// The installed service of type S; installing it is the start-up's job (asserts in debug builds).
    template <class S>
    S& service() const;

private:
    static std::size_t nextServiceIndex();
    template <class S>
    static std::size_t serviceIndex() {
        static const std::size_t index = nextServiceIndex();
        return index;
    }
    void loadScene(int index);

    Log log_;
    Trace trace_;
    Time time_;
    Input input_;
    Settings settings_;
    Paths paths_;
    SequenceScheduler sequences_;
    SceneManager scenes_;
    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;  // installation order
    std::vector<EngineSystem*> byType_;                   // indexed by serviceIndex<S>()
    bool shutDown_ = false;
};

// Behaviours reach the services through their engine; inline so a per-frame update pays one load.
inline Time& Behaviour::time() const {
    return engine().time();
}
inline Time& Behaviour::clock() const {
    return engine().time();
}
inline Input& Behaviour::input() const {
    return engine().input();
}
inline SceneManager& Behaviour::scenes() const {
    return engine().scenes();
}
inline Log& Behaviour::log() const {
    return engine().log();
}
inline Trace& Behaviour::trace() const {
    return engine().trace();
}
inline Settings& Behaviour::settings() const {
    return engine().settings();
}
inline const Paths& Behaviour::paths() const {
    return engine().paths();
}

template <class S, class... Args>
S& Engine::addService(Args&&... args) {
    static_assert(std::is_base_of_v<EngineSystem, S>, "services derive from EngineSystem");
    const std::size_t i = serviceIndex<S>();
    if (byType_.size() <= i) byType_.resize(i + 1, nullptr);
    auto owned = std::make_unique<S>(std::forward<Args>(args)...);
    S& s = *owned;
    if (byType_[i]) {
        // Replacing a service: the old one goes.
        std::erase_if(systems_, [old = byType_[i]](const auto& p) { return p.get() == old; });
    }
    byType_[i] = &s;
    systems_.push_back(std::move(owned));
    return s;
}

template <class S>
S* Engine::findService() const {
    const std::size_t i = serviceIndex<S>();
    return i < byType_.size() ? static_cast<S*>(byType_[i]) : nullptr;
}

template <class S>
S& Engine::service() const {
    S* s = findService<S>();
    assert(s && "service not installed");
    return *s;
}

}  // namespace steelshift
