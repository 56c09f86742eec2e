#pragma once
// Cameras: the view the front end draws, and the conversions game code uses
// to go between world points, screen pixels and viewport coordinates.
//
// A camera looks along its object's forward axis (+z) with its up axis (+y)
// up the screen; its transform's scale is ignored.
//   screen point   pixels of the whole screen, (0, 0) at the bottom left, y up;
//                  z is the depth in front of the camera along its forward axis
//                  (world units; negative behind it).
//   viewport point (0, 0) at the bottom left of the camera's own rectangle,
//                  (1, 1) at its top right; z as for screen points.
// The screen is the RenderWorld's (the front end keeps it at the window size),
// 1280 x 720 pixels when no RenderWorld is installed, or the camera's own
// target size when one is set (an offscreen picture).

#include <optional>

#include "platform/core/math.hpp"
#include "platform/render/render_component.hpp"

namespace steelshift {

class Engine;

/// A camera on a world object. Owned by its GameObject; main thread only.
class Camera : public RenderComponent {
public:
    /// Screen size used when no RenderWorld is installed and no target size is set, in pixels.
    static constexpr Vec2 kDefaultScreenSize{1280.0f, 720.0f};

    /// A perspective camera of 60° with planes at 0.3 and 1000 m, drawing on the whole screen.
    Camera() : RenderComponent(RenderKind::Camera) {}

    /// The first enabled camera on an active object tagged "MainCamera" (in activation order), or null.
    /// Needs a RenderWorld service; without one it is always null.
    static Camera* main(Engine& engine);

    /// Vertical field of view in degrees (perspective cameras).
    float fieldOfView() const { return fieldOfView_; }
    /// Sets the vertical field of view, kept within [1, 179] degrees.
    void setFieldOfView(float degrees);
    /// Distance of the near clipping plane in world units (> 0).
    float nearClipPlane() const { return near_; }
    /// Sets the near plane; values below 0.001 are raised to it.
    void setNearClipPlane(float distance);
    /// Distance of the far clipping plane in world units.
    float farClipPlane() const { return far_; }
    /// Sets the far plane; kept beyond the near plane.
    void setFarClipPlane(float distance);
    /// Draw order among cameras: lower depth draws first (higher ends on top).
    float depth() const { return depth_; }
    void setDepth(float depth) { depth_ = depth; }
    /// True for a parallel projection (map cameras).
    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool orthographic) { orthographic_ = orthographic; }
    /// Half the height of an orthographic view in world units.
    float orthographicSize() const { return orthographicSize_; }
    /// Sets the orthographic half height; values below 0.001 are raised to it.
    void setOrthographicSize(float halfHeight);
    /// The camera's rectangle on the screen as fractions (x, y, width, height); (0, 0, 1, 1) is full screen.
    Vec4 viewportRect() const { return viewportRect_; }
    /// Sets the rectangle; width and height below 0.0001 are raised to it.
    void setViewportRect(const Vec4& rect);
    /// Colour the front end clears the camera's rectangle with (RGBA, 0..1).
    Vec4 backgroundColour() const { return background_; }
    void setBackgroundColour(const Vec4& colour) { background_ = colour; }

    /// Size in pixels of what the camera draws into: its target size, else the screen.
    Vec2 screenSize() const;
    /// Makes the camera draw into a picture of this size instead of the screen (pixels, each at least 1).
    void setTargetSize(const Vec2& pixels);
    /// Back to drawing on the screen.
    void clearTargetSize() { target_.reset(); }
    /// The camera's rectangle in screen pixels (x, y, width, height).
    Vec4 pixelRect() const;
    /// Width over height of the camera's rectangle.
    float aspect() const;

    /// World point → screen point (pixels, z = depth in front of the camera).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    /// Screen point (pixels, z = depth) → world point.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    /// World point → viewport point (0..1 across the camera's rectangle, z = depth).
    Vec3 worldToViewportPoint(const Vec3& world) const;
    /// Viewport point (z = depth) → world point.
    Vec3 viewportToWorldPoint(const Vec3& viewport) const;
    /// Screen point → viewport point (z unchanged).
    Vec3 screenToViewportPoint(const Vec3& screen) const;
    /// Viewport point → screen point (z unchanged).
    Vec3 viewportToScreenPoint(const Vec3& viewport) const;
    /// The ray from the near plane through a screen pixel, into the scene (for a physics ray cast).
    Ray screenPointToRay(const Vec2& screen) const;
    /// The ray from the near plane through a viewport point.
    Ray viewportPointToRay(const Vec2& viewport) const;

    /// World → camera matrix for the front end (left-handed: +z into the screen).
    Mat4 viewMatrix() const;
    /// Camera → clip matrix for the front end (OpenGL clip space, depth -1..1).
    Mat4 projectionMatrix() const;

private:
    // Half extents of the view at depth 1 (perspective) or at any depth (orthographic).
    Vec2 halfExtents() const;

    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    float orthographicSize_ = 5.0f;
    bool orthographic_ = false;
    Vec4 viewportRect_{0.0f, 0.0f, 1.0f, 1.0f};
    Vec4 background_{0.19f, 0.30f, 0.47f, 1.0f};
    std::optional<Vec2> target_;
};

}  // namespace steelshift
