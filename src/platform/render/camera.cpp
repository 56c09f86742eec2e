/*
 * Keeps a camera's projection settings in range and converts points between world, viewport and
 * screen. Conversions between world and screen chain through viewport coordinates, and rays start
 * from them too. Sizes flow from screenSize through pixelRect and aspect to halfExtents and are
 * worked out on each call, so a new window, target or rectangle size takes effect without any
 * update step.
 */
#include "platform/render/camera.hpp"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/core/engine.hpp"
#include "platform/render/render_world.hpp"

namespace steelshift {

namespace {

// Keeps a depth away from zero so a point in the camera's own plane does not divide by zero; the sign
// is kept so points behind the camera still come out mirrored, as callers expect.
float safeDepth(float z) {
    constexpr float kMinDepth = 1e-6f;
    // A depth of -1e-8 becomes -1e-6, and exactly 0 becomes +1e-6.
    if (std::abs(z) >= kMinDepth) return z;
    return z < 0.0f ? -kMinDepth : kMinDepth;
}

}  // namespace

Camera* Camera::main(Engine& engine) {
    RenderWorld* renderWorld = engine.findService<RenderWorld>();
    return renderWorld ? renderWorld->mainCamera() : nullptr;
}

void Camera::setFieldOfView(float degrees) {
    // At 0° the view would have no height, and at 180° the tangent in halfExtents has no usable
    // value.
    fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::setNearClipPlane(float distance) {
    near_ = std::max(distance, 0.001f);
    // Pushes the far plane out when needed: a near plane of 1500 moves a far plane of 1000 to
    // 1500.001. Lowering the near plane again does not bring it back.
    far_ = std::max(far_, near_ + 0.001f);
}

void Camera::setFarClipPlane(float distance) {
    far_ = std::max(distance, near_ + 0.001f);
}

void Camera::setOrthographicSize(float halfHeight) {
    orthographicSize_ = std::max(halfHeight, 0.001f);
}

void Camera::setViewportRect(const Vec4& rect) {
    // Only the size is limited, because aspect and the screen conversions divide by it; the corner
    // may lie off the screen.
    viewportRect_ = {rect.x, rect.y, std::max(rect.z, 0.0001f), std::max(rect.w, 0.0001f)};
}

Vec2 Camera::screenSize() const {
    if (target_) return *target_;
    if (const RenderWorld* renderWorld = engine().findService<RenderWorld>())
        return renderWorld->screenSize();
    return kDefaultScreenSize;
}

void Camera::setTargetSize(const Vec2& pixels) {
    target_ = glm::max(pixels, Vec2(1.0f));
}

Vec4 Camera::pixelRect() const {
    const Vec2 screen = screenSize();
    return {viewportRect_.x * screen.x, viewportRect_.y * screen.y, viewportRect_.z * screen.x,
            viewportRect_.w * screen.y};
}

float Camera::aspect() const {
    const Vec4 rect = pixelRect();
    return rect.z / rect.w;
}

Vec2 Camera::halfExtents() const {
    // A 60° view has a half height of tan 30° = 0.577 at depth 1; at 1280 x 720 the half width is
    // 1.026.
    const float halfHeight = orthographic_ ? orthographicSize_ : std::tan(glm::radians(fieldOfView_) * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    const Vec3 view = glm::inverse(transform().rotation()) * (world - transform().position());
    const Vec2 half = halfExtents();
    const float scale = orthographic_ ? 1.0f : safeDepth(view.z);
    // With a 60° view, a point 2.887 up at depth 10 lands at y = 0.5 + 0.5 × 2.887 / (10 × 0.577)
    // = 0.75.
    return {0.5f + 0.5f * view.x / (scale * half.x), 0.5f + 0.5f * view.y / (scale * half.y), view.z};
}

Vec3 Camera::viewportToWorldPoint(const Vec3& viewport) const {
    const Vec2 half = halfExtents();
    // At depth 0 a perspective view shrinks to the camera's position, whatever x and y are.
    const float scale = orthographic_ ? 1.0f : viewport.z;
    const Vec3 view{(viewport.x - 0.5f) * 2.0f * half.x * scale, (viewport.y - 0.5f) * 2.0f * half.y * scale,
                    viewport.z};
    return transform().position() + transform().rotation() * view;
}

Vec3 Camera::screenToViewportPoint(const Vec3& screen) const {
    const Vec4 rect = pixelRect();
    // For a camera on the right half of a 1280-pixel screen, pixel 960 gives (960 - 640) / 640 =
    // 0.5.
    return {(screen.x - rect.x) / rect.z, (screen.y - rect.y) / rect.w, screen.z};
}

Vec3 Camera::viewportToScreenPoint(const Vec3& viewport) const {
    const Vec4 rect = pixelRect();
    return {rect.x + viewport.x * rect.z, rect.y + viewport.y * rect.w, viewport.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

Ray Camera::viewportPointToRay(const Vec2& viewport) const {
    const Vec3 origin = viewportToWorldPoint({viewport, near_});
    if (orthographic_) return {origin, transform().forward()};
    // Perspective rays fan out from the camera's position, so the near-plane point also gives the
    // direction; orthographic ones all run parallel to forward.
    return {origin, glm::normalize(origin - transform().position())};
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
    const Vec3 viewport = screenToViewportPoint({screen, 0.0f});
    return viewportPointToRay({viewport.x, viewport.y});
}

Mat4 Camera::viewMatrix() const {
    const Mat4 cameraToWorld =
        glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(cameraToWorld);
}

// Uses the same angle, aspect and half extents as the point conversions, so picked points match
// the picture.
Mat4 Camera::projectionMatrix() const {
    if (orthographic_) {
        const Vec2 half = halfExtents();
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, near_, far_);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect(), near_, far_);
}

}  // namespace steelshift
