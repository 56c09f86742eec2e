/*
 * Runs the pause, end and refill dialogs of a mission scene over shared switches: the time scale,
 * startmission::again, TimeController::isGamePaused and diaCalled. Gameplay can reach the
 * controller by tag through findGameDialogs; the pause and end dialogs request ads, show a panel
 * and clear the display. Their buttons then resume play or load a scene, where start() resets the
 * state. Failsucess counts deliveries until it asks for success or game over, and missionfailed
 * leads to a failure or rate-us dialog after two timed stages. The runner's Paused switches single
 * behaviours off instead of stopping time.
 */
#include "shell/game_dialogs.hpp"

#include <string>

#include "ads/ad_placements.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/store/store_service.hpp"
#include "platform/ui/graphics.hpp"
#include "platform/vehicles/vehicle_camera.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "progress/progress_keys.hpp"
#include "shell/main_menu.hpp"
#include "shell/mission_roles.hpp"
#include "shell/mission_start.hpp"
#include "shell/progress_rules.hpp"
#include "shell/score.hpp"
#include "shell/selection.hpp"
#include "shell/shared_statics.hpp"

namespace steelshift {

// `operation` serves only the debug line, so a log tells which caller found no controller. The
// tagged object may exist without the component; both cases return null.
GameDialogs* findGameDialogs(Behaviour& caller, std::string_view operation) {
    GameObject* cam = caller.world().findWithTag(kMainCameraTag);
    GameDialogs* dialogs = cam ? cam->getComponent<GameDialogs>() : nullptr;
    if (!dialogs) caller.log().debug(operation, ": no GameDialogs on an object tagged \"MainCamera\"");
    return dialogs;
}

bool switchVehicles(Behaviour& caller, bool on) {
    GameObject* holder = caller.world().findWithTag(VehicleManager::kTag);
    VehicleManager* manager = holder ? holder->getComponent<VehicleManager>() : nullptr;
    if (!manager) {
        caller.log().debug("'", caller.gameObject().name(), "': no vehicle manager tagged \"VManager\"");
        return false;
    }
    if (on)
        manager->selectonvehicle();
    else
        manager->selectoffvehicle();
    return true;
}

// --- DialogTrace -------------------------------------------------------------------

void DialogTrace::onEnable() {
    // Fires from the panel's own activation, so the dialog methods only switch panels and need no
    // trace call of their own.
    trace().emit("dialog", {{"name", dialogName}, {"op", "open"}});
}

void DialogTrace::onDisable() {
    trace().emit("dialog", {{"name", dialogName}, {"op", "close"}});
}

// --- GameDialogs -------------------------------------------------------------------

void GameDialogs::awake() {
    MoPubAds::hideBanner(engine());
}

void GameDialogs::start() {
    DestroyControllerStatics::canPlayerAttack = true;
    // Btn_Next loads a scene without touching the time scale, which Dia_Success left at 0. This
    // line gets play moving again in the new scene.
    time().setScale(1);
    isGameOver = false;
    // Dia_Success and Dia_Failed open nothing while this is true, so it must be false before play
    // can end.
    diaCalled = false;
    NitroControler = true;
    levelStart = false;
    IndexZoom = 0;
    zooming = false;
    noOfbullets = maxBullets;
    noOfmissiles = maxMissiles;
    if (auto* camera = gameObject().getComponent<Camera>()) fovTemp = camera->fieldOfView();
}

void GameDialogs::update() {
    // A time scale of 0 marks a frozen game, so time spent under a freezing dialog is not
    // recorded. The cast drops the fraction: 12.9 seconds show as 12.
    if (time().scale() != 0.0f) {
        mtime += time().frameTime();
        timeGame = static_cast<int>(mtime);
        showRecordedTime();
    }
    if (!input().keyDown(Key::Escape)) return;
    playButtonSound(*this, buttonSound);
    // Only free play pauses: a dialog already showing (again is true) keeps the player where they are. The
    // refill offers leave again alone, so they are asked here; a pause under an offer would come back with
    // the controls over it when the offer closes.
    if (startmission::again) return;
    for (const Ref<GameObject>* offer : {&DiagetHealth, &GetMoreNitros})
        if (GameObject* o = offer->get(); o && o->activeInHierarchy()) return;
    // Dia_Paused returns before ClearUI when the scene has no vehicle manager. The button and the
    // controls are therefore switched off here as well, and do not depend on that call reaching
    // its end.
    TimeController::isGamePaused = true;
    setActiveIfThere(btn_Paused, false);
    Dia_Paused(true);
    time().setScale(0);
    startmission::again = true;
    setActiveIfThere(GameControls, false);
}

void GameDialogs::showRecordedTime() {
    // shownTime_ starts at -1, so second 0 is written too. It is updated only once a label is
    // found, which means a label assigned later still gets the current second on the next update.
    if (timeGame == shownTime_) return;
    Text* label = finalTime.get();
    if (!label) return;
    shownTime_ = timeGame;
    label->text = "Time recorded: " + std::to_string(timeGame) + " Sec";
}

void GameDialogs::ClearUI() {
    setActiveIfThere(btn_Paused, false);
    setActiveIfThere(timebg, false);
    setActiveIfThere(GameControls, false);
}

void GameDialogs::ShowUI() {
    setActiveIfThere(timebg, true);
    setActiveIfThere(GameControls, true);
}

void GameDialogs::ShowAdd() {
    setActiveIfThere(btn_Paused, false);
}

void GameDialogs::InnerView() {}

// Btn_Resume also comes through here, with `a` false, to hide the panel. That call repeats the ad
// requests, freezes time and sets again to true, so the caller has to undo those effects
// afterwards.
void GameDialogs::Dia_Paused(bool a) {
    MoPubAds::initBigBanner(engine(), MoPubAds::_bannerAdUnitId, AdPosition::TopLeft);
    log().debug("SBB DP");
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnGpEndId);
    startmission::again = true;
    setActiveIfThere(timebg, false);
    time().setScale(0);
    if (!switchVehicles(*this, false)) return;
    setActiveIfThere(paused, a);
    ClearUI();
}

