#pragma once
// Enemies that shoot at the player: gangster gunmen 1 .. 4, the swat man and enemy robots 2 .. 6 of the
// robot missions, a sentry that spots the player with rays, the enemy robots' health bars, and the blood
// and sparks of hand weapons. A gun is a gun object carrying a Mover: enabling it fires a shot every
// `firerate` seconds. Trigger volumes around the enemies start the fire; leaving them, or the range-exit
// volumes, stop it.
//
// The names and tags compared here are the levels' (gunman N: body "GangsterN_Fire", gun "GangsterN_shot";
// robot N: body "enemyRobotN", gun "EnemyN_hit_fire").

#include <string_view>

#include "combat/enemy_movement.hpp"
#include "combat/kill_counting.hpp"
#include "platform/core/engine.hpp"

namespace steelshift {

class Image;

namespace combat {
/// Gunman N (1 .. 4) fires at the player (or, with `atEnemy`, at another enemy): patrol off, facing on,
/// "g_fire" true, its gun's Mover on.
void gunmanFires(World& world, int n, bool atEnemy);
/// Gunman N stops: patrol on, enemy facing off, "g_fire" to `keepFire`, its gun's Mover off.
void gunmanStops(World& world, int n, bool keepFire);
}  // namespace combat

/// A range-exit volume round one enemy: the player leaving it stops the chase and the gun; it stays on.
/// (The driver missions' range exits hold this case too; the gunmen of the on-foot fights need it.)
class ExitPlayer_EnemyRange : public Behaviour {
public:
    Ref<GameObject> Gangster;
    Ref<GameObject> shotSpawn;
    void onTriggerExit(Collider& other) override;
};

/// A hit volume: the player entering reveals the enemy on the minimap and starts it firing or chasing;
/// a gunman's own "firehit" object entering or leaving starts and stops the gunmen's fire at each other.
class Gangster_hit : public Behaviour {
public:
    Ref<GameObject> minimapicon;
    Ref<GameObject> Exitplayer;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void Gangster3_Fire_player();
    void Gangster4_Fire_Player();
    void Gangster3_Fire_Gangster();
    void Gangster4_Fire_Gangster();

private:
    void reveal();
    Sequence minimapdeactive();
};

/// A group volume: the player entering shows the group's single markers and sets its gunmen firing.
class Droup_hitfire : public Behaviour {
public:
    Ref<GameObject> Group_mapicon;
    Ref<GameObject> Gangster1, Gangster2;
    Ref<GameObject> Shotspawn1, Shotspawn2;
    Ref<GameObject> mapicon1, mapicon2, mapicon3, mapicon4;
    Ref<GameObject> checkpoint;
    void onTriggerEnter(Collider& other) override;
};

/// A volume that sets one gunman firing where it stands; once.
class Fire_Gangster : public Behaviour {
public:
    Ref<GameObject> Gangster1;
    Ref<GameObject> Shotspawn1;
    void onTriggerEnter(Collider& other) override;
};

/// "Gangster1_fireagain" .. "Gangster4_fireagain": sets that gunman firing again at every entry.
class Againfire_firegangsters : public Behaviour {
public:
    void onTriggerEnter(Collider& other) override;
};

/// A robot-mission fire volume ("enemyhitfireswat1", "enemyhitfire2" .. "enemyhitfire6"): the shooter
/// turns and fires after 0.5 s (swat) or 1.8 s (robots). Leaving any of them resets every shooter.
class Enemyhitfire : public Behaviour {
public:
    Ref<GameObject> Enemyhealthbar;
    Ref<GameObject> helicopter;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    Sequence gunOnAfter(std::string_view gunTag, float wait);
};

/// Entered by the player: enemy robot 2 stops patrolling and fires its second gun ("Fire Enemy2").
class Enemyhitfire2 : public Behaviour {
public:
    void onTriggerEnter(Collider& other) override;
};

/// Entered by anything: "enemyRobot" and "enemyRobot2" go back to patrolling and their guns stop.
class EnemyFireoff : public Behaviour {
public:
    void onTriggerEnter(Collider& other) override;
};

/// The sentry: four rays every frame; one that meets the player stops the walk, turns it toward the player
/// and fires "Fire Enemy".
class Enemyraycast : public Behaviour {
public:
    Ref<Transform> target;
    int rotationSpeed = 3;
    float raydistance = 100.0f;
    Ref<Transform> myTransform;
    void awake() override;
    void start() override;
    void update() override;
};

/// An enemy robot's health: each bolt takes a quarter; the fourth kills it.
class Enemyrobothealthbar : public Behaviour {
public:
    Ref<Image> healthbar;
    Ref<GameObject> Enemyhealthbar, firecollider, enemyicon, shotspwan;
    void onCollisionEnter(const Collision& collision) override;
};

/// Resets its object's local rotation every frame (a helicopter that is not aiming).
class helilocalrotation : public Behaviour {
public:
    void update() override;
};

/// A hand weapon's blood and sparks, then its collider off: an enemy weapon (Bloodeffect) comes back 2.5 s
/// later, the player's (Bloodeffectf_Player) when its attack swings again.
template <bool Enemy>
class WeaponEffect : public Behaviour {
public:
    Prefab blood;
    Prefab Explosion;
    void onCollisionEnter(const Collision& collision) override;
    /// Hand weapons are trigger volumes (inside their owner's body); an overlap stands for the collision.
    void onTriggerEnter(Collider& other) override;

private:
    void struck(const GameObject& other, const combat::HitPoint& at);
    Sequence Reactivestick();
};
using Bloodeffect = WeaponEffect<true>;
using Bloodeffectf_Player = WeaponEffect<false>;
extern template class WeaponEffect<true>;
extern template class WeaponEffect<false>;

}  // namespace steelshift
