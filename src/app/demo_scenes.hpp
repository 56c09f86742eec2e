#pragma once
// The renderer's demo build list (`steelshift --demo`): a start-up scene with a loading dial that hands over
// to a main menu (camera, ground, coloured primitives, a title and a "Play" button), and a yard the button
// leads to, with particles, a line, 3D text and a health bar. It is written on the content kit
// (content/kit.hpp) and doubles as its shortest example; the game itself plays src/content/build_list.cpp.

#include <vector>

#include "platform/core/scenes.hpp"

namespace steelshift::app {

/// Build indexes of the demo scenes.
enum DemoScene : int { kDemoStartup = 0, kDemoMenu = 1, kDemoYard = 2 };

/// The demo build list: "DemoStartup", "DemoMenu", "DemoYard".
std::vector<SceneEntry> demoScenes();

}  // namespace steelshift::app
