#pragma once
// The Bullet objects behind the physics service, for engine code built on Bullet beside it (the vehicle
// kit). Includes Bullet's headers; game code never includes this file.

#include <btBulletDynamicsCommon.h>

#include "platform/core/math.hpp"

namespace steelshift {

class Collider;
class Physics;
class Rigidbody;

/// The service's Bullet world; lives as long as the service.
btDiscreteDynamicsWorld& bulletWorld(Physics& physics);
/// The component's Bullet body; lives as long as the component (also while it is out of the world).
btRigidBody& bulletBody(Rigidbody& body);
/// The collider behind a Bullet object and child-shape index (as contacts and ray results give them), or
/// null for objects that are not ours.
Collider* colliderOf(const btCollisionObject* object, int childIndex);

/// Collision groups of our Bullet objects. Every object accepts queries (kQueryGroup) so ray casts reach it.
namespace bullet {
inline constexpr int kQueryGroup = 1 << 0;
inline constexpr int kStaticSolid = 1 << 1;
inline constexpr int kStaticTrigger = 1 << 2;
inline constexpr int kKinematicSolid = 1 << 3;
inline constexpr int kKinematicTrigger = 1 << 4;
inline constexpr int kDynamicSolid = 1 << 5;
inline constexpr int kDynamicTrigger = 1 << 6;

/// What Bullet's user index says an object is.
inline constexpr int kStaticObject = 1;  // user pointer: Collider
inline constexpr int kBodyTrigger = 2;   // user pointer: Collider (a trigger following its body)
inline constexpr int kBodyObject = 3;    // user pointer: Rigidbody

inline btVector3 toBullet(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBullet(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform toBullet(const Vec3& position, const Quat& rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}
inline Vec3 toVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
}  // namespace bullet

}  // namespace steelshift
