/*
 * Moves walkers and chasers frame by frame, and holds the helpers with which the combat behaviours
 * switch parts of an object that may be missing. CharterScript collects its waypoints once at
 * start and then steps toward one of them per update, while thegoal leaves the path finding to the
 * NavAgent. Most helpers do nothing when the object or component is absent, so callers can line up
 * their switches without checks. For hit effects, firstContact and overlapPoint produce the
 * HitPoint that spawnAt turns into a position and a rotation.
 */
#include "combat/enemy_movement.hpp"

#include <glm/gtc/quaternion.hpp>

#include "platform/animation/animator.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/physics/physics.hpp"

namespace steelshift {

// --- CharterScript
// -------------------------------------------------------------------------------------------

void CharterScript::start() {
    // Waypoints follow the order of the path's children. Without a path the list stays empty and
    // update returns at once.
    Targets.clear();
    if (Transform* path = pathsGiven.get())
        for (Transform* waypoint : path->children()) Targets.emplace_back(*waypoint);
    counter = 0;
}

void CharterScript::update() {
    if (isCollideWithPoliceCar || Targets.empty()) return;
    Transform& self = transform();
    const Ray ahead{self.position() + frontoffSets, self.forward()};
    // Other objects within the 6 units do not stop the walker; only the named one ends the frame
    // here.
    if (auto seen = physics(*this).raycast(ahead, 6.0f)) {
        hit = combat::hitObject(*seen->collider).name() == "pasted__polySurface1";
        if (hit) return;
    }
    // Set on reaching the last waypoint, so the loop back to the first one begins a frame later:
    // with three waypoints counter runs 0, 1, 2, then 0.
    if (isComplete) {
        isComplete = false;
        counter = 0;
    }
    // Both the list and the counter are public, so the index is brought back into range before it
    // is used.
    if (counter >= static_cast<int>(Targets.size())) counter = 0;
    Transform* waypoint = Targets[static_cast<std::size_t>(counter)].get();
    if (!waypoint) return;
    const Vec3 from = self.position();
    const Vec3 to = waypoint->position();
    const Vec3 toward = to - from;
    const float distance = glm::length(toward);
    const float step = speed * time().frameTime();
    // Never steps past the waypoint: at speed 2 and a 0.02 s frame the step is 0.04, so a waypoint
    // 0.03 away is landed on exactly. The zero test keeps the division off a zero length.
    self.setPosition(distance <= step || distance == 0.0f ? to : from + toward / distance * step);
    // The waypoint is taken at the walker's own height, so it turns without tilting up or down.
    // The length check avoids looking at its own position, which gives no direction.
    const Vec3 level{to.x, self.position().y, to.z};
    if (glm::length(level - self.position()) > 1e-4f) self.lookAt(level);
    if (glm::length(to - self.position()) < 0.1f) {
        if (counter + 1 < static_cast<int>(Targets.size()))
            ++counter;
        else
            isComplete = true;
    }
}

// --- thegoal, lookatplayer
// -------------------------------------------------------------------------------------

void thegoal::update() {
    Transform* target = goal.get();
    NavAgent* agent = gameObject().getComponent<NavAgent>();
    if (target && agent) agent->setDestination(target->position());
}

void thegoal::onDisable() {
    if (NavAgent* agent = gameObject().getComponent<NavAgent>()) agent->resetPath();
}

void lookatplayer::update() {
    if (Transform* t = target.get())
        if (glm::length(t->position() - transform().position()) > 1e-4f) transform().lookAt(*t);
}

// --- shared helpers
// --------------------------------------------------------------------------------------------

namespace combat {

GameObject& hitObject(Collider& collider) {
    Rigidbody* body = collider.attachedRigidbody();
    return body ? body->gameObject() : collider.gameObject();
}

GameObject& hitObject(const Collision& collision) {
    return collision.rigidbody ? collision.rigidbody->gameObject() : collision.gameObject();
}

bool isPlayer(const GameObject& object) {
    return object.compareTag("Player") || object.compareTag("char_shadow_child");
}

void setActive(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->setActive(on);
}

Animator* animatorOf(GameObject* object) {
    return object ? object->getComponent<Animator>() : nullptr;
}

void play(GameObject* object, std::string_view state) {
    if (Animator* a = animatorOf(object)) a->play(state, 0.0f);
}

void setBool(GameObject* object, std::string_view name, bool value) {
    if (Animator* a = animatorOf(object)) a->setBool(name, value);
}

// Unfreezing clears all constraints, including ones the body had before it was frozen.
void freezeBody(GameObject& body, bool frozen) {
    if (Rigidbody* rb = body.getComponent<Rigidbody>())
        rb->setConstraints(frozen ? RigidbodyConstraints::FreezeAll : RigidbodyConstraints::None);
}

void setCapsule(GameObject& body, bool on) {
    if (CapsuleCollider* c = body.getComponent<CapsuleCollider>()) c->setEnabled(on);
}

void setGravity(GameObject& body, bool on) {
    if (Rigidbody* rb = body.getComponent<Rigidbody>()) rb->setUseGravity(on);
}

HitPoint firstContact(const Collision& collision) {
    // The up vector stands in for the missing normal because spawnAt normalises it, and a zero
    // vector cannot be normalised.
    if (collision.contacts.empty()) return {collision.transform().position(), kUp};
    const ContactPoint& contact = collision.contacts.front();
    return {contact.point, contact.normal};
}

HitPoint overlapPoint(const Collider& volume, const Transform& self) {
    const Vec3 at = volume.bounds().center;
    const Vec3 away = self.position() - at;
    return {at, glm::length(away) > 1e-4f ? glm::normalize(away) : kUp};
}

bool punchReaches(const Collider& volume, const GameObject& body) {
    const CapsuleCollider* capsule = body.getComponent<CapsuleCollider>();
    // A body whose capsule setCapsule has switched off can therefore not be punched.
    if (!capsule || !capsule->enabled() || !capsule->simulated()) return false;
    const Bounds a = volume.bounds();
    const Bounds b = capsule->bounds();
    // Negative or zero on an axis means the boxes meet there, and all three must. With centres 1.0
    // apart on x and extents 0.3 and 0.5 the gap is 0.2, so the punch misses.
    const Vec3 gap = glm::abs(a.center - b.center) - (a.extents + b.extents);
    return gap.x <= 0.0f && gap.y <= 0.0f && gap.z <= 0.0f;
}

void spawnAt(World& world, const Prefab& effect, const HitPoint& at) {
    if (!effect) return;
    // The shortest turn taking the up axis onto the normal.
    const Vec3 normal = glm::normalize(at.normal);
    // The quaternion (1 + dot, cross), once normalised, is the turn between two unit vectors. For
    // a normal along +x it is (1, 0, 0, -1) before scaling, a quarter turn about z. For a normal
    // pointing straight down it shrinks to zero and has no axis, so a half turn about kRight is
    // used instead.
    const float along = glm::dot(kUp, normal);
    const Vec3 axis = glm::cross(kUp, normal);
    const Quat up = along < -0.9999f ? glm::angleAxis(glm::pi<float>(), kRight)
                                     : glm::normalize(Quat(1.0f + along, axis.x, axis.y, axis.z));
    world.destroy(world.instantiate(effect, at.point, up), 1.0f);
}

void spawnAtContact(World& world, const Prefab& effect, const Collision& collision) {
    spawnAt(world, effect, firstContact(collision));
}

void traceEnemy(Behaviour& from, std::string_view op) {
    from.trace().emit("enemy", {{"name", from.gameObject().name()}, {"op", op}});
}

}  // namespace combat

}  // namespace steelshift
