#pragma once
// The end of a run: the score read-out's switches, the failure dialog, the high score, the run settlement
// that banks the run's coins, and the two behaviours of the score object the obstacles start: the continue
// offer's countdown (`KeysControl`) and the end-of-run coin counter (`CoinsCounter`).
//
// The run settlement (after a water fall or a removal, and at the end of the continue's countdown):
//   1. the chest buttons come on;  2. the failure dialog opens on "MainCamera";
//   3. a score above the stored "HighScore" becomes the high score (an equal one does not);
//   4. once per caller: the run's coins are added to "TotalCoins";  5. the heading goes back to 0.

#include <string_view>

#include "platform/core/engine.hpp"
#include "shell/shared_statics.hpp"

namespace steelshift {

/// Tag of the run's score object (CoinsUpdate, CoinsCounter, KeysControl).
inline constexpr std::string_view kScoreTag = "Score_update";

/// The end-of-run coin counter on the score object. Its chest buttons and the count-up on screen belong to
/// the run's completion; the settlement switches the chest panel on and sets the count-up speed.
/// `count1` (the displayed running total, whole coins) lives with the shell's read-out, which sets it.
class CoinsCounter : public Behaviour, public CoinsCounterStatics {
public:
    Ref<GameObject> magicboxbuttonss;  ///< the panel of end-of-run chest buttons
    Ref<GameObject> magicboxbtn1;      ///< the bonus chest button
    Ref<GameObject> magicboxbtn2;      ///< shown once all four chests are open
    Ref<GameObject> magicbuttonanim2;  ///< its animator plays a short highlight
    float speed = 100.0f;              ///< count-up speed, coins per second
};

/// The continue offer on the score object: the key bar with its button and a countdown dial; when the
/// countdown runs out the run is settled.
class KeysControl : public Behaviour {
public:
    static constexpr float kCountdownSeconds = 4.0f;

    Ref<GameObject> Keybar;     ///< the save-me bar
    Ref<GameObject> keyhealth;  ///< the countdown dial (a Healthbar)
    int coincount = 0;          ///< 1 once the countdown's settlement banked the run's coins

    /// Starts the countdown (`delay1`): after 4 s the settlement runs and the key bar goes.
    void startCountdown();

private:
    Sequence delay1();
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
