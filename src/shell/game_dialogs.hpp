#pragma once
// The mission dialogs: GameDialogs, the one controller on every mission scene's "Main Camera", through
// which gameplay ends or interrupts a mission (success, failure, game over, time's up, pause, the refill
// offers), and the smaller behaviours of special scenes: Paused (the runner's pause), missionfailed (a
// failure cut-scene that opens the failure dialog later), Failsucess (cargo deliveries) and Pause (empty).
//
// A dialog freezes game time (game over does not), hides the heads-up display, asks for its ads and, on
// success, stores the level progress. An end dialog is never closed back into play: its buttons load the
// menu, the same scene or the next one. Success and failure exclude each other through `diaCalled`: later
// calls only repeat the ad requests.
//
// Every dialog panel carries a DialogTrace, so each open and close of a dialog is a `dialog` trace event.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/engine.hpp"

namespace steelshift {

class Camera;
class Scrollbar;
class Text;
class Text3D;

/// The tag and name the mission behaviours find the dialog controller's object by.
inline constexpr std::string_view kMainCameraTag = "MainCamera";
inline constexpr std::string_view kMainCameraName = "Main Camera";

/// The GameDialogs on the first active object tagged "MainCamera", or null (with a debug line naming
/// `caller`): the operations that need it stop there.
class GameDialogs;
GameDialogs* findGameDialogs(Behaviour& caller, std::string_view operation);
/// Freezes (`on` false) or releases (`on` true) the current vehicle of the first object tagged "VManager".
/// Returns false (with a debug line) when the scene has no vehicle manager.
bool switchVehicles(Behaviour& caller, bool on);

/// On a dialog panel: a `dialog` trace event with `name` and op "open" each time the panel comes on, and op
/// "close" each time it goes off (also when its scene unloads).
class DialogTrace : public Behaviour {
public:
    /// success, failed, gameover, timesup, paused, health or nitros.
    std::string dialogName;

    void onEnable() override;
    void onDisable() override;
};

/// The dialog controller of a mission scene, on "Main Camera" (tagged "MainCamera").
class GameDialogs : public Behaviour {
public:
    /// False at the scene's start, true once a success or failure dialog opened; nobody reads it.
    static inline bool isGameOver = false;
    /// Flipped by every Btn_Restart; nobody reads it.
    static inline bool ads = false;
    /// True when a mission scene starts; Nitrocross clears it (the nitro offer is not shown again).
    static inline bool NitroControler = true;
    /// The zoom view is active (player weapons).
    static inline bool zooming = false;
    /// Ammunition left; copied from maxBullets and maxMissiles when a mission scene starts.
    static inline int noOfbullets = 0;
    static inline int noOfmissiles = 0;

    // Panels.
    Ref<GameObject> DirectionPanal;  ///< mission direction
    Ref<GameObject> DialogMission;   ///< mission briefing
    Ref<GameObject> success;
    Ref<GameObject> failed;
    Ref<GameObject> timesup;
    Ref<GameObject> gameover;
    Ref<GameObject> paused;
    Ref<GameObject> DiagetHealth;   ///< health refill offer
    Ref<GameObject> GetMoreNitros;  ///< nitro refill offer

    // Heads-up display.
    Ref<GameObject> timebg;        ///< the clock and its background
    Ref<GameObject> GameControls;  ///< the on-screen controls the mission family fills
    Ref<GameObject> btn_Paused;    ///< pause button
    Ref<GameObject> zoomSprite;
    Ref<GameObject> zoomCamera;
    Ref<GameObject> bulletBtn;
    Ref<GameObject> missilesBtn;
    Ref<GameObject> MiniMapCamera;
    Ref<GameObject> Cross;
    Ref<GameObject> levelnumber;
    Ref<GameObject> LeftJoyStick;

    // Sounds.
    AudioClipRef lvlComplete;
    AudioClipRef lvlfail;
    AudioClipRef buttonSound;

    // Labels.
    Ref<Text> finalTime;  ///< "Time recorded: N Sec"
    Ref<Text> TotalReward;
    Ref<Text> TotalCoins;
    Ref<Text> NoofMissileText;
    Ref<Text> NoOfBulletsText;
    Ref<Text> CurrentCoins;
    Ref<Text3D> uiTime;

    // State.
    bool diaCalled = false;  ///< a success or failure dialog was opened in this scene
    bool cam = false;        ///< not used
    float mtime = 0.0f;      ///< seconds of unpaused play
    int timeGame = 0;        ///< whole seconds of mtime
    bool levelStart = false;
    int IndexZoom = 0;
    float fovTemp = 0.0f;  ///< field of view of the camera on this object at start
    std::vector<float> ZoomFOVLists;
    Ref<Scrollbar> zoomScroll;
    std::vector<Ref<GameObject>> enemies;
    std::vector<Ref<GameObject>> enemiesCanvas;
    int maxBullets = 0;   ///< editor value
    int maxMissiles = 0;  ///< editor value

