#pragma once
// A component: data and behaviour attached to one GameObject. Engine
// components (rigid bodies, colliders, renderers, UI elements ...) derive
// from Component directly; game behaviours derive from Behaviour.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/core/ids.hpp"
#include "platform/core/pool.hpp"

namespace steelshift {

class Engine;
class GameObject;
class Transform;
class World;

/// Base of everything attached to a GameObject. Created by GameObject::addComponent, owned by its object,
/// destroyed with it (or by World::destroy(component)).
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The object this component is attached to.
    GameObject& gameObject() const { return *object_; }
    /// Its transform.
    Transform& transform() const;
    /// The engine running it.
    Engine& engine() const { return *engine_; }
    /// The world it lives in.
    World& world() const;
    /// This component's handle.
    ComponentId componentId() const { return id_; }
    /// True once destruction has been asked for (it still works until the end of the frame).
    bool destroying() const { return destroying_; }
    /// True for game behaviours (Behaviour and its subclasses), so engine passes need no dynamic_cast.
    bool isBehaviour() const { return isBehaviour_; }

    // The look-ups of this component's object, so a behaviour writes getComponent<Rigidbody>(). Each is the
    // GameObject call of the same name (defined beside them in game_object.hpp and world.hpp).
    /// The first component of type T (or derived from it) on this object, or null.
    template <class T>
    T* getComponent() const;
    /// Every component of type T on this object, in order.
    template <class T>
    void getComponents(std::vector<T*>& out) const;
    /// The first T on this object or a descendant (depth first); inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and its descendants.
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// The first T on this object or an ancestor.
    template <class T>
    T* getComponentInParent() const;
    /// Attaches a new component of type T built from `args` to this object.
    template <class T, class... Args>
    T& addComponent(Args&&... args) const;

    // Components come from the block pool: those of one size sit side by side, so the per-frame lists
    // walk memory in order.
    static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { BlockPool::release(block, size); }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }

protected:
    /// Engine components: the object became active in the hierarchy (also right after creation when it is).
    virtual void onActivated() {}
    /// Engine components: the object stopped being active in the hierarchy (also before destruction).
    virtual void onDeactivated() {}
    /// Engine components: about to be destroyed (after onDeactivated when it was active).
    virtual void onDetached() {}

private:
    friend class World;
    friend class GameObject;
    friend class Behaviour;

    GameObject* object_ = nullptr;
    Engine* engine_ = nullptr;
    ComponentId id_;
    bool activated_ = false;
    bool destroying_ = false;
    bool isBehaviour_ = false;
};

}  // namespace steelshift
