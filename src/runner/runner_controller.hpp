#pragma once
// The lane runner's movement: the control behaviour `SwatControllertest` (jump, lie-down, lane changes,
// corner turns and side stumbles) and the small movers and detectors it drives.
//
// Where things sit (the runner prefab in content/runner_prefab.cpp builds exactly this):
//   lane line (parent)            the lanes are local x -6.06, 0 and 6.06 of this object
//     runner body "Player"        Rigidbody, body CapsuleCollider, PlayerMover, PlayerLeftRight, RobotUP,
//                                 SwipeScript, CharshadowRotation
//       run model (Robot1)        Animator: "walking_inPlace", "idle"
//       action model (Robot2)     Animator: "Jumping", "Lie Down", "fall_flat", "Rest", ...
//   control object "PlayerAni_Con"  SwatControllertest
//   lane triggers "Left Collider", "Center Collider", "Right Collider"  PlayerPosDetecter
//
// Every flag below is process-wide, as the other runner behaviours (obstacles, pickups, the continue) read
// and write them; the start steps of SwatControllertest and CharshadowRotation reset them for each run.

#include <string_view>

#include "platform/core/engine.hpp"

namespace steelshift {

class Animator;
class CapsuleCollider;
class Rigidbody;

/// Tag of the runner's control object (carries SwatControllertest).
inline constexpr std::string_view kRunnerControlTag = "PlayerAni_Con";
/// Tag of the runner body.
inline constexpr std::string_view kPlayerTag = "Player";
/// Local x of the three lanes in the runner body's parent.
inline constexpr float kLeftLaneX = -6.06f;
inline constexpr float kRightLaneX = 6.06f;

/// Writes a `runner` trace event: `op` and, when given, the lane or obstacle it concerns.
void traceRunner(const Behaviour& self, std::string_view op, std::string_view key = {},
                 std::string_view value = {});

/// The runner's control behaviour, on the object tagged "PlayerAni_Con".
class SwatControllertest : public Behaviour {
public:
    // Process-wide flags of the run.
    static inline bool IsFlyjet = false;   ///< jetpack or parachute flight: no jump, no lie-down, no pull
    static inline bool Islaydown = false;  ///< lying flat (0.53 s)
    static inline bool Isjump = false;     ///< a jump is rising
    static inline bool IsShoes = false;    ///< jump shoes: the high jump
    static inline bool IsatRamp = false;   ///< on a ramp: no extra pull
    static inline bool FiveHcoins = false;
    static inline bool TenHcoins = false;
    /// The runner's heading about the vertical axis, degrees.
    static inline float yRotation = 0.0f;

    Ref<GameObject> Charshadow;   ///< the runner body
    Ref<GameObject> Robot1;       ///< run model (its Animator is the run animator)
    Ref<GameObject> Robot2;       ///< action model (its Animator is the action animator)
    Ref<GameObject> Swat;         ///< model of Crouchwalk / falldown
    Ref<GameObject> Enemy;        ///< the chaser
    Ref<GameObject> robotPanel;   ///< on-screen runner controls
    Ref<GameObject> PlayerCoin;   ///< pick-up effect, off at every jump and lie-down
    Ref<GameObject> MainCam;      ///< holder of the dialog controller
    Ref<GameObject> subwayui;     ///< desktop test buttons
    float moveLeftcount = 0.0f;   ///< corner-turn counter
    float moveRightcount = 0.0f;  ///< corner-turn counter

    /// Resets the run's flags; the test buttons show on the desktop only.
    void start() override;
    /// The extra downward pull (once per frame) and the keyboard.
    void update() override;

    // Actions (swipes, keys, buttons).
    void jump();
    void Crouchdown();
    void MoveLeft1();
    void MoveRight1();
    void MoveLeft();
    void MoveRight();
    void MoveleftUp();
    void Crouchup();
    void Crouchwalk();
    void falldown();

private:
    Sequence Robot_jumpscriptoff(float delay);
    Sequence downoff();
    Sequence Jumpend(float delay);
    Sequence layDownEnd();
    Sequence LeftRightOff();
    Sequence Enemynearfalse();
    Sequence MissionFailed();

    void riseEnd();
    void land();
    void standUp();
    void sideStumble(float turnSpeed, bool clearsAfter8s);
    void fatalSideStumble();
    Animator* runAnimator() const;
    Animator* actionAnimator() const;
    /// Switches to the action animator, rewinds it and plays `state`.
    void actionPose(std::string_view state);
    /// Back to the run animator.
    void runPose();
    CapsuleCollider* bodyCapsule() const;
    CapsuleCollider* robotCapsule() const;
};

/// Swipes (touch or mouse drag) and tilt, on the runner body.
class SwipeScript : public Behaviour {
public:
    float minSwipeDist = 50.0f;  ///< pixels a swipe must travel (more than)
    float maxSwipeTime = 0.5f;   ///< seconds a swipe may last (less than)
    bool isSwipe = false;
    float fingerStartTime = 0.0f;
    Vec2 fingerStartPos{0.0f};
    Ref<GameObject> PlayerAnimCont;  ///< the control object (found by its tag when not set)

    /// Reads this frame's touches.
    void update() override;
    /// Tilt steering, for binding: x below -0.07 or above 0.07 slides the body sideways at 5 units/s.
    void AcceleroMeterMove();

private:
    void swiped(const Vec2& travel);
};

/// Sideways mover of the runner body: TurnSpeed units per second along its own x (negative is left).
class PlayerLeftRight : public Behaviour {
public:
    float TurnSpeed = 0.0f;
    void update() override;
};

/// A lane trigger ("Left Collider", "Center Collider", "Right Collider"): stops a lane change and snaps the
/// runner onto its lane line.
class PlayerPosDetecter : public Behaviour {
public:
    static inline bool P_AtLeft = false;
    static inline bool P_AtCenter = true;
    static inline bool P_AtRight = false;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    bool* flag() const;
};

/// Forward mover of the runner body, with the speed-up cycle (+0.7 every 40 s until above 22).
class PlayerMover : public Behaviour {
public:
    static constexpr float kSpeedStep = 0.7f;
    static constexpr float kSpeedCap = 22.0f;
    static constexpr float kStepSeconds = 40.0f;

    float speed = 15.0f;  ///< units per second; the course sets its starting value

    void start() override;
    void update() override;

private:
    Sequence firststIncreament();
    Sequence secondIncreament();
    void speedUp();
};

/// Upward mover of the runner body, used by the jumps.
class RobotUP : public Behaviour {
public:
    float speed = 20.0f;  ///< units per second along its own y
    void update() override;
};

/// Applies the run's heading to the runner body.
class CharshadowRotation : public Behaviour {
public:
    void start() override;
    void update() override;
};

/// A corner zone's entry: the runner may turn here.
class Corner : public Behaviour {
public:
    static inline bool AtCorner = false;
    void onTriggerEnter(Collider& other) override;
};

/// A corner zone's exit.
class cornertwo : public Behaviour {
public:
    void onTriggerExit(Collider& other) override;

private:
    Sequence CornerFalse();
};

/// The chaser's following: it drifts back to its `rest` place behind the runner (a side stumble puts it
/// close behind).
class ChaserFollow : public Behaviour {
public:
    Vec3 rest{0.0f, 0.0f, -2.6f};  ///< local position behind the runner
    float returnRate = 0.25f;      ///< fraction of the way back per second
    void update() override;
};

/// True when `object` is the runner body (tagged "Player").
bool isPlayer(const GameObject& object);
/// The active runner body, or null.
GameObject* findPlayer(const World& world);

}  // namespace steelshift
