/*
 * Works out world position, rotation and scale by walking up the parents on each call; nothing is
 * cached, so moving a parent moves its descendants without touching them. The world-space setters
 * go the other way: they undo the parents' part and store the local rest. The tree is kept in two
 * places, the child's parent_ and the parent's children_, and setParent updates both before it
 * tells the world.
 */
#include "platform/core/transform.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"

namespace steelshift {

Vec3 Transform::position() const {
    Vec3 p = localPosition_;
    // Each parent applies scale, then rotation, then offset. A local x of 1 under an unrotated
    // parent at x 5 with scale 2 ends at 5 + 2 * 1 = 7.
    for (const Transform* t = parent_; t; t = t->parent_)
        p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
    return p;
}

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
}

Quat Transform::rotation() const {
    Quat r = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) r = t->localRotation_ * r;
    return r;
}

void Transform::setRotation(const Quat& r) {
    // World rotation is the parent's times the local one, so the parent's inverse goes on the
    // left. Normalizing keeps rounding from building up over repeated turns.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    if (glm::length(d) < 1e-12f) return;  // looking at itself: keep the rotation
    setRotation(lookRotation(d, worldUp));
}

void Transform::translate(const Vec3& delta, Space space) {
    // A Self delta is rotated but not scaled, so its length counts in world units even under a
    // scaled parent.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    const Quat q = eulerToQuat(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's;
    // the world case therefore has to start from the world rotation.
    if (space == Space::Self)
        localRotation_ = glm::normalize(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    if (space == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * angleAxis(degrees, axis));
    } else {
        setRotation(angleAxis(degrees, axis) * rotation());
    }
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat q = angleAxis(degrees, axis);
    // The offset from the point and the object's own rotation get the same turn, so it keeps the
    // same side towards the point.
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    Vec3 p = local;
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
    return p;
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    // The ancestors are undone first, outermost to innermost, then this transform's offset,
    // rotation and scale, the reverse of transformPoint. With offset 5 and scale 2, a world x of 7
    // gives 1.
    const Vec3 parentLocal = parent_ ? parent_->inverseTransformPoint(world) : world;
    const Vec3 unrotated = glm::inverse(localRotation_) * (parentLocal - localPosition_);
    // A zero scale axis has no inverse; leave that coordinate at 0 instead of making infinities.
    return {localScale_.x != 0.0f ? unrotated.x / localScale_.x : 0.0f,
            localScale_.y != 0.0f ? unrotated.y / localScale_.y : 0.0f,
            localScale_.z != 0.0f ? unrotated.z / localScale_.z : 0.0f};
}

Mat4 Transform::localToWorld() const {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

bool Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return true;
    // isChildOf also counts the transform itself, so this refuses self-parenting as well as a
    // descendant.
    if (parent && parent->isChildOf(*this)) return false;
    // The world pose must be read before relinking, since it is computed through the old parent.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    Transform* old = parent_;
    if (old) {
        auto it = std::find(old->children_.begin(), old->children_.end(), this);
        if (it != old->children_.end()) old->children_.erase(it);
    }
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    if (keepWorldPose) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        const Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 stores 3. A zero parent axis cannot be
        // divided out, so the world value is stored there instead.
        localScale_ = {parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z};
    }
    owner_->world().onParentChanged(*owner_, old);
    return true;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name() != first) continue;
        if (slash == std::string_view::npos) return c;
        // A failed deeper search goes on to the next sibling, so with two children named "a",
        // "a/b" finds a "b" under either.
        if (Transform* deeper = c->find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

std::size_t Transform::siblingIndex() const {
    if (!parent_) {
        const auto& roots = owner_->world().roots();
        return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), owner_) - roots.begin());
    }
    return static_cast<std::size_t>(std::find(parent_->children_.begin(), parent_->children_.end(), this) -
                                    parent_->children_.begin());
}

void Transform::setSiblingIndex(std::size_t index) {
    if (!parent_) return;  // the order of roots only matters to the inspector
    auto& v = parent_->children_;
    auto it = std::find(v.begin(), v.end(), this);
    if (it == v.end()) return;
    v.erase(it);
    // The index counts after the removal: moving A in A, B, C to 1 gives B, A, C. Larger indices
    // are clamped to the end.
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(std::min(index, v.size())), this);
}

}  // namespace steelshift
