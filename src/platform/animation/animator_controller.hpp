#pragma once
// An animator controller is content: the parameters an animator carries,
// its states (each timed by a clip, optionally with transform tracks) and
// the transitions between them on parameter conditions.
//
//   auto door = std::make_shared<AnimatorController>("Door");
//   door->addBool("open");
//   door->addState("closed", 1.0f);
//   door->addState("opening", AnimationClip("opening", 2.0f).position("Panel", 0, {0, 0, 0})
//                                                            .position("Panel", 2, {0, 3, 0}));
//   door->addTransition("closed", "opening").when("open", true);
//
// Built once by the content, then shared read-only by every Animator that uses it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.hpp"

namespace steelshift {

/// FNV-1a, 32 bits: the stable id of a parameter or state name (Animator::stringToHash).
constexpr std::uint32_t hashName(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

/// The kind of an animator parameter.
enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };

/// "float", "int", "bool" or "trigger".
std::string_view toString(AnimatorParameterType type);

/// A declared parameter and its starting value.
struct AnimatorParameter {
    std::string name;
    std::uint32_t id = 0;  ///< hashName(name)
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// How a condition compares its parameter.
enum class ConditionMode : std::uint8_t {
    If,        ///< bool true, or trigger set
    IfNot,     ///< bool false
    Greater,   ///< float or int above the threshold
    Less,      ///< float or int below the threshold
    Equals,    ///< int equal to the threshold
    NotEqual,  ///< int not equal to the threshold
};

/// One condition of a transition; `parameter` indexes the controller's parameters.
struct AnimatorCondition {
    std::uint32_t parameter = 0;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

/// A state: a name and the clip that times it (and may carry tracks), played at `speed`.
struct AnimatorState {
    std::string name;
    std::uint32_t id = 0;  ///< hashName(name)
    AnimationClip motion;
    float speed = 1.0f;
    /// True when the clip loops (its normalised time keeps growing; the pose wraps).
    bool loops() const {
        return motion.wrapMode() == WrapMode::Loop || motion.wrapMode() == WrapMode::PingPong;
    }
};

/// A transition from one state (or from any state) to another, taken when every condition holds and,
/// with an exit time, once the source state's normalised time reaches it.
struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  ///< state index, or kAnyState
    int to = 0;            ///< state index
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1.0f;            ///< normalised time of the source state; negative: none
    float duration = 0.0f;             ///< cross-fade length in seconds
    bool canTransitionToSelf = false;  ///< any-state transitions only
};

class AnimatorController;

/// Fluent setter of one state, valid while its controller lives.
class StateBuilder {
public:
    StateBuilder(AnimatorController& controller, std::size_t index)
        : controller_(&controller), index_(index) {}
    /// Playback speed multiplier of the state.
    StateBuilder& speed(float speed);
    /// Keys on the state's clip (see AnimationClip).
    StateBuilder& position(std::string_view path, float time, const Vec3& value);
    StateBuilder& rotation(std::string_view path, float time, const Vec3& eulerDegrees);
    StateBuilder& scale(std::string_view path, float time, const Vec3& value);

private:
    AnimatorState& state() const;
    AnimatorController* controller_;
    std::size_t index_;
};

/// Fluent setter of one transition, valid while its controller lives. Conditions name declared parameters.
class TransitionBuilder {
public:
    TransitionBuilder(AnimatorController& controller, std::size_t index)
        : controller_(&controller), index_(index) {}
    /// Bool parameter equals `value`.
    TransitionBuilder& when(std::string_view parameter, bool value);
    /// Trigger parameter is set (it is reset when the transition is taken).
    TransitionBuilder& whenTrigger(std::string_view parameter);
    /// Float or int parameter above / below `threshold`.
    TransitionBuilder& whenGreater(std::string_view parameter, float threshold);
    TransitionBuilder& whenLess(std::string_view parameter, float threshold);
    /// Int parameter equal / not equal to `value`.
    TransitionBuilder& whenEquals(std::string_view parameter, int value);
    TransitionBuilder& whenNotEqual(std::string_view parameter, int value);
    /// Taken only once the source state's normalised time reaches `normalisedTime` (1 = its end).
    TransitionBuilder& afterExitTime(float normalisedTime);
    /// Cross-fades over `seconds` instead of cutting.
    TransitionBuilder& blend(float seconds);
    /// Any-state transitions: may also fire while already in the target state.
    TransitionBuilder& toSelf(bool allowed = true);

private:
    TransitionBuilder& condition(std::string_view parameter, ConditionMode mode, float threshold,
                                 std::initializer_list<AnimatorParameterType> accepted);
    AnimatorController* controller_;
    std::size_t index_;
};

/// Parameters, states and transitions of an animator. Content errors (a transition to an unknown state, a
/// condition on an undeclared parameter or of the wrong kind) throw std::invalid_argument while building,
/// so a broken level fails its content test instead of misbehaving later.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Controller") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    /// Declares a parameter with its starting value; declaring a name twice replaces the first.
    AnimatorController& addFloat(std::string_view name, float value = 0.0f);
    AnimatorController& addInt(std::string_view name, int value = 0);
    AnimatorController& addBool(std::string_view name, bool value = false);
    AnimatorController& addTrigger(std::string_view name);

    /// Adds a state timed by a clip of `lengthSeconds` without tracks. The first state added is the default.
    StateBuilder addState(std::string_view name, float lengthSeconds, bool loop = true);
    /// Adds a state playing `motion` (its wrap mode says whether it loops).
    StateBuilder addState(std::string_view name, AnimationClip motion);
    /// The state entered when an animator starts (default: the first added).
    void setDefaultState(std::string_view name);

    /// Adds a transition between two named states (checked in the order added).
    TransitionBuilder addTransition(std::string_view from, std::string_view to);
    /// Adds a transition from whatever state is playing (checked before the current state's own).
    TransitionBuilder addAnyStateTransition(std::string_view to);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    /// Index of the parameter with this id, or -1.
    int findParameter(std::uint32_t id) const;
    /// Index of the state with this id, or -1.
    int findState(std::uint32_t id) const;

private:
    friend class StateBuilder;
    friend class TransitionBuilder;

    AnimatorController& declare(std::string_view name, AnimatorParameterType type, float f, int i, bool b);
    int requireState(std::string_view name) const;

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

/// Shared, immutable controller as animators hold it.
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace steelshift
