#pragma once
// A small mission scene for the dialog, clock and briefing tests, played through taps and keys: the main
// camera with GameDialogs and the clock, a vehicle manager, the heads-up display, every dialog panel with its
// buttons, the mission start with its play button, and a row of gameplay buttons that stand for the
// behaviours that end a mission (Win calls Dia_Success, Lose Dia_Failed ...). The build list is 0 .. 3
// empty screens, then `levels` copies of that scene.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"
#include "support/test_game.hpp"

namespace steelshift::testing {

/// What a test scene holds besides the frame; all on by default.
struct MissionSceneOptions {
    bool clock = true;                  ///< a TimeController on the main camera, enabled by the play button
    bool vehicleManager = true;         ///< the object tagged "VManager"
    bool briefing = true;               ///< Missions on the briefing panel
    std::function<void(World&)> extra;  ///< more content (a cargo trigger, a cut-scene ...)
};

/// The build list: four empty screens, then `levels` mission scenes named "L4", "L5" ...
std::vector<SceneEntry> missionBuildList(int levels, const MissionSceneOptions& options = {});
/// Builds one mission scene into `w`.
void buildMissionScene(World& w, const MissionSceneOptions& options);

/// Resets the shell's statics to their initial values: each test process starts fresh anyway (one test per
/// process), this only keeps a test that runs several scenes honest.
void resetShellStatics();

/// True when an active object has this name.
bool isOn(TestGame& game, std::string_view name);
/// `dialog` trace events as "name op" in order.
std::vector<std::string> dialogEvents(TestGame& game);
/// Ad calls with this op and unit.
int adCalls(TestGame& game, std::string_view op, std::string_view unit = {});
/// Plays of `clip` (one-shots and plays) on the object named `object`.
int sounds(TestGame& game, std::string_view object, std::string_view clip);

/// Loads scene `index`, runs a few frames, and taps the play button (free play begins).
void enterFreePlay(TestGame& game, int index);

}  // namespace steelshift::testing
