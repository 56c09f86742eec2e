/*
 * Builds the content side of an animator: parameters, states and transitions are appended to three
 * vectors, and names are turned into ids and indices on the way. Parameters and states have to
 * exist before a transition names them, since the lookup happens in the call itself and throws on
 * a miss. The builders hold a controller pointer and an index, through which they edit the entry
 * just added. Animator later walks the finished vectors by the stored indices, so entries are
 * never removed or reordered here.
 */
#include "platform/animation/animator_controller.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/core/text.hpp"

namespace steelshift {

std::string_view toString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// --- states -------------------------------------------------------------------------------------------

AnimatorState& StateBuilder::state() const {
    // Looked up anew on each call: adding a state can reallocate states_, which would leave a
    // stored reference dangling, while the index stays right.
    return controller_->states_[index_];
}

StateBuilder& StateBuilder::speed(float speed) {
    state().speed = speed;
    return *this;
}

StateBuilder& StateBuilder::position(std::string_view path, float time, const Vec3& value) {
    state().motion.position(path, time, value);
    return *this;
}

StateBuilder& StateBuilder::rotation(std::string_view path, float time, const Vec3& eulerDegrees) {
    state().motion.rotation(path, time, eulerDegrees);
    return *this;
}

StateBuilder& StateBuilder::scale(std::string_view path, float time, const Vec3& value) {
    state().motion.scale(path, time, value);
    return *this;
}

// --- transitions --------------------------------------------------------------------------------------

TransitionBuilder& TransitionBuilder::condition(std::string_view parameter, ConditionMode mode,
                                                float threshold,
                                                std::initializer_list<AnimatorParameterType> accepted) {
    // The name is resolved once, here, and only the index is kept. With "speed" declared first and
    // "open" second, a condition on "open" stores 1 and the animator reads its slot 1.
    const int index = controller_->findParameter(hashName(parameter));
    if (index < 0) {
        throw std::invalid_argument(cat(
            "animator controller '", controller_->name(), "': a transition tests '", parameter,
            "', which is not declared; declare it with addFloat, addInt, ", "addBool or addTrigger first"));
    }
    const AnimatorParameter& p = controller_->parameters_[static_cast<std::size_t>(index)];
    // Each caller lists the types its mode can read, since the animator does not check again: a
    // bool tested with Greater would compare the slot's unused float.
    if (std::find(accepted.begin(), accepted.end(), p.type) == accepted.end()) {
        throw std::invalid_argument(cat("animator controller '", controller_->name(), "': parameter '",
                                        parameter, "' is a ", toString(p.type),
                                        " and cannot be tested that way"));
    }
    controller_->transitions_[index_].conditions.push_back(
        {static_cast<std::uint32_t>(index), mode, threshold});
    return *this;
}

// The value picks the mode, so the threshold has no part in it: testing "open" for false stores
// IfNot.
TransitionBuilder& TransitionBuilder::when(std::string_view parameter, bool value) {
    return condition(parameter, value ? ConditionMode::If : ConditionMode::IfNot, 0.0f,
                     {AnimatorParameterType::Bool});
}

TransitionBuilder& TransitionBuilder::whenTrigger(std::string_view parameter) {
    return condition(parameter, ConditionMode::If, 0.0f, {AnimatorParameterType::Trigger});
}

// The comparison is strict: an int of 3 passes with a threshold of 2.5 but not with 3.
TransitionBuilder& TransitionBuilder::whenGreater(std::string_view parameter, float threshold) {
    return condition(parameter, ConditionMode::Greater, threshold,
                     {AnimatorParameterType::Float, AnimatorParameterType::Int});
}

TransitionBuilder& TransitionBuilder::whenLess(std::string_view parameter, float threshold) {
    return condition(parameter, ConditionMode::Less, threshold,
                     {AnimatorParameterType::Float, AnimatorParameterType::Int});
}

// Floats are refused here, as the animator compares the slot's int field for this mode.
TransitionBuilder& TransitionBuilder::whenEquals(std::string_view parameter, int value) {
    return condition(parameter, ConditionMode::Equals, static_cast<float>(value),
                     {AnimatorParameterType::Int});
}

TransitionBuilder& TransitionBuilder::whenNotEqual(std::string_view parameter, int value) {
    return condition(parameter, ConditionMode::NotEqual, static_cast<float>(value),
                     {AnimatorParameterType::Int});
}

TransitionBuilder& TransitionBuilder::afterExitTime(float normalisedTime) {
    // A negative exit time stands for none in the transition, so a negative argument becomes 0
    // instead of switching the test off.
    controller_->transitions_[index_].exitTime = normalisedTime < 0.0f ? 0.0f : normalisedTime;
    return *this;
}

TransitionBuilder& TransitionBuilder::blend(float seconds) {
    // 0 is a cut, because the animator starts a fade only for a duration above 0.
    controller_->transitions_[index_].duration = seconds < 0.0f ? 0.0f : seconds;
    return *this;
}

TransitionBuilder& TransitionBuilder::toSelf(bool allowed) {
    controller_->transitions_[index_].canTransitionToSelf = allowed;
    return *this;
}

// --- controller ---------------------------------------------------------------------------------------

AnimatorController& AnimatorController::declare(std::string_view name, AnimatorParameterType type, float f,
                                                int i, bool b) {
    // Animators copy the defaults when their controller is set, so a later change here does not
    // reach their current values.
    AnimatorParameter p{std::string(name), hashName(name), type, f, i, b};
    const int existing = findParameter(p.id);
    if (existing >= 0) {
        // Conditions already built keep pointing at this slot, so replacing in place keeps them valid.
        parameters_[static_cast<std::size_t>(existing)] = std::move(p);
    } else {
        // New parameters go at the end, which keeps the indices already stored in conditions
        // valid.
        parameters_.push_back(std::move(p));
    }
    return *this;
}

AnimatorController& AnimatorController::addFloat(std::string_view name, float value) {
    return declare(name, AnimatorParameterType::Float, value, 0, false);
}

AnimatorController& AnimatorController::addInt(std::string_view name, int value) {
    return declare(name, AnimatorParameterType::Int, 0.0f, value, false);
}

AnimatorController& AnimatorController::addBool(std::string_view name, bool value) {
    return declare(name, AnimatorParameterType::Bool, 0.0f, 0, value);
}

AnimatorController& AnimatorController::addTrigger(std::string_view name) {
    return declare(name, AnimatorParameterType::Trigger, 0.0f, 0, false);
}

StateBuilder AnimatorController::addState(std::string_view name, float lengthSeconds, bool loop) {
    return addState(name,
                    AnimationClip(std::string(name), lengthSeconds, loop ? WrapMode::Loop : WrapMode::Once));
}

StateBuilder AnimatorController::addState(std::string_view name, AnimationClip motion) {
    const std::uint32_t id = hashName(name);
    // A second state of the same name could not be reached, since findState returns the first
    // match, so it is refused; a repeated parameter replaces the old one instead.
    if (findState(id) >= 0) {
        throw std::invalid_argument(
            cat("animator controller '", name_, "' already has a state '", name, "'"));
    }
    states_.push_back(AnimatorState{std::string(name), id, std::move(motion), 1.0f});
    return StateBuilder(*this, states_.size() - 1);
}

void AnimatorController::setDefaultState(std::string_view name) {
    // The lookup throws before the assignment, so an unknown name leaves the earlier default in
    // place.
    defaultState_ = requireState(name);
}

TransitionBuilder AnimatorController::addTransition(std::string_view from, std::string_view to) {
    AnimatorTransition t;
    // Both ends are resolved before anything is stored, so an unknown name leaves transitions_
    // unchanged. Left without conditions or an exit time, the transition already holds on the
    // first advance in its source state.
    t.from = requireState(from);
    t.to = requireState(to);
    transitions_.push_back(std::move(t));
    return TransitionBuilder(*this, transitions_.size() - 1);
}

TransitionBuilder AnimatorController::addAnyStateTransition(std::string_view to) {
    AnimatorTransition t;
    t.from = AnimatorTransition::kAnyState;
    t.to = requireState(to);
    transitions_.push_back(std::move(t));
    return TransitionBuilder(*this, transitions_.size() - 1);
}

int AnimatorController::findParameter(std::uint32_t id) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::findState(std::uint32_t id) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::requireState(std::string_view name) const {
    const int index = findState(hashName(name));
    if (index < 0) {
        // Gathered only for the message, which lists the states in the order added so that a
        // misspelt name is easy to spot.
        std::vector<std::string_view> known;
        for (const auto& s : states_) known.push_back(s.name);
        throw std::invalid_argument(cat("animator controller '", name_, "' has no state '", name,
                                        "'; add it with addState first (known: ", join(known, ", "), ")"));
    }
    return index;
}

}  // namespace steelshift
