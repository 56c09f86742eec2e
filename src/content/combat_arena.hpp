#pragma once
// "CombatArena": a walled yard where the robot player meets every kind of enemy of the on-foot fights
// (docs/content.md), with the on-foot attack buttons and the minimap in the top-right corner. Played with
// `steelshift --scene CombatArena`.

#include <string_view>
#include <vector>

#include "content/enemy_prefabs.hpp"
#include "content/player_prefab.hpp"

namespace steelshift {
class Camera;
class MiniMapController;
class ThirdPersonOrbitCam;
}  // namespace steelshift

namespace steelshift::content {

inline constexpr std::string_view kCombatArenaName = "CombatArena";

/// The on-foot attacks added to a player: the fighting rig ("OnlyFireplayer"), two punch volumes, the
/// "Fireplayer" gun firing bolts, and the Shoot buttons with their keys.
struct OnFootAttacks {
    Ref<Shoot> shoot;
    Ref<GameObject> fightRig;
    Ref<GameObject> punch1, punch2;
    Ref<GameObject> gun;
    Ref<GameObject> punchButton1, punchButton2, firebutton, firebutton2;
};
OnFootAttacks onFootAttacks(World& w, const PlayerRobot& player, Canvas& canvas);

/// The minimap: a map camera looking straight down on a square of `halfSize` round `centre`, drawn into a
/// panel in the top-right corner whose controller places the registered markers over it.
struct MinimapParts {
    Ref<Camera> camera;
    Ref<GameObject> panel;
    Ref<MiniMapController> controller;
};
MinimapParts minimap(World& w, Transform& player, const Vec3& centre, float halfSize);

/// What the arena's builder made.
struct CombatArena {
    PlayerRobot player;
    PlayerPanels panels;
    OnFootAttacks attacks;
    Ref<ThirdPersonOrbitCam> orbit;
    MinimapParts map;
    Enemy stick, axe, fighter, gunman, swat, robot, sentry, driver;
    std::vector<Ref<GameObject>> crates;
};

/// Builds the arena and returns its parts (tests, screenshots and the benchmark).
CombatArena buildCombatArenaParts(World& w);
/// The build list's builder.
void buildCombatArena(World& w);

}  // namespace steelshift::content
