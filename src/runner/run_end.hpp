#pragma once
// The beginning and the end of a run: the intro (`Start_Run`), the score read-out's switches, the failure
// dialog, the high score, the run settlement that banks the run's coins, the keys-paid continue
// (`KeysControl`), the finish (`DogRunMissionComplete`) and the end-of-run chests (`CoinsCounter`).
//
// The run settlement (after a water fall or a removal, and at the end of the continue's countdown):
//   1. the chest buttons come on;  2. the failure dialog opens on "MainCamera";
//   3. a score above the stored "HighScore" becomes the high score (an equal one does not);
//   4. once per caller: the run's coins are added to "TotalCoins";  5. the heading goes back to 0.

#include <string_view>

#include "platform/core/engine.hpp"
#include "shell/shared_statics.hpp"

namespace steelshift {

class Text;

/// Tag of the run's score object (CoinsUpdate, CoinsCounter, KeysControl).
inline constexpr std::string_view kScoreTag = "Score_update";

/// The end-of-run coin counter on the score object: the four chest buttons of the chest panel, the bonus
/// chest, and the count-ups on screen. The chests only count up on screen; the bonus chest adds 1750 coins
/// to the stored "TotalCoins". The counts run on the real clock, as the end screen has stopped game time.
class CoinsCounter : public Behaviour, public CoinsCounterStatics {
public:
    Ref<GameObject> magicboxbuttonss;                ///< the panel of end-of-run chest buttons
    Ref<GameObject> magicboxbtn1;                    ///< the bonus chest button
    Ref<GameObject> magicboxbtn2;                    ///< shown once all four chests are open
    Ref<GameObject> magicbuttonanim2;                ///< its animator plays a short highlight
    Ref<GameObject> open1, open2, open3, open4;      ///< open chest images
    Ref<GameObject> close1, close2, close3, close4;  ///< closed chest images
    float speed = 100.0f;                            ///< count-up speed, coins per second
    float count500 = 0.0f, count600 = 0.0f, count400 = 0.0f, count250 = 0.0f;
    bool finalcounter = false, counter500 = false, counter600 = false, counter400 = false, counter250 = false;
    float skipcounter = 0.0f;  ///< chest button presses

    void update() override;

    // The chest buttons.
    void magibox1btn();
    void magibox22btn();
    void magibox33btn();
    void magibox44btn();
    /// The bonus chest: 1750 coins, when the run earned it (a "500magicbox" pickup or the finish).
    void magibox2btn();

private:
    void openChest(int chest);
    Sequence coinscounstart();
};

/// The continue offer on the score object: the key bar with its button and a countdown dial. Paying a key
/// (`savemebtn`) drops the runner back into the centre lane; when the countdown runs out the run is settled.
class KeysControl : public Behaviour {
public:
    static constexpr float kCountdownSeconds = 4.0f;
    /// How high above its place the runner comes back in.
    static constexpr float kDropHeight = 50.0f;

    Ref<GameObject> Keybar;       ///< the save-me bar
    Ref<GameObject> keyhealth;    ///< the countdown dial (a Healthbar)
    Ref<GameObject> charshadow;   ///< the runner body
    Ref<GameObject> parachute;    ///< shown while the runner drops back in
    Ref<GameObject> robot1;       ///< run model
    Ref<GameObject> robot2;       ///< action model
    Ref<GameObject> robotPanel;   ///< runner controls
    Ref<GameObject> AJ1;          ///< hidden during the drop
    Ref<GameObject> keyparticle;  ///< the key effect
    int coincount = 0;            ///< 1 once the countdown's settlement banked the run's coins

    /// Starts the countdown (`delay1`): after 4 s the settlement runs and the key bar goes.
    void startCountdown();
    /// Save me: the ads, then, with a key left, the key is paid and the runner comes back.
    void savemebtn();

private:
    Sequence delay1();
    Sequence savemeend1();
    Sequence savemeend2();
};

/// The finish of a course, on "Complete1" (a trigger: the finish camera) and "Complete2" (solid: the run
/// ends in success inside the failure dialog, "Openedlevels" grows by one and the course variant advances).
class DogRunMissionComplete : public Behaviour {
public:
    Ref<GameObject> successcontent, magicbox, magicboxin;  ///< the success parts of the end screen
    Ref<GameObject> robotPanel;
    Ref<GameObject> MainCam;  ///< camera with the vehicle camera controller
    Ref<GameObject> cmpcam;   ///< the finish camera point
    int openlevels = 0, openlevels2 = 0, openlevels3 = 0;
    Ref<Text> openlevelno;  ///< shows the stored level count

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

private:
    void finish();
    Sequence Contentstrue();
};

/// The run's intro: the camera on its intro points, then the play button.
class Start_Run : public Behaviour {
public:
    Ref<GameObject> introcamera;   ///< first intro point (carries a PositionTween)
    Ref<GameObject> introcamera2;  ///< second intro point
    Ref<GameObject> RobotCam;
    Ref<GameObject> MainCam;
    Ref<GameObject> diamission;  ///< the mission briefing dialog
    Ref<GameObject> playbutton;

    void start() override;
    /// The play button.
    void playbtn();

private:
    Sequence Delay2();
};

/// Disables the score read-out (CoinsUpdate on "Score_update"): the score stops counting.
void stopScore(const Behaviour& self);
/// Opens the failure dialog of the GameDialogs on `holder` (a missing holder or dialog: a debug line).
void openFailureDialog(const Behaviour& self, GameObject* holder);
/// The high-score rule: a score above the stored "HighScore" (the score itself is the default) switches on
/// the read-out's `Congrates` and is stored; with `showText` the read-out's `highscoretxt` shows it. Returns
/// whether the score was new.
bool recordHighScore(const Behaviour& self, bool showText);
/// The run settlement of `owner` (see the top of this file). `coincount` guards the banking (once per
/// owner); `hideAfterDialog` is switched off right after the dialog opens (the continue's key bar).
void runSettlement(Behaviour& owner, int& coincount, const Ref<GameObject>& hideAfterDialog = {});
/// Step 4 of the settlement without its guard: adds the run's coins (CoinsUpdate.NumberOfcoins) to the stored
/// "TotalCoins", shows the new total, and above 60 coins sets the coin counter's speed to half their number.
/// Returns the run's coins.
int bankRunCoins(const Behaviour& self);
/// True while the robot controller says its player is running (the runner's stand-up pose reads it).
bool playerIsRunning();

}  // namespace steelshift
