#include "platform/vehicles/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_access.hpp"

namespace steelshift {

using namespace bullet;

namespace {

// The wheel rays: closest hit that is neither the car itself nor a trigger. Bullet's raycast vehicle
// reads the hit as a rigid body, so static colliders (plain collision objects) are answered with a
// fixed body of no mass that never moves.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(btDiscreteDynamicsWorld& world, const btRigidBody& chassis)
        : world_(world),
          chassis_(chassis),
          ground_(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, nullptr)) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        Closest callback(from, to, chassis_);
        world_.rayTest(from, to, callback);
        if (!callback.hasHit()) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        const btRigidBody* body = btRigidBody::upcast(callback.m_collisionObject);
        return body ? const_cast<btRigidBody*>(body) : &ground_;
    }

private:
    struct Closest final : btCollisionWorld::ClosestRayResultCallback {
        Closest(const btVector3& from, const btVector3& to, const btCollisionObject& self)
            : ClosestRayResultCallback(from, to), self_(&self) {
            m_collisionFilterGroup = kQueryGroup;
            m_collisionFilterMask = -1;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return object != self_ &&
                   !(object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        const btCollisionObject* self_;
    };

    btDiscreteDynamicsWorld& world_;
    const btRigidBody& chassis_;
    btRigidBody ground_;
};

}  // namespace

struct VehicleController::Kit final : btActionInterface {
    Kit(VehicleController& owner, btDiscreteDynamicsWorld& world, btRigidBody& chassis)
        : owner_(owner), world_(world), raycaster_(world, chassis), vehicle_(tuning_, &chassis, &raycaster_) {
        vehicle_.setCoordinateSystem(0, 1, 2);  // x right, y up, z forward, as our world
        tuning_.m_suspensionStiffness = owner.suspensionStiffness;
        tuning_.m_suspensionDamping = owner.suspensionRelaxation;
        tuning_.m_suspensionCompression = owner.suspensionCompression;
        tuning_.m_frictionSlip = owner.frictionSlip;
        tuning_.m_maxSuspensionForce = 1.0e6f;  // never clip the springs: a heavy car would sink
        for (int i = 0; i < 4; ++i) {
            // An axle along -x makes Bullet's forward (up × axle) +z; positive steering then turns right.
            btWheelInfo& w = vehicle_.addWheel(toBullet(owner.wheelPositions[static_cast<std::size_t>(i)]),
                                               btVector3(0.0f, -1.0f, 0.0f), btVector3(-1.0f, 0.0f, 0.0f),
                                               owner.suspensionRestLength, owner.wheelRadius, tuning_, i < 2);
            w.m_rollInfluence = owner.rollInfluence;
        }
        world_.addAction(this);
    }
    ~Kit() override { world_.removeAction(this); }

    void updateAction(btCollisionWorld*, btScalar dt) override {
        if (owner_.prepare(dt)) vehicle_.updateVehicle(dt);
    }
    void debugDraw(btIDebugDraw*) override {}

    VehicleController& owner_;
    btDiscreteDynamicsWorld& world_;
    WheelRaycaster raycaster_;
    btRaycastVehicle::btVehicleTuning tuning_;
    btRaycastVehicle vehicle_;
};

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

void VehicleController::awake() {
    bind();
}

void VehicleController::onEnable() {
    // A car whose body came after its controller binds when it is switched on.
    if (!kit_) bind();
}

void VehicleController::onDestroy() {
    unbind();
}

void VehicleController::bind() {
    Physics* physics = engine().findService<Physics>();
    if (!physics) {
        log().debug("vehicle controller on '", gameObject().name(), "' is idle: no Physics service");
        return;
    }
    Rigidbody* body = gameObject().getComponent<Rigidbody>();
    if (!body) {
        log().warning("vehicle controller on '", gameObject().name(),
                      "' is idle: add a Rigidbody to the same object (the car's body)");
        return;
    }
    body_ = body;
    kit_ = std::make_unique<Kit>(*this, bulletWorld(*physics), bulletBody(*body));
}

void VehicleController::unbind() {
    kit_.reset();
    body_.reset();
}

bool VehicleController::prepare(float dt) {
    Rigidbody* body = body_.get();
    // A frozen car (kinematic) or one out of the world is left alone; Bullet's vehicle maths divides by
    // the chassis mass, which a kinematic body does not have.
    if (!body || !body->simulated() || body->isKinematic()) return false;
    const bool driving = isActiveAndEnabled();
    const float steer = driving ? std::clamp(steer_, -1.0f, 1.0f) : 0.0f;
    const float throttle = driving ? std::clamp(throttle_, -1.0f, 1.0f) : 0.0f;
    const float speed = forwardSpeed();

    float engine = 0.0f;
    float brake = driving ? coastBrakeForce : maxBrakeForce;  // an undriven car is parked
    if (throttle > 0.0f) {
        if (speed < -reverseSpeed)
            brake = maxBrakeForce * throttle;
        else if (speed * 3.6f < maxSpeedKmh)
            engine = maxEngineForce * throttle;
    } else if (throttle < 0.0f) {
        if (speed > reverseSpeed)
            brake = maxBrakeForce * -throttle;
        else if (-speed * 3.6f < maxReverseSpeedKmh)
            engine = maxReverseForce * throttle;
    }
    if (engine != 0.0f) brake = 0.0f;  // Bullet ignores the brake of a wheel under power anyway

    const float steerAngle = glm::radians(maxSteerAngle) * steer;
    if (body->isSleeping()) {
        // A parked car sleeps until something asks it to move; stepping a sleeping chassis would pile up
        // spring impulses that it releases all at once when it wakes.
        if (engine == 0.0f && steerAngle == appliedSteer_) return false;
        body->wakeUp();
    }
    appliedSteer_ = steerAngle;
    btRaycastVehicle& v = kit_->vehicle_;
    v.setSteeringValue(steerAngle, 0);
    v.setSteeringValue(steerAngle, 1);
    // Bullet takes the brake as the largest impulse per step a wheel may use to stop.
    const bool hand = handbrake_ && driving;
    for (int i = 0; i < 4; ++i) {
        const bool rear = i >= 2;
        v.applyEngineForce(rear && !hand ? engine : 0.0f, i);
        v.setBrake((rear && hand ? maxBrakeForce : brake) * dt, i);
    }
    return true;
}

float VehicleController::forwardSpeed() const {
    const Rigidbody* body = body_.get();
    if (!body) return 0.0f;
    return glm::dot(body->velocity(), body->rotation() * kForward);
}

int VehicleController::wheelsOnGround() const {
    if (!kit_) return 0;
    int n = 0;
    for (int i = 0; i < kit_->vehicle_.getNumWheels(); ++i)
        n += kit_->vehicle_.getWheelInfo(i).m_raycastInfo.m_isInContact;
    return n;
}

Vec3 VehicleController::wheelPosition(int i) const {
    if (!kit_ || i < 0 || i >= kit_->vehicle_.getNumWheels()) return transform().position();
    return toVec3(kit_->vehicle_.getWheelInfo(i).m_worldTransform.getOrigin());
}

// --- VehicleInput ------------------------------------------------------------------------------

void VehicleInput::fixedUpdate() {
    VehicleController* controller = controller_.get();
    if (!controller) {
        controller = gameObject().getComponentInParent<VehicleController>();
        if (!controller) return;
        controller_ = controller;
    }
    if (steeringSource) controller->setSteerInput(steeringSource());
    if (throttleSource) controller->setThrottleInput(throttleSource());
}

}  // namespace steelshift