    /// Hides the banner.
    void awake() override;
    /// Resets the scene's state and statics (attack allowed, time scale 1, ammunition, zoom).
    void start() override;
    /// Counts unpaused play into finalTime; Back in free play opens the pause dialog.
    void update() override;

    /// Switches btn_Paused, timebg and GameControls off.
    void ClearUI();
    /// Switches timebg and GameControls on.
    void ShowUI();
    /// Switches btn_Paused off.
    void ShowAdd();
    /// Does nothing.
    void InnerView();

    /// The pause dialog: big banner and interstitial, clock hidden, time frozen, vehicles frozen, `paused`
    /// shown when `a` (hidden when not), heads-up display cleared.
    void Dia_Paused(bool a);
    /// The direction panel's play button: the interstitial, then the briefing.
    void PlayGame();
    /// The mission is won (see the algorithm in game_dialogs.cpp).
    void Dia_Success();
    /// The mission is lost.
    void Dia_Failed();
    /// Closing the health offer ends the mission as failed.
    void cross();
    /// Cargo delivered too early: the game-over dialog; game time keeps running.
    void Dia_GameOver();
    /// The clock ran out.
    void Dia_TimesUp();
    /// The nitro refill offer.
    void Dia_GetNitros();
    /// The health refill offer.
    void Dia_GetHealth();
    /// Closes the refill offers: the heads-up display back.
    void GameResume();
    /// Declines the nitro offer for the rest of the scene.
    void Nitrocross();

    /// To the main menu (build index 1).
    void Btn_Main();
    /// The same scene again.
    void Btn_Restart();
    /// The next build index, or this scene again when it is the second-to-last of the build or later.
    void Btn_Next();
    /// Closes the pause dialog: time, clock, controls and vehicles back.
    void Btn_Resume();

    /// Not started by the game: time scale 1, a wait of `delay`, then the camera and the display back.
    Sequence TimeNormilization(float delay);

private:
    void playResult(const AudioClipRef& clip);
    void showRecordedTime();
    int shownTime_ = -1;  // the second finalTime shows, so the label is only rewritten when it changes
};

/// The runner's pause dialog (runner scenes have no GameDialogs pause). Game time is not frozen: the runner's
/// movers and the score read-out are switched off instead.
class Paused : public Behaviour {
public:
    Ref<GameObject> paused;       ///< pause panel
    Ref<GameObject> PlayerPanel;  ///< runner controls
    Ref<GameObject> Charshadow;   ///< the runner's body

    void Dia_Paused();
    void Btn_Main();
    void Btn_Restart();
};

/// A failure cut-scene: 6 s later the view moves to the ending camera, 6 s after that the failure dialog (or,
/// in the scene at build index 4, the rate-us dialog) opens.
class missionfailed : public Behaviour {
public:
    Ref<GameObject> Robotcam;
    Ref<GameObject> MainCam;
    Ref<GameObject> endcam;
    Ref<GameObject> DiaRateus;

    /// Starts missionfailed1.
    void start() override;
    Sequence missionfailed1();
    Sequence missionfailed2();
};

/// What the failure cut-scene does at a build index.
enum class FailureEnding { none, failedDialog, rateUs };
/// 3 and 5 .. 10 open the failure dialog, 4 the rate-us dialog, others nothing.
FailureEnding failureEndingAt(int buildIndex);

/// Cargo targets of a build index: trucks and drums to deliver.
struct CargoTargets {
    int trucks = 0;
    int drums = 0;
    bool known = false;  ///< false below index 3: nothing is ever checked off
};
/// 3 → 0 trucks, 4 drums; 4 → 0, 10; 5 → 1, 5; above 5 → 2, 8.
CargoTargets cargoTargetsAt(int buildIndex);

/// The delivery area of the cargo missions (on its trigger volume): counts delivered trucks ("Basee") and
/// drums ("Cylinder021"); the loaded truck itself ("Base") arriving means game over.
class Failsucess : public Behaviour {
public:
    int totalemen = 0;  ///< trucks delivered
    int drumcount = 0;  ///< drums delivered
    Ref<Text> trucktext;
    Ref<Text> drumtext;
    int totaltruck = 0;
    int totaldrum = 0;
    bool checkdrum = false;
    bool checktruck = false;

    /// Targets by build index; both labels show "0/target".
    void start() override;
    void onTriggerEnter(Collider& other) override;
    /// Game over, vehicles frozen.
    void isfail();
    /// Success, vehicles frozen.
    void issucess();

private:
    void refreshLabels();
};

/// An empty placeholder some scenes carry.
class Pause : public Behaviour {};

}  // namespace steelshift
