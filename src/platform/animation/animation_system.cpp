#include "platform/animation/animation_system.hpp"

#include "platform/animation/animator.hpp"
#include "platform/animation/legacy_animation.hpp"

namespace steelshift {

// Swap-remove registry: each member keeps its index, so add and remove are O(1) and the per-frame walk is
// a dense array.
template <class T>
void AnimationSystem::addTo(std::vector<T*>& list, T& item) {
    if (item.system_) return;
    item.system_ = this;
    item.registryIndex_ = static_cast<std::uint32_t>(list.size());
    list.push_back(&item);
}

template <class T>
void AnimationSystem::removeFrom(std::vector<T*>& list, T& item) {
    if (!item.system_) return;
    const std::uint32_t i = item.registryIndex_;
    list[i] = list.back();
    list[i]->registryIndex_ = i;
    list.pop_back();
    item.system_ = nullptr;
    item.registryIndex_ = UINT32_MAX;
}

AnimationSystem::~AnimationSystem() {
    // Components outliving the service (the engine destroys the world first, so only in odd set-ups) must
    // not call back into it.
    for (Animator* a : animators_) a->system_ = nullptr;
    for (Animation* a : animations_) a->system_ = nullptr;
}

void AnimationSystem::add(Animator& animator) {
    addTo(animators_, animator);
}
void AnimationSystem::remove(Animator& animator) {
    removeFrom(animators_, animator);
}
void AnimationSystem::add(Animation& animation) {
    addTo(animations_, animation);
}
void AnimationSystem::remove(Animation& animation) {
    removeFrom(animations_, animation);
}

void AnimationSystem::beforeGui() {
    const float dt = engine_->time().frameTime();
    // Advancing only writes transforms and the components' own state; nothing joins or leaves the lists.
    for (Animator* a : animators_) a->advance(dt);
    for (Animation* a : animations_) a->advance(dt);
}

}  // namespace steelshift
