#pragma once
// The world: every object of the loaded scene, their lookup indexes, the
// per-frame call lists and the deferred destruction queue.
//
// Nobody changes a list while it is iterated: objects made during a pass are
// appended and act from the next frame (their start runs then); destroyed
// objects are marked and swept at the end of the frame, children first.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/text.hpp"

namespace steelshift {

class Engine;
class World;

/// Fluent maker of one object for scene and prefab builders:
///   world.object("Main Camera").tag("MainCamera").at({0, 2, -5}).add<GameDialogs>();
class ObjectBuilder {
public:
    ObjectBuilder(World& world, GameObject& object) : world_(&world), object_(&object) {}

    ObjectBuilder& tag(std::string_view tag);
    /// Local position.
    ObjectBuilder& at(const Vec3& position);
    /// Local Euler angles in degrees.
    ObjectBuilder& rotated(const Vec3& eulerDegrees);
    ObjectBuilder& scaled(const Vec3& scale);
    ObjectBuilder& active(bool active);
    /// Attaches a component built from `args`.
    template <class T, class... Args>
    ObjectBuilder& add(Args&&... args) {
        object_->addComponent<T>(std::forward<Args>(args)...);
        return *this;
    }
    /// Attaches a T and lets `configure` set its fields.
    template <class T, class F>
    ObjectBuilder& with(F&& configure) {
        configure(object_->addComponent<T>());
        return *this;
    }
    /// Makes a child and returns its builder.
    ObjectBuilder child(std::string_view name);

    GameObject& get() const { return *object_; }
    operator GameObject&() const { return *object_; }

private:
    World* world_;
    GameObject* object_;
};

/// All objects of one engine. Owned by the Engine; main thread only.
class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return *engine_; }

    /// Makes an active, empty object (under `parent` when given). Outside a build its components wake as
    /// they are added; inside beginBuild/endBuild they wake together at the end.
    GameObject& create(std::string_view name = "GameObject", Transform* parent = nullptr);
    /// Makes an object through a builder (see ObjectBuilder).
    ObjectBuilder object(std::string_view name, Transform* parent = nullptr) {
        return {*this, create(name, parent)};
    }
    /// Builds a copy of `prefab` at a world position and rotation (under `parent` when given).
    GameObject& instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    /// Builds a copy of `prefab` with the pose its builder gives it.
    GameObject& instantiate(const Prefab& prefab, Transform* parent = nullptr);
    /// Marks an object (and its children) for destruction at the end of this frame, or after `delay`
    /// seconds of game time.
    void destroy(GameObject& object, float delay = 0.0f);
    /// Marks one component for destruction at the end of this frame.
    void destroy(Component& component);

    /// The first active object with exactly this name (in creation order), or null. Indexed.
    GameObject* find(std::string_view name) const;
    /// The first active object with exactly this tag, or null. Indexed.
    GameObject* findWithTag(std::string_view tag) const;
    /// Every active object with this tag, in creation order.
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// Same, into a caller's vector (cleared first) to avoid allocating every frame.
    void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;

    /// The object a handle names, or null once it is destroyed.
    GameObject* object(ObjectId id) const {
        return id.index < objects_.size() && objects_[id.index].generation == id.generation
                   ? objects_[id.index].object.get()
                   : nullptr;
    }
    /// The component a handle names, or null once it is destroyed.
    Component* component(ComponentId id) const {
        return id.index < components_.size() && components_[id.index].generation == id.generation
                   ? components_[id.index].component
                   : nullptr;
    }
    /// Objects alive (including those marked for destruction).
    std::size_t objectCount() const { return liveObjects_; }
    /// Top-level objects in order.
    const std::vector<GameObject*>& roots() const { return roots_; }

    /// Starts a build: objects made until the matching endBuild wake together (awake, then onEnable, in
    /// creation order) so their awake can find each other. Builds nest.
    void beginBuild() { ++buildDepth_; }
    /// Ends a build; the outermost end wakes everything made inside it.
    void endBuild();

    // --- the frame, called by the Engine in its fixed order ----------------
    void runStarts();
    void runFixedUpdate() {
        runList(kFixedList, [](Behaviour& b) { b.fixedUpdate(); });
    }
    void runUpdate() {
        runList(kUpdateList, [](Behaviour& b) { b.update(); });
    }
    void runLateUpdate() {
        runList(kLateList, [](Behaviour& b) { b.lateUpdate(); });
    }
    void runGui() {
        runList(kGuiList, [](Behaviour& b) { b.onGui(); });
    }
    /// Destroys what is due and marked (with onDisable/onDestroy), children before parents.
    void sweep(double now);
    /// Destroys every object (scene unload and shutdown).
    void destroyAll();

    /// Interned tag id (tags are few; compared by id inside the world).
    std::uint32_t tagId(std::string_view tag);
    const std::string& tagName(std::uint32_t id) const { return tags_[id]; }

    /// Behaviours visited per frame in each list (live entries; for tests and the inspector).
    std::size_t updateListSize() const;

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;

    enum List { kFixedList, kUpdateList, kLateList, kGuiList, kListCount };

    struct ObjectSlot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 0;
    };
    struct ComponentSlot {
        Component* component = nullptr;
        std::uint32_t generation = 0;
    };
    struct Delayed {
        double due;
        ObjectId id;
        bool operator>(const Delayed& o) const { return due > o.due; }
    };

