#pragma once
// Rigidbody: makes an object move under forces, gravity and contacts.
//
// A body collects the colliders on its object and on its descendants (those without a nearer body of their
// own) into one shape. Dynamic bodies write their pose to the transform after each physics step; a
// kinematic body is moved by game code (its transform, or movePosition/moveRotation) and pushes dynamic
// bodies without being pushed back. Moving a dynamic body's transform teleports it at the next step.
//
// Every setter may be called from any phase except from inside the Bullet step itself (nothing in game
// code runs there); forces added outside a fixed step act in the next step.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

class btCollisionShape;
class btRigidBody;

namespace steelshift {

class Collider;
class Physics;

/// How addForce and addTorque read their vector.
enum class ForceMode : std::uint8_t {
    Force,           ///< N (N·m): continuous, scaled by mass and by the step length
    Acceleration,    ///< m/s² (rad/s²): continuous, ignores mass
    Impulse,         ///< N·s: instant, scaled by mass
    VelocityChange,  ///< m/s (rad/s): instant, ignores mass
};

/// Axes a body may not move along or turn about (world axes). Combine with |.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
/// True when every axis of `part` is frozen in `set`.
constexpr bool hasAll(RigidbodyConstraints set, RigidbodyConstraints part) {
    return (set & part) == part;
}

/// A simulated body. Owned by its GameObject; its Bullet body lives exactly as long as the component.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Mass in kg (default 1); values below 0.0001 are raised to it.
    float mass() const { return mass_; }
    void setMass(float kg);
    /// Linear drag per second (default 0): velocity shrinks by 1 / (1 + drag × dt) per step, roughly.
    float drag() const { return drag_; }
    void setDrag(float drag);
    /// Angular drag per second (default 0.05).
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    /// Whether the world's gravity pulls it (default true).
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    /// A kinematic body moves only where game code puts it; switching it on stops the body where it is.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);
    /// Frozen axes; freezing also zeroes the velocity along them.
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);

    /// World velocity in m/s.
    Vec3 velocity() const;
    void setVelocity(const Vec3& velocity);
    /// World angular velocity in rad/s.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& velocity);
    /// Velocity of a world point moving with the body, in m/s.
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    /// Adds a world-space force through the body's origin (see ForceMode for units and timing).
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Same, with the force given in the body's own axes.
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point (it also turns the body).
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    /// Adds a world-space torque.
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    /// The body's world pose (the transform's, after each step).
    Vec3 position() const;
    Quat rotation() const;
    /// Teleports the body and its transform at once.
    void setPosition(const Vec3& position);
    void setRotation(const Quat& rotation);
    /// Kinematic bodies: moves there during the next step, pushing what is in the way; the transform follows
    /// after the step. Dynamic bodies: a teleport, as setPosition.
    void movePosition(const Vec3& position);
    void moveRotation(const Quat& rotation);

    /// True while Bullet has put the body to sleep (no motion, no stay calls).
    bool isSleeping() const;
    /// Wakes it up (any force or velocity change does too).
    void wakeUp();
    /// True while the body is in the physics world.
    bool simulated() const { return physics_ != nullptr; }
    /// Colliders that make up its shape now (solid parts only; triggers follow the body on their own).
    const std::vector<Collider*>& parts() const { return parts_; }

protected:
    void onActivated() override;
    void onDeactivated() override;

private:
    friend class Physics;
    friend class Collider;
    friend btRigidBody& bulletBody(Rigidbody& body);

    void applyMassProperties();
    void applyConstraintFactors();

    std::unique_ptr<btRigidBody> body_;           // made with the component, kept while it lives
    std::unique_ptr<btCollisionShape> compound_;  // when the parts need one (several, or offset)
    std::unique_ptr<btCollisionShape> empty_;     // the shape of a body without colliders
    Physics* physics_ = nullptr;                  // set while in the physics world
    std::vector<Collider*> parts_;                // solid parts; index = child index of compound_
    std::vector<Collider*> triggers_;             // trigger colliders that follow it
    Vec3 lastPosition_{0.0f};                     // transform pose last written or read by the step
    Quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 movePosition_{0.0f};
    Quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    std::uint32_t trackIndex_ = UINT32_MAX;  // in the physics world's list of bodies
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool movePending_ = false;
    bool wasAwake_ = true;  // awake after the previous step
    bool active_ = false;
};

}  // namespace steelshift
