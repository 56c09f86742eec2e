/*
 * Keeps the objects and components of a world: makes them, wakes them, finds them by name or tag,
 * and takes them down. Both live in reusable slots, and a handle pairs a slot index with a
 * generation, so the queues here hold handles and look them up again before use. attach enters a
 * behaviour in the call lists it needs and notes the positions in listIndex_, which lets
 * releaseComponent blank them without a search. Waking goes through attach, endBuild or
 * refreshActive. destroy only marks; sweep does the work through destroyTree and destroyOne, then
 * compactLists closes the gaps.
 */
#include "platform/core/world.hpp"

#include <algorithm>
#include <cassert>

#include "platform/core/engine.hpp"

namespace steelshift {

namespace {

// kCallStart is in the mask although it runs once: a behaviour with only a start callback must
// still go through pendingStarts_, or queueStart would mark it started without calling it.
constexpr std::uint16_t kPerFrameCalls =
    kCallStart | kCallFixedUpdate | kCallUpdate | kCallLateUpdate | kCallOnGui;

// Erases by shifting, not by swapping in the last element, because find and roots() depend on the
// order. A missing object is ignored.
void eraseOne(std::vector<GameObject*>& v, GameObject* o) {
    auto it = std::find(v.begin(), v.end(), o);
    if (it != v.end()) v.erase(it);
}

}  // namespace

// --- ObjectBuilder -----------------------------------------------------------

ObjectBuilder& ObjectBuilder::tag(std::string_view tag) {
    object_->setTag(tag);
    return *this;
}
ObjectBuilder& ObjectBuilder::at(const Vec3& position) {
    object_->transform().setLocalPosition(position);
    return *this;
}
ObjectBuilder& ObjectBuilder::rotated(const Vec3& eulerDegrees) {
    object_->transform().setLocalEulerAngles(eulerDegrees);
    return *this;
}
ObjectBuilder& ObjectBuilder::scaled(const Vec3& scale) {
    object_->transform().setLocalScale(scale);
    return *this;
}
ObjectBuilder& ObjectBuilder::active(bool active) {
    object_->setActive(active);
    return *this;
}
// Calls chained after this one configure the child, so keep the parent's builder if more has to be
// set on the parent.
ObjectBuilder ObjectBuilder::child(std::string_view name) {
    return world_->object(name, &object_->transform());
}

// --- World -------------------------------------------------------------------

World::World(Engine& engine) : engine_(&engine) {
    tagId("Untagged");  // id 0, the tag of every new object
}

// Runs the teardown while the indexes, lists and slots still exist, since the callbacks may use
// them. releaseComponent also calls engine_->sequences(), so that part of the engine must still be
// alive here.
World::~World() {
    destroyAll();
}

GameObject& World::create(std::string_view name, Transform* parent) {
    std::uint32_t index;
    // Takes the slot freed last before growing the vector, so objects_ is only as long as the
    // largest number of objects alive at once.
    if (!freeObjects_.empty()) {
        index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(objects_.size());
        objects_.emplace_back();
    }
    // Taken only after emplace_back, which may move the slots and would leave an earlier reference
    // dangling.
    ObjectSlot& slot = objects_[index];
    // The handle carries the slot's current generation. If slot 5 is freed at generation 0, its
    // next object gets {5, 1}, and an old handle {5, 0} resolves to null.
    slot.object = std::make_unique<GameObject>(*this, ObjectId{index, slot.generation}, name, 0);
    GameObject& o = *slot.object;
    ++liveObjects_;
    indexName(o);
    indexTag(o);
    // Inside a build the object is flagged, so attach and refreshActive hold back component
    // callbacks until endBuild.
    if (buildDepth_ > 0) {
        o.waking_ = true;
        waking_.push_back(o.id());
    }
    if (parent) {
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
        // Copied directly instead of going through refreshActive: the object has no components or
        // children yet, so there is nobody to notify.
        o.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    } else {
        roots_.push_back(&o);
    }
    return o;
}

// Takes ownership of the component, gives it a slot and list entries, and wakes it at once if its
// object is active and not part of an open build. Otherwise activateComponents wakes it later,
// from endBuild or refreshActive.
void World::attach(GameObject& o, std::unique_ptr<Component> owned, Behaviour* behaviour,
                   std::uint16_t callbacks) {
    Component& c = *owned;
    std::uint32_t index;
    if (!freeComponents_.empty()) {
        index = freeComponents_.back();
        freeComponents_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(components_.size());
        components_.emplace_back();
        // listIndex_ shares its index with components_, so the two must grow together.
        listIndex_.emplace_back();
    }
    components_[index].component = &c;
    // -1 means "not in this list". A reused slot must not keep positions of its former owner.
    listIndex_[index].fill(-1);
    // These links are set before activation below, because the callbacks run there may already
    // need the object, the engine or the component's handle.
    c.object_ = &o;
    c.engine_ = engine_;
    c.id_ = {index, components_[index].generation};
    c.isBehaviour_ = behaviour != nullptr;
    o.components_.push_back(std::move(owned));

    if (behaviour) {
        behaviour->callbacks_ = callbacks;
        // Must follow the order of the List enum, since the loop index picks both the bit and the
        // list. A behaviour with update and onGui gets entries in lists 1 and 3, and keeps -1 at 0
        // and 2.
        const std::uint16_t listBits[kListCount] = {kCallFixedUpdate, kCallUpdate, kCallLateUpdate,
                                                    kCallOnGui};
        for (int l = 0; l < kListCount; ++l) {
            if (callbacks & listBits[l]) {
                listIndex_[index][static_cast<std::size_t>(l)] = static_cast<std::int32_t>(lists_[l].size());
                lists_[l].push_back(behaviour);
            }
        }
    }
    if (o.activeInHierarchy_ && !o.waking_) {
        // Set before the callback, so that an activateComponents pass started from inside it skips
        // this component instead of waking it twice.
        c.activated_ = true;
        if (behaviour)
            behaviour->activate();
        else
            c.onActivated();
    }
}

// Only the outermost call wakes anything. With two nested builds the inner end takes the depth
// from 2 to 1 and returns, and the outer end reaches 0 and wakes both batches together.
void World::endBuild() {
    assert(buildDepth_ > 0);
    if (--buildDepth_ > 0) return;
    // Clear every flag first: an awake that switches on a later object of the same build wakes it at once.
    std::vector<ObjectId> batch;
    // Swapped out because an awake may instantiate something. The depth is 0 by then, so that
    // build fills waking_ afresh and wakes its own objects without disturbing this loop.
    batch.swap(waking_);
    for (ObjectId id : batch) {
        if (GameObject* o = object(id)) o->waking_ = false;
    }
    for (ObjectId id : batch) {
        // Looked up again for every object, since the callbacks of earlier ones may have switched
        // it off.
        GameObject* o = object(id);
        if (o && o->activeInHierarchy_) activateComponents(*o);
    }
}

// The pose is set after prefab.build, so it replaces the one the builder gave the root, and before
// endBuild, so awake already sees the final place.
GameObject& World::instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    beginBuild();
    GameObject& root = create(prefab.name().empty() ? std::string_view("GameObject") : prefab.name(), parent);
    prefab.build(root);
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    endBuild();
    return root;
}