void GameDialogs::PlayGame() {
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnGpEndId);
    levelStart = true;
    setActiveIfThere(DirectionPanal, false);
    setActiveIfThere(DialogMission, true);
}

// The result sound plays from the audio source on the tagged camera object and replaces the clip
// that source held. Without a source only the sound is lost; the dialog still opens.
void GameDialogs::playResult(const AudioClipRef& clip) {
    GameObject* holder = world().findWithTag(kMainCameraTag);
    auto* source = holder ? holder->getComponent<AudioSource>() : nullptr;
    if (!source) {
        log().debug("GameDialogs: no audio source on an object tagged \"MainCamera\" for the result sound");
        return;
    }
    source->setClip(clip);
    source->play();
}

void GameDialogs::Dia_Success() {
    MoPubAds::initBigBanner(engine(), MoPubAds::_bannerAdUnitId, AdPosition::TopLeft);
    log().debug("SBB DS");
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnGpEndId);
    // Failsucess can ask for success again on later trigger entries, because its flags stay set.
    // This return keeps the panel, the sounds and the stored progress to one time per scene start.
    if (diaCalled) return;

    startmission::again = true;
    diaCalled = true;
    isGameOver = true;
    ClearUI();
    TimeController::isGamePaused = true;
    playButtonSound(*this, lvlComplete);
    setActiveIfThere(success, true);

    // The active scene's index and the scene count are read here, while the finished level is
    // still the active scene. Keep this below the diaCalled check, or repeated calls would store
    // again.
    progress::storeLevelProgress(store(), MissionOneSelection::SelectedPlayer, scenes().activeIndex(),
                                 scenes().count(), MissionOneSelection::MissionOpen);

    playResult(lvlComplete);
    setActiveIfThere(GameControls, false);
    setActiveIfThere(timebg, false);
    setActiveIfThere(btn_Paused, false);
    log().debug(store().GetInt(progress::kCash));
    ShowAdd();
    time().setScale(0);
}

void GameDialogs::Dia_Failed() {
    MoPubAds::hideBanner(engine());
    MoPubAds::showBigBanner(engine());
    log().debug("SBB DF");
    MoPubAds::showBanner(engine());
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnGpEndId);
    // The flag is shared with Dia_Success, so whichever result comes first stands: a failure
    // reported after a success leaves the success panel alone.
    if (diaCalled) return;

    diaCalled = true;
    isGameOver = true;
    TimeController::isGamePaused = true;
    playButtonSound(*this, lvlfail);
    setActiveIfThere(timebg, false);
    setActiveIfThere(GameControls, false);
    setActiveIfThere(failed, true);
    playResult(lvlfail);
    ShowAdd();
    startmission::again = true;
    ClearUI();
    time().setScale(0);
}

