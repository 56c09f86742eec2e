#pragma once
// The level frame: what every level scene of every family stands in, so that a level's own code only adds
// its world and its mission. It builds
//   - "Main Camera" (tagged "MainCamera"): camera, audio source, GameDialogs, the mission clock
//     (TimeController, off until the play button starts the mission; only where the build index has a time
//     limit), the vehicle camera in its fixed mode, and the cameras' stand points "PlayerFixedCam" and
//     "EndCam";
//   - an object tagged "VManager" with the vehicle manager (present even when a mission has no car);
//   - the mission start (startmission) and the briefing's typewriter (Missions);
//   - the heads-up canvas: `timebg` with the clock, `btn_Paused`, and `GameControls`, the empty root the
//     family fills with its controls;
//   - the direction panel (PlayGame), the briefing panel (StartMission), the first-time instruction panel;
//   - every dialog: success, failed, time's up, game over, paused, the health and the nitro offer, each
//     with a title, the recorded time or the coins, and buttons named after the operation they call
//     (Btn_Main, Btn_Restart, Btn_Next, Btn_Resume, GameResume, cross, Nitrocross), each with a key shown
//     on it for desktop players.
//
//     LevelFrame frame = levelFrame(w, {.direction = "Reach the gate before the clock runs out."});
//     kit::button(*frame.gameControls, "Fire", {520, -260}, {160, 90}, "Fire [F]", kit::on(gun, &Gun::Fire));
//
// The names behaviours and scripts compare are spelt here once (kFrame...).

#include <string>
#include <string_view>

#include "content/kit.hpp"
#include "platform/core/engine.hpp"

namespace steelshift {
class GameDialogs;
class TimeController;
class VehicleCamera;
class VehicleManager;
class startmission;
class Missions;
}  // namespace steelshift

namespace steelshift::content {

/// Object names of the frame that scripts tap and behaviours look for.
inline constexpr std::string_view kFrameHud = "HUD";
/// The canvas of the frame's cards and dialogs, drawn over every heads-up canvas a level adds (its map,
/// its control pads), so an open card or dialog is never crossed by them.
inline constexpr std::string_view kFrameOverlay = "Overlay";
inline constexpr std::string_view kFrameVehicleManager = "VehicleManager";
inline constexpr std::string_view kFramePlayerFixedCam = "PlayerFixedCam";
inline constexpr std::string_view kFrameEndCam = "EndCam";
inline constexpr std::string_view kFrameMissionStart = "MissionStart";
inline constexpr std::string_view kFrameBriefingText = "MissionText";

/// What a family asks of the frame.
struct LevelFrameLook {
    /// The direction panel's text: what the player is about to do.
    std::string_view direction = "Complete the mission.";
    /// Shown on the briefing panel where no briefing is typed.
    std::string_view plainBriefing = "Good luck.";
    /// The family's missions are the ones the typed briefings describe (towers, tanks, warships, jets): the
    /// panel gets `Missions`, which types the briefing of the build index. Every other family shows its own
    /// `plainBriefing`, so a player never reads a briefing that is not the mission in front of them.
    bool typedBriefing = false;
    /// The family wants the mission clock. It is built only where the build index has a time limit; a
    /// family whose levels sit past the table gets none (docs/content.md).
    bool clock = true;
    /// The camera's clear colour.
    Vec4 sky{0.42f, 0.55f, 0.72f, 1.0f};
    /// GameDialogs' ammunition (shooting families).
    int maxBullets = 0;
    int maxMissiles = 0;
};

/// The frame's parts, `root` ("Main Camera") first.
struct LevelFrame {
    Ref<GameObject> root;
    Ref<Camera> camera;
    Ref<GameDialogs> dialogs;
    Ref<TimeController> clock;  ///< null where the scene has no clock
    Ref<VehicleCamera> vehicleCamera;
    Ref<VehicleManager> vehicles;
    Ref<startmission> mission;
    Ref<Missions> briefing;
    Ref<Canvas> hud;
    Ref<GameObject> gameControls;  ///< the family's controls go under it (full-screen, off until play)
    Ref<Button> pauseButton;
    Ref<Button> playButton;  ///< the briefing's play button (StartMission)
    Ref<GameObject> playerFixedcam;
    Ref<GameObject> endCam;
    Ref<GameObject> directionPanel;
    Ref<GameObject> briefingPanel;
    Ref<GameObject> instructionPanel;
    Ref<GameObject> success;
    Ref<GameObject> failed;
    Ref<GameObject> timesUp;
    Ref<GameObject> gameOver;
    Ref<GameObject> paused;
    Ref<GameObject> health;
    Ref<GameObject> nitros;
};

/// Builds the frame into the scene being built (call it first in a level's builder).
LevelFrame levelFrame(World& w, const LevelFrameLook& look = {});

/// A button that `key` clicks as well, the key shown after its caption ("Next [N]").
Button& keyedButton(kit::Parent parent, std::string_view name, Vec2 at, Vec2 size, std::string caption,
                    Key key, kit::OnClick onClick, kit::ButtonStyle style = {});

/// The result sounds and the typing click, synthesised once (like the menus' click).
AudioClipRef levelCompleteSound();
AudioClipRef levelFailSound();
AudioClipRef typingClick();

/// The stand-in mission: a training yard on the frame with a button that wins and one that loses (and the
/// refill offers and game over), until the family's real levels take its place in the build list.
void buildStandInMission(World& w);

}  // namespace steelshift::content
