/*
 * Drives a behaviour's enable state and its sequences. setEnabled, activate and deactivate pair
 * onEnable with onDisable through enabledState_, then refresh running_, which also needs started_.
 * Sequences live in the engine's scheduler; this side checks whether one may start and keeps the
 * factories registered by name.
 */
#include "platform/core/behaviour.hpp"

#include "platform/core/engine.hpp"

namespace steelshift {

void Behaviour::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!activated_ || !awoken_) return;  // the object is off or still waking: the flag is all that changes
    if (enabled) {
        // Set before the callback, so a setEnabled(false) made inside onEnable still gets its
        // onDisable.
        enabledState_ = true;
        onEnable();
        world().queueStart(*this);
    } else if (enabledState_) {
        enabledState_ = false;
        onDisable();
    }
    refreshRunning();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

void Behaviour::activate() {
    if (!awoken_) {
        awoken_ = true;
        awake();
        if (!activated_) return;  // awake switched its own object off
    }
    // If awake() already enabled the behaviour through setEnabled, enabledState_ is set and
    // onEnable is not called twice.
    if (enabled_ && !enabledState_) {
        enabledState_ = true;
        onEnable();
        // onEnable may have switched the object off, in which case no start is queued.
        if (!activated_) return;
        world().queueStart(*this);
    }
    refreshRunning();
}

void Behaviour::deactivate() {
    if (enabledState_) {
        enabledState_ = false;
        // Refreshed first, so running_ is already false while onDisable runs.
        refreshRunning();
        onDisable();
    }
    // Outside the condition because setEnabled(false) leaves sequences alone, so a disabled
    // behaviour may still have some.
    stopAllSequences();
}

SequenceId Behaviour::startSequence(std::string_view name, Sequence sequence) {
    if (!gameObject().activeInHierarchy() || destroying()) {
        log().warning("sequence '", name, "' was not started: object '", gameObject().name(),
                      destroying() ? "' is being destroyed" : "' is inactive");
        return {};
    }
    return engine().sequences().start(*this, name, std::move(sequence));
}

SequenceId Behaviour::startSequence(std::string_view name) {
    // Without a map, it is a placeholder; the null test below comes first, so it is never
    // compared.
    auto it = namedSequences_ ? namedSequences_->find(name) : decltype(namedSequences_->find(name)){};
    if (!namedSequences_ || it == namedSequences_->end()) {
        log().warning("sequence '", name, "' is not known to a behaviour on '", gameObject().name(),
                      "'; register it with registerSequence first");
        return {};
    }
    // The empty sequence only takes the other overload to its refusal and log line; the factory is
    // not run.
    if (!gameObject().activeInHierarchy()) return startSequence(name, Sequence{});
    return startSequence(name, it->second());
}

void Behaviour::registerSequence(std::string_view name, std::function<Sequence()> factory) {
    // Made on first use; registering a name again replaces its factory.
    if (!namedSequences_) namedSequences_ = std::make_unique<NamedSequences>();
    (*namedSequences_)[std::string(name)] = std::move(factory);
}

void Behaviour::stopSequence(std::string_view name) {
    engine().sequences().stopNamed(*this, name);
}
void Behaviour::stopSequence(SequenceId id) {
    engine().sequences().stop(id);
}
void Behaviour::stopAllSequences() {
    // UINT32_MAX marks an empty list, which spares the scheduler call.
    if (firstSequence_ != UINT32_MAX) engine().sequences().stopAll(*this);
}
bool Behaviour::isSequenceRunning(std::string_view name) const {
    return firstSequence_ != UINT32_MAX && engine().sequences().countNamed(*this, name) > 0;
}

}  // namespace steelshift