GameObject& World::instantiate(const Prefab& prefab, Transform* parent) {
    beginBuild();
    GameObject& root = create(prefab.name().empty() ? std::string_view("GameObject") : prefab.name(), parent);
    prefab.build(root);
    endBuild();
    return root;
}

// A delayed request leaves destroying_ unset, so the object can still be destroyed sooner; the
// heap entry then resolves to null and is dropped. At time 10 a delay of 2.5 gives due 12.5, and
// the first sweep at or past that time takes it. A zero or negative delay marks the object at
// once.
void World::destroy(GameObject& o, float delay) {
    if (o.destroying_) return;
    if (delay > 0.0f) {
        delayed_.push_back({engine_->time().now() + delay, o.id()});
        // std::greater turns the standard max-heap into one with the earliest due time in front.
        // sweep must pop with the same comparison.
        std::push_heap(delayed_.begin(), delayed_.end(), std::greater<>{});
        return;
    }
    o.destroying_ = true;
    pendingDestroy_.push_back(o.id());
}

void World::destroy(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    pendingComponentDestroy_.push_back(c.id_);
}

// Walks the objects sharing the name and skips inactive ones, so the cost grows with the number of
// namesakes, not with the size of the world.
GameObject* World::find(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_) return o;
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    // Only looks the tag up. Calling tagId here would intern every unknown tag that is asked for.
    auto it = tagIds_.find(tag);
    if (it == tagIds_.end()) return nullptr;
    for (GameObject* o : byTag_[it->second])
        if (o->activeInHierarchy_) return o;
    return nullptr;
}

