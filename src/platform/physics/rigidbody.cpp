/*
 * Wraps a Bullet rigid body in a component, turning mass, drag, constraints and forces into
 * Bullet's terms. The Bullet body exists from construction, so setters work before activation;
 * physics_ is set only while the body is in the world, and decides whether poses come from Bullet
 * or from the transform. Changes of mass and kinematic state go through applyMassProperties, which
 * ends in applyConstraintFactors, so the values derived from them stay in step. Kinematic moves
 * are only recorded here, with movePending_ as the flag, for the next physics step.
 */
#include "platform/physics/rigidbody.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/physics/bullet_access.hpp"
#include "platform/physics/physics.hpp"

namespace steelshift {

using namespace bullet;

namespace {

// Bullet takes a mass of zero to mean an immovable body, so a dynamic body has to stay above it.
constexpr float kMinMass = 0.0001f;

// Our drag shrinks velocity by about 1 / (1 + drag × dt) per step, for any drag >= 0; Bullet's damping
// multiplies by (1 - d)^dt with d in [0, 1). d = 1 - e^-drag gives e^(-drag × dt), the same curve.
float bulletDamping(float drag) {
    // The default angular drag of 0.05 gives d = 0.0488; over a 0.02 s step Bullet then keeps
    // 0.9512^0.02 = 0.999 of the speed.
    return drag > 0.0f ? 1.0f - std::exp(-drag) : 0.0f;
}

// Gives 0 for a frozen axis and 1 for a free one, so multiplying a vector by the result drops its
// frozen parts: with x and z frozen it is (0, 1, 0).
btVector3 freeAxes(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
    return {hasAll(c, x) ? 0.0f : 1.0f, hasAll(c, y) ? 0.0f : 1.0f, hasAll(c, z) ? 0.0f : 1.0f};
}

}  // namespace

btRigidBody& bulletBody(Rigidbody& body) {
    return *body.body_;
}

Rigidbody::Rigidbody() {
    // Bullet keeps only a raw pointer to the shape, so the component has to own it.
    empty_ = std::make_unique<btEmptyShape>();
    // The inertia of 0.1 matches what applyMassProperties gives a body without colliders at the
    // default mass of 1. With no motion state, the pose lives in the body's world transform alone.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, empty_.get(), btVector3(0.1f, 0.1f, 0.1f));
    info.m_linearDamping = bulletDamping(drag_);
    info.m_angularDamping = bulletDamping(angularDrag_);
    body_ = std::make_unique<btRigidBody>(info);
    // The index marks the kind of object and the pointer leads from the Bullet object back to this
    // component.
    body_->setUserIndex(kBodyObject);
    body_->setUserPointer(this);
}

Rigidbody::~Rigidbody() {
    // The world refers to the Bullet body by raw pointer, so it must be taken out before body_ is
    // freed.
    if (physics_) physics_->removeBody(*this);
}

void Rigidbody::onActivated() {
    active_ = true;
    if (Physics* p = engine().findService<Physics>()) {
        p->addBody(*this);
    } else {
        engine().log().debug("rigid body on '", gameObject().name(),
                             "' is not simulated: install the Physics service before building objects");
    }
}

void Rigidbody::onDeactivated() {
    active_ = false;
    // physics_ is null when activation found no Physics service; there is nothing to remove then.
    if (physics_) physics_->removeBody(*this);
}

// Rebuilds mass and inertia from mass_, kinematic_ and the current shape. A kinematic body gets
// mass 0, which Bullet treats as infinite, while mass_ keeps the real value for when it turns
// dynamic again.
void Rigidbody::applyMassProperties() {
    if (kinematic_) {
        body_->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    } else {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        // A tenth of the mass is 2/5 × m × r² for a solid ball of radius 0.5: 2 kg gives 0.2 on
        // each axis.
        if (parts_.empty()) {
            // No colliders: give it the inertia of a small ball so torques still turn it.
            inertia.setValue(0.1f * mass_, 0.1f * mass_, 0.1f * mass_);
        } else {
            body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
        }
        body_->setMassProps(mass_, inertia);
    }
    // setMassProps changes the local inertia only; torques use the world tensor, which is derived
    // from it and the rotation.
    body_->updateInertiaTensor();
    applyConstraintFactors();
}

void Rigidbody::applyConstraintFactors() {
    using C = RigidbodyConstraints;
    const btVector3 linear =
        freeAxes(constraints_, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
    const btVector3 angular =
        freeAxes(constraints_, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
    body_->setLinearFactor(linear);
    body_->setAngularFactor(angular);
    // Factors only filter forces; a frozen axis must also lose the speed it already has.
    body_->setLinearVelocity(body_->getLinearVelocity() * linear);
    body_->setAngularVelocity(body_->getAngularVelocity() * angular);
}

void Rigidbody::setMass(float kg) {
    mass_ = std::max(kg, kMinMass);
    // For a kinematic body the value is just stored; setKinematic(false) applies it later.
    if (!kinematic_) applyMassProperties();
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    // Bullet sets both dampings in one call, so the unchanged one is passed again.
    body_->setDamping(bulletDamping(drag_), bulletDamping(angularDrag_));
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    body_->setDamping(bulletDamping(drag_), bulletDamping(angularDrag_));
}

void Rigidbody::setUseGravity(bool on) {
    if (on == useGravity_) return;
    useGravity_ = on;
    if (on) {
        // The flag governs whether Bullet hands the body the world's gravity as it is added;
        // setGravity covers a body that is already in.
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        const btVector3 g = physics_ ? toBullet(physics_->gravity()) : btVector3(0.0f, -9.81f, 0.0f);
        body_->setGravity(g);
    } else {
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    // A sleeping body would not react to the change until something else woke it.
    if (!kinematic_) body_->activate(true);
}

void Rigidbody::setKinematic(bool on) {
    if (on == kinematic_) return;
    kinematic_ = on;
    // Kinematic or not, the body starts from rest: a frozen car must not drive off when it is released.
    body_->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body_->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    // A move recorded before the switch must not be carried out after it.
    movePending_ = false;
    if (on) {
        body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // The state is forced because Bullet's setActivationState does not leave
        // DISABLE_DEACTIVATION. Clearing the timer keeps the body from falling asleep at once.
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0.0f);
    }
    // Has to follow the change of kinematic_, which selects zero or real mass.
    applyMassProperties();
    // Bullet derives a kinematic body's speed from the gap between these two poses, so the gap is
    // closed here.
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
    // Bullet picks default collision groups from the body's flags when it is added, so new flags
    // call for adding it again.
    if (physics_) physics_->readdBody(*this);
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    applyConstraintFactors();
    // A body asleep on a frozen axis would otherwise hang there after the axis is freed.
    if (!kinematic_) body_->activate(true);
}

Vec3 Rigidbody::velocity() const {
    return toVec3(body_->getLinearVelocity());
}

void Rigidbody::setVelocity(const Vec3& velocity) {
    if (kinematic_) return;
    // The factor is 0 on frozen axes, so a caller cannot set speed along them.
    body_->setLinearVelocity(toBullet(velocity) * body_->getLinearFactor());
    body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return toVec3(body_->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(const Vec3& velocity) {
    if (kinematic_) return;
    body_->setAngularVelocity(toBullet(velocity) * body_->getAngularFactor());
    body_->activate(true);
}

Vec3 Rigidbody::pointVelocity(const Vec3& worldPoint) const {
    // Computes v + ω × r, with r in world axes from the centre of mass. Moving at (3, 0, 0) and
    // turning at (0, 2, 0), a point at r = (1, 0, 0) has velocity (3, 0, -2).
    return toVec3(body_->getVelocityInLocalPoint(toBullet(worldPoint) - body_->getCenterOfMassPosition()));
}

// Forces add up until the next step, while impulses and velocity changes act on the velocity at
// once. For 2 kg, a value of 10 and a 0.02 s step, the gain is 0.1 m/s as Force, 0.2 as
// Acceleration, 5 as Impulse and 10 as VelocityChange.
void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (kinematic_) return;
    const btVector3 f = toBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        // Set directly rather than through an impulse × mass ÷ mass, so the change is exactly the one asked.
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::addRelativeForce(const Vec3& force, ForceMode mode) {
    addForce(rotation() * force, mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (kinematic_) return;
    // Offset from the centre of mass in world axes; a force along it, or a zero offset, does not
    // turn the body.
    const btVector3 arm = toBullet(worldPoint) - body_->getCenterOfMassPosition();
    const btVector3 f = toBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // The mass cancels for the linear part only; the turn still depends on the body's
            // inertia.
            body_->applyImpulse(f * mass_, arm);
            break;
    }
    body_->activate(true);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (kinematic_) return;
    const btVector3 t = toBullet(torque);
    // Multiplying by the inertia cancels Bullet's own division by it. This has to come after the
    // kinematic test, since a kinematic body's inverse tensor is zero and cannot be inverted.
    const btMatrix3x3 inertia = body_->getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            body_->applyTorque(inertia * t);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    body_->activate(true);
}

Vec3 Rigidbody::position() const {
    return physics_ ? toVec3(body_->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
    return physics_ ? toQuat(body_->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::setPosition(const Vec3& position) {
    transform().setPosition(position);
    if (!physics_) return;
    // Starts from Bullet's pose so that the rotation is kept.
    btTransform pose = body_->getWorldTransform();
    pose.setOrigin(toBullet(position));
    // A teleport for kinematic bodies too: without the interpolation pose Bullet would read the jump as
    // speed.
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    if (!kinematic_) body_->activate(true);
    // Records the pose as already seen, so the step does not take this for a separate move of the
    // transform.
    lastPosition_ = transform().position();
    lastRotation_ = transform().rotation();
    // Triggers are not part of the body's shape, so they have to be moved along separately.
    physics_->placeTriggers(*this);
}

void Rigidbody::setRotation(const Quat& rotation) {
    transform().setRotation(rotation);
    if (!physics_) return;
    btTransform pose = body_->getWorldTransform();
    pose.setRotation(toBullet(glm::normalize(rotation)));
    // A teleport for kinematic bodies too: without the interpolation pose Bullet would read the jump as
    // speed.
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    if (!kinematic_) body_->activate(true);
    lastPosition_ = transform().position();
    lastRotation_ = transform().rotation();
    physics_->placeTriggers(*this);
}

void Rigidbody::movePosition(const Vec3& position) {
    if (!kinematic_ || !physics_) {
        setPosition(position);
        return;
    }
    // The first call since the last step fills in the other half with the current pose. A
    // moveRotation made earlier is kept, so the two calls combine in either order.
    if (!movePending_) moveRotation_ = rotation();
    movePosition_ = position;
    movePending_ = true;
}

void Rigidbody::moveRotation(const Quat& rotation) {
    if (!kinematic_ || !physics_) {
        setRotation(rotation);
        return;
    }
    if (!movePending_) movePosition_ = position();
    moveRotation_ = glm::normalize(rotation);
    movePending_ = true;
}

bool Rigidbody::isSleeping() const {
    // A kinematic body reports false, because setKinematic holds it in DISABLE_DEACTIVATION.
    return body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (!kinematic_) body_->activate(true);
}

}  // namespace steelshift
