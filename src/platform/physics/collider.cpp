/*
 * Turns box, sphere and capsule settings into Bullet shapes and decides when a collider joins or
 * leaves the physics world. Membership is held in physics_, which Physics sets in addCollider and
 * clears in removeCollider, so the code here only tests it. Activation and the enabled flag must
 * both hold before a collider joins. Physics calls back into makeShape with the transform's world
 * scale, while bounds() works from the transform alone and so also answers for colliders outside
 * the world.
 */
#include "platform/physics/collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/physics/bullet_access.hpp"
#include "platform/physics/physics.hpp"

namespace steelshift {

using namespace bullet;

namespace {

// Shapes thinner than this are raised to it: Bullet's convex maths breaks down on flat shapes.
constexpr float kMinExtent = 0.0005f;
// Bullet keeps a collision margin around convex shapes; large margins round small boxes visibly.
constexpr float kMaxMargin = 0.04f;

Vec3 absScale(const Vec3& s) {
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

}  // namespace

bool Bounds::contains(const Vec3& p) const {
    const Vec3 lo = min();
    const Vec3 hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

GameObject& Collision::gameObject() const {
    return collider->gameObject();
}
Transform& Collision::transform() const {
    return collider->transform();
}

// --- Collider ------------------------------------------------------------------------------

Collider::Collider() = default;

// Leaves the world while shape_ and object_ still exist, because Bullet holds raw pointers to them
// until removeCollider takes them out.
Collider::~Collider() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider::onActivated() {
    // Recorded before the enabled test, so a collider activated while disabled can still join
    // later through setEnabled.
    active_ = true;
    if (!enabled_) return;
    if (Physics* p = engine().findService<Physics>()) {
        p->addCollider(*this);
    } else {
        engine().log().debug("collider on '", gameObject().name(),
                             "' is not simulated: install the Physics service before building objects");
    }
}

void Collider::onDeactivated() {
    active_ = false;
    if (physics_) physics_->removeCollider(*this);
}

void Collider::onDetached() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider::setEnabled(bool enabled) {
    // Besides saving work, this keeps addCollider from running twice, since it asserts that the
    // collider is not yet in the world.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!active_) return;
    if (!enabled) {
        if (physics_) physics_->removeCollider(*this);
    } else if (Physics* p = engine().findService<Physics>()) {
        p->addCollider(*this);
    }
}

void Collider::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    // Triggers and solid parts live in different Bullet objects, so the collider leaves and joins again.
    Physics* p = physics_;
    // removeCollider clears physics_, hence the copy in p. It also reads trigger_ to choose
    // between the body's triggers and its parts, so the flag may change only after it returns.
    if (p) p->removeCollider(*this);
    trigger_ = trigger;
    if (p) p->addCollider(*this);
}

void Collider::setCenter(const Vec3& center) {
    center_ = center;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (physics_) physics_->rebuildCollider(*this);
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    return {t.transformPoint(center_), worldExtents(t.rotation(), t.lossyScale())};
}

// --- shapes -----------------------------------------------------------------------------------

void BoxCollider::setSize(const Vec3& size) {
    size_ = size;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) const {
    // A size of (2, 0, 2) at scale 1 gives half extents (1, 0.0005, 1); mirrored scales count as
    // positive.
    const Vec3 half = glm::max(absScale(size_ * scale) * 0.5f, Vec3(kMinExtent));
    auto shape = std::make_unique<btBoxShape>(toBullet(half));
    // The cap applies from a smallest half extent of 0.2 upwards; a half extent of 0.1 gets a
    // margin of 0.02.
    shape->setMargin(std::min(kMaxMargin, 0.2f * std::min({half.x, half.y, half.z})));
    return shape;
}

// A unit box turned 45 degrees about Y gives about (0.707, 0.5, 0.707). The minimum thickness is
// not applied here, so a flat box reports zero.
Vec3 BoxCollider::worldExtents(const Quat& rotation, const Vec3& scale) const {
    const Vec3 half = absScale(size_ * scale) * 0.5f;
    const glm::mat3 m = glm::mat3_cast(rotation);
    // Each rotated half axis adds its absolute projection on every world axis.
    return glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) const {
    const Vec3 s = absScale(scale);
    // A sphere cannot stretch into an ellipsoid: radius 0.5 at scale (1, 3, 2) becomes 1.5 all
    // round.
    return std::make_unique<btSphereShape>(
        std::max(std::abs(radius_) * std::max({s.x, s.y, s.z}), kMinExtent));
}

Vec3 SphereCollider::worldExtents(const Quat&, const Vec3& scale) const {
    const Vec3 s = absScale(scale);
    return Vec3(std::abs(radius_) * std::max({s.x, s.y, s.z}));
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(Axis direction) {
    direction_ = direction;
    shapeChanged();
}

void CapsuleCollider::scaled(const Vec3& scale, float& radius, float& height) const {
    const Vec3 s = absScale(scale);
    const int axis = static_cast<int>(direction_);
    // The radius follows the larger of the two cross axes, the height the long axis.
    const float cross = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    radius = std::max(std::abs(radius_) * cross, kMinExtent);
    // Keeps room for both caps, so the straight part cannot go negative. Radius 0.5 and height 2
    // along Y at scale (2, 0.5, 2) give radius 1 and height 2, which is a plain sphere.
    height = std::max(std::abs(height_) * s[axis], 2.0f * radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) const {
    float radius = 0.0f;
    float height = 0.0f;
    scaled(scale, radius, height);
    const float cylinder = height - 2.0f * radius;  // Bullet counts the straight part only
    switch (direction_) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        case Axis::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

Vec3 CapsuleCollider::worldExtents(const Quat& rotation, const Vec3& scale) const {
    float radius = 0.0f;
    float height = 0.0f;
    scaled(scale, radius, height);
    Vec3 axis(0.0f);
    axis[static_cast<int>(direction_)] = 1.0f;
    // The capsule is a segment swept by a sphere: the segment's half length is projected on the
    // world axes, then the radius is added on every side. The default capsule laid along X gives
    // (1, 0.5, 0.5).
    return glm::abs(rotation * axis) * (height * 0.5f - radius) + Vec3(radius);
}

}  // namespace steelshift
