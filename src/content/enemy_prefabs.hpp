#pragma once
// The enemies of the on-foot fights, one prefab per kind: stick man, axe man, fist fighter, gunman, swat
// man, enemy robot, sentry and driver fighter. Each builds the body with the names and tags the combat
// behaviours compare, its animator (clips that make a fall, a death, a punch, an axe swing and aiming
// readable), its weapon volumes and guns, the trigger volumes around it (wake-up, hit, walk-away, re-fire,
// fire) and its minimap marker, wired together. A level places one with a few numbers and names:
//
//     EnemyPlace at{.number = 1, .at = {10, 0, 20}, .player = player.root->transform(), .patrol = path};
//     Enemy stick = stickMan(w, at);
//
// Also here: the shot templates (tagged "bolt" and "Bullet_swat"), the blood and spark effects, and the
// marker picture.

#include <string_view>

#include "combat/gangster_gunfire.hpp"
#include "combat/gangster_melee.hpp"
#include "combat/shots.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/graphics.hpp"

namespace steelshift::content {

inline constexpr std::string_view kBoltTag = "bolt";
inline constexpr std::string_view kSwatShotTag = "Bullet_swat";

/// The player's bolt: a fast glowing slug tagged "bolt" that goes at its first collision.
const Prefab& boltShot();
/// The enemies' bullet: tagged "Bullet_swat"; blood where it hits the player, sparks on untagged scenery.
const Prefab& swatShot();
/// A one-second burst of red drops.
const Prefab& bloodEffect();
/// A one-second burst of yellow sparks.
const Prefab& sparkEffect();

/// The gangsters' controller: "idle", "walking_inPlace", "running_inPlace", "falling_down",
/// "sword_and_shield_death", "standing_melee_attack_downward", "fist_fight_A", "gunplay" on the bools
/// "run_player", "g_fight", "g_fire".
AnimatorControllerRef gangsterController();
/// The enemy robots' controller: "walk", "shoot" and "death" on the bools "shot" and "death".
AnimatorControllerRef enemyRobotController();

/// Where and how a level places one enemy.
struct EnemyPlace {
    int number = 1;              ///< 1 .. 4 (gangsters), 2 .. 6 (enemy robots): picks the names and tags
    Vec3 at{0.0f};               ///< feet
    float facing = 0.0f;         ///< degrees about y
    Ref<Transform> player;       ///< the player's root (chase goal, facing target)
    Ref<Transform> playerModel;  ///< the player's model (the runners' chase goal); the root when unset
    Ref<Transform> patrol;       ///< a path whose children are the waypoints; none: it stands
    Canvas* hud = nullptr;       ///< where an enemy robot's health bar goes
    float wakeRadius = 9.0f;     ///< half the side of the wake-up and fire volumes
};

/// One enemy's parts, `root` (the body) first; unset parts the kind does not have.
struct Enemy {
    Ref<GameObject> root;
    Ref<Animator> animator;
    Ref<Rigidbody> body;
    Ref<EnemyHitcounter> counter;
    Ref<GameObject> weapon;  ///< stick, axe or punch volume
    Ref<GameObject> gun;     ///< the gun object (Mover)
    Ref<Mover> mover;
    Ref<GameObject> marker;       ///< minimap marker object (MakeMapobject)
    Ref<GameObject> wakeVolume;   ///< EnemyResponse / FighterEnemyResponse / GangsterRun
    Ref<GameObject> hitVolume;    ///< Gangster_hit (reveal on the map, start)
    Ref<GameObject> walkVolume;   ///< walk-away volume under the body (off until the fight)
    Ref<GameObject> rangeVolume;  ///< range exit (gunmen)
    Ref<GameObject> refireVolume;
    Ref<GameObject> fireVolume;  ///< Enemyhitfire (robots, swat)
    Ref<GameObject> healthbarObject;
    Ref<Image> healthbar;
};

/// "StickMan<N>": patrols, walks after the player woken by its volume, swings its stick ("Stick<N>").
Enemy stickMan(World& w, const EnemyPlace& place);
/// "AxeMan<N>": patrols, runs after the player, draws its axe ("Axe<N>") when punched or touched.
Enemy axeMan(World& w, const EnemyPlace& place);
/// "Gangster<N>_Fight" (tagged the same): waits, runs at the player when it passes its run volume,
/// fist-fights ("Punch<N>").
Enemy fistFighter(World& w, const EnemyPlace& place);
/// "Gangster<N>_fire" (tagged "Gangster<N>_Fire", gun tagged "Gangster<N>_shot"): patrols, fires at the
/// player inside its hit volume until the player leaves its range.
Enemy gunman(World& w, const EnemyPlace& place);
/// The swat man ("enemy1", firing pose "fire_swat1", gun "Enemy1_hit_fire"): fires 0.5 s after the player
/// enters "enemyhitfireswat1".
Enemy swatMan(World& w, const EnemyPlace& place);
/// Enemy robot N ("enemyRobot<N>", gun "Enemy<N>_hit_fire"): patrols, fires 1.8 s after the player enters
/// "enemyhitfire<N>"; four bolts kill it.
Enemy enemyRobot(World& w, const EnemyPlace& place);
/// The sentry ("enemyRobot", gun "Fire Enemy"): patrols and looks with four rays; "EnemyFireoff" resets it.
Enemy sentry(World& w, const EnemyPlace& place);
/// "Driver1_Fighter": a driver who fights the player it touches.
Enemy driverFighter(World& w, const EnemyPlace& place);

/// A patrol path: an object whose children are the waypoints, in order.
Transform& patrolPath(World& w, std::string_view name, std::initializer_list<Vec3> waypoints);

}  // namespace steelshift::content