public:
    // Used by GameObject::addComponent.
    void attach(GameObject& object, std::unique_ptr<Component> component, Behaviour* behaviour,
                std::uint16_t callbacks);

private:
    template <class Call>
    void runList(List list, Call call) {
        // Entries appended during the pass belong to behaviours that are not started yet; they are skipped by
        // the running flag, and the size is re-read because the vector may grow.
        std::vector<Behaviour*>& v = lists_[list];
        for (std::size_t i = 0; i < v.size(); ++i) {
            Behaviour* b = v[i];
            if (b && b->running_) call(*b);
        }
    }
    static Behaviour* asBehaviour(Component& c) {
        return c.isBehaviour_ ? static_cast<Behaviour*>(&c) : nullptr;
    }
    void queueStart(Behaviour& b);
    void activateComponents(GameObject& o);
    void deactivateComponents(GameObject& o);
    void refreshActive(GameObject& o, bool parentActive);
    void destroyTree(GameObject& o);
    void destroyOne(GameObject& o);
    void destroyComponentNow(Component& c);
    void releaseComponent(Component& c);
    void indexName(GameObject& o);
    void unindexName(GameObject& o);
    void indexTag(GameObject& o);
    void unindexTag(GameObject& o);
    void compactLists();
    void onParentChanged(GameObject& o, Transform* oldParent);

    Engine* engine_;
    std::vector<ObjectSlot> objects_;
    std::vector<std::uint32_t> freeObjects_;
    std::vector<ComponentSlot> components_;
    std::vector<std::uint32_t> freeComponents_;
    std::size_t liveObjects_ = 0;
    std::vector<GameObject*> roots_;

    std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>> byName_;
    std::unordered_map<std::string, std::uint32_t, StringHash, std::equal_to<>> tagIds_;
    std::vector<std::string> tags_;
    std::vector<std::vector<GameObject*>> byTag_;

    std::vector<Behaviour*> lists_[kListCount];
    std::vector<std::array<std::int32_t, kListCount>> listIndex_;  // by component slot: positions in lists_
    std::size_t holes_ = 0;
    std::vector<ComponentId> pendingStarts_;
    std::vector<ComponentId> startScratch_;

    int buildDepth_ = 0;
    std::vector<ObjectId> waking_;
    std::vector<ObjectId> pendingDestroy_;
    std::vector<ObjectId> destroyScratch_;
    std::vector<ComponentId> pendingComponentDestroy_;
    std::vector<Delayed> delayed_;  // min-heap on due time
    bool tearingDown_ = false;
};

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        world_->attach(*this, std::move(owned), &component, callbacksOf<T>());
    } else {
        world_->attach(*this, std::move(owned), nullptr, 0);
    }
    return component;
}

template <class T, class... Args>
T& Component::addComponent(Args&&... args) const {
    return object_->addComponent<T>(std::forward<Args>(args)...);
}

}  // namespace steelshift
