#pragma once
// "RobotArena": the yard the robot player is tried in (docs/content.md).

#include <string_view>

#include "content/player_prefab.hpp"

namespace steelshift {
class ThirdPersonOrbitCam;
}

namespace steelshift::content {

inline constexpr std::string_view kRobotArenaName = "RobotArena";
/// Crates and pillars standing in the yard (what the orbit camera's view test looks past).
inline constexpr int kArenaCrates = 200;

/// What the arena's builder made.
struct RobotArena {
    PlayerRobot player;
    PlayerPanels panels;
    Ref<ThirdPersonOrbitCam> orbit;
    int crateCount = 0;
};

/// Size of crate `i` of the yard.
Vec3 arenaCrateSize(int i);
/// Builds the arena and returns its parts (tests and the benchmark).
RobotArena buildArena(World& w);
/// The build list's builder.
void buildRobotArena(World& w);

}  // namespace steelshift::content
