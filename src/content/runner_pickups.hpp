#pragma once
// What the runner collects on a course, as prefabs: coins, the magnet, keys, chests, the jetpack and its
// flight-height trigger, the parachute and its two off triggers, the spring and its off trigger, shoes, the
// score multipliers, the milk stop and the swimming stretch, and the finish objects "Complete1" and
// "Complete2"; and what the end of a run shows inside the failure dialog (the chest panel, the success
// content).

#include <string_view>

#include "content/runner_prefab.hpp"

namespace steelshift {
class Text;
}

namespace steelshift::content {

/// The pickup rows of a course.
enum class Pickup {
    Coin,
    Magnet,
    Key,
    Chest,       ///< "magicbox": its button comes on
    BonusChest,  ///< "500magicbox": the run earns the chest bonus
    Jetpack,     ///< with its trail of coins in the air and the flight-height trigger ahead
    Parachute,   ///< with its two off triggers ahead
    Spring,      ///< "JumpSpring", with "springjumpoff" ahead
    Shoes,
    TwoX,
    FiveX,
    MilkStop,  ///< solid: the runner stops for a drink
    Swim,      ///< a stretch of water to swim through
    Finish,    ///< "Complete1" (the finish camera) and, 30 units on, "Complete2" across the course
};

/// What a course's pickups need of its scene besides the runner.
struct PickupScene {
    const RunnerParts* runner = nullptr;
    Ref<GameObject> camera;  ///< the main camera (its VehicleCamera takes the camera points)
    Ref<GameObject> failed;  ///< the failure dialog (the finish shows its success content there)
    Ref<GameObject> successContent;
    Ref<GameObject> bonusChest;
    Ref<GameObject> bonusChestLabel;
    Ref<Text> openedLevels;
};

/// Builds one pickup of `what` in `lane` at distance `z`; returns its root object.
GameObject& pickup(World& w, const PickupScene& scene, Pickup what, Lane lane, float z);

/// The chest panel and the success content inside the failure dialog `failed`, wired to the score object's
/// CoinsCounter and read-out; fills `scene`'s success parts.
void endOfRunPanels(World& w, PickupScene& scene, GameObject& failed);

}  // namespace steelshift::content
