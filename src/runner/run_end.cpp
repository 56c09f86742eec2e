/*
 * Handles how a run begins and ends: the intro camera before play, the settlement after a failure,
 * the key-paid continue, the chest count-ups and the finish line. After a failure, a countdown
 * leads to runSettlement unless savemebtn spends a stored key first and drops the runner back onto
 * the course. The chest buttons and the finish work on one CoinsCounter, found through the score
 * tag, whose per-frame update turns the started counts into label text. Saved totals live in the
 * progress store, with static fields of CoinsUpdate mirroring them. Waits that must go on while
 * the end dialog has stopped game time use realSeconds, the others use seconds.
 */
#include "runner/run_end.hpp"

#include "platform/animation/animator.hpp"
#include "platform/kits/position_tween.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/store/store_service.hpp"
#include "platform/ui/graphics.hpp"
#include "player/cameras.hpp"
#include "progress/progress_keys.hpp"
#include "runner/obstacles.hpp"
#include "runner/pickups.hpp"
#include "runner/runner_controller.hpp"
#include "shell/game_dialogs.hpp"
#include "shell/helpers.hpp"
#include "shell/score.hpp"

namespace steelshift {

namespace {

// Passes null through, so the result of findWithTag can be handed in directly and one check at the
// caller covers both a missing object and a missing component.
template <class T>
T* componentOf(GameObject* object) {
    return object ? object->getComponent<T>() : nullptr;
}

template <class T>
T* componentOf(const Ref<GameObject>& object) {
    return object ? object->getComponent<T>() : nullptr;
}

void setOn(const Ref<GameObject>& object, bool on) {
    if (object) object->setActive(on);
}

void show(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// The chest count-up starts a second after the settlement and its highlight plays for 1.5 s. The failure
// dialog has stopped game time by then, so these waits are on the real clock.
Sequence animstop(Ref<Animator> highlight) {
    co_await realSeconds(1.5f);
    if (highlight) highlight->setEnabled(false);
}

// Unlike the CoinsCounter member of the same name, this one works from any owner and leaves
// finalcounter as it is: it only enables the counter on the score object and flashes the
// highlight. Without a counter or a highlight it ends early.
Sequence coinscounstart(Behaviour& owner) {
    co_await realSeconds(1.0f);
    auto* counter = owner.world().findWithTag(kScoreTag)
                        ? owner.world().findWithTag(kScoreTag)->getComponent<CoinsCounter>()
                        : nullptr;
    if (!counter) co_return;
    counter->setEnabled(true);
    Animator* highlight =
        counter->magicbuttonanim2 ? counter->magicbuttonanim2->getComponent<Animator>() : nullptr;
    if (!highlight) co_return;
    highlight->setEnabled(true);
    owner.startSequence("animstop", animstop(*highlight));
}

}  // namespace

// `coincount` is the caller's own once-only mark. The dialog, the high score and the yRotation
// reset happen on every call, but the coins are banked only while it is 0, and it is then set to
// 1. A second settlement with the same variable therefore cannot pay the same run twice.
void runSettlement(Behaviour& owner, int& coincount, const Ref<GameObject>& hideAfterDialog) {
    World& w = owner.world();
    GameObject* score = w.findWithTag(kScoreTag);
    CoinsCounter* counter = score ? score->getComponent<CoinsCounter>() : nullptr;
    if (counter && counter->magicboxbuttonss) counter->magicboxbuttonss->setActive(true);
    openFailureDialog(owner, w.findWithTag("MainCamera"));
    if (hideAfterDialog) hideAfterDialog->setActive(false);
    recordHighScore(owner, true);
    if (coincount == 0) {
        const int coins = bankRunCoins(owner);
        // With FiveHcoins set the count-up is held back here, because magibox2btn first adds the
        // chest bonus and then starts its own.
        if (!(SwatControllertest::FiveHcoins || SwatControllertest::TenHcoins))
            owner.startSequence("coinscounstart", coinscounstart(owner));
        coincount = 1;
        owner.trace().emit("runner",
                           {{"op", "settlement"}, {"obstacle", owner.gameObject().name()}, {"coins", coins}});
    } else {
        traceRunner(owner, "settlement", "obstacle", owner.gameObject().name());
    }
    SwatControllertest::yRotation = 0.0f;
}

void KeysControl::startCountdown() {
    startSequence("delay1", delay1());
}

// This wait is the window in which savemebtn can act: that method stops the object's sequences, so
// the settlement below is never reached once a key is spent.
Sequence KeysControl::delay1() {
    co_await seconds(kCountdownSeconds);
    runSettlement(*this, coincount, Keybar);
}

namespace {

void showKeys(const Behaviour& self) {
    CoinsUpdate* score = componentOf<CoinsUpdate>(self.world().findWithTag(kScoreTag));
    if (!score) return;
    const std::string keys =
        std::to_string(self.store().GetInt(progress::kTotalKeys, CoinsUpdate::numberofkeys));
    show(score->totalkeystxt, keys);
    show(score->totalkeystxt2, keys);
}

}  // namespace

void KeysControl::savemebtn() {
    // The continue always costs an interstitial, paid or not.
    showBannerAndSelectionAd(engine());
    ProgressStore& s = store();
    if (s.GetInt(progress::kTotalKeys, CoinsUpdate::numberofkeys) <= 0) {
        traceRunner(*this, "save_me", "keys", "none");
        return;  // no key: the countdown goes on
    }
    // Ends the pending delay1 so that the run is not settled after the player has paid. It has to
    // come before savemeend1 is started, or that sequence would be stopped as well.
    stopAllSequences();
    setOn(Keybar, false);
    startSequence("savemeend1", savemeend1());
    setOn(keyparticle, true);
    if (auto* body = componentOf<Rigidbody>(charshadow)) body->setUseGravity(true);
    // The check above guarantees at least one key, so the result never drops below 0. The static
    // and the store are both updated before showKeys reads the count back.
    CoinsUpdate::numberofkeys = s.GetInt(progress::kTotalKeys, CoinsUpdate::numberofkeys) - 1;
    s.SetInt(progress::kTotalKeys, CoinsUpdate::numberofkeys);
    showKeys(*this);
    traceRunner(*this, "save_me", "keys", std::to_string(CoinsUpdate::numberofkeys));
}

// Undoes the failed state 1.5 s after the key is paid: the runner is moved to the centre lane and
// lifted, then its body, score, control and running animation are switched back on. AJ1 stays
// hidden and Isjump stays true until savemeend2 ends the parachute drop another 1.5 s later.
Sequence KeysControl::savemeend1() {
    co_await seconds(1.5f);
    SwatControllertest::Isjump = true;  // no extra pull during the drop
    stopAllSequences();
    setOn(keyparticle, false);
    GameObject* runner = charshadow.get();
    if (auto* mover = componentOf<PlayerMover>(runner)) mover->setEnabled(true);
    setOn(AJ1, false);
    if (runner) {
        runner->setActive(true);
        Transform& t = runner->transform();
        const Vec3 p = t.localPosition();
        t.setLocalPosition({0.0f, p.y + kDropHeight, p.z});  // the centre lane, high above
        if (auto* capsule = runner->getComponent<CapsuleCollider>()) capsule->setEnabled(true);
        if (auto* body = runner->getComponent<Rigidbody>()) {
            // Clearing the constraints lets the body move and fall again; rotation is then frozen
            // so that it cannot tip over on the way down.
            body->setConstraints(RigidbodyConstraints::None);
            body->setConstraints(RigidbodyConstraints::FreezeRotation);
        }
    }
    setOn(parachute, true);
    if (auto* score = componentOf<CoinsUpdate>(world().findWithTag(kScoreTag))) score->setEnabled(true);
    if (auto* control = componentOf<SwatControllertest>(world().findWithTag(kRunnerControlTag)))
        control->setEnabled(true);
    Playerhit::IsDeath = false;
    if (auto* action = componentOf<Animator>(robot2)) action->setEnabled(false);
    if (auto* run = componentOf<Animator>(robot1)) {
        run->setEnabled(true);
        run->play("Running", 0.0f);
    }
    setOn(robotPanel, true);
    // Started only after the stopAllSequences above, which would otherwise end it and leave the
    // parachute out and Isjump set.
    startSequence("savemeend2", savemeend2());
    traceRunner(*this, "continue");
}

Sequence KeysControl::savemeend2() {
    co_await seconds(1.5f);
    SwatControllertest::Isjump = false;
    setOn(AJ1, true);
    setOn(parachute, false);
}

// --- CoinsCounter
// --------------------------------------------------------------------------------------------

namespace {

// The four chest buttons: which images they swap, the count-up speed they set, and the counter they start
// with the value it counts up to (it stops at the first value at or above it).
struct Chest {
    // Members are held as pointers to members, so one table row can drive whichever CoinsCounter
    // or CoinsUpdate is found at run time.
    Ref<GameObject> CoinsCounter::*open;
    Ref<GameObject> CoinsCounter::*close;
    float speed;
    bool CoinsCounter::*counter;
    float CoinsCounter::*count;
    float limit;
    Ref<Text> CoinsUpdate::*label;
};
// Rows are in button order, so index 0 belongs to magibox1btn and index 3 to magibox44btn. Each
// speed is half the nominal amount, which makes a count last about two seconds: 500 at 250 per
// second, or 250 at 125.
const Chest kChests[] = {
    {&CoinsCounter::open1, &CoinsCounter::close1, 250.0f, &CoinsCounter::counter500, &CoinsCounter::count500,
     501.0f, &CoinsUpdate::countercoinstxt500},
    {&CoinsCounter::open2, &CoinsCounter::close2, 300.0f, &CoinsCounter::counter600, &CoinsCounter::count600,
     601.0f, &CoinsUpdate::countercoinstxt600},
    {&CoinsCounter::open3, &CoinsCounter::close3, 200.0f, &CoinsCounter::counter400, &CoinsCounter::count400,
     401.0f, &CoinsUpdate::countercoinstxt400},
    {&CoinsCounter::open4, &CoinsCounter::close4, 125.0f, &CoinsCounter::counter250, &CoinsCounter::count250,
     251.0f, &CoinsUpdate::countercoinstxt250},
};

// Drops the fraction rather than rounding, so 7.9 shows as "7".
std::string whole(float value) {
    return std::to_string(static_cast<long long>(value));
}

}  // namespace

// `chest` indexes kChests unchecked and must be 0 to 3. The images and skipcounter belong to the
// copy whose button was pressed, while speed and the counting flag go to the copy on the score
// object. The fourth opening brings up magicboxbtn2.
void CoinsCounter::openChest(int chest) {
    const Chest& c = kChests[chest];
    setOn(this->*c.close, false);
    setOn(this->*c.open, true);
    skipcounter += 1.0f;
    // The counter on the score object is the one that counts (the buttons may sit on another copy).
    CoinsCounter* counter = componentOf<CoinsCounter>(world().findWithTag(kScoreTag));
    if (!counter) counter = this;
    // One speed serves all counts of this counter, so the chest opened last sets the pace for
    // those still running.
    counter->speed = c.speed;
    counter->*c.counter = true;
    counter->setEnabled(true);
    if (skipcounter == 4.0f) setOn(magicboxbtn2, true);
    traceRunner(*this, "chest", "chest", std::to_string(chest + 1));
}

void CoinsCounter::magibox1btn() {
    openChest(0);
}
void CoinsCounter::magibox22btn() {
    openChest(1);
}
void CoinsCounter::magibox33btn() {
    openChest(2);
}
void CoinsCounter::magibox44btn() {
    openChest(3);
}

// Pays the bonus for a finished course; without FiveHcoins it does nothing. The 1750 equals 500 +
// 600 + 400 + 250, the nominal amounts of the four chests, whose own counts only change labels. It
// goes to both the run's coins and the stored total.
void CoinsCounter::magibox2btn() {
    if (!SwatControllertest::FiveHcoins) return;
    setOn(magicboxbtn1, false);
    CoinsUpdate::NumberOfcoins += 1750;
    // Half the run's coins per second, by integer division: 250 coins plus 1750 make 2000, so the
    // speed is 1000.
    speed = static_cast<float>(CoinsUpdate::NumberOfcoins / 2);
    ProgressStore& s = store();
    CoinsUpdate::Totallcoins = s.GetInt(progress::kTotalCoins, CoinsUpdate::Totallcoins) + 1750;
    if (auto* score = componentOf<CoinsUpdate>(world().findWithTag(kScoreTag)))
        show(score->CoinsText2, std::to_string(CoinsUpdate::NumberOfcoins));
    s.SetInt(progress::kTotalCoins, CoinsUpdate::Totallcoins);
    // Sets the value at which update() ends the final count, so it must be in place before
    // coinscounstart sets finalcounter.
    CoinsUpdate::Totallcoins3 = s.GetInt(progress::kTotalCoins, CoinsUpdate::Totallcoins);
    startSequence("coinscounstart", coinscounstart());
    traceRunner(*this, "chest", "chest", "bonus");
}

Sequence CoinsCounter::coinscounstart() {
    co_await realSeconds(0.6f);
    finalcounter = true;
    setEnabled(true);
    Animator* highlight = componentOf<Animator>(magicbuttonanim2);
    if (!highlight) co_return;
    highlight->setEnabled(true);
    co_await realSeconds(1.5f);
    highlight->setEnabled(false);
}

void CoinsCounter::update() {
    // The end screen has stopped game time: the counts run on the real frame time.
    const float step = speed * time().realFrameTime();
    CoinsUpdate* score = componentOf<CoinsUpdate>(world().findWithTag(kScoreTag));
    if (finalcounter && count1 <= static_cast<float>(CoinsUpdate::Totallcoins3)) {
        count1 += step;
        if (score) show(score->countercoinstxt, whole(count1));
    }
    // A count takes its last step from below the limit and may end past it. From 0 at 250 per
    // second with 0.02 s frames the step is 5: 500 is still below 501, so the count stops at 505.
    // A missing score object only skips the label; the count still advances.
    for (const Chest& c : kChests) {
        if (!(this->*c.counter) || this->*c.count >= c.limit) continue;
        this->*c.count += step;
        if (score) show(score->*c.label, whole(this->*c.count));
    }
}

// --- DogRunMissionComplete
// -----------------------------------------------------------------------------------

void DogRunMissionComplete::start() {
    ProgressStore& s = store();
    // Makes the stored number at least 1 on a first run, so that finishing the course stores 2.
    if (s.GetInt(progress::kOpenedlevels, openlevels) == 0) s.SetInt(progress::kOpenedlevels, 1);
    // finish() adds 1 to this snapshot instead of to the current stored value, so a second
    // collision with the finish writes the same number again.
    openlevels2 = s.GetInt(progress::kOpenedlevels, openlevels);
}

// The finish is two objects sharing this class and told apart by name: the trigger "Complete1"
// only moves the camera, and the solid "Complete2" ends the run.
void DogRunMissionComplete::onTriggerEnter(Collider& other) {
    if (!isPlayer(other.gameObject()) || gameObject().name() != "Complete1") return;
    fixCameraAt(MainCam.get(), cmpcam.get());
    traceRunner(*this, "finish_camera");
}

void DogRunMissionComplete::onCollisionEnter(const Collision& collision) {
    if (!isPlayer(collision.gameObject()) || gameObject().name() != "Complete2") return;
    finish();
}

// Opens the same dialog as a failure, but with the success content and chests switched on first.
// The runner is then held still: velocity cleared, body frozen, and the mover, control and input
// components disabled.
void DogRunMissionComplete::finish() {
    SwatControllertest::FiveHcoins = true;
    ProgressStore& s = store();
    s.SetInt(progress::kOpenedlevels, openlevels2 + 1);
    show(openlevelno, std::to_string(s.GetInt(progress::kOpenedlevels, openlevels)));
    GameObject* scoreObject = world().findWithTag(kScoreTag);
    if (auto* counter = componentOf<CoinsCounter>(scoreObject)) setOn(counter->magicboxbuttonss, true);
    setOn(successcontent, true);
    setOn(magicbox, true);
    setOn(magicboxin, true);
    openFailureDialog(*this, world().findWithTag("MainCamera"));
    GameObject* runner = findPlayer(world());
    if (auto* body = componentOf<Rigidbody>(runner)) {
        body->setVelocity(Vec3(0.0f));
        body->setConstraints(RigidbodyConstraints::FreezeAll);
    }
    if (auto* mover = componentOf<PlayerMover>(runner)) mover->setEnabled(false);
    if (auto* control = componentOf<SwatControllertest>(world().findWithTag(kRunnerControlTag))) {
        control->setEnabled(false);
        control->stopAllSequences();
    }
    if (auto* up = componentOf<RobotUP>(runner)) up->setEnabled(false);
    if (auto* sideways = componentOf<PlayerLeftRight>(runner)) sideways->setEnabled(false);
    if (auto* swipes = componentOf<SwipeScript>(runner)) swipes->setEnabled(false);
    stopScore(*this);
    setOn(robotPanel, false);
    traceRunner(*this, "finish", "openedlevels", std::to_string(s.GetInt(progress::kOpenedlevels, 0)));
    // The variant cycles 1, 2, 3, 4 and back to 1. Values 1 to 3 go up by one through
    // Contentstrue, 4 wraps at once, and any other value is left alone.
    if (SkyContStatics::loadlevelno >= 1 && SkyContStatics::loadlevelno <= 3) {
        startSequence("Contentstrue", Contentstrue());
    } else if (SkyContStatics::loadlevelno == 4) {
        SkyContStatics::loadlevelno = 1;
        traceRunner(*this, "variant", "variant", "1");
    }
}

Sequence DogRunMissionComplete::Contentstrue() {
    // Two seconds on the real clock: the end screen has stopped game time, which would hold the variant.
    co_await realSeconds(2.0f);
    ++SkyContStatics::loadlevelno;
    traceRunner(*this, "variant", "variant", std::to_string(SkyContStatics::loadlevelno));
}

// --- Start_Run
// -----------------------------------------------------------------------------------------------

void Start_Run::start() {
    // The intro holds the main camera at introcamera for a second, then Delay2 moves it to
    // introcamera2 and offers the play button.
    setOn(RobotCam, false);
    setOn(MainCam, true);
    fixCameraAt(MainCam.get(), introcamera.get());
    startSequence("Delay2", Delay2());
}

Sequence Start_Run::Delay2() {
    co_await seconds(1.0f);
    if (auto* tween = componentOf<PositionTween>(introcamera)) tween->setEnabled(false);
    fixCameraAt(MainCam.get(), introcamera2.get());
    setOn(playbutton, true);
}

void Start_Run::playbtn() {
    // Stops Delay2 if it is still waiting; otherwise it would move the camera and show the play
    // button again after play has begun.
    stopAllSequences();
    setOn(playbutton, false);
    if (auto* a = componentOf<Animator>(world().findWithTag("walkonly"))) a->setEnabled(false);
    for (std::string_view tag : {std::string_view(kPlayerTag), std::string_view("char_shadow_child")})
        if (auto* a = componentOf<Animator>(world().findWithTag(tag))) a->setEnabled(true);
    if (auto* orbit = componentOf<ThirdPersonOrbitCam>(world().findWithTag("MainCamera")))
        orbit->camOffset.z = -2.9f;
    setOn(diamission, true);
    traceRunner(*this, "play");
}

}  // namespace steelshift
