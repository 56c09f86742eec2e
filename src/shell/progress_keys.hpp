#pragma once
// Every key the game keeps in the progress store, with its type and the default its readers pass, and the
// three small rules that several screens and dialogs share: clamping an unlock count when a selection screen
// opens, storing level progress when a mission is won, and initialising a key that still has its default.
//
// Behaviours call the store's own operations with these constants (they convert to the key's name):
//     store.GetInt(progress::kTotalCoins, CoinsUpdate::Totallcoins);
// The store keeps one type per key; reading a key with the other type's operation gives that operation's
// default, so a key must always be used with the operations of its type below.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/store/progress_store.hpp"

namespace steelshift::progress {

/// A key read and written with GetInt / SetInt. `defaultValue` is what its readers pass (or, where a reader
/// passes a static field, that field's value at start); 0 for keys nobody reads.
struct IntKey {
    std::string_view name;
    std::int32_t defaultValue = 0;
    /// The key's name, so the constant can be handed to the store's operations as it is.
    constexpr operator std::string_view() const { return name; }
};

/// A key read and written with GetString / SetString; its readers' default is always the empty string.
struct StringKey {
    std::string_view name;
    /// The key's name, so the constant can be handed to the store's operations as it is.
    constexpr operator std::string_view() const { return name; }
};

// --- Start-up and the ad SDK ---

/// string: the app's package id, stored by GameStartScript at every start; MainMenu and Rateus build links
/// with it.
inline constexpr StringKey kBundleIdentifier{"BundleIdentifier"};
/// string: the privacy-policy address, stored at every start for the publisher; nobody reads it.
inline constexpr StringKey kPrivacyPolicy{"PrivacyPolicy"};
/// string: the publisher's developer page in the app store, stored at every start; MainMenu.MoreApps opens
/// it.
inline constexpr StringKey kMoreApps{"MoreApps"};
/// int, default 0: remove-ads setting of the ad SDK (1 = remove); MainMenu stores 0 every time it starts.
inline constexpr IntKey kMremoveAllAds{"mremoveAllAds", 0};
/// string: "1" or "0" from the ad configuration, kept for later use; nobody reads it.
inline constexpr StringKey kHideInAppPannelOnMainMenu{"HideInAppPannelOnMainMenu"};
/// string: "1" or "0" from the ad configuration, kept for later use; nobody reads it.
inline constexpr StringKey kHideInAppPannelOnMissionSelection{"HideInAppPannelOnMissionSelection"};
/// string: "1" or "0" from the ad configuration, kept for later use; nobody reads it.
inline constexpr StringKey kHideInAppPannelOnLevelSelection{"HideInAppPannelOnLevelSelection"};
/// string: the configured AdIDs.StartAppID, kept for later use; nobody reads it.
inline constexpr StringKey kStartAppID{"StartAppID"};
/// int: 1 or 0 from the ad configuration, stored by ShowLoadingPanel and kept for later use; nobody reads it.
inline constexpr IntKey kEnableDelayForbuttonsOnDialogs{"EnableDelayForbuttonsOnDialogs", 0};
/// int, default 0: 1 makes LevelSelection.ChangeScene show the 10-second loading screen with the big banner.
inline constexpr IntKey kEnableDelayForLevelSelectionLoadingPanel{"EnableDelayForLevelSelectionLoadingPanel",
                                                                  0};
/// int, default 0: the empty key named by MoPubAds._RemoveAdPrefs; 1 would suppress the wrapper's ads; never
/// set.
inline constexpr IntKey kRemoveAdPrefs{"", 0};
/// int, default 0: the ad SDK's rating memory (1 = rated); the game itself never reads or writes it.
inline constexpr IntKey kPUXAppRatedOrNot{"PUXAppRatedOrNot", 0};

// --- Unlock counts of the selection screens (buttons 1 .. N usable) ---

/// int, default 0: unlocked mission categories (1 .. 9 once the category screen has clamped it).
inline constexpr IntKey kMissionOpen{"MissionOpen", 0};
/// int, default 0: unlocked levels of category index 0 (category buttons 1 and 2), 1 .. 4 when shown.
inline constexpr IntKey kMissio1_levelOpen{"Missio1_levelOpen", 0};
/// int, default 0: unlocked levels of category index 1 (no category button selects it).
inline constexpr IntKey kMissio2_levelOpen{"Missio2_levelOpen", 0};
/// int, default 0: unlocked levels of category index 2 (category button 3).
inline constexpr IntKey kMissio3_levelOpen{"Missio3_levelOpen", 0};
/// int, default 0: unlocked levels of category index 3 (category button 4).
inline constexpr IntKey kMissio4_levelOpen{"Missio4_levelOpen", 0};
/// int, default 0: unlocked car levels (CarSceneSelection).
inline constexpr IntKey kCarpref{"Carpref", 0};
/// int, default 0: unlocked enemy levels (MissionFifthSelection).
inline constexpr IntKey kEnemy1{"enemy1", 0};
/// int, default 0: unlocked truck levels (MissionTwoSelection; two other screens log it).
inline constexpr IntKey kTruck1{"Truck1", 0};
/// int, default 0: unlocked helicopter levels (MissionThreeSelection).
inline constexpr IntKey kHeli1{"Heli1", 0};
/// int, default 0: unlocked jet levels (MissionFourSelection).
inline constexpr IntKey kJet1{"jet1", 0};
/// int, default 0: unlocked levels of HorselevelSelection.
inline constexpr IntKey kHorse1{"Horse1", 0};
/// int: finished runner courses; DogRunMissionComplete passes its `openlevels` editor value as the default.
inline constexpr IntKey kOpenedlevels{"Openedlevels", 0};

// --- Choices carried from the menus into the levels ---

/// int, default 0: chosen category (0, 0, 2, 3) or, in parking missions, the vehicle index to start with.
inline constexpr IntKey kSelectedPlayer{"SelectedPlayer", 0};
/// int: set to 0 when the last car of a parking mission is parked; nobody reads it.
inline constexpr IntKey kPreviousPlayer{"PreviousPlayer", 0};
/// int, default 0: the vehicle or character picked on HorseSelection's picker screen.
inline constexpr IntKey kSelectedHorse{"SelectedHorse", 0};
/// int: the model (0 .. 3) picked on SelectCar's model picker; Car_Selection passes SelectCar.counter (0 at
/// start).
inline constexpr IntKey kDogSelection{"dogSelection", 0};
/// int: model 2 unlocked when greater than 0; SelectCar passes SelectCar.buydog2 (0 at start) as the default.
inline constexpr IntKey kBuyDog2{"BuyDog2", 0};
/// int: model 3 unlocked when greater than 0; SelectCar passes SelectCar.buydog3 (0 at start) as the default.
inline constexpr IntKey kBuyDog3{"BuyDog3", 0};
/// int: model 4 unlocked when greater than 0; SelectCar passes SelectCar.buydog4 (0 at start) as the default.
inline constexpr IntKey kBuyDog4{"BuyDog4", 0};
/// int, default 0: 1 once the first mission's instruction panel was shown.
inline constexpr IntKey kInstruction{"Instruction", 0};

// --- What the player owns ---

/// int: keys owned, spent on the runner's continue; readers pass CoinsUpdate.numberofkeys or .Totallcoins
/// (0).
inline constexpr IntKey kTotalKeys{"TotalKeys", 0};
/// int: coins owned; readers pass CoinsUpdate.Totallcoins (0 at run start).
inline constexpr IntKey kTotalCoins{"TotalCoins", 0};
/// int: best runner score; readers pass CoinsUpdate.Score (0 at run start).
inline constexpr IntKey kHighScore{"HighScore", 0};
/// int, default 0: cash earned in shooting missions, spent on the flight missions' repairs.
inline constexpr IntKey kCash{"Cash", 0};
/// int, default 0: stars, spent on the flight missions' nitro; nothing adds to it.
inline constexpr IntKey kStars{"Stars", 0};
/// int, default 0: dollars collected in the flight missions; nobody reads it.
inline constexpr IntKey kDolar{"Dolar", 0};

/// The type a key is used with, for tools that list or check the store.
enum class KeyType { integer, string };

/// One row of the key table.
struct KeyInfo {
    std::string_view name;
    KeyType type;
    std::int32_t defaultValue;  // 0 for string keys (their default is the empty string)
};

/// The row of an integer key.
constexpr KeyInfo keyInfo(IntKey key) {
    return {key.name, KeyType::integer, key.defaultValue};
}
/// The row of a string key.
constexpr KeyInfo keyInfo(StringKey key) {
    return {key.name, KeyType::string, 0};
}

/// Every key above, in the order of this file.
inline constexpr std::array kAllKeys{
    keyInfo(kBundleIdentifier),
    keyInfo(kPrivacyPolicy),
    keyInfo(kMoreApps),
    keyInfo(kMremoveAllAds),
    keyInfo(kHideInAppPannelOnMainMenu),
    keyInfo(kHideInAppPannelOnMissionSelection),
    keyInfo(kHideInAppPannelOnLevelSelection),
    keyInfo(kStartAppID),
    keyInfo(kEnableDelayForbuttonsOnDialogs),
    keyInfo(kEnableDelayForLevelSelectionLoadingPanel),
    keyInfo(kRemoveAdPrefs),
    keyInfo(kPUXAppRatedOrNot),
    keyInfo(kMissionOpen),
    keyInfo(kMissio1_levelOpen),
    keyInfo(kMissio2_levelOpen),
    keyInfo(kMissio3_levelOpen),
    keyInfo(kMissio4_levelOpen),
    keyInfo(kCarpref),
    keyInfo(kEnemy1),
    keyInfo(kTruck1),
    keyInfo(kHeli1),
    keyInfo(kJet1),
    keyInfo(kHorse1),
    keyInfo(kOpenedlevels),
    keyInfo(kSelectedPlayer),
    keyInfo(kPreviousPlayer),
    keyInfo(kSelectedHorse),
    keyInfo(kDogSelection),
    keyInfo(kBuyDog2),
    keyInfo(kBuyDog3),
    keyInfo(kBuyDog4),
    keyInfo(kInstruction),
    keyInfo(kTotalKeys),
    keyInfo(kTotalCoins),
    keyInfo(kHighScore),
    keyInfo(kCash),
    keyInfo(kStars),
    keyInfo(kDolar),
};

/// The table's row for `name`, or nullopt for a key the game does not use.
std::optional<KeyInfo> findKey(std::string_view name);

// --- Shared rules ---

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