void World::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    out.clear();
    auto it = tagIds_.find(tag);
    if (it == tagIds_.end()) return;
    for (GameObject* o : byTag_[it->second])
        if (o->activeInHierarchy_) out.push_back(o);
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    findAllWithTag(tag, out);
    return out;
}

// The id is the tag's index in both tags_ and byTag_, so the two grow together. Entries are not
// removed, which keeps ids valid for the life of the world.
std::uint32_t World::tagId(std::string_view tag) {
    auto it = tagIds_.find(tag);
    if (it != tagIds_.end()) return it->second;
    const auto id = static_cast<std::uint32_t>(tags_.size());
    tags_.emplace_back(tag);
    byTag_.emplace_back();
    tagIds_.emplace(std::string(tag), id);
    return id;
}

// Counts non-null entries, because destroyed behaviours leave null holes until compactLists runs.
std::size_t World::updateListSize() const {
    return static_cast<std::size_t>(std::count_if(lists_[kUpdateList].begin(), lists_[kUpdateList].end(),
                                                  [](Behaviour* b) { return b; }));
}

void World::indexName(GameObject& o) {
    byName_[o.name_].push_back(&o);
}

// Finds the bucket through the current name_, so a rename has to call this before changing the
// name and indexName after. An emptied bucket is dropped, so that names no longer in use don't
// pile up.
void World::unindexName(GameObject& o) {
    auto it = byName_.find(o.name_);
    if (it == byName_.end()) return;
    eraseOne(it->second, &o);
    if (it->second.empty()) byName_.erase(it);
}

void World::indexTag(GameObject& o) {
    byTag_[o.tagId_].push_back(&o);
}
// Needs the old tagId_ still in place, as unindexName needs the old name. The empty list stays,
// because its index is the tag's id.
void World::unindexTag(GameObject& o) {
    eraseOne(byTag_[o.tagId_], &o);
}

// --- running the lists ---------------------------------------------------------

void World::queueStart(Behaviour& b) {
    if (b.started_ || b.startQueued_) return;
    if (!(b.callbacks_ & kPerFrameCalls)) {
        b.started_ = true;  // nothing would run: no need to wait for the start phase
        return;
    }
    // Keeps a behaviour that is switched off and on before its start from being queued twice.
    b.startQueued_ = true;
    pendingStarts_.push_back(b.componentId());
}

void World::runStarts() {
    startScratch_.clear();
    // Works on a swapped copy, so starts queued by a start callback wait for the next call instead
    // of growing the vector being iterated.
    std::swap(startScratch_, pendingStarts_);
    for (ComponentId id : startScratch_) {
        Component* c = component(id);
        Behaviour* bp = c ? asBehaviour(*c) : nullptr;
        if (!bp) continue;
        Behaviour& b = *bp;
        // Cleared before the checks below, so that a behaviour skipped as disabled can be queued
        // again.
        b.startQueued_ = false;
        if (b.started_ || !b.enabledState_)
            continue;  // disabled before its start: it starts when enabled again
        b.started_ = true;
        b.refreshRunning();
        if (b.callbacks_ & kCallStart) b.start();
    }
}

