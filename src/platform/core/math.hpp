#pragma once
// Vectors, quaternions and the engine's spatial conventions.
//
// The world is left-handed and y-up: +x is right, +y is up, +z is forward.
// Euler angles are in degrees and apply z first, then x, then y (roll, pitch,
// yaw), so eulerToQuat({x, y, z}) == yaw(y) * pitch(x) * roll(z).
//
// glm's quaternion maths works unchanged in this convention: a positive angle
// about +y turns +z towards +x (a right turn seen from above), and a positive
// angle about +x turns +z towards -y (nose down).

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace steelshift {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Unit axes of the world frame.
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

/// The identity rotation.
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

/// A half-line in world space: `origin` + t × `direction` for t >= 0 (direction of unit length).
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    /// The point `distance` along the ray.
    Vec3 at(float distance) const { return origin + direction * distance; }
};

/// Rotation from Euler angles in degrees (applied z, x, y).
Quat eulerToQuat(const Vec3& degrees);
/// Euler angles in degrees, each in [0, 360), of a rotation (inverse of eulerToQuat).
Vec3 quatToEuler(const Quat& rotation);
/// Rotation of `degrees` about `axis` (need not be unit length; a zero axis gives identity).
Quat angleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

}  // namespace steelshift
