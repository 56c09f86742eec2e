#pragma once
// The robot-car player of the robot missions: the controller on "char_shadow" that keeps the robot running
// toward where the camera looks, jumps, flies, punches and kicks, and transforms into the car and back in
// two timed chains; and the small companions of the same missions.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/engine.hpp"

namespace steelshift {

class Animator;
class AudioSource;
class CapsuleCollider;
class Rigidbody;

/// The player controller of the robot missions, on the player root "char_shadow".
class ThirdPersonPlayerControl : public Behaviour {
public:
    // Tunable numbers.
    float walkSpeed = 0.15f;
    float runSpeed = 1.0f;
    float sprintSpeed = 2.0f;
    float flySpeed = 4.0f;
    float turnSmoothing = 3.0f;
    float speedDampTime = 0.1f;
    float jumpHeight = 5.0f;
    float jumpCooldown = 1.0f;

    // Run-time state.
    float timeToNextJump = 0.0f;
    float speed = 0.0f;
    Vec3 lastDirection{0.0f};
    float h = 0.0f;
    float v = 0.0f;
    bool aim = false;
    bool run = false;
    bool sprint = false;
    bool isMoving = false;
    bool fly = false;
    float distToGround = 0.0f;
    float sprintFactor = 0.0f;

    // Cached references and parameter ids.
    Ref<Animator> anim;
    Ref<Animator> Child;
    Ref<Transform> cameraTransform;
    std::uint32_t speedFloat = 0, jumpBool = 0, hFloat = 0, vFloat = 0, aimBool = 0, flyBool = 0,
                  groundedBool = 0;

    // Scene references.
    Ref<GameObject> Car;
    Ref<GameObject> Robot;
    Ref<GameObject> Char;
    Ref<GameObject> CarPanel;
    Ref<GameObject> RobotPanel;
    Ref<GameObject> particles;
    Ref<GameObject> RobotKick;
    Ref<GameObject> RobotAttack1;
    Ref<GameObject> RobotAttack2;
    AudioClipRef TransformSound;
    AudioClipRef KickSound;
    AudioClipRef AttackSound;

    /// True after a forward press, false after a forward release (read by the runner's crouch-up).
    static inline bool IsRunning = false;

    void awake() override;
    void onEnable() override;
    void update() override;
    void fixedUpdate() override;

    // Button handlers.
    void moveForward_Down();
    void moveForward_Up();
    void moveBackward_Down();
    void moveBackward_Up();
    void FirstChange();
    void SecondChange();
    void Attack();
    void Kick();
    void Transformation();
    void AttackStop();
    void KickStop();
    void TransformationStop();

    // Queries.
    bool IsFlying() const { return fly; }
    bool IsAiming() const { return false; }
    bool isSprinting() const { return sprint && !aim && isMoving; }

    /// The grounded test: a ray straight down from the object, `distToGround` + 0.1 long, hits a collider.
    bool IsGrounded() const;

private:
    Vec3 Rotating(float horizontal, float vertical);
    void MovementManagement(float horizontal, float vertical, bool running, bool sprinting);
    void FlyManagement(float horizontal, float vertical);
    void JumpManagement();

    Sequence robotToCar();
    Sequence carToRobot();
    Sequence punch();
    Sequence kick();
    Sequence runUpTimers();

    void setChildBools(bool trans, bool kick, bool transformation, bool reverse);
    void switchTo(bool robotForm);
    void setCharCollider(bool on) const;
    void setHitVolume(const Ref<GameObject>& volume, bool on) const;
    void playOnce(const AudioClipRef& clip) const;
    void setCameraDistance(float z) const;
    void enableAnimators(bool rootOn);

