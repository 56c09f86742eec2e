#pragma once
// Gangsters who fight the player hand to hand: stick men and axe men who patrol and chase, fist fighters who
// run at the player, gunmen caught in melee, and drivers who climb out of a car and fight. Each enemy is a
// kit of these behaviours on its body and on trigger volumes around it; the volumes wake it, collisions with
// the player start the fight animations, and the player's hit volumes (tagged "player_punch1") and bolts
// (tagged "bolt") count hits.
//
// EnemyHitcounter counts every enemy's hits in one process-wide counter: the 4th, 7th and 10th counted hit
// of the process knock the enemy hit then down for 8 s, the 11th kills it, every later one only bleeds.

#include <string_view>

#include "combat/enemy_movement.hpp"
#include "platform/core/engine.hpp"

namespace steelshift {

/// Which reaction an enemy's object name selects.
enum class GangsterGroup {
    None,
    StickOrAxe,  ///< "StickMan1" .. "StickMan4", "AxeMan1" .. "AxeMan4"
    Fighter,     ///< "Gangster1_Fight" .. "Gangster4_Fight"
    Gunman,      ///< "Gangster1_fire" .. "Gangster4_fire"
};
/// The group of an object name.
GangsterGroup gangsterGroupOf(std::string_view name);

/// Counts hits on an enemy body in the process-wide count; knocks it down and kills it at the counts above.
class EnemyHitcounter : public Behaviour {
public:
    /// Hits counted so far by every EnemyHitcounter of the process; never reset.
    static inline int enemy_hitcount = 0;

    Ref<GameObject> Fighter_run, fighter_hit, fighter_exit;
    Ref<GameObject> againfire, shotspawn;
    Ref<GameObject> punch;
    Ref<GameObject> Axe;
    Prefab blood;
    Ref<GameObject> minimap_icon;

    void onCollisionEnter(const Collision& collision) override;
    /// A punch volume's overlap counts as its collision.
    void onTriggerEnter(Collider& other) override;

private:
    void hit(GameObject& other, const combat::HitPoint& at);
    void knockDown(GangsterGroup group);
    void die(GangsterGroup group);
    Sequence againhit();
    Sequence againhit_fighter_gangster();
    Sequence againhit_fire_gangster();
    Sequence Deathenemy();
    Sequence Deathenemyfire();
    Sequence lookatplayeroff();
    Sequence recover(bool walker);
    Sequence lieStill(float seconds);
};

/// A fist fighter reaches the player: it stops chasing and fights; fighters 1 and 4 switch their punch
/// volume on 2 s later.
class Gangster_fight : public Behaviour {
public:
    Ref<GameObject> punch;
    void onCollisionEnter(const Collision& collision) override;

private:
    Sequence PunchActive();
};

/// On "Gangster1_fight_Run" .. "Gangster4_fight_Run": the player leaving it sets that fighter running after
/// the player.
class GangsterRun : public Behaviour {
public:
    void onTriggerExit(Collider& other) override;
};

/// An axe man hit or touched: the axe comes out (its collider 2 s later) and it swings at the player.
class AxeManController : public Behaviour {
public:
    Ref<GameObject> walkactive;
    Ref<GameObject> minimapicon;
    Ref<GameObject> Axe;
    Ref<GameObject> Gangster;
    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(Collider& other) override;

private:
    void touched(const GameObject& other);
};

/// On a walk-away volume: the player leaving it sends `Gangster` after the player again 2 s later.
class Axeman_Walk : public Behaviour {
public:
    Ref<GameObject> Gangster;
    void onTriggerExit(Collider& other) override;

private:
    Sequence followplayer();
    Sequence followplayer_fighter();
};

/// On a walk-away volume under the body: the player leaving it puts the axe away and resumes the chase.
class Axeman_run : public Behaviour {
public:
    Ref<GameObject> Exitplayer;
    Ref<GameObject> Axe;
    Ref<GameObject> Gangster;
    void onTriggerExit(Collider& other) override;
};

/// The player touching the body again: the axe comes out as at the first hit.
class AgainFight : public Behaviour {
public:
    Ref<GameObject> walkactive;
    Ref<GameObject> Axe;
    void onCollisionEnter(const Collision& collision) override;
};

/// The first punch: `HitGangster` on, the body's AgainFight takes over.
class FightEnemy : public Behaviour {
public:
    Ref<GameObject> HitGangster;
    Ref<GameObject> Axe;
    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(Collider& other) override;

private:
    void touched(const GameObject& other);
};

/// The player touching or punching: `Gangster` stops and fist-fights, `walkagain` on.
class FighterController : public Behaviour {
public:
    Ref<GameObject> Gangster;
    Ref<GameObject> walkagain;
    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(Collider& other) override;

private:
    void touched(const GameObject& other);
};

/// A wake-up volume: the gangster runs after the player's model.
class FighterEnemyResponse : public Behaviour {
public:
    Ref<GameObject> Gangster;
    Ref<GameObject> ExitPlayer;
    Ref<GameObject> checkpoint;
    Ref<Transform> CharshadowT;
    void onTriggerEnter(Collider& other) override;
};

/// A wake-up volume: the gangster walks after the player.
class EnemyResponse : public Behaviour {
public:
    Ref<GameObject> Gangster;
    Ref<GameObject> ExitPlayer;
    void onTriggerEnter(Collider& other) override;
};

/// A driver named "Driver1_Fighter" touching the player: its punch comes on and `cacarter2` fist-fights.
class DriverAttack : public Behaviour {
public:
    Ref<GameObject> cacarter2;
    Ref<GameObject> punch;
    void onCollisionEnter(const Collision& collision) override;
};

/// The same driver fist-fights on its own animator and stops chasing.
class DriverGangsterController : public Behaviour {
public:
    void onCollisionEnter(const Collision& collision) override;
};

namespace combat {
/// The axe comes out: axe on (its collider 2 s later, through `owner`), the patrol stops, the body faces the
/// player and stands to fight ("g_fight"), the walk-away volume comes on.
void drawAxe(Behaviour& owner, GameObject& body, const Ref<GameObject>& axe,
             const Ref<GameObject>& walkactive);
}  // namespace combat

}  // namespace steelshift
