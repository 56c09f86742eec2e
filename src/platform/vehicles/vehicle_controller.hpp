#pragma once
// A drivable car: VehicleController turns steering and throttle into wheel forces through Bullet's raycast
// vehicle (four wheels on springs, each a ray down from the body), and VehicleInput feeds it from two
// sources every physics step.
//
// The car is the object with the Rigidbody; the controller sits on the same object. Its wheels hold the car
// up whether the controller is enabled or not; enabling it makes the car drivable, disabling it parks the
// car (no engine, brakes on). Wheels are applied inside the physics step, so the order of fixedUpdate calls
// never matters.
//
// Throttle rule: a positive throttle drives forwards; a negative throttle brakes while the car still rolls
// forwards and reverses once it has (nearly) stopped, and the same the other way round.

#include <array>
#include <functional>
#include <memory>

#include "platform/core/ref.hpp"
#include "platform/physics/physics.hpp"

namespace steelshift {

/// Drives the car its object is. Tuning fields are read when the car wakes (awake); driving fields every
/// step.
class VehicleController : public Behaviour {
public:
    VehicleController();
    ~VehicleController() override;

    // --- tuning, read when the car wakes ---
    /// Wheel mount points (top of the suspension) in the car's local space: front-left, front-right,
    /// rear-left, rear-right. The front pair steers, the rear pair is driven.
    std::array<Vec3, 4> wheelPositions{Vec3(-0.85f, 0.3f, 1.3f), Vec3(0.85f, 0.3f, 1.3f),
                                       Vec3(-0.85f, 0.3f, -1.3f), Vec3(0.85f, 0.3f, -1.3f)};
    /// Wheel radius in m.
    float wheelRadius = 0.35f;
    /// Spring length at rest in m.
    float suspensionRestLength = 0.3f;
    /// Spring rate per kg of car (Bullet scales it by the car's mass): sag at rest ≈ g / 4 / stiffness.
    float suspensionStiffness = 30.0f;
    /// Damping per kg while the spring extends and while it compresses.
    float suspensionRelaxation = 3.0f;
    float suspensionCompression = 4.5f;
    /// Tyre grip: how far the wheel forces may go beyond the load on the wheel before it slides.
    float frictionSlip = 2.5f;
    /// How much of the sideways tyre force rolls the body (0: none, 1: all).
    float rollInfluence = 0.1f;

    // --- driving, read every step ---
    /// Engine force per driven wheel at full throttle, in N.
    float maxEngineForce = 3000.0f;
    /// Engine force per driven wheel in reverse at full (negative) throttle, in N.
    float maxReverseForce = 1500.0f;
    /// Brake force per wheel at full brake, in N.
    float maxBrakeForce = 2500.0f;
    /// Brake force per wheel while coasting, in N (rolling resistance).
    float coastBrakeForce = 60.0f;
    /// Steering angle of the front wheels at full steering input, in degrees.
    float maxSteerAngle = 30.0f;
    /// Top speeds in km/h, forwards and in reverse.
    float maxSpeedKmh = 140.0f;
    float maxReverseSpeedKmh = 30.0f;
    /// Below this speed (m/s) a throttle against the motion stops braking and drives the other way.
    float reverseSpeed = 0.5f;

    /// Steering input, -1 (full left) .. 1 (full right); larger values are clamped.
    float steerInput() const { return steer_; }
    void setSteerInput(float steer) { steer_ = steer; }
    /// Throttle input, -1 .. 1 (see the throttle rule above).
    float throttleInput() const { return throttle_; }
    void setThrottleInput(float throttle) { throttle_ = throttle; }
    /// Full brakes on the rear wheels while held.
    bool handbrake() const { return handbrake_; }
    void setHandbrake(bool on) { handbrake_ = on; }

    /// Speed along the car's forward axis in m/s; negative when rolling backwards.
    float forwardSpeed() const;
    /// The same in km/h.
    float speedKmh() const { return forwardSpeed() * 3.6f; }
    /// Wheels whose ray found ground in the last step.
    int wheelsOnGround() const;
    /// World pose of wheel `i` (in wheelPositions order) after the last step.
    Vec3 wheelPosition(int i) const;
    /// True once the controller is bound to its car's Rigidbody and the physics world.
    bool bound() const { return kit_ != nullptr; }

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

private:
    struct Kit;
    friend struct Kit;

    void bind();
    void unbind();
    /// Sets the wheels for this step; false when the car must not be stepped (out of the world, kinematic,
    /// or asleep with nothing to do).
    bool prepare(float dt);

    std::unique_ptr<Kit> kit_;  // the Bullet raycast vehicle, added to the world as an action
    Ref<Rigidbody> body_;
    float steer_ = 0.0f;
    float throttle_ = 0.0f;
    float appliedSteer_ = 0.0f;
    bool handbrake_ = false;
};

/// Reads steering and throttle from two sources every physics step into the VehicleController on its object
/// (or an ancestor). The sources are set by the game (the on-screen wheel and pedals).
class VehicleInput : public Behaviour {
public:
    /// Steering value source, -1 .. 1 (values beyond are clamped by the controller); empty: not read.
    std::function<float()> steeringSource;
    /// Throttle value source, -1 .. 1; empty: not read.
    std::function<float()> throttleSource;

    void fixedUpdate() override;

private:
    Ref<VehicleController> controller_;
};

}  // namespace steelshift