    Rigidbody* body_ = nullptr;  // same object
    // Due times of the forward presses' "run up to 0.5 after 1.5 s" timers, oldest first (a ring that grows
    // only when presses come faster than they fall due).
    std::vector<double> runUpDue_;
    std::size_t runUpHead_ = 0;
    std::size_t runUpCount_ = 0;
    // A "Jump" press seen by the frame, kept for the next physics step (frames without a step would lose it).
    bool jumpPressed_ = false;
    std::int64_t jumpSeenFrame_ = -1;  // the frame whose "Jump" press a step has taken
};

/// Keeps `RobotPos` on the car every frame and declares whether the player is a car.
class PlayerPosition : public Behaviour {
public:
    Ref<Transform> Car;
    Ref<Transform> RobotPos;
    /// True from the start of a robot-to-car change until the car-to-robot change swaps the models back.
    static inline bool isCar = false;
    void update() override;
};

/// The first half of PlayerPosition: `RobotPos` follows `Car` every frame.
class PlayerPosition_car : public Behaviour {
public:
    Ref<Transform> Car;
    Ref<Transform> RobotPos;
    void update() override;
};

/// Puts its object at local (0.6, 0.45, -9.3), unturned, every frame (the vehicle missions enable it).
class SetPlayerposition : public Behaviour {
public:
    void update() override;
};

/// Button handlers on a robot model's own animator.
class AttackAnimation : public Behaviour {
public:
    Ref<Animator> anim;
    void awake() override;
    void Attack();
    void AttackStop();
    void Transformation();
    void TransformationStop();
};

/// Keeps its robot walking: sets "walk" on its own animator every frame.
class RobotControl : public Behaviour {
public:
    Ref<Animator> animator;
    void update() override;
};

/// The start buttons of the enemy robots: every frame one field is filled from the first object with a
/// tag, and StartRobot1..3 set "walk" on one animator each. `Variant` picks the table row.
template <int Variant>
class StartControlOf : public Behaviour {
public:
    Ref<Animator> animator;
    Ref<Animator> animator2;
    Ref<Animator> animator3;
    void update() override;
    void StartRobot1();
    void StartRobot2();
    void StartRobot3();
};
using StartControl = StartControlOf<0>;
using StartControl1 = StartControlOf<1>;
using StartControl2 = StartControlOf<2>;
extern template class StartControlOf<0>;
extern template class StartControlOf<1>;
extern template class StartControlOf<2>;

/// Switches on the enemy robots by the build index of the loaded scene (3 -> one ... 8 -> six).
class Showrobot : public Behaviour {
public:
    std::array<Ref<GameObject>, 6> enemyrobot;  // enemyrobot1 .. enemyrobot6
    void start() override;
};

/// A kickable car: kicked by the robot's leg "shin_R", it flies off without gravity for 9 s.
class NewForce : public Behaviour {
public:
    float speed = 40.0f;
    Ref<Rigidbody> car;
    void onCollisionEnter(const Collision& collision) override;

private:
    Sequence CarFly();
};

/// A loading zone on a truck: an entering carried item is shown loaded and hidden on the carrier.
class LoadingZone : public Behaviour {
public:
    /// One row: the entering object's name, what is shown, what is hidden, whether the arrows show.
    struct Row {
        std::string_view entering;
        Ref<GameObject>* shown;
        Ref<GameObject>* hidden;
        bool arrows;
    };
    Ref<GameObject> Up, Down, Left, Right;
    void onTriggerEnter(Collider& other) override;

protected:
    virtual std::vector<Row> rows() = 0;
};

/// The ramp zone: "rampOnHead" and "rampOnHead2".
class RampColl : public LoadingZone {
public:
    Ref<GameObject> RampOnTruck, Ramp2OnTruck, carriedRamp, carriedRamp2;

protected:
    std::vector<Row> rows() override;
};

/// The fence zone: "FenceOnHead1" .. "FenceOnHead3".
class FenceColl : public LoadingZone {
public:
    Ref<GameObject> FenceOnTruck, Fence2OnTruck, Fence3OnTruck, carriedFence, carriedFence2, carriedFence3;

protected:
    std::vector<Row> rows() override;
};

}  // namespace steelshift

namespace steelshift {

/// The locomotion the robot's running clips would carry: each physics step, while the animator on the
/// same object is enabled and says "Grounded" and not "Jump", the body moves along its facing at
/// `metresPerSpeed` x the animator's "Speed" (its vertical speed is left to gravity). Add it after the
/// controller, so it reads the step's parameters.
class AnimatorRootMotion : public Behaviour {
public:
    float metresPerSpeed = 12.0f;
    void awake() override;
    void fixedUpdate() override;

private:
    std::uint32_t speedId_ = 0;
    std::uint32_t groundedId_ = 0;
    std::uint32_t jumpId_ = 0;
};

}  // namespace steelshift

namespace steelshift {

/// A second animation layer of a model: the animator on this object plays the bool parameters of
/// `source` (copied every frame after all per-frame work), so the robot's punches, kicks and folding play
/// on its inner frame while its own animator keeps running "running_inPlace" on the legs and arms.
class AnimatorLayer : public Behaviour {
public:
    Ref<Animator> source;
    /// The bool parameters to follow; hashed when the object is created.
    std::vector<std::string_view> parameters;
    void awake() override;
    void lateUpdate() override;

private:
    std::vector<std::uint32_t> ids_;
};

}  // namespace steelshift