void GameDialogs::cross() {
    playButtonSound(*this, buttonSound);
    // Dia_Failed does not touch the health offer, so it is closed here first; otherwise it would
    // stay up along with the failure panel.
    setActiveIfThere(DiagetHealth, false);
    Dia_Failed();
}

// Neither reads nor sets diaCalled and leaves the time scale as it is. Stopping the vehicle is
// left to the caller, as Failsucess::isfail does.
void GameDialogs::Dia_GameOver() {
    MoPubAds::showBanner(engine());
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnGpEndId);
    startmission::again = true;
    TimeController::isGamePaused = true;
    setActiveIfThere(gameover, true);
    ShowAdd();
    ClearUI();
}

void GameDialogs::Dia_TimesUp() {
    MoPubAds::showBanner(engine());
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnGpEndId);
    startmission::again = true;
    playButtonSound(*this, lvlfail);
    TimeController::isGamePaused = true;
    // Freezing time, showing the panel and hiding the controls come before the vehicle check, so
    // they take effect in scenes without a vehicle manager too. The result sound and the rest of
    // the clearing follow only when a manager was found.
    time().setScale(0);
    setActiveIfThere(timesup, true);
    setActiveIfThere(GameControls, false);
    if (!switchVehicles(*this, false)) return;
    playResult(lvlfail);
    setActiveIfThere(timebg, false);
    setActiveIfThere(btn_Paused, false);
    ClearUI();
    ShowAdd();
}

// The time scale is left alone, so mtime goes on counting under the offer if time was running.
// GameResume is the counterpart that closes it.
void GameDialogs::Dia_GetNitros() {
    setActiveIfThere(btn_Paused, false);
    setActiveIfThere(GetMoreNitros, true);
    setActiveIfThere(timebg, false);
    ClearUI();
    setActiveIfThere(GameControls, false);
}

void GameDialogs::Dia_GetHealth() {
    setActiveIfThere(btn_Paused, false);
    setActiveIfThere(DiagetHealth, true);
    setActiveIfThere(timebg, false);
    ClearUI();
    setActiveIfThere(GameControls, false);
}

// Closes both offers whichever one was open, so either can end here. ShowUI does not cover the
// pause button, which is why it is switched on separately. Time scale and pause flags are not
// changed.
void GameDialogs::GameResume() {
    setActiveIfThere(GetMoreNitros, false);
    setActiveIfThere(btn_Paused, true);
    setActiveIfThere(DiagetHealth, false);
    setActiveIfThere(timebg, true);
    ShowUI();
    setActiveIfThere(GameControls, true);
    setActiveIfThere(zoomSprite, true);
}

void GameDialogs::Nitrocross() {
    playButtonSound(*this, buttonSound);
    setActiveIfThere(GetMoreNitros, false);
    // The flag is static and outlives this object; the next start() of a GameDialogs sets it back
    // to true.
    NitroControler = false;
    GameResume();
}

void GameDialogs::Btn_Main() {
    playButtonSound(*this, buttonSound);
    MoPubAds::initBanner(engine(), MoPubAds::_bannerAdUnitId, AdPosition::TopLeft);
    log().debug("HBB BM");
    // The dialogs froze game time; the menu's own waits run on it, so it must run again there.
    time().setScale(1);
    scenes().load(1);
}

void GameDialogs::Btn_Restart() {
    MoPubAds::hideBanner2(engine());
    MoPubAds::hideBigBanner(engine());
    MoPubAds::showBanner(engine());
    log().debug("HBB BR");
    playButtonSound(*this, buttonSound);
    // The end dialogs leave the scale at 0. It is released before the load, so the reloaded scene
    // does not begin frozen.
    time().setScale(1);
    scenes().load(scenes().activeIndex());
    ads = !ads;
}

