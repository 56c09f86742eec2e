#pragma once
// Colliders: the shapes of the physics world, and what a collision call receives.
//
// A collider on an object without a Rigidbody (on it or on an ancestor) is static: it never moves by
// itself, and the physics step picks up its transform when level code moves it. A collider under a
// Rigidbody is a part of that body and moves with it. A trigger reports overlaps instead of colliding.
// Shapes follow the transform's world scale (a unit box collider on an object scaled (10, 1, 10) is a
// 10 × 1 × 10 slab).

#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

class btCollisionObject;
class btCollisionShape;

namespace steelshift {

class GameObject;
class Physics;
class Rigidbody;
class Transform;

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{0.0f};
    /// Half the size along each axis.
    Vec3 extents{0.0f};

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    /// True when `point` lies inside or on the box.
    bool contains(const Vec3& point) const;
};

/// A local axis of an object (the long axis of a capsule).
enum class Axis : std::uint8_t { X = 0, Y = 1, Z = 2 };

/// Base of the box, sphere and capsule colliders. Owned by its GameObject like any component.
class Collider : public Component {
public:
    ~Collider() override;

    /// A disabled collider is out of the physics world (no contacts, no ray hits); on by default.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// A trigger reports overlaps (onTriggerEnter/Stay/Exit) and never pushes anything. Changing it ends the
    /// collider's current contacts without exit calls.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    /// Centre of the shape in the object's local space (scaled with it).
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& center);

    /// World-space box around the shape at its transform's current pose.
    Bounds bounds() const;
    /// The body this collider moves with while it is in the physics world, or null (static or out).
    Rigidbody* attachedRigidbody() const { return body_; }
    /// True while the collider is in the physics world (object active, collider enabled, physics installed).
    bool simulated() const { return physics_ != nullptr; }

protected:
    Collider();

    /// The Bullet shape for this collider at world scale `scale`, centred on the origin.
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const = 0;
    /// Half extents of the shape along world axes when it is turned by `rotation` at world scale `scale`.
    virtual Vec3 worldExtents(const Quat& rotation, const Vec3& scale) const = 0;
    /// Subclasses call this after a size, radius, height or direction change.
    void shapeChanged();

    void onActivated() override;
    void onDeactivated() override;
    void onDetached() override;

private:
    friend class Physics;
    friend class Rigidbody;

    Physics* physics_ = nullptr;                 // set while in the physics world
    Rigidbody* body_ = nullptr;                  // the body it is a part of, while in the world
    std::unique_ptr<btCollisionShape> shape_;    // built for shapeScale_
    std::unique_ptr<btCollisionObject> object_;  // its own Bullet object: static colliders and triggers
    Vec3 shapeScale_{1.0f};
    Vec3 lastPosition_{0.0f};  // transform pose last seen by the physics step
    Quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 partPosition_{0.0f};  // pose relative to body_ (parts and body triggers)
    Quat partRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 center_{0.0f};
    std::uint32_t serial_ = UINT32_MAX;      // the physics world's number for it; pairs are keyed by it
    std::uint32_t trackIndex_ = UINT32_MAX;  // in the physics world's list of static colliders
    std::uint32_t epoch_ = 0;                // goes up each time it leaves the world
    std::uint32_t pairCount_ = 0;            // contact pairs it is in
    bool enabled_ = true;
    bool trigger_ = false;
    bool active_ = false;  // between onActivated and onDeactivated
};

/// A box of `size` (local units) around `center`.
class BoxCollider : public Collider {
public:
    explicit BoxCollider(const Vec3& size = Vec3(1.0f)) : size_(size) {}
    /// Full size along the local axes, before scale.
    Vec3 size() const { return size_; }
    void setSize(const Vec3& size);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    Vec3 worldExtents(const Quat& rotation, const Vec3& scale) const override;

private:
    Vec3 size_;
};

/// A sphere of `radius` around `center`; scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : radius_(radius) {}
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    Vec3 worldExtents(const Quat& rotation, const Vec3& scale) const override;

private:
    float radius_;
};

/// A capsule along a local axis: total `height` end to end (at least 2 × radius), round caps of `radius`.
class CapsuleCollider : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, Axis direction = Axis::Y)
        : radius_(radius), height_(height), direction_(direction) {}
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    Axis direction() const { return direction_; }
    void setDirection(Axis direction);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    Vec3 worldExtents(const Quat& rotation, const Vec3& scale) const override;

private:
    /// World radius and end-to-end height at `scale`.
    void scaled(const Vec3& scale, float& radius, float& height) const;

    float radius_;
    float height_;
    Axis direction_;
};

/// One point where two colliders touch, as a collision call sees it.
struct ContactPoint {
    /// World position, between the two surfaces.
    Vec3 point{0.0f};
    /// Unit normal pointing from the other collider towards this one (up, for a ball landing on the ground).
    Vec3 normal{0.0f, 1.0f, 0.0f};
    /// Signed distance between the surfaces; negative while they overlap.
    float separation = 0.0f;
    /// The collider whose behaviours get the call.
    Collider* thisCollider = nullptr;
    /// The collider it touches.
    Collider* otherCollider = nullptr;
};

/// What onCollisionEnter/Stay/Exit receive. Lives for the call only: keep Refs, not its pointers.
struct Collision {
    /// The other collider (never null during the call).
    Collider* collider = nullptr;
    /// The other collider's body, or null when it is static.
    Rigidbody* rigidbody = nullptr;
    /// Contact points of this step (empty on exit).
    std::span<const ContactPoint> contacts;
    /// Total impulse the solver applied this step to resolve the contact, in N·s, pushing this collider.
    Vec3 impulse{0.0f};

    /// The other collider's object.
    GameObject& gameObject() const;
    /// The other collider's transform.
    Transform& transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& getContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

}  // namespace steelshift
