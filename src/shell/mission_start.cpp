/*
 * Carries a mission scene from its briefing to the end of its time. Missions types the briefing
 * that belongs to the scene's build index, startmission swaps the dialogue for the controls and
 * wakes the player's parts, and TimeController counts down and raises the times-up dialog. They
 * are joined loosely, through tagged objects, components on the camera and the build index, and
 * log or skip what a scene lacks. Briefings and time limits are both looked up by build index, so
 * reordering the scenes means reordering the tables.
 */
#include "shell/mission_start.hpp"

#include <cmath>
#include <vector>

#include "ads/ad_placements.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/store/store_service.hpp"
#include "platform/ui/graphics.hpp"
#include "platform/vehicles/vehicle_camera.hpp"
#include "progress/progress_keys.hpp"
#include "shell/game_dialogs.hpp"
#include "shell/mission_roles.hpp"
#include "shell/progress_rules.hpp"
#include "shell/score.hpp"
#include "shell/helpers.hpp"

namespace steelshift {

namespace {

// Briefings by build index 3 .. 12.
constexpr std::array<std::string_view, 10> kBriefings{
    "Destroy and eliminate 2 enemy tanks and 2 enemy helicopters.",
    "Destroy and eliminate 2 enemy towers and 3 enemy tanks.",
    "Destroy and eliminate 3 enemy towers and 2 enemy trucks parked in the enemy base.",
    "Destroy and eliminate 4 warships in the sea.",
    "Destroy and eliminate 3 enemy towers, 2 enemy trucks, 2 enemy tanks in the enemy base.",
    "Destroy and eliminate 3 enemy towers, 3 enemy tanks and 3 riflemen.",
    "Destroy and eliminate 3 enemy towers and 4 enemy jets.",
    "Destroy and eliminate 6 warships and 5 riflemen.",
    "Destroy and eliminate 3 warships, 3 helicopters, 4 tanks and 5 riflemen.",
    "Destroy and eliminate 2 warships, 3 helicopters, 2 jets, 5 tanks, 3 trucks and 6 riflemen.",
};
constexpr int kFirstBriefingIndex = 3;

void enableAnimator(Behaviour& caller, GameObject* object, bool enabled, std::string_view what) {
    // A null object and an object without an Animator end in the same debug line, so callers can
    // pass the result of a lookup unchecked.
    auto* animator = object ? object->getComponent<Animator>() : nullptr;
    if (!animator) {
        caller.log().debug("startmission: no animator on ", what);
        return;
    }
    animator->setEnabled(enabled);
}

}  // namespace

std::optional<std::string_view> briefingAt(int buildIndex) {
    // Index 3 gives row 0 and index 12 gives row 9, the last; index 2 gives -1 and index 13 gives
    // 10, and both return no briefing.
    const int row = buildIndex - kFirstBriefingIndex;
    if (row < 0 || row >= static_cast<int>(kBriefings.size())) return std::nullopt;
    return kBriefings[static_cast<std::size_t>(row)];
}

std::optional<int> timeLimitAt(int buildIndex) {
    // Here the build index is the row itself, with no offset as in briefingAt, so the table also
    // needs entries for the scenes before the first mission.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(kTimeToCompleteLevels.size())) return std::nullopt;
    return kTimeToCompleteLevels[static_cast<std::size_t>(buildIndex)];
}

std::string clockText(float seconds) {
    // Both casts drop the fraction: 125.9 seconds become 2 minutes and 5 seconds, shown as
    // "02:05". The leading "0" is fixed text, which gives two digits for minutes 0 to 9. A value
    // just below zero, such as -0.01, still reads "00:00".
    const int minutes = static_cast<int>(std::fabs(seconds / 60.0f));
    const int secs = static_cast<int>(seconds) % 60;
    return "0" + std::to_string(minutes) + ":" + (secs < 10 ? "0" : "") + std::to_string(secs);
}

// --- startmission ------------------------------------------------------------------

void startmission::start() {
    MoPubAds::hideBanner2(engine());
    MoPubAds::hideBigBanner(engine());
    MoPubAds::showBanner(engine());
    log().debug("HBB Start Game Play");
    // A stored 0 marks the first mission start. Writing 1 keeps the panel from returning at later
    // starts, and also keeps the key total from being set to 3 again; SetInt replaces the total,
    // it does not add to it.
    if (store().GetInt(progress::kInstruction) == 0) {
        setActiveIfThere(Instruction_Panel, true);
        store().SetInt(progress::kInstruction, 1);
        store().SetInt(progress::kTotalKeys, 3);
    }
    isMissionStarted = false;
    ad = false;
    CoinsUpdate::NumberOfcoins = 0;
    if (GameObject* environment = Environment.get()) {
        std::vector<AudioSource*> sources;
        environment->getComponents<AudioSource>(sources);
        // The order of the AudioSource components on Environment decides which is which. With
        // fewer than two, the references not reached here keep what they held.
        if (!sources.empty()) firstaudios = *sources[0];
        if (sources.size() > 1) secondaudios = *sources[1];
    }
}

void startmission::StartMission() {
    setActiveIfThere(playbtn, false);
    setActiveIfThere(robotpanel, true);
    if (GameObject* environment = Environment.get()) {
        if (auto* ambience = environment->getComponent<AudioSource>()) {
            ambience->setEnabled(true);
            ambience->play();
        }
    }
    setActiveIfThere(barksound, false);

    // The player of this family may be a runner, a robot or nobody at all (a car mission): each part that
    // is not there is skipped on its own.
    GameObject* player = world().findWithTag("Player");
    enableAnimator(*this, player, false, "the player");
    enableAnimator(*this, Enjoyanim.get(), false, "Enjoyanim");
    // findRole and findRoleInParents take a reference, so a null player has to stop here, whereas
    // enableAnimator copes with null itself. The forward mover may be linked on a parent of the
    // tagged object; the swipe reader must be linked on the object itself.
    if (player) {
        setRoleEnabled(*this, findRoleInParents(*player, MissionRole::forwardMover), true, "forward mover");
        setRoleEnabled(*this, findRole(*player, MissionRole::swipeReader), true, "swipe reader");
    }
    enableAnimator(*this, Robot.get(), true, "Robot");
    GameObject* scoreHolder = world().findWithTag(kScoreUpdateTag);
    if (auto* readOut = scoreHolder ? scoreHolder->getComponent<CoinsUpdate>() : nullptr)
        readOut->setEnabled(true);

    setActiveIfThere(missionDialoge, false);
    setActiveIfThere(gamecontrols, true);
    // Comes after the dialogue and the controls were switched, so a false result skips just the
    // camera sequence and leaves the rest of the start in effect.
    if (!switchVehicles(*this, true)) return;
    startSequence("FollowOlayer", FollowOlayer());
}

Sequence startmission::FollowOlayer() {
    co_await seconds(0);
    GameObject* cam = MainCam.get();
    auto* follow = cam ? cam->getComponent<VehicleCamera>() : nullptr;
    if (!follow) {
        log().debug("startmission: no vehicle camera on MainCam");
        co_return;
    }
    GameObject* fixed = playerFixedcam.get();
    // Mode and target are set before the camera is enabled, so it does not run with its earlier
    // mode first. Without playerFixedcam the target is null.
    follow->setMode(VehicleCamera::Mode::Fixed, fixed ? &fixed->transform() : nullptr);
    follow->setEnabled(true);
}

Sequence startmission::missionstart() {
    co_await seconds(2.5f);
    setActiveIfThere(missionDialoge, true);
}

Sequence startmission::mission() {
    co_await seconds(0);
    GameObject* cam = world().findWithTag(kMainCameraTag);
    auto* clock = cam ? cam->getComponent<TimeController>() : nullptr;
    if (clock)
        clock->setEnabled(true);
    else
        log().debug("startmission: no TimeController on an object tagged \"MainCamera\"");
    // Free play begins with a clock or without one (the runner's course has none): Back pauses from here.
    again = false;
}

// --- Missions ----------------------------------------------------------------------

void Missions::start() {
    const auto briefing = briefingAt(scenes().activeIndex());
    if (!briefing) return;
    // mission1 is set before typing starts because missionOne takes the letters from this field,
    // while the string passed along supplies the length.
    mission1 = std::string(*briefing);
    StartMissionMessage(0.1f, mission1);
}

void Missions::StartMissionMessage(float showtime, const std::string& str) {
    // Ends a chain that is still typing; two running at once would both append to the same label.
    // It stops every sequence of this behaviour, not just the typing ones.
    stopAllSequences();
    if (Text* label = missionTextMesh.get()) label->gameObject().setActive(true);
    // Despite its name, the flag means the text is complete: typeFrom sets it to true at the end,
    // and a typing sequence that finds it true returns at once. It has to be cleared before a new
    // chain starts.
    isMissionTyping = false;
    startSequence("MissionCorutine", MissionCorutine(showtime, str));
}

void Missions::StartMissionMessage() {
    stopAllSequences();
    if (Text* label = missionTextMesh.get()) label->gameObject().setActive(true);
    isMissionTyping = false;
    startSequence("MissionCorutine2", MissionCorutine2(mission2));
}

// One sequence per letter: each waits its letter's time, types it and hands over to the next, so a briefing
// of any length holds one sequence at a time.
Sequence Missions::MissionCorutine(float t, std::string str) {
    if (isMissionTyping) co_return;
    // The wait comes before each letter, the first included: at 0.1 seconds a letter, a text of 44
    // characters takes at least 4.4 seconds.
    co_await seconds(t);
    // The click belongs to a letter: the last step only finds the text complete.
    if (l < static_cast<int>(str.size())) {
        if (AudioSource* source = audioSource.get())
            source->playOneShot(clip);
        else
            log().debug("Missions: no audio source for the typing click");
    }
    missionOne(str);
    // The string is taken by value and moved on, so each sequence owns its text and does not
    // depend on the caller's string. This line also runs after the last letter; the sequence it
    // starts then sees isMissionTyping and ends the chain.
    startSequence("MissionCorutine", MissionCorutine(t, std::move(str)));
}

Sequence Missions::MissionCorutine2(std::string str) {
    if (isMissionTyping) co_return;
    co_await seconds(0.1f);
    if (l < static_cast<int>(str.size())) {
        if (AudioSource* source = audioSource.get()) source->playOneShot(clip);
    }
    missionTwo(str);
    startSequence("MissionCorutine2", MissionCorutine2(std::move(str)));
}

void Missions::typeFrom(const std::string& st, const std::string& source, float hideAfter) {
    // Starting from position 0, a text of three letters takes three calls that append and a fourth
    // that finds 3 >= 3 and sets the flag.
    if (l >= static_cast<int>(st.size())) {
        isMissionTyping = true;
        // The lambda captures nothing and gets the object and the wait as parameters, because
        // parameters are kept in the coroutine's frame. Captures would belong to the temporary
        // lambda, which is gone once this statement ends, before the wait is over.
        startSequence("DeActiveUIlable", [](Missions& self, float wait) -> Sequence {
            co_await seconds(wait);
            self.DeActiveUIlable();
        }(*this, hideAfter));
        return;
    }
    Text* label = missionTextMesh.get();
    // st decides when typing is done and source supplies the letter; the second bound keeps a
    // source shorter than st from being read past its end. The position advances even without a
    // label, so the chain still finishes.
    if (label && l < static_cast<int>(source.size())) label->text += source[static_cast<std::size_t>(l)];
    ++l;
}

void Missions::missionOne(const std::string& st) {
    typeFrom(st, mission1, 2.0f);
}

void Missions::missionTwo(const std::string& st) {
    typeFrom(st, mission2, 5.0f);
}

void Missions::DeActiveUIlable() {}

// --- TimeController ----------------------------------------------------------------

void TimeController::awake() {
    MoPubAds::hideBanner(engine());
}

void TimeController::start() {
    isAttackMode = false;
    const int index = scenes().activeIndex();
    if (index < 0 || index >= static_cast<int>(timeToCompleteLevels.size())) {
        // A clock with no limit would run out at once or never; this scene simply has none.
        log().warning("TimeController: no time limit for build index ", index, " (the table has ",
                      timeToCompleteLevels.size(), "); the clock stays off");
        // Returning here leaves limit_ and timeToCompleteLevel unset by this method, so enabling
        // the clock by hand in such a scene would run it without a limit from the table.
        setEnabled(false);
        return;
    }
    limit_ = timeToCompleteLevels[static_cast<std::size_t>(index)];
    timeToCompleteLevel = static_cast<float>(limit_);
    checkIt = false;
    isTimeOver = false;
    isGamePaused = false;
}

void TimeController::update() {
    const float t = timeToCompleteLevel;
    const int minutes = static_cast<int>(std::fabs(t / 60.0f));
    const int secs = static_cast<int>(t) % 60;
    // The test is on the value from before this frame, so the countdown crosses zero once and then
    // stays at that slightly negative value, which the time-out test below needs.
    if (t >= 0.0f && !isGamePaused) timeToCompleteLevel = t - time().frameTime();
    // Counts from the start of the mission, not its end: with a limit of 120 the flag turns on at
    // 110 seconds left, ten seconds in. Nothing in this method turns it off again.
    if (timeToCompleteLevel <= static_cast<float>(limit_ - 10)) isAttackMode = true;
    if (timeToCompleteLevel < 0.0f && !isTimeOver) {
        setActiveIfThere(RobotCam, false);
        setActiveIfThere(MainCam, true);
        GameObject* cam = MainCam.get();
        if (auto* follow = cam ? cam->getComponent<VehicleCamera>() : nullptr) {
            GameObject* end = EndCam.get();
            follow->setMode(VehicleCamera::Mode::Fixed, end ? &end->transform() : nullptr);
            follow->setEnabled(true);
        }
        if (GameDialogs* dialogs = findGameDialogs(*this, "TimeController")) {
            dialogs->Dia_TimesUp();
            setActiveIfThere(Robotpanel, false);
            // Set only once the dialog has been raised. While findGameDialogs returns null the
            // whole block runs again each frame, so dialogs that appear later are still used.
            isTimeOver = true;
        }
    }
    // The label is rewritten when the shown minute or second changes, not every frame. The shown
    // values are stored after the label check, so a label that turns up later is filled on the
    // next update.
    if (minutes == shownMinutes_ && secs == shownSeconds_) return;
    Text* label = timeTM.get();
    if (!label) return;
    shownMinutes_ = minutes;
    shownSeconds_ = secs;
    label->text = clockText(t);
}

void TimeController::Pasue() {
    MoPubAds::showBanner(engine());
    if (auto* dialogs = gameObject().getComponent<GameDialogs>()) dialogs->Dia_Paused(true);
    // Holds the countdown in update() independently of the time scale; start() clears it again.
    isGamePaused = true;
    setActiveIfThere(buttonPaused, false);
    setActiveIfThere(GameControls, false);
    GameObject* cam = world().find(kMainCameraName);
    if (auto* dialogs = cam ? cam->getComponent<GameDialogs>() : nullptr) dialogs->ClearUI();
    setActiveIfThere(zoomSprite, false);
    // Freezes game time until something sets the scale back; Btn_Main and Btn_Restart do so before
    // they load a scene.
    time().setScale(0);
}

void TimeController::Dia_Paused() {
    MoPubAds::showBanner(engine());
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnGpEndId);
    setActiveIfThere(paused, true);
}

void TimeController::Btn_Main() {
    MoPubAds::showBanner(engine());
    // Its pause froze game time; the start-up scene's waits run on it.
    time().setScale(1);
    scenes().load(0);
}

void TimeController::Btn_Restart() {
    MoPubAds::showBanner(engine());
    time().setScale(1);
    scenes().load(scenes().activeIndex());
}

Sequence TimeController::Delay(float t) {
    co_await seconds(t);
    // Raises the dialog directly, without the camera change or the isTimeOver mark that update()
    // makes.
    if (GameDialogs* dialogs = findGameDialogs(*this, "TimeController.Delay")) dialogs->Dia_TimesUp();
}

// --- small behaviours ----------------------------------------------------------------

void RealTime::update() {
    // `time` is a field in this class, so the clock is reached through engine() instead of the
    // plain time() call TimeController uses.
    time = engine().time().realNow();
    deltaTime = engine().time().realFrameTime();
}

void Enable::onTriggerEnter(Collider& other) {
    // The name is compared with the empty string and the answer is not used.
    [[maybe_unused]] const bool unnamed = other.gameObject().name().empty();
}

}  // namespace steelshift
