/*
 * Runs one object's state machine from a shared controller and turns the result into transform
 * poses. setController copies the controller's parameter defaults into this animator's own slots;
 * the setters, play and crossFade then change slots or state at once, without posing. advance does
 * the work of a frame in a fixed order: move the clocks, take at most one transition, pose. Once a
 * controller is set, changes of state go through enter, which starts or drops the cross-fade.
 * States and bindings are indexed by the current controller, so both are reset when it is swapped.
 */
#include "platform/animation/animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/render_component.hpp"

namespace steelshift {

Animator::Animator(AnimatorControllerRef controller) {
    setController(std::move(controller));
}

Animator::~Animator() {
    if (system_) system_->remove(*this);
}

void Animator::setController(AnimatorControllerRef controller) {
    controller_ = std::move(controller);
    // Everything tied to the old controller is cleared before the null test, so a null controller
    // leaves no slots and state -1: getters then return their fallbacks and advance does nothing.
    params_.clear();
    bindings_.clear();
    state_ = -1;
    time_ = 0.0f;
    from_ = -1;
    if (!controller_) return;
    params_.reserve(controller_->parameters().size());
    // Slot order must match the controller's parameter order, because a condition stores an index
    // and holds reads params_ with it. The last value starts the damping velocity at rest.
    for (const AnimatorParameter& p : controller_->parameters()) {
        params_.push_back({p.id, p.type, p.defaultBool, p.defaultInt, p.defaultFloat, 0.0f});
    }
    bindings_.resize(controller_->states().size());
    if (!controller_->states().empty()) state_ = controller_->defaultState();
}

// --- activation -----------------------------------------------------------------------------------------

void Animator::onActivated() {
    if (AnimationSystem* system = engine().findService<AnimationSystem>()) {
        system->add(*this);
    } else if (!warnedNoSystem_) {
        warnedNoSystem_ = true;
        engine().log().warning(
            "the animator on '", gameObject().name(),
            "' does not advance: no AnimationSystem is installed; add one at start-up with "
            "engine.addService<AnimationSystem>(engine)");
    }
}

void Animator::onDeactivated() {
    if (system_) system_->remove(*this);
}

void Animator::onDetached() {
    if (system_) system_->remove(*this);
}

// --- parameters ---------------------------------------------------------------------------------------

void Animator::warnOnce(std::uint32_t id, std::string_view what) {
    if (std::find(warned_.begin(), warned_.end(), id) != warned_.end()) return;
    warned_.push_back(id);
    engine().log().debug("animator on '", gameObject().name(), "' (controller '",
                         controller_ ? std::string_view(controller_->name()) : std::string_view("none"),
                         "'): ", what);
}

// Shared gate of the writing calls: returns the slot only when both id and type match, else
// reports it and returns null so the caller does nothing. The getters and resetTrigger use find
// and stay silent.
Animator::Slot* Animator::expect(std::uint32_t id, AnimatorParameterType type, std::string_view name) {
    Slot* s = find(id);
    if (s && s->type == type) return s;
    const std::string label = name.empty() ? cat("with id ", id) : cat("'", name, "'");
    if (s) {
        warnOnce(id, cat("parameter ", label, " is a ", toString(s->type), ", not a ", toString(type),
                         "; the call is ignored"));
    } else {
        warnOnce(id, cat("no parameter ", label, "; the call is ignored"));
    }
    return nullptr;
}

void Animator::setBool(std::uint32_t id, bool value, std::string_view name) {
    if (Slot* s = expect(id, AnimatorParameterType::Bool, name)) s->b = value;
}

bool Animator::getBool(std::uint32_t id) const {
    const Slot* s = find(id);
    return s && s->type == AnimatorParameterType::Bool && s->b;
}

void Animator::setFloat(std::uint32_t id, float value, std::string_view name) {
    if (Slot* s = expect(id, AnimatorParameterType::Float, name)) {
        s->f = value;
        s->velocity = 0.0f;
    }
}

void Animator::setFloat(std::uint32_t id, float target, float dampTime, float frameTime) {
    Slot* s = expect(id, AnimatorParameterType::Float, {});
    if (!s) return;
    if (dampTime <= 0.0f) {
        s->f = target;
        s->velocity = 0.0f;
        return;
    }
    if (frameTime <= 0.0f) return;  // frozen time moves nothing
    // A critically damped spring, integrated exactly enough for frame steps (the usual smooth-damp
    // approximation of exp(-omega t)): smooth start, no overshoot, settles in about dampTime.
    const float omega = 2.0f / dampTime;
    // With dampTime 0.5 and frameTime 0.1, omega is 4, x is 0.4 and decay about 0.67. A float at
    // rest on 0 with target 1 moves to about 0.06 and gains a velocity of about 1.07, which the
    // next call continues from.
    const float x = omega * frameTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = s->f - target;
    const float temp = (s->velocity + omega * change) * frameTime;
    float next = target + (change + temp) * decay;
    s->velocity = (s->velocity - omega * temp) * decay;
    // Both sides agree when the step passed the target. Rising from 0 to 1, a next of 1.02 gives
    // true and true and is cut to 1; falling from 1 to 0, a next of 0.1 gives false and true and
    // is kept.
    if ((target - s->f > 0.0f) == (next > target)) {
        next = target;  // would pass the target: stop on it
        s->velocity = 0.0f;
    }
    s->f = next;
}

float Animator::getFloat(std::uint32_t id) const {
    const Slot* s = find(id);
    return s && s->type == AnimatorParameterType::Float ? s->f : 0.0f;
}

void Animator::setInteger(std::uint32_t id, int value, std::string_view name) {
    if (Slot* s = expect(id, AnimatorParameterType::Int, name)) s->i = value;
}

int Animator::getInteger(std::uint32_t id) const {
    const Slot* s = find(id);
    return s && s->type == AnimatorParameterType::Int ? s->i : 0;
}

void Animator::setTrigger(std::uint32_t id, std::string_view name) {
    if (Slot* s = expect(id, AnimatorParameterType::Trigger, name)) s->b = true;
}

void Animator::resetTrigger(std::uint32_t id) {
    Slot* s = find(id);
    if (s && s->type == AnimatorParameterType::Trigger) s->b = false;
}

bool Animator::isTriggerSet(std::uint32_t id) const {
    const Slot* s = find(id);
    return s && s->type == AnimatorParameterType::Trigger && s->b;
}

// --- states ---------------------------------------------------------------------------------------------

void Animator::play(std::uint32_t stateId, float normalisedTime, std::string_view name) {
    const int index = controller_ ? controller_->findState(stateId) : -1;
    if (index < 0) {
        warnOnce(stateId, cat("no state ", name.empty() ? cat("with id ", stateId) : cat("'", name, "'"),
                              "; play is ignored"));
        return;
    }
    // Lets a behaviour ask for the same state each frame without restarting it; a running
    // cross-fade into it goes on as well.
    if (index == state_ && normalisedTime == kKeepTime) return;
    enter(index, normalisedTime == kKeepTime ? 0.0f : normalisedTime, 0.0f);
}

void Animator::crossFade(std::string_view state, float seconds, float normalisedTime) {
    const std::uint32_t id = hashName(state);
    const int index = controller_ ? controller_->findState(id) : -1;
    if (index < 0) {
        warnOnce(id, cat("no state '", state, "'; cross-fade is ignored"));
        return;
    }
    if (index == state_ && normalisedTime == kKeepTime) return;
    enter(index, normalisedTime == kKeepTime ? 0.0f : normalisedTime, seconds);
}

void Animator::setNormalisedTime(float normalisedTime) {
    if (state_ < 0) return;
    time_ = normalisedTime * stateAt(state_).motion.length();
}

std::string_view Animator::currentState() const {
    return state_ >= 0 ? std::string_view(stateAt(state_).name) : "";
}

std::uint32_t Animator::currentStateId() const {
    return state_ >= 0 ? stateAt(state_).id : 0u;
}

float Animator::normalisedTime() const {
    return state_ >= 0 ? time_ / stateAt(state_).motion.length() : 0.0f;
}

// With a fade, the old state and its clock move to from_ and fromTime_ so that it plays on
// underneath. Only one source is kept, so a fade begun during another replaces the older source.
// normalisedTime is scaled by the clip length: 0.5 in a 2 second clip starts at 1 second.
void Animator::enter(int state, float normalisedTime, float fadeSeconds) {
    if (fadeSeconds > 0.0f && state_ >= 0) {
        from_ = state_;
        fromTime_ = time_;
        fadeElapsed_ = 0.0f;
        fadeDuration_ = fadeSeconds;
    } else {
        from_ = -1;
    }
    state_ = state;
    time_ = normalisedTime * stateAt(state).motion.length();
}

// --- the frame ------------------------------------------------------------------------------------------

bool Animator::drawn() {
    if (!culledByFound_) {
        culledByFound_ = true;
        std::vector<RenderComponent*> found;
        getComponentsInChildren(found, true);  // hidden ones too: they count once they show
        culledBy_.assign(found.begin(), found.end());
    }
    if (culledBy_.empty()) return true;
    for (const Ref<RenderComponent>& r : culledBy_)
        if (r && r->isActiveAndEnabled()) return true;
    return false;
}

void Animator::advance(float seconds) {
    if (!enabled_ || state_ < 0) return;
    if (cullingMode == AnimatorCulling::CullCompletely && !drawn()) return;
    const float step = seconds * speed_;
    // Taken before time_ moves: holds needs both ends of the step to see whether an exit time was
    // crossed.
    const float before = normalisedTime();
    time_ += step * stateAt(state_).speed;
    if (from_ >= 0) {
        fromTime_ += step * stateAt(from_).speed;
        // The fade follows the animator's speed but not the states' own speeds: at speed 2, a 0.5
        // second blend takes 0.25 seconds of game time.
        fadeElapsed_ += step;
        if (fadeElapsed_ >= fadeDuration_) from_ = -1;
    }
    takeTransitions(before);
    pose();
}

bool Animator::holds(const AnimatorTransition& t, float previousNormalised) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Slot& p = params_[c.parameter];
        const float value = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = p.b;
                break;
            case ConditionMode::IfNot:
                ok = !p.b;
                break;
            case ConditionMode::Greater:
                ok = value > c.threshold;
                break;
            case ConditionMode::Less:
                ok = value < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = p.i == static_cast<int>(c.threshold);
                break;
            case ConditionMode::NotEqual:
                ok = p.i != static_cast<int>(c.threshold);
                break;
        }
        // Conditions are joined by "and"; a transition without conditions passes this loop and
        // depends on its exit time alone, if it has one.
        if (!ok) return false;
    }
    if (t.exitTime < 0.0f || t.from == AnimatorTransition::kAnyState) return true;
    const float now = normalisedTime();
    // A state that does not loop, or an exit time of 1 or more, passes from that time on.
    // Otherwise the return below counts crossings: with exit time 0.75, a step from 1.7 to 1.8
    // gives floor(0.95) = 0 and floor(1.05) = 1 and fires, while 1.8 to 1.9 gives 1 and 1 and does
    // not. Conditions that turn true after the crossing wait for the next loop.
    if (!stateAt(state_).loops() || t.exitTime >= 1.0f) return now >= t.exitTime;
    // A looping state reaches a fractional exit time once per loop: fire on the frame that crosses it.
    return std::floor(previousNormalised - t.exitTime) < std::floor(now - t.exitTime);
}

