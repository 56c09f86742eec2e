#include "platform/core/math.hpp"

#include <cmath>

namespace steelshift {

namespace {

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod can leave 360 after adding to a tiny negative number.
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Quat eulerToQuat(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat yaw = glm::angleAxis(r.y, kUp);
    const Quat pitch = glm::angleAxis(r.x, kRight);
    const Quat roll = glm::angleAxis(r.z, kForward);
    return yaw * pitch * roll;
}

Vec3 quatToEuler(const Quat& rotation) {
    // With R = Ry * Rx * Rz: R[1][2] = -sin x, R[1][0] = cos x sin z,
    // R[1][1] = cos x cos z, R[0][2] = sin y cos x, R[2][2] = cos y cos x
    // (row, column). glm stores matrices column-major: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: roll folds into yaw, so report it there.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat angleAxis(float degrees, const Vec3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-12f) return kIdentity;
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-12f) return kIdentity;
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: any right axis will do; pick a stable one.
        r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

}  // namespace steelshift
