#pragma once
// The progress rules that several screens and dialogs share: clamping an unlock count when a selection screen
// opens, storing level progress when a mission is won, and initialising a key that still has its default.
// The keys themselves are in progress/progress_keys.hpp.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/store/progress_store.hpp"
#include "progress/progress_keys.hpp"

namespace steelshift::progress {

/// How a selection screen clamps its unlock count when it opens.
struct UnlockClamp {
    IntKey key;
    std::int32_t raiseAtOrBelow;  // a stored value at or below this becomes 1
    std::int32_t capFrom;         // a stored value at or above this becomes `capTo`
    std::int32_t capTo;
};

/// The category screen (MissionOneSelection): 1 or less → 1, 9 or more → 9.
inline constexpr UnlockClamp kMissionOpenClamp{kMissionOpen, 1, 9, 9};
/// The level screen (LevelSelection), indexed by category 0 .. 3: 0 or less → 1, 4 or more → 4.
inline constexpr std::array<UnlockClamp, 4> kCategoryLevelClamps{{{kMissio1_levelOpen, 0, 4, 4},
                                                                  {kMissio2_levelOpen, 0, 4, 4},
                                                                  {kMissio3_levelOpen, 0, 4, 4},
                                                                  {kMissio4_levelOpen, 0, 4, 4}}};
// The other level screens clamp alike: 0 or less → 1, 5 or more → 4 (so a stored 4 is left as it is).
/// CarSceneSelection.
inline constexpr UnlockClamp kCarprefClamp{kCarpref, 0, 5, 4};
/// MissionFifthSelection.
inline constexpr UnlockClamp kEnemy1Clamp{kEnemy1, 0, 5, 4};
/// MissionTwoSelection.
inline constexpr UnlockClamp kTruck1Clamp{kTruck1, 0, 5, 4};
/// MissionThreeSelection.
inline constexpr UnlockClamp kHeli1Clamp{kHeli1, 0, 5, 4};
/// MissionFourSelection.
inline constexpr UnlockClamp kJet1Clamp{kJet1, 0, 5, 4};
/// HorselevelSelection.
inline constexpr UnlockClamp kHorse1Clamp{kHorse1, 0, 5, 4};

/// Clamps the stored unlock count as a selection screen does when it opens, storing only what changes
/// bounds, and returns the count the screen shows. Call it from the screen's start.
std::int32_t clampOnEntry(ProgressStore& store, const UnlockClamp& clamp);

/// The level-count key of a mission category (MissionOneSelection.SelectedPlayer, 0 .. 3); nullopt otherwise.
std::optional<IntKey> categoryLevelKey(std::int32_t categoryIndex);

/// What a won mission does to the progress (GameDialogs.Dia_Success): the category's key receives
/// `wonBuildIndex` - 2, even when a higher value was stored (replaying an earlier level lowers it); when the
/// stored value then reaches `sceneCount` - 3, `missionOpen` (MissionOneSelection.MissionOpen) goes up by one
/// and is stored as "MissionOpen". Returns true when that happened. An unknown category stores nothing.
bool storeLevelProgress(ProgressStore& store, std::int32_t categoryIndex, std::int32_t wonBuildIndex,
                        std::int32_t sceneCount, std::int32_t& missionOpen);

/// Stores `value` under `key` when the stored value (read with `defaultValue`) equals that default, as the
/// read-outs and pickers do when they start; a missing key and a stored default are treated alike. Returns
/// true when it stored.
bool initialiseIfDefault(ProgressStore& store, std::string_view key, std::int32_t defaultValue,
                         std::int32_t value);

/// The fixed (key, default, value) triples the runner's read-out initialises when it starts. The model
/// picker's "BuyDog2" .. "BuyDog4" use SelectCar's statics as defaults and call initialiseIfDefault itself.
struct Initialisation {
    IntKey key;
    std::int32_t whenEqualTo;
    std::int32_t value;
};
/// ("TotalKeys", 0, 3), ("TotalCoins", 0, 0), ("HighScore", 0, 0): CoinsUpdate when its read-out starts.
inline constexpr std::array<Initialisation, 3> kReadOutInitialisations{
    {{kTotalKeys, 0, 3}, {kTotalCoins, 0, 0}, {kHighScore, 0, 0}}};

/// What the main menu does to the remove-ads setting every time it starts: store 0, whatever was there.
void resetRemoveAllAds(ProgressStore& store);

}  // namespace steelshift::progress