// --- activation ------------------------------------------------------------------

void World::activateComponents(GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy_ || o.waking_) return;  // an awake switched the object off again
        Component& c = *o.components_[i];
        if (c.activated_ || c.destroying_) continue;
        c.activated_ = true;
        if (Behaviour* b = asBehaviour(c))
            b->activate();
        else
            c.onActivated();
    }
}

// Touches only components that were activated, so each deactivation answers an earlier activation.
void World::deactivateComponents(GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.activated_) continue;
        c.activated_ = false;
        if (Behaviour* b = asBehaviour(c))
            b->deactivate();
        else
            c.onDeactivated();
    }
}

// An object is active in the hierarchy only if it and all its ancestors are switched on. When the
// result is unchanged the subtree is skipped, because the children depend on nothing else above
// them.
void World::refreshActive(GameObject& o, bool parentActive) {
    const bool now = parentActive && o.activeSelf_;
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    // For an object still in a build only the flag changes; endBuild reads it later to decide
    // whether to wake the components.
    if (!o.waking_) {
        if (now)
            activateComponents(o);
        else
            deactivateComponents(o);
    }
    // Children after their parent; callbacks may change the hierarchy, so index afresh each time.
    for (std::size_t i = 0; i < o.transform_.children_.size(); ++i) {
        // Passes the flag as it is now, not the value computed above, because a callback may have
        // switched this object in the meantime.
        refreshActive(o.transform_.children_[i]->gameObject(), o.activeInHierarchy_);
    }
}

// Called with the new parent already in place. An object without an old parent leaves roots_, one
// without a new parent joins at the end, and then the active state is worked out again under the
// new parent.
void World::onParentChanged(GameObject& o, Transform* oldParent) {
    if (!tearingDown_) {
        if (!oldParent) eraseOne(roots_, &o);
        if (!o.transform_.parent_) roots_.push_back(&o);
    }
    const bool parentActive =
        o.transform_.parent_ ? o.transform_.parent_->gameObject().activeInHierarchy_ : true;
    refreshActive(o, parentActive);
}

// --- destruction -----------------------------------------------------------------

void World::sweep(double now) {
    while (!delayed_.empty() && delayed_.front().due <= now) {
        const ObjectId id = delayed_.front().id;
        std::pop_heap(delayed_.begin(), delayed_.end(), std::greater<>{});
        delayed_.pop_back();
        // Marks the object without a delay, so it goes in the loop below during this same sweep.
        if (GameObject* o = object(id)) destroy(*o);
    }
    // onDestroy may mark more; keep going until nothing is left.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        destroyScratch_.clear();
        // Each round takes the current marks and leaves the queue empty for new ones. Handles
        // matter here: an object marked along with its parent is already gone when its own turn
        // comes, and resolves to null.
        std::swap(destroyScratch_, pendingDestroy_);
        for (ObjectId id : destroyScratch_) {
            if (GameObject* o = object(id)) destroyTree(*o);
        }
        std::vector<ComponentId> comps;
        comps.swap(pendingComponentDestroy_);
        for (ComponentId id : comps) {
            if (Component* c = component(id)) destroyComponentNow(*c);
        }
    }
    compactLists();
}

void World::destroyAll() {
    // Tells destroyOne to leave roots_ alone, as the objects being destroyed were swapped out of
    // it.
    tearingDown_ = true;
    // New objects made by onDestroy calls go too; a bounded number of rounds guards against a behaviour
    // that makes a new object every time one goes.
    for (int round = 0; round < 8 && !roots_.empty(); ++round) {
        std::vector<GameObject*> roots;
        roots.swap(roots_);
        for (GameObject* o : roots) destroyTree(*o);
    }
    tearingDown_ = false;
    roots_.clear();
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    delayed_.clear();
    waking_.clear();
    compactLists();
}