void Animator::takeTransitions(float previousNormalised) {
    const auto& transitions = controller_->transitions();
    // Any-state transitions first, then the current state's own, each in the order added; one per frame.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : transitions) {
            const bool any = t.from == AnimatorTransition::kAnyState;
            if (any != (pass == 0)) continue;
            if (!any && t.from != state_) continue;
            // Without this, an any-state transition whose condition stays true would restart its
            // target every frame.
            if (any && t.to == state_ && !t.canTransitionToSelf) continue;
            if (!holds(t, previousNormalised)) continue;
            // Triggers are spent only by the transition that is taken; one that fails another
            // condition leaves them set for a later frame.
            for (const AnimatorCondition& c : t.conditions) {
                Slot& p = params_[c.parameter];
                if (p.type == AnimatorParameterType::Trigger) p.b = false;
            }
            enter(t.to, 0.0f, t.duration);
            return;
        }
    }
}

void Animator::pose() {
    const bool fading = from_ >= 0;
    const AnimatorState& current = stateAt(state_);
    if (current.motion.tracks().empty() && (!fading || stateAt(from_).motion.tracks().empty())) return;
    auto bound = [this](int index) -> const TrackBinding& {
        TrackBinding& b = bindings_[static_cast<std::size_t>(index)];
        if (!b.bound()) b.bind(stateAt(index).motion, transform(), engine().log());
        return b;
    };
    mixer_.begin();
    // enter sets from_ only with a fade time above 0, so the divisor is not zero here. 0.125
    // seconds into a 0.5 second fade, w is 0.25 and the source gets 0.75.
    const float w = fading ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
    if (fading) {
        const AnimatorState& from = stateAt(from_);
        mixer_.add(from.motion, bound(from_), from.motion.wrapTime(fromTime_), 1.0f - w);
    }
    // time_ itself stays unwrapped, because the exit-time test counts loops with it; wrapping is
    // done only for sampling.
    mixer_.add(current.motion, bound(state_), current.motion.wrapTime(time_), w);
    mixer_.apply();
}

}  // namespace steelshift
