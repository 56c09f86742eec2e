#pragma once
// The demo build list the front end plays until the game's own scenes arrive: a start-up scene with a
// loading dial that hands over to a main menu (camera, ground, coloured primitives, a title and a "Play"
// button), and a yard the button leads to. The game's real start-up scene and menus replace this list
// (src/content/build_list.cpp); nothing else in the front end depends on it.

#include <vector>

#include "platform/core/scenes.hpp"

namespace steelshift::app {

/// Build indexes of the demo scenes.
enum DemoScene : int { kDemoStartup = 0, kDemoMenu = 1, kDemoYard = 2 };

/// The demo build list: "DemoStartup", "DemoMenu", "DemoYard".
std::vector<SceneEntry> demoScenes();

}  // namespace steelshift::app