void GameDialogs::Btn_Next() {
    MoPubAds::initBanner(engine(), MoPubAds::_bannerAdUnitId, AdPosition::TopLeft);
    log().debug("HBB BN");
    playButtonSound(*this, buttonSound);
    // With 12 scenes in the build, index 9 loads 10, while 10 and 11 load themselves again.
    const int index = scenes().activeIndex();
    // The last two scenes of the build replay themselves: there is no further level to go on to.
    scenes().load(index < scenes().count() - 2 ? index + 1 : index);
}

void GameDialogs::Btn_Resume() {
    playButtonSound(*this, buttonSound);
    // Must come first: it hides the panel but also freezes time, stops the vehicles and clears the
    // display. The lines below reverse each of these, and moving them above this call would leave
    // the game paused.
    Dia_Paused(false);
    ShowUI();
    setActiveIfThere(btn_Paused, true);
    TimeController::isGamePaused = false;
    time().setScale(1);
    switchVehicles(*this, true);
    setActiveIfThere(timebg, true);
    // update() ignores the Escape key while this is true, so clearing it is what allows the next
    // pause.
    startmission::again = false;
    setActiveIfThere(GameControls, true);
    MoPubAds::hideBanner(engine());
}

Sequence GameDialogs::TimeNormilization(float delay) {
    log().debug("Corotuine called");
    // Time is released both before and after the wait, so a freeze that set in during the delay is
    // lifted as well.
    time().setScale(1);
    co_await seconds(delay);
    log().debug("Corotuine Ended");
    time().setScale(1);
    if (auto* camera = gameObject().getComponent<Camera>()) camera->setEnabled(true);
    ShowUI();
}

// --- Paused ------------------------------------------------------------------------

void Paused::Dia_Paused() {
    MoPubAds::hideBanner(engine());
    MoPubAds::showBigBanner(engine());
    MoPubAds::showBanner2(engine());
    log().debug("SBB DP");
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnGpEndId);
    setActiveIfThere(paused, true);
    setActiveIfThere(PlayerPanel, false);
    // The behaviours are looked up by role on the body, so this code needs no runner header. The
    // body itself stays active, and only sideways movement, forward movement and swipe reading
    // stop.
    if (GameObject* body = Charshadow.get()) {
        setRoleEnabled(*this, findRole(*body, MissionRole::sidewaysMover), false, "sideways mover");
        setRoleEnabled(*this, findRole(*body, MissionRole::forwardMover), false, "forward mover");
        setRoleEnabled(*this, findRole(*body, MissionRole::swipeReader), false, "swipe reader");
    } else {
        log().debug("Paused: no runner body (Charshadow)");
    }
    GameObject* scoreHolder = world().findWithTag(kScoreUpdateTag);
    if (auto* readOut = scoreHolder ? scoreHolder->getComponent<CoinsUpdate>() : nullptr)
        readOut->setEnabled(false);
    else
        log().debug("Paused: no CoinsUpdate tagged \"Score_update\"");
}

void Paused::Btn_Main() {
    MoPubAds::hideBigBanner(engine());
    log().debug("HBB BM");
    MoPubAds::showBanner(engine());
    // No time scale is set before this load, because Paused::Dia_Paused does not change it.
    scenes().load(1);
}

void Paused::Btn_Restart() {
    MoPubAds::hideBigBanner(engine());
    log().debug("HBB BR");
    MoPubAds::showBanner(engine());
    time().setScale(1);
    scenes().load(scenes().activeIndex());
}

// --- missionfailed -----------------------------------------------------------------

FailureEnding failureEndingAt(int buildIndex) {
    if (buildIndex == 4) return FailureEnding::rateUs;
    if (buildIndex == 3 || (buildIndex >= 5 && buildIndex <= 10)) return FailureEnding::failedDialog;
    return FailureEnding::none;
}

void missionfailed::start() {
    startSequence("missionfailed1", missionfailed1());
}

Sequence missionfailed::missionfailed1() {
    // First of two stages: the cut to the ending view comes at 6 seconds, and missionfailed2 adds
    // another 6, so the ending is due about 12 seconds after start().
    co_await seconds(6);
    setActiveIfThere(Robotcam, false);
    setActiveIfThere(MainCam, true);
    GameObject* cam = MainCam.get();
    auto* follow = cam ? cam->getComponent<VehicleCamera>() : nullptr;
    // Stopping here also means missionfailed2 is not started, so a MainCam without a vehicle
    // camera gets no ending dialog from this behaviour.
    if (!follow) {
        log().debug("missionfailed: no vehicle camera on MainCam");
        co_return;
    }
    GameObject* end = endcam.get();
    // The mode and its target are set before the component is enabled, so it does not start up in
    // its previous mode. An unset endcam passes null as the target.
    follow->setMode(VehicleCamera::Mode::Fixed, end ? &end->transform() : nullptr);
    follow->setEnabled(true);
    startSequence("missionfailed2", missionfailed2());
}

