#pragma once
// Every key the game keeps in the progress store, with its type and its default: the one table the shell,
// the ad SDK and the progress tool all read. It sits below the game's subsystems (docs/layers.md), so none of
// them has to include another to name a key.
//
// A key carries its default, so a read says only which key it wants:
//     store.get(progress::kTotalCoins);              // the stored coins, or the key's default (0)
//     store.set(progress::kSelectedPlayer, 2);
// Where a reader passes a default of its own (a static field), it says so with the store's own operation:
//     store.GetInt(progress::kDogSelection, SelectCar::counter);
// The store keeps one type per key; reading a key with the other type's operation gives that operation's
// default, so a key must always be used with the operations of its type below.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace steelshift::progress {

/// A key read and written as an integer. `defaultValue` is what `store.get(key)` gives while nothing is
/// stored (the default its readers pass, or, where a reader passes a static field, that field's value at
/// start); 0 for keys nobody reads.
struct IntKey {
    std::string_view name;
    std::int32_t defaultValue = 0;
    /// The key's name, so the constant can be handed to the store's operations as it is.
    constexpr operator std::string_view() const { return name; }
};

/// A key read and written as a string; `store.get(key)` gives `defaultValue` while nothing is stored (the
/// game's readers all use the empty string).
struct StringKey {
    std::string_view name;
    std::string_view defaultValue = "";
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
/// RunnerCourseLocks opens that many of the Dog Run panel's courses (at least one).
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

}  // namespace steelshift::progress
