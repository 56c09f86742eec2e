#pragma once
// The animation service: advances every live Animator and legacy Animation
// once per frame.
//
// When: in the beforeGui hook, that is after update, the timed sequences and
// lateUpdate. Parameters and plays written anywhere in a frame therefore
// take effect in that frame, and the pose the front end draws is this
// frame's. (The engines these behaviours come from evaluate animators
// between update and lateUpdate; none of our behaviours reads an animated
// transform in lateUpdate, so the difference does not show.)
//
// Time: the scaled frame time, so animators freeze while game time is
// frozen (dialogs, pause) and slow down in slow motion.
//
// Install it once at start-up: engine.addService<AnimationSystem>(engine).
// Components register themselves while their object is active.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/engine.hpp"

namespace steelshift {

class Animation;
class Animator;

/// The per-frame driver of animators and legacy animations. Owned by the engine.
class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine) : engine_(&engine) {}
    ~AnimationSystem() override;

    /// Advances every registered animator, then every legacy animation, by the frame time.
    void beforeGui() override;

    /// Animators and animations advanced per frame (active objects only).
    std::size_t animatorCount() const { return animators_.size(); }
    std::size_t animationCount() const { return animations_.size(); }

    // Called by the components from their activation hooks.
    void add(Animator& animator);
    void remove(Animator& animator);
    void add(Animation& animation);
    void remove(Animation& animation);

private:
    template <class T>
    void addTo(std::vector<T*>& list, T& item);
    template <class T>
    static void removeFrom(std::vector<T*>& list, T& item);

    Engine* engine_;
    // Raw pointers are safe here: a component leaves the list in onDeactivated, before it can go away.
    std::vector<Animator*> animators_;
    std::vector<Animation*> animations_;
};

}  // namespace steelshift
