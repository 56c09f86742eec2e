#pragma once
// Animator: the state machine of one object, driven by named parameters.
//
// Behaviours set bool, float, int and trigger parameters (by name, or by an
// id hashed once with stringToHash) and play states by name; the animator
// takes transitions whose conditions hold and poses the object's transforms
// from the current state's tracks. It advances once per frame in the
// AnimationSystem (after lateUpdate, see animation_system.hpp), so every
// parameter a frame writes is seen in that same frame.
//
// A disabled animator keeps its parameters and state and can still be told
// what to play, but neither advances nor touches its transforms. One set to
// cull completely stands still the same way while nothing under its object is
// drawn (a coin far down the road spins only once it shows).

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace steelshift {

class AnimationSystem;
class RenderComponent;

/// What an animator does while none of the renderers under its object is drawn.
enum class AnimatorCulling : std::uint8_t {
    AlwaysAnimate,   ///< advances and poses whether drawn or not
    CullCompletely,  ///< stands still (time and pose) until one of them is drawn again
};

/// The state machine component. Owned by its object; main thread only.
class Animator : public Component {
public:
    /// play()'s default time: keep the time when the state already plays, else start at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    /// The id of a parameter or state name (FNV-1a 32-bit); hash once, e.g. in awake.
    static constexpr std::uint32_t stringToHash(std::string_view name) { return hashName(name); }

    /// An animator running `controller` (may be null: it then only logs what it is asked for).
    explicit Animator(AnimatorControllerRef controller = nullptr);
    ~Animator() override;

    /// Swaps the controller: parameters go back to their defaults and the default state starts.
    void setController(AnimatorControllerRef controller);
    const AnimatorController* controller() const { return controller_.get(); }

    /// The component's enabled flag; a disabled animator neither advances nor poses.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    /// Whether it stands still while its object is not drawn. The renderers that count are those under its
    /// object when it first advances culled; with none, it always animates.
    AnimatorCulling cullingMode = AnimatorCulling::AlwaysAnimate;
    /// Playback speed multiplier of the whole animator (1 = normal).
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

    // --- parameters (any phase) ------------------------------------------------------------------------
    // Unknown names or ids, and a parameter of another kind, are skipped with one debug line per parameter.
    void setBool(std::string_view name, bool value) { setBool(hashName(name), value, name); }
    void setBool(std::uint32_t id, bool value) { setBool(id, value, {}); }
    bool getBool(std::string_view name) const { return getBool(hashName(name)); }
    bool getBool(std::uint32_t id) const;

    void setFloat(std::string_view name, float value) { setFloat(hashName(name), value, name); }
    void setFloat(std::uint32_t id, float value) { setFloat(id, value, {}); }
    /// Moves the float toward `target`, critically damped over about `dampTime` seconds, by one step of
    /// `frameTime` seconds (call once per frame with time().frameTime()). Never overshoots.
    void setFloat(std::uint32_t id, float target, float dampTime, float frameTime);
    void setFloat(std::string_view name, float target, float dampTime, float frameTime) {
        setFloat(hashName(name), target, dampTime, frameTime);
    }
    float getFloat(std::string_view name) const { return getFloat(hashName(name)); }
    float getFloat(std::uint32_t id) const;

    void setInteger(std::string_view name, int value) { setInteger(hashName(name), value, name); }
    void setInteger(std::uint32_t id, int value) { setInteger(id, value, {}); }
    int getInteger(std::string_view name) const { return getInteger(hashName(name)); }
    int getInteger(std::uint32_t id) const;

    /// Sets a trigger: it stays set until a transition uses it (or resetTrigger).
    void setTrigger(std::string_view name) { setTrigger(hashName(name), name); }
    void setTrigger(std::uint32_t id) { setTrigger(id, {}); }
    void resetTrigger(std::string_view name) { resetTrigger(hashName(name)); }
    void resetTrigger(std::uint32_t id);
    /// True while the trigger is set.
    bool isTriggerSet(std::uint32_t id) const;
    bool isTriggerSet(std::string_view name) const { return isTriggerSet(hashName(name)); }
    /// True when the controller declares a parameter with this id.
    bool hasParameter(std::uint32_t id) const { return find(id) != nullptr; }

    // --- states (any phase; takes effect at once) --------------------------------------------------------
    /// Jumps to a state at `normalisedTime` (0 = start, 1 = end; kKeepTime: see above). Unknown: a debug
    /// line.
    void play(std::string_view state, float normalisedTime = kKeepTime) {
        play(hashName(state), normalisedTime, state);
    }
    void play(std::uint32_t stateId, float normalisedTime = kKeepTime) { play(stateId, normalisedTime, {}); }
    /// Fades from the current pose into a state over `seconds`.
    void crossFade(std::string_view state, float seconds, float normalisedTime = kKeepTime);
    /// Moves the current state to `normalisedTime` (0 rewinds it).
    void setNormalisedTime(float normalisedTime);

    /// The current state's name ("" without a controller or states).
    std::string_view currentState() const;
    /// The current state's id (0 without one).
    std::uint32_t currentStateId() const;
    /// True when the current state has this name.
    bool isInState(std::string_view state) const {
        return currentStateId() == hashName(state) && state_ >= 0;
    }
    /// Time in the current state divided by its length; keeps growing past 1 in looping states.
    float normalisedTime() const;
    /// True while a cross-fade from the previous state runs.
    bool inTransition() const { return from_ >= 0; }

    /// Advances by `seconds` of game time: state time, transitions, pose. The AnimationSystem calls it once
    /// per frame; tests and tools may call it directly.
    void advance(float seconds);

protected:
    void onActivated() override;
    void onDeactivated() override;
    void onDetached() override;

private:
    friend class AnimationSystem;

    struct Slot {
        std::uint32_t id;
        AnimatorParameterType type;
        bool b;
        int i;
        float f;
        float velocity;  // of the damped float
    };

    void setBool(std::uint32_t id, bool value, std::string_view name);
    void setFloat(std::uint32_t id, float value, std::string_view name);
    void setInteger(std::uint32_t id, int value, std::string_view name);
    void setTrigger(std::uint32_t id, std::string_view name);
    void play(std::uint32_t stateId, float normalisedTime, std::string_view name);

    const Slot* find(std::uint32_t id) const {
        for (const Slot& s : params_)
            if (s.id == id) return &s;
        return nullptr;
    }
    Slot* find(std::uint32_t id) {
        for (Slot& s : params_)
            if (s.id == id) return &s;
        return nullptr;
    }
    Slot* expect(std::uint32_t id, AnimatorParameterType type, std::string_view name);
    void warnOnce(std::uint32_t id, std::string_view what);
    void enter(int state, float normalisedTime, float fadeSeconds);
    bool holds(const AnimatorTransition& t, float previousNormalised) const;
    void takeTransitions(float previousNormalised);
    void pose();
    bool drawn();
    const AnimatorState& stateAt(int index) const {
        return controller_->states()[static_cast<std::size_t>(index)];
    }

    AnimatorControllerRef controller_;
    std::vector<Slot> params_;  // in declaration order; a handful, so a linear scan beats hashing
    int state_ = -1;
    float time_ = 0.0f;  // seconds in the current state
    int from_ = -1;      // state faded out of, while a cross-fade runs
    float fromTime_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
    float speed_ = 1.0f;
    bool enabled_ = true;
    std::vector<TrackBinding> bindings_;  // per state, bound on first use
    PoseMixer mixer_;
    std::vector<std::uint32_t> warned_;  // ids already reported, so a per-frame call logs once
    std::vector<Ref<RenderComponent>> culledBy_;  // the renderers a culled animator watches
    bool culledByFound_ = false;
    AnimationSystem* system_ = nullptr;
    std::uint32_t registryIndex_ = UINT32_MAX;
    bool warnedNoSystem_ = false;
};

}  // namespace steelshift
