#pragma once
// The game's build list: every scene the menus and selection screens load, in the order the build-index
// rules need (docs/content.md). Scenes that are registered but not built yet log a line and send the player
// back to the scene they came from.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scenes.hpp"

namespace steelshift {
class World;
}

namespace steelshift::content {

/// Build indexes the game's code relies on.
enum BuildIndex : int { kStartUp = 0, kMainMenu = 1, kCategoryScreen = 2, kLevelScreen = 3 };

/// Scene names of the built screens.
inline constexpr std::string_view kStartUpName = "StartUp";
inline constexpr std::string_view kMainMenuName = "MainMenu";
inline constexpr std::string_view kCategoryScreenName = "MissionSelection";
inline constexpr std::string_view kLevelScreenName = "LevelSelection";
/// The hop in front of the vehicle picker: its Back (previous build index) lands here and goes on to the
/// category screen.
inline constexpr std::string_view kPickerHopName = "BackToMissions";

/// The whole build list.
std::vector<SceneEntry> gameScenes();

/// Bookkeeping of the build list's builders.
struct BuildList {
    /// Build index of the last scene that was really built (where an unbuilt scene sends the player back).
    static inline int lastBuilt = kStartUp;
};

/// The level scenes the level screen's four buttons open for a category (`SelectedPlayer` 0 .. 3).
std::vector<std::string> mainLevelsOf(int category);

// Scene builders (startup_scenes.cpp, selection_scenes.cpp).
void buildStartUp(World& w);
void buildMainMenu(World& w);
void buildCategoryScreen(World& w);
void buildLevelSelection(World& w);
/// One of the six level screens of the table (`Screen` is a LevelScreen<Table>: CarSceneSelection ...).
template <class Screen>
void buildTableScreen(World& w);
void buildVehiclePicker(World& w);
void buildModelPicker(World& w);

}  // namespace steelshift::content
