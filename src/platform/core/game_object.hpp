#pragma once
// A world object: name, tag, active flag, transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ids.hpp"
#include "platform/core/transform.hpp"

namespace steelshift {

class World;

/// An object of the loaded scene. Made by World::create (or a scene builder or a prefab), owned by the
/// World; game code holds it through Ref<GameObject>, never by pointer across calls.
class GameObject {
public:
    GameObject(World& world, ObjectId id, std::string_view name, std::uint32_t tagId);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// The object's name; compared as an exact string.
    const std::string& name() const { return name_; }
    void setName(std::string_view name);
    /// The object's tag ("Untagged" unless set); compared as an exact string.
    const std::string& tag() const;
    void setTag(std::string_view tag);
    /// True when the tag is exactly `tag`.
    bool compareTag(std::string_view tag) const { return this->tag() == tag; }

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// True when it and every parent are active: only then do its behaviours run.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Switches the object on or off (with onEnable/onDisable of its behaviours and its children's).
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    ObjectId id() const { return id_; }
    /// True once destruction has been asked for; it is swept at the end of the frame.
    bool destroying() const { return destroying_; }

    /// Attaches a new component of type T built from `args`; defined in world.hpp.
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    /// The first component of type T (or derived from it), or null.
    template <class T>
    T* getComponent() const;
    /// Every component of type T, in order.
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
    /// Components in order of attachment.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;

    World* world_;
    ObjectId id_;
    std::string name_;
    std::uint32_t tagId_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool waking_ = false;  // made inside a build batch whose end has not come yet
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// --- inline definitions ------------------------------------------------------

inline Transform& Component::transform() const {
    return object_->transform();
}
inline World& Component::world() const {
    return object_->world();
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}
template <class T>
void Component::getComponents(std::vector<T*>& out) const {
    object_->getComponents<T>(out);
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getComponentInChildren<T>(includeInactive);
}
template <class T>
void Component::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    object_->getComponentsInChildren<T>(out, includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return object_->getComponentInParent<T>();
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
        if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    getComponents<T>(out);
    for (Transform* child : transform_.children())
        child->gameObject().getComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
        if (T* c = t->gameObject().getComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace steelshift
