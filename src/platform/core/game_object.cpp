/*
 * Changes an object's name, tag and active flag while keeping the World's indexes and the
 * hierarchy's active state in step.
 */
#include "platform/core/game_object.hpp"

#include "platform/core/world.hpp"

namespace steelshift {

GameObject::GameObject(World& world, ObjectId id, std::string_view name, std::uint32_t tagId)
    : world_(&world), id_(id), name_(name), tagId_(tagId), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string_view name) {
    if (name == name_) return;
    // Unindexed while name_ still holds the old key; setTag() keeps the same order.
    world_->unindexName(*this);
    name_ = name;
    world_->indexName(*this);
}

const std::string& GameObject::tag() const {
    return world_->tagName(tagId_);
}

void GameObject::setTag(std::string_view tag) {
    const std::uint32_t id = world_->tagId(tag);
    if (id == tagId_) return;
    world_->unindexTag(*this);
    tagId_ = id;
    world_->indexTag(*this);
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    const Transform* parent = transform_.parent();
    // A root counts as having an active parent. Under an inactive parent, setActive(true) changes
    // activeSelf_ but passes false here.
    world_->refreshActive(*this, parent ? parent->gameObject().activeInHierarchy() : true);
}

}  // namespace steelshift
