#pragma once
// The river crossing of a runner course: the road stops at a river, and as the runner comes near, trucks
// bring the three parts of a bridge to the bank, soldiers carry them off the trucks and lay them across.

#include "content/runner_prefab.hpp"

namespace steelshift::content {

/// A river across the road at distance `z` (the near bank). The bridge's three parts lie end to end over it.
struct BridgeRow {
    float z;
};

/// How far the river runs along the road, and how long each of the bridge's three parts is.
inline constexpr float kBridgePart = 12.0f;
inline constexpr float kBridgeSpan = 3.0f * kBridgePart;

/// How far before the river the runner sets the building off: the last part is down about 5 s later, with
/// the runner still a few seconds short of the river, watching.
inline constexpr float kBridgeWarning = 180.0f;

/// Builds the crossing of `row` on a course whose road stops on both banks: the river under the gap (a fall
/// ends the run as water does), the worksite on the right bank with its trucks and soldiers, the bridge's
/// parts (not there yet), and the volume that sets it all moving when `runner` comes near.
void riverBridge(World& w, const BridgeRow& row, const RunnerParts& runner);

}  // namespace steelshift::content
