#pragma once
// The robot missions: "Mission1_Level1" .. "Mission1_Level4" (Robot City, build indexes 4 .. 7) and
// "Enemies1" .. "Enemies4" (9 .. 12). Each level is a row of a table (its blocks of buildings, its enemies,
// its civilians) read by one builder on the level frame: the player robot with its panels and health bar,
// the orbit camera ("RobotCam") and the orbit the end sequences circle the player with, the kill counter,
// the minimap, and the rate-us dialog where the build index ends in it (docs/content.md).

#include <span>
#include <string_view>
#include <vector>

#include "content/combat_arena.hpp"
#include "content/enemy_prefabs.hpp"
#include "content/level_frame.hpp"
#include "content/player_prefab.hpp"

namespace steelshift {
class Destroycounter;
class RobotHealth;
class ThirdPersonOrbitCam;
}  // namespace steelshift

namespace steelshift::content {

/// The kinds of enemy a level places. The first three count toward the kill target (their health bars are
/// GangstersHit_counter, three hits from full); the others are hazards that shoot.
enum class Foe : std::uint8_t { Gunman, Fighter, AxeMan, EnemyRobot, Swat, Sentry };

/// One enemy of a level: kind, number (picks the names: gunman N "GangsterN_fire", fighter N
/// "GangsterN_Fighter", axe man 1..4 "Gangster1_Axeman", "Gangster2_Axeman", "Gangster1_AxemanG4",
/// "Gangster2_AxemanG4"), feet, facing, and a patrol leg (none when `patrol` is zero).
struct FoeRow {
    Foe kind;
    int number;
    Vec3 at;
    float facing = 180.0f;
    Vec3 patrol{0.0f};
};

/// A building block of the city: centre on the ground, size, colour.
struct BlockRow {
    Vec3 at;
    Vec3 size;
    Vec4 colour;
};

/// A walking civilian: start and the far end of its path.
struct CivilianRow {
    Vec3 from, to;
    Vec4 coat;
};

/// The civilian chased by fighters 1 and 2 once the player crosses `trigger`: it flees to `refuge`.
struct ChaseRow {
    Vec3 civilian, refuge;
    Vec3 trigger;       ///< centre of the volume the player sets the chase off in
    Vec3 triggerSize;
};

/// One level.
struct MissionLevel {
    std::string_view scene;
    std::string_view direction;
    Vec4 ground;
    float halfSize;  ///< the yard is a square of twice this
    std::span<const BlockRow> blocks;
    std::span<const FoeRow> foes;
    std::span<const CivilianRow> civilians;
    const ChaseRow* chase = nullptr;
    /// Seconds between a gunman's shots: the first level's gang shoots slowest.
    float gunmanFirerate = 1.6f;
};

/// The civilians' controller: "walking_inPlace" (a stride of the coat), "idle" while the bool "Ignore" holds,
/// "running_inPlace" and "zombie_death" (played by name).
AnimatorControllerRef civilianController();

/// The eight levels, in build order.
std::span<const MissionLevel> missionLevels();
/// How many of a level's enemies count toward its kill target.
int countableFoes(const MissionLevel& level);

/// What a level's builder made (tests, screenshots and the benchmark look through it).
struct RobotMission {
    LevelFrame frame;
    PlayerRobot player;
    PlayerPanels panels;
    OnFootAttacks attacks;
    Ref<ThirdPersonOrbitCam> orbit;
    Ref<GameObject> robotCam;
    Ref<Destroycounter> counter;
    Ref<RobotHealth> health;
    Ref<GameObject> rateUs;  ///< the rate-us dialog (index 4 only)
    MinimapParts map;
    std::vector<Enemy> enemies;
    std::vector<Ref<GameObject>> civilians;
};

/// Builds the level of the scene being loaded (by its name) and returns its parts.
RobotMission buildRobotMissionParts(World& w);
/// The build list's builder.
void buildRobotMission(World& w);

}  // namespace steelshift::content
