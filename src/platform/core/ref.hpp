#pragma once
// Ref<T>: a weak handle to a world object, its transform or a component, as
// behaviour fields hold them. It reads as null once the object (or the
// component) is destroyed; dereferencing a null Ref is a programming error
// caught by an assertion in debug builds, so game code tests it first
// wherever a level might not provide the object.

#include <cassert>
#include <cstdint>
#include <type_traits>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"

namespace steelshift {

/// Weak, generation-checked handle. T is GameObject, Transform or a Component type.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T& target) { assign(&target); }
    Ref(T* target) { assign(target); }
    /// Converts from a Ref of a derived component type.
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The target, or null once it is gone.
    T* get() const {
        if (!world_) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return world_->object({index_, generation_});
        } else if constexpr (std::is_same_v<T, Transform>) {
            GameObject* o = world_->object({index_, generation_});
            return o ? &o->transform() : nullptr;
        } else {
            static_assert(std::is_base_of_v<Component, T>,
                          "Ref<T> needs a GameObject, Transform or Component");
            return static_cast<T*>(world_->component({index_, generation_}));
        }
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* t = get();
        assert(t && "dereferencing a Ref whose target is gone (test it first)");
        return t;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    /// Forgets the target.
    void reset() { world_ = nullptr; }

private:
    void assign(T* target) {
        if (!target) return;
        if constexpr (std::is_same_v<T, GameObject>) {
            world_ = &target->world();
            index_ = target->id().index;
            generation_ = target->id().generation;
        } else if constexpr (std::is_same_v<T, Transform>) {
            world_ = &target->gameObject().world();
            index_ = target->gameObject().id().index;
            generation_ = target->gameObject().id().generation;
        } else {
            world_ = &target->world();
            index_ = target->componentId().index;
            generation_ = target->componentId().generation;
        }
    }

    World* world_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace steelshift
