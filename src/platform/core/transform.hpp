#pragma once
// Position, rotation and scale of a world object, and its place in the
// hierarchy. Local values are stored; world values are computed through the
// parents on demand (hierarchies in our levels are shallow).

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace steelshift {

class GameObject;

/// Which axes translate() and rotate() use.
enum class Space { Self, World };

/// The transform of one GameObject; lives inside it and shares its lifetime.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The object this transform belongs to.
    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& r) { localRotation_ = glm::normalize(r); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) { localScale_ = s; }
    /// Local Euler angles in degrees (z, x, y order; each in [0, 360)).
    Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { localRotation_ = eulerToQuat(degrees); }

    /// World-space position.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    /// World-space rotation.
    Quat rotation() const;
    void setRotation(const Quat& r);
    /// World Euler angles in degrees.
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(eulerToQuat(degrees)); }
    /// World scale as far as a vector can say it (exact without rotated, non-uniform parents).
    Vec3 lossyScale() const;

    /// World-space axes of the object.
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    /// Turns the object so forward points along `direction` (world space).
    void setForward(const Vec3& direction) { setRotation(lookRotation(direction, kUp)); }

    /// Turns forward towards a world point, keeping up as close to `worldUp` as possible.
    void lookAt(const Vec3& target, const Vec3& worldUp = kUp);
    void lookAt(const Transform& target, const Vec3& worldUp = kUp) { lookAt(target.position(), worldUp); }
    /// Moves by `delta`, in the object's own axes (Self) or world axes.
    void translate(const Vec3& delta, Space space = Space::Self);
    /// Rotates by Euler angles in degrees, about the object's own axes (Self) or world axes.
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    /// Rotates by `degrees` about `axis`.
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    /// Rotates about a world-space axis through a world point.
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);

    /// Local → world and back, for points (with scale) and directions (rotation only).
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
    /// Matrix from local to world space.
    Mat4 localToWorld() const;

    /// The parent, or null at the root.
    Transform* parent() const { return parent_; }
    /// Re-parents (null: to the root). With `keepWorldPose` the world pose stays, else the local one.
    /// Refused (returns false) when it would make a cycle.
    bool setParent(Transform* parent, bool keepWorldPose = true);
    /// The top of this hierarchy.
    Transform& root();
    /// Children in order.
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t i) const { return *children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    /// A descendant by name; "a/b" walks a path of names. Inactive children count. Null when missing.
    Transform* find(std::string_view path) const;
    /// True when `ancestor` is this transform or above it.
    bool isChildOf(const Transform& ancestor) const;
    /// Position among the parent's children.
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);

private:
    friend class World;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    std::vector<Transform*> children_;
};

}  // namespace steelshift
