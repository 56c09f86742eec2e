#pragma once
// What an enemy body moves with, and the small helpers every combat behaviour shares: the patrol walker,
// the chase on a navigation agent, the turn toward the player, the "enemy" trace event, and the switches
// that tolerate a missing object one by one.

#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/renderer.hpp"

namespace steelshift {

class Animator;
class Rigidbody;

/// Walks its object along the children of `pathsGiven` in a loop, standing still while the way ahead is
/// blocked by "pasted__polySurface1".
class CharterScript : public Behaviour {
public:
    float speed = 2.0f;
    Ref<Transform> pathsGiven;
    std::vector<Ref<Transform>> Targets;
    int counter = 0;
    bool isComplete = false;
    /// Where the look-ahead ray starts, from the object's position (world axes).
    Vec3 frontoffSets{0.0f, 1.0f, 0.0f};
    bool hit = false;
    /// Set in the editor only: while true the walker never moves.
    bool isCollideWithPoliceCar = false;

    void start() override;
    void update() override;
};

/// Chases `goal` with the NavAgent on its object: a new destination every frame. Disabling it stops the
/// agent where it is (a knocked-down or dead gangster does not slide on toward its last goal).
class thegoal : public Behaviour {
public:
    Ref<Transform> goal;
    void update() override;
    void onDisable() override;
};

/// Turns its object to face `target` every frame.
class lookatplayer : public Behaviour {
public:
    Ref<Transform> target;
    void update() override;
};

namespace combat {

/// The object a collision is with, as the behaviours compare it: the other collider's body when it has one
/// (the player's body for any of its parts), else the collider's own object.
GameObject& hitObject(const Collision& collision);
/// The same for a ray hit.
GameObject& hitObject(Collider& collider);
/// True for the player's body or its visible model ("Player", "char_shadow_child").
bool isPlayer(const GameObject& object);

/// Switches an object on or off when it exists.
void setActive(const Ref<GameObject>& object, bool on);
/// Enables or disables the first T on `object` when both exist.
template <class T>
void enable(GameObject* object, bool on) {
    if (!object) return;
    if (T* t = object->getComponent<T>()) t->setEnabled(on);
}
template <class T>
void enable(const Ref<GameObject>& object, bool on) {
    enable<T>(object.get(), on);
}
/// The animator of `object`, or null.
Animator* animatorOf(GameObject* object);
/// Plays `state` from its start on the animator of `object` (when it has one).
void play(GameObject* object, std::string_view state);
/// Sets a bool on the animator of `object` (when it has one).
void setBool(GameObject* object, std::string_view name, bool value);
/// The rigid body's constraints, gravity and the capsule collider of `body`, as a fall, a death or a
/// recovery leave them.
void freezeBody(GameObject& body, bool frozen);
void setCapsule(GameObject& body, bool on);
void setGravity(GameObject& body, bool on);
/// Where a hit lands: a contact point and its normal.
struct HitPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
};
/// The first contact point of a collision (the other object's position when there is none).
HitPoint firstContact(const Collision& collision);
/// Where a hit volume that overlaps `self` lands: the volume's centre, the normal pointing from it to `self`.
/// The player's punch volumes are triggers inside the player's own body (a solid one would shove the player
/// itself), so an enemy hears a punch as their overlap and treats it as the collision it stands for.
HitPoint overlapPoint(const Collider& volume, const Transform& self);
/// True when a punch volume's overlap reaches `body` itself: its capsule is on and their boxes meet (the
/// body also hears overlaps with the trigger volumes it carries, which are no hit).
bool punchReaches(const Collider& volume, const GameObject& body);
/// A copy of `effect` at `at`, its up axis along the normal, gone after 1 s.
void spawnAt(World& world, const Prefab& effect, const HitPoint& at);
/// spawnAt the first contact point.
void spawnAtContact(World& world, const Prefab& effect, const Collision& collision);
/// The "enemy" trace event: `op` is "down", "recover" or "die".
void traceEnemy(Behaviour& from, std::string_view op);

}  // namespace combat

}  // namespace steelshift