Sequence missionfailed::missionfailed2() {
    co_await seconds(6);
    const FailureEnding ending = failureEndingAt(scenes().activeIndex());
    // Leaves before the ad requests, so a scene without an ending shows neither ads nor a dialog.
    if (ending == FailureEnding::none) co_return;
    MoPubAds::showBanner(engine());
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnGpEndId);
    if (ending == FailureEnding::rateUs) {
        Rateus::missionSuccess = false;
        setActiveIfThere(DiaRateus, true);
        co_return;
    }
    // Uses the MainCam reference already switched on in the first stage rather than a search by
    // tag, so the controller has to sit on that same object.
    GameObject* cam = MainCam.get();
    if (auto* dialogs = cam ? cam->getComponent<GameDialogs>() : nullptr)
        dialogs->Dia_Failed();
    else
        log().debug("missionfailed: no GameDialogs on MainCam");
}

// --- Failsucess --------------------------------------------------------------------

CargoTargets cargoTargetsAt(int buildIndex) {
    if (buildIndex == 3) return {0, 4, true};
    if (buildIndex == 4) return {0, 10, true};
    if (buildIndex == 5) return {1, 5, true};
    if (buildIndex > 5) return {2, 8, true};
    // The default result has known false. onTriggerEnter relies on that flag, since targets of 0
    // and 0 would otherwise count as met at the first entry.
    return {};
}

// The targets are copied into totaltruck and totaldrum for the labels only; onTriggerEnter asks
// cargoTargetsAt again for its checks.
void Failsucess::start() {
    totalemen = 0;
    drumcount = 0;
    checkdrum = false;
    checktruck = false;
    const CargoTargets targets = cargoTargetsAt(scenes().activeIndex());
    totaltruck = targets.trucks;
    totaldrum = targets.drums;
    refreshLabels();
}

void Failsucess::refreshLabels() {
    if (Text* t = trucktext.get()) t->text = std::to_string(totalemen) + "/" + std::to_string(totaltruck);
    if (Text* t = drumtext.get()) t->text = std::to_string(drumcount) + "/" + std::to_string(totaldrum);
}

void Failsucess::onTriggerEnter(Collider& other) {
    // Objects are told apart by exact name, so renaming a truck or drum in a scene stops it from
    // being counted. Other names change no counter.
    const std::string& name = other.gameObject().name();
    log().debug("triger-", name);
    if (name == "Base") {
        isfail();
    } else if (name == "Basee") {
        ++totalemen;
        refreshLabels();
    } else if (name == "Cylinder021") {
        ++drumcount;
        refreshLabels();
    }
    const CargoTargets targets = cargoTargetsAt(scenes().activeIndex());
    if (!targets.known) return;
    // Both flags latch once reached. At build index 5, one "Basee" sets checktruck and the fifth
    // "Cylinder021" sets checkdrum, which brings success in either order. At index 3 the truck
    // target is 0, so the first entry of any collider sets checktruck.
    if (totalemen >= targets.trucks) checktruck = true;
    if (drumcount >= targets.drums) checkdrum = true;
    if (checkdrum && checktruck) issucess();
}

// The vehicle is stopped only after a dialog was opened. Without a controller this returns early,
// so the player is not left with a frozen vehicle and no buttons to leave by.
void Failsucess::isfail() {
    if (GameDialogs* dialogs = findGameDialogs(*this, "Failsucess.isfail"))
        dialogs->Dia_GameOver();
    else
        return;
    switchVehicles(*this, false);
}

void Failsucess::issucess() {
    if (GameDialogs* dialogs = findGameDialogs(*this, "Failsucess.issucess"))
        dialogs->Dia_Success();
    else
        return;
    // Dia_Success does not stop the vehicles itself, so it is done here. Repeated calls send the
    // same switch-off again.
    switchVehicles(*this, false);
}

}  // namespace steelshift
