#pragma once
// Behaviour: a game script attached to a world object.
//
// Override the lifecycle calls you need; only behaviours that define a
// per-frame call are visited for it (World::addComponent decides that at
// compile time), so ten thousand idle objects cost nothing per frame.
//
// Order (written down once, tested in tests/platform/core):
//   awake        when the object is created, or first activated if it starts off
//   onEnable     each time the behaviour becomes active and enabled
//   start        once, at the start of the frame before its first update
//   fixedUpdate  each physics step (frameTime() is the step length there)
//   update       each frame
//   (sequences)  resumed after update
//   lateUpdate   each frame after all per-frame work
//   onGui        each user-interface pass (one per frame)
//   onDisable    each time it stops being active and enabled
//   onDestroy    before it goes away (children before parents)
// Collision and trigger calls reach a behaviour whose object is active even
// while the behaviour itself is disabled.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/text.hpp"

namespace steelshift {

class Collider;
struct Collision;
class Input;
class Log;
class ProgressStore;
class SceneManager;
class Settings;
class Time;
class Trace;
struct Paths;

/// Bits telling which lifecycle calls a behaviour class defines.
enum Callback : std::uint16_t {
    kCallStart = 1 << 0,
    kCallFixedUpdate = 1 << 1,
    kCallUpdate = 1 << 2,
    kCallLateUpdate = 1 << 3,
    kCallOnGui = 1 << 4,
    kCallCollision = 1 << 5,  // any of onCollisionEnter/Stay/Exit
    kCallTrigger = 1 << 6,    // any of onTriggerEnter/Stay/Exit
};

/// Base of game scripts. Owned by its GameObject.
class Behaviour : public Component {
public:
    /// The behaviour's own enabled flag.
    bool enabled() const { return enabled_; }
    /// Enables or disables per-frame calls (onEnable/onDisable follow when the object is active).
    void setEnabled(bool enabled);
    /// True when enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// Which lifecycle calls this class defines (Callback bits).
    std::uint16_t callbacks() const { return callbacks_; }

    // Lifecycle (see the table above). Defaults do nothing.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGui() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    // Services of the engine running this behaviour (defined in engine.hpp).
    inline Time& time() const;
    /// The same service as time(), under a name game classes leave free: many keep a field named `time`
    /// (seconds for a dial, a timer's count), which hides time() inside them.
    inline Time& clock() const;
    inline Input& input() const;
    inline SceneManager& scenes() const;
    inline Log& log() const;
    inline Trace& trace() const;
    inline Settings& settings() const;
    inline const Paths& paths() const;
    /// The progress store (the StoreService must be installed; defined with it in platform/store).
    ProgressStore& store() const;

    /// Starts a timed sequence under `name`; it runs at once up to its first wait. Refused with a log line
    /// (and an empty id) when the object is inactive.
    SequenceId startSequence(std::string_view name, Sequence sequence);
    /// Starts a sequence registered under `name` (see registerSequence); refused with a log line when
    /// no such sequence is registered or the object is inactive.
    SequenceId startSequence(std::string_view name);
    /// Lets content start `factory()` by name (as level content does with some behaviours' sequences).
    void registerSequence(std::string_view name, std::function<Sequence()> factory);
    /// Stops every sequence of this behaviour started under `name`; their pending steps never run.
    void stopSequence(std::string_view name);
    /// Stops one sequence.
    void stopSequence(SequenceId id);
    /// Stops every sequence of this behaviour.
    void stopAllSequences();
    /// True while a sequence started under `name` runs or waits.
    bool isSequenceRunning(std::string_view name) const;

private:
    friend class World;
    friend class SequenceScheduler;

    void activate();
    void deactivate();
    void refreshRunning() { running_ = started_ && enabledState_; }

    using NamedSequences =
        std::unordered_map<std::string, std::function<Sequence()>, StringHash, std::equal_to<>>;

    // Hot fields first and the whole base small: a per-frame pass reads running_ next to the vtable
    // pointer, and a typical behaviour fits in one cache line.
    bool running_ = false;  // gets per-frame calls: started and between onEnable and onDisable
    bool enabled_ = true;
    bool enabledState_ = false;  // between onEnable and onDisable
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    std::uint16_t callbacks_ = 0;
    std::uint32_t firstSequence_ = UINT32_MAX;        // the scheduler's list of this behaviour's sequences
    std::unique_ptr<NamedSequences> namedSequences_;  // only behaviours that register any
};

/// The Callback bits a behaviour class T defines, found at compile time.
template <class T>
constexpr std::uint16_t callbacksOf() {
    std::uint16_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::start), void (Behaviour::*)()>) bits |= kCallStart;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()>) bits |= kCallFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) bits |= kCallUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Behaviour::*)()>) bits |= kCallLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGui), void (Behaviour::*)()>) bits |= kCallOnGui;
    using CollisionCall = void (Behaviour::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), CollisionCall> ||
                  !std::is_same_v<decltype(&T::onCollisionStay), CollisionCall> ||
                  !std::is_same_v<decltype(&T::onCollisionExit), CollisionCall>)
        bits |= kCallCollision;
    using TriggerCall = void (Behaviour::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), TriggerCall> ||
                  !std::is_same_v<decltype(&T::onTriggerStay), TriggerCall> ||
                  !std::is_same_v<decltype(&T::onTriggerExit), TriggerCall>)
        bits |= kCallTrigger;
    return bits;
}

}  // namespace steelshift
