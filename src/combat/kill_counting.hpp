#pragma once
// How the robot missions end. A process-wide kill count grows as gangsters and enemy robots die; each
// level's build index has a fixed number of kills to reach (killTargetAt), after which the camera circles
// the player and the success dialog opens (at index 4 the rate-us dialog). The player's robot has a health
// bar that enemy shots and hand weapons shrink; nearly empty, the robot stops, the camera circles it and the
// failure dialog opens. A civilian killed by a fist fighter fails the mission too. Other fights succeed
// when no enemy is left (EnemyConnter).
//
// The count is never reset by a scene load: a mission left through the pause menu with kills counted starts
// the next one with them.

#include <optional>
#include <string_view>

#include "platform/core/engine.hpp"

namespace steelshift {

class Collider;
class Image;
struct Collision;

/// A level's kill target: how many kills, and whether the rate-us dialog ends it (index 4).
struct KillTarget {
    int kills = 0;
    bool rateUs = false;
};
/// The kill target of a build index (3 .. 14), or none: such a scene never wins through Destroycounter.
std::optional<KillTarget> killTargetAt(int buildIndex);

/// The kill counter of a robot mission scene: when the scene's target is met exactly, the victory.
class Destroycounter : public Behaviour {
public:
    /// Kills in the current robot mission (raised by the gangster and enemy-robot health bars).
    static inline int count = 0;

    Ref<GameObject> MainCamera;  ///< carries GameDialogs and the vehicle camera
    Ref<GameObject> RobotCam;    ///< the robot's own camera
    Ref<GameObject> RotateCam;   ///< the point that circles the player
    Ref<GameObject> camrotator;  ///< carries CamRotater, which turns RotateCam round
    Ref<GameObject> Robotpanel;
    Ref<GameObject> RateusDia;

    void update() override;

private:
    Sequence delay1();
    Sequence delay2();
    Sequence Rateusdelay();
    Sequence delay4level2();
};

/// The player robot's health: enemy shots and hand weapons take a tenth; smoke below 0.3, defeat below 0.09.
class RobotHealth : public Behaviour {
public:
    Ref<Image> healthbar;
    Ref<GameObject> RobotCam, MainCamera, camrotator, RotateCam, RateusDia;
    Ref<GameObject> robotcontrol;
    Ref<GameObject> playersmoke, carsmoke;

    void onCollisionEnter(const Collision& collision) override;
    /// Enemy hand weapons are trigger volumes inside their owners' bodies: an overlap is their hit.
    void onTriggerEnter(Collider& other) override;

private:
    void struck(const GameObject& other);
    void defeated();
    Sequence delay1();
    Sequence delay4level2();
    bool down_ = false;
};

/// A gangster's health bar: three hits from full kill it, by the kind its own name says, and count a kill.
class GangstersHit_counter : public Behaviour {
public:
    Ref<Image> healthbar;
    Ref<GameObject> Gangster;
    Ref<GameObject> shotspawn;
    Ref<GameObject> minimapicon;
    Ref<GameObject> walkactive, walkactive2;
    Ref<GameObject> Axeman;

    void onCollisionEnter(const Collision& collision) override;
    /// The player's punch volumes are triggers: their overlap is the punch.
    void onTriggerEnter(Collider& other) override;

private:
    void struck(GameObject& other);
    Sequence Animoff2();
};

/// On a civilian: a fist fighter ("Gangster1_Fighter", "Gangster2_Fighter") reaching it kills it and fails
/// the mission.
class DeathCivilian : public Behaviour {
public:
    Ref<GameObject> Maincam;
    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(Collider& other) override;

private:
    void reached(const GameObject& other);
    Sequence EndGame();
    bool dead_ = false;
};

/// Success once no active object tagged "Enemy" is left; enemies that come later no longer matter.
class EnemyConnter : public Behaviour {
public:
    bool win = false;
    void update() override;

private:
    Sequence Success(float t);
};

/// A stand-alone health bar: the first child's x scale, worn down by giveDamage per second of play.
class EnemyHealth : public Behaviour {
public:
    float Health = 50.0f;
    Prefab explosionFabs;
    Ref<Transform> healthBar;
    void start() override;
    /// Takes frame time × `dmg` / Health off the bar; at 0 the object goes, an explosion stays.
    void giveDamage(float dmg);
};

/// On an object the rate-us dialog switches on as its result panel: opens the real result dialog through
/// the scene's GameDialogs (so a won level stores its progress like any other).
class ResultDialogOpener : public Behaviour {
public:
    bool success = true;
    void onEnable() override;
};

}  // namespace steelshift
