#pragma once
// What hurts the runner: obstacles (`Playerhit`, which reacts by the name of its own object), water and
// fire zones, ramps, and the fall and jump animation zones.
//
// Obstacle names (exact) and what a contact with the runner does:
//   "Stumble_Center_Right Collider"   collision or trigger: stumble, back to the right lane (x 6.06)
//   "Stumble_Center_Left Collider"    collision or trigger: stumble, back to the left lane (x -6.06)
//   "Stumble_RightLeft Collider"      collision or trigger: stumble, back to the centre lane (x 0)
//   any other name                    trigger: stumble where the runner is
//   "Failed collider"                 collision: crash; the continue is offered
//   "Failed collider_Run"             collision: the runner is thrown back; the continue is offered
//   "Failed collider (10)" .. "(22)"  collision: the runner is removed; the run is settled 1.5 s later
//   ""                                collision: as the numbered ones, with the hit sound twice
//   "WaterCollider"                   trigger: a fall into water; the run is settled 1.5 s later
// A stumble while the last one's 8 s grace runs is fatal and offers the continue.

#include <string_view>

#include "platform/core/engine.hpp"

namespace steelshift {

class Animator;
class Rigidbody;

/// What an obstacle's name makes of a contact.
enum class ObstacleKind {
    StumbleToRight,   ///< "Stumble_Center_Right Collider"
    StumbleToLeft,    ///< "Stumble_Center_Left Collider"
    StumbleToCenter,  ///< "Stumble_RightLeft Collider"
    Crash,            ///< "Failed collider"
    ThrownBack,       ///< "Failed collider_Run"
    Removal,          ///< "Failed collider (10)" .. "Failed collider (22)"
    RemovalTwice,     ///< the empty name
    Water,            ///< "WaterCollider"
    Other,            ///< any other name: a trigger stumble
};

/// The kind of obstacle an object of this name is.
ObstacleKind obstacleKind(std::string_view name);

/// Seconds from a water fall or a removal to the run settlement.
inline constexpr float kSettlementDelay = 1.5f;
/// Fastest speed a thrown-back runner flies off at (units per second). The push itself is enormous (2e10):
/// it would carry the body millions of units away in a single step.
inline constexpr float kMaxThrowSpeed = 120.0f;

/// An obstacle on the course.
class Playerhit : public Behaviour {
public:
    /// The run is over (set by fatal contacts; cleared when an obstacle starts and by the continue).
    static inline bool IsDeath = false;
    /// A stumble happened and its 8 s grace has not run out: the next one is fatal.
    static inline bool FirstStumble = false;

    Ref<GameObject> charshadow;  ///< the runner body
    Ref<GameObject> robot1;      ///< run model
    Ref<GameObject> Robot2;      ///< action model (its audio source has the crash sound)
    Ref<GameObject> robotPanel;  ///< on-screen runner controls
    int coincount = 0;           ///< 1 once this obstacle has banked the run's coins

    void start() override;
    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(Collider& other) override;

private:
    void stumbleOrFatal(bool byTrigger);
    void fatalHit();
    void stumbleByCollision(float laneX, bool moves);
    void stumbleByTrigger(float laneX, bool moves);
    void crash();
    void thrownBack();
    void removal(bool twice);
    void water();
    void startStumbleSequences();
    void playHitSound();
    void actionPose(std::string_view state);
    void putInLane(float laneX);

    Sequence BoxCollidertrue();
    Sequence StumbleEnd();
    Sequence StumbleFalse();
    Sequence keydelay();
    Sequence delay1();
};

/// A water or fire zone ("WaterCollider", "Fire").
class WaterAndFire : public Behaviour {
public:
    void onTriggerEnter(Collider& other) override;

private:
    Sequence delay1();
};

/// A ramp: no extra pull while the runner is on it.
class RampForce : public Behaviour {
public:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;
    void onCollisionExit(const Collision& collision) override;

private:
    void onRamp(GameObject& other);
    void offRamp(GameObject& other);
};

/// Hides two ramps for 5 s when anything enters its trigger.
class RampHidescript : public Behaviour {
public:
    Ref<GameObject> Ramp1;
    Ref<GameObject> Ramp2;
    void onTriggerEnter(Collider& other) override;

private:
    Sequence delay10seconds();
};

/// The start of a fall into water: "falling_idle" and the fall's collider.
class falldown_water : public Behaviour {
public:
    Ref<GameObject> robot;
    Ref<GameObject> fallingdown_collider;
    void onTriggerEnter(Collider& other) override;
};

/// The end of a fall into water: "falling_to_landing"; the zone then switches itself off.
class falldown_water2 : public Behaviour {
public:
    Ref<GameObject> robot;
    void onTriggerEnter(Collider& other) override;
};

/// A jump zone: the action model plays "jumping" for 1 s.
class playerjump : public Behaviour {
public:
    Ref<GameObject> Robot1;
    Ref<GameObject> Robot2;
    void onTriggerEnter(Collider& other) override;

private:
    Sequence jumpend();
};

/// "Stop the runner": body capsule off, velocity zero, every motion frozen, forward mover off.
void stopRunner(GameObject* runner);
/// "Stop the controls": SwatControllertest off with its sequences, RobotUP off, IsDeath.
void stopControls(const World& world);

}  // namespace steelshift