// The loop ends because destroyOne takes each child out of this object's list. Setting destroying_
// first makes destroy calls from the callbacks do nothing.
void World::destroyTree(GameObject& o) {
    o.destroying_ = true;
    // Children first, last child first so removing each from the parent's list is cheap.
    while (!o.transform_.children_.empty()) destroyTree(o.transform_.children_.back()->gameObject());
    destroyOne(o);
}

void World::destroyOne(GameObject& o) {
    if (o.activeInHierarchy_ && !o.waking_) deactivateComponents(o);
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (Behaviour* b = asBehaviour(c); b && b->awoken_) b->onDestroy();
        c.onDetached();
    }
    // Released in a second pass, so handles to sibling components still resolve while the
    // onDestroy calls above run.
    for (auto& c : o.components_) releaseComponent(*c);

    unindexName(o);
    unindexTag(o);
    if (Transform* parent = o.transform_.parent_) {
        auto& siblings = parent->children_;
        auto it = std::find(siblings.begin(), siblings.end(), &o.transform_);
        if (it != siblings.end()) siblings.erase(it);
    } else if (!tearingDown_) {
        eraseOne(roots_, &o);
    }
    const ObjectId id = o.id();
    ObjectSlot& slot = objects_[id.index];
    // From here on old handles resolve to null. The object itself is freed last, since the steps
    // above still read its name, tag and parent.
    ++slot.generation;
    freeObjects_.push_back(id.index);
    --liveObjects_;
    slot.object.reset();
}

void World::destroyComponentNow(Component& c) {
    GameObject& o = c.gameObject();
    if (c.activated_) {
        c.activated_ = false;
        if (Behaviour* b = asBehaviour(c))
            b->deactivate();
        else
            c.onDeactivated();
    }
    // A behaviour that never woke gets no onDestroy.
    if (Behaviour* b = asBehaviour(c); b && b->awoken_) b->onDestroy();
    c.onDetached();
    releaseComponent(c);
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&c](const auto& p) { return p.get() == &c; });
    // Frees the component, so c must not be used after this line.
    if (it != o.components_.end()) o.components_.erase(it);
}

void World::releaseComponent(Component& c) {
    if (Behaviour* b = asBehaviour(c)) {
        engine_->sequences().stopAll(*b);
        auto& positions = listIndex_[c.id_.index];
        for (int l = 0; l < kListCount; ++l) {
            std::int32_t& at = positions[static_cast<std::size_t>(l)];
            if (at >= 0) {
                // Blanks the entry instead of erasing it, which would shift the later ones and
                // make their stored positions wrong. runList skips nulls.
                lists_[l][static_cast<std::size_t>(at)] = nullptr;
                at = -1;
                ++holes_;
            }
        }
    }
    ComponentSlot& slot = components_[c.id_.index];
    slot.component = nullptr;
    ++slot.generation;
    freeComponents_.push_back(c.id_.index);
}

// Closes the holes while keeping the call order. It moves entries, so it must not run during a
// runList pass.
void World::compactLists() {
    if (holes_ == 0) return;
    std::size_t total = 0;
    for (auto& l : lists_) total += l.size();
    // With 800 entries in all lists together, 50 holes are left (400 < 800) but 100 are closed
    // (800 is not below 800). From 1024 holes on it compacts whatever the total.
    if (holes_ * 8 < total && holes_ < 1024) return;  // a few holes cost less than moving everything
    for (int l = 0; l < kListCount; ++l) {
        auto& v = lists_[l];
        std::size_t out = 0;
        for (Behaviour* b : v) {
            if (!b) continue;
            // The stored position must follow the move, or releaseComponent would later blank
            // another behaviour's entry.
            listIndex_[b->componentId().index][static_cast<std::size_t>(l)] = static_cast<std::int32_t>(out);
            v[out++] = b;
        }
        v.resize(out);
    }
    holes_ = 0;
}

}  // namespace steelshift
