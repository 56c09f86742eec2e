/*
 * Builds a small mission scene out of real dialogs, clock and mission start, and gives tests the
 * means to enter it and read what happened. missionBuildList puts four empty screens before the
 * levels, so the first mission has build index 4, and each load of a level runs buildMissionScene
 * again. enterFreePlay then loads a level and taps through its two start panels, after which a
 * test taps buttons by name. Results are read back from the world, the trace events and the audio
 * recorder. The shell's static flags outlive a scene, so resetShellStatics puts them back.
 */
#include "shell/mission_fixture.hpp"

#include <gtest/gtest.h>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui.hpp"
#include "platform/vehicles/vehicle_camera.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "shell/game_dialogs.hpp"
#include "shell/main_menu.hpp"
#include "shell/mission_start.hpp"
#include "shell/score.hpp"
#include "shell/selection.hpp"
#include "shell/shared_statics.hpp"
#include "support/placement_ids.hpp"
#include "support/ui_driver.hpp"

namespace steelshift::testing {

namespace {

// Makes each named clip once and keeps it for the whole run. The returned reference points into
// the vector, and a later call with a new name may move its elements, so callers copy the clip at
// once and do not hold on to the reference.
const AudioClipRef& clip(std::string_view name) {
    static std::vector<AudioClipRef> clips;
    for (const auto& c : clips)
        if (c->name() == name) return c;
    clips.push_back(AudioClip::synthesise(std::string(name), {}));
    return clips.back();
}

// Keeps only references to the world and the canvas, so it must not outlive the build of the
// scene.
struct Builder {
    World& w;
    GameObject& canvas;

    GameObject& panel(std::string_view name, GameObject& parent, bool active, Vec2 at = {640, 360},
                      Vec2 size = {500, 300}) {
        GameObject& p = w.create(name, &parent.transform());
        p.addComponent<UiRect>(RectLayout::anchored({0, 0}, at, size));
        // The panel's image lets taps through, so a large panel does not swallow those meant for
        // something it overlaps.
        p.addComponent<Image>().raycastTarget = false;
        p.setActive(active);
        return p;
    }
    // Dialogs start hidden. The trace name is what dialogEvents reports and may differ from the
    // object's name: "DiagetHealth" is traced as "health".
    GameObject& dialog(std::string_view name, std::string_view traceName) {
        GameObject& p = panel(name, canvas, false);
        p.addComponent<DialogTrace>().dialogName = std::string(traceName);
        return p;
    }
    // The click calls op on target, which is held by reference and so has to live as long as the
    // button. Here both belong to the same scene.
    template <class B, class Op>
    GameObject& button(std::string_view name, GameObject& parent, Vec2 at, B& target, Op op) {
        GameObject& b = w.create(name, &parent.transform());
        b.addComponent<UiRect>(RectLayout::anchored({0, 0}, at, {90, 50}));
        b.addComponent<Image>();
        b.addComponent<Button>().onClick.add(target, op);
        return b;
    }
    // The label stretches over its whole parent, so its text must not catch taps or it would cover
    // the parent's buttons.
    Text& label(std::string_view name, GameObject& parent) {
        GameObject& o = w.create(name, &parent.transform());
        o.addComponent<UiRect>(RectLayout::stretched());
        Text& t = o.addComponent<Text>();
        t.raycastTarget = false;
        return t;
    }
};

}  // namespace

// The dialogs component is made first, because nearly all later parts are either assigned to its
// fields or call its methods. Names matter as much as wiring here: tests find and tap these
// objects by name.
void buildMissionScene(World& w, const MissionSceneOptions& options) {
    GameObject& cam = w.object(kMainCameraName).tag(kMainCameraTag).get();
    cam.addComponent<Camera>();
    cam.addComponent<AudioSource>();
    cam.addComponent<VehicleCamera>().setEnabled(false);
    GameDialogs& dialogs = cam.addComponent<GameDialogs>();
    dialogs.buttonSound = clip("click");
    dialogs.lvlComplete = clip("lvlComplete");
    dialogs.lvlfail = clip("lvlfail");
    dialogs.maxBullets = 30;
    dialogs.maxMissiles = 4;
    // Stays null when the options ask for no clock; the scene then has no btn_Paused, and each
    // later use of the pointer is guarded.
    TimeController* clock = nullptr;
    if (options.clock) {
        clock = &cam.addComponent<TimeController>();
        clock->setEnabled(false);
    }
    if (options.vehicleManager) w.object("VehicleManager").tag(VehicleManager::kTag).add<VehicleManager>();

    GameObject& canvas = w.create("Canvas");
    canvas.addComponent<Canvas>(Vec2{1280, 720});
    Builder b{w, canvas};

    GameObject& timebg = b.panel("timebg", canvas, true, {640, 690}, {200, 50});
    Text& clockLabel = b.label("timeTM", timebg);
    GameObject& controls = b.panel("GameControls", canvas, false, {640, 100}, {600, 80});
    dialogs.timebg = timebg;
    dialogs.GameControls = controls;
    if (clock) {
        clock->timeTM = clockLabel;
        clock->GameControls = controls;
        dialogs.btn_Paused = b.button("btn_Paused", canvas, {1230, 690}, *clock, &TimeController::Pasue);
        clock->buttonPaused = dialogs.btn_Paused;
    }

    // Gameplay stand-ins, on a canvas of their own above the dialogs: what ends a mission is not a dialog.
    GameObject& play = w.create("Gameplay");
    play.addComponent<Canvas>(Vec2{1280, 720}).sortOrder = 10;
    // The five buttons stand 100 apart and are 90 wide, which leaves a gap of 10, so a tap on one
    // cannot hit its neighbour.
    b.button("Win", play, {50, 40}, dialogs, &GameDialogs::Dia_Success);
    b.button("Lose", play, {150, 40}, dialogs, &GameDialogs::Dia_Failed);
    b.button("Over", play, {250, 40}, dialogs, &GameDialogs::Dia_GameOver);
    b.button("Nitro", play, {350, 40}, dialogs, &GameDialogs::Dia_GetNitros);
    b.button("Health", play, {450, 40}, dialogs, &GameDialogs::Dia_GetHealth);

    dialogs.success = b.dialog("success", "success");
    b.button("Btn_Next", *dialogs.success, {100, 40}, dialogs, &GameDialogs::Btn_Next);
    b.button("Btn_Restart", *dialogs.success, {200, 40}, dialogs, &GameDialogs::Btn_Restart);
    b.button("Btn_Main", *dialogs.success, {300, 40}, dialogs, &GameDialogs::Btn_Main);
    dialogs.finalTime = b.label("finalTime", *dialogs.success);
    dialogs.failed = b.dialog("failed", "failed");
    // Runs the same method as Btn_Restart in the success dialog but has its own name, since a tap
    // looks its button up by name.
    b.button("FailedRestart", *dialogs.failed, {200, 40}, dialogs, &GameDialogs::Btn_Restart);
    dialogs.timesup = b.dialog("timesup", "timesup");
    dialogs.gameover = b.dialog("gameover", "gameover");
    dialogs.paused = b.dialog("paused", "paused");
    b.button("Btn_Resume", *dialogs.paused, {100, 40}, dialogs, &GameDialogs::Btn_Resume);
    dialogs.DiagetHealth = b.dialog("DiagetHealth", "health");
    b.button("cross", *dialogs.DiagetHealth, {100, 40}, dialogs, &GameDialogs::cross);
    b.button("Refill", *dialogs.DiagetHealth, {200, 40}, dialogs, &GameDialogs::GameResume);
    dialogs.GetMoreNitros = b.dialog("GetMoreNitros", "nitros");
    b.button("Nitrocross", *dialogs.GetMoreNitros, {100, 40}, dialogs, &GameDialogs::Nitrocross);
    // This has to wait until here, because the pause panel did not exist when the clock's other
    // fields were set.
    if (clock) clock->paused = dialogs.paused;

    // The mission start: the direction panel's play button opens the briefing, whose play button starts
    // the mission and (as the content does) its `mission` sequence.
    GameObject& host = w.create("MissionStart");
    startmission& start = host.addComponent<startmission>();
    dialogs.DirectionPanal = b.panel("DirectionPanal", canvas, true);
    b.button("PlayGame", *dialogs.DirectionPanal, {100, 40}, dialogs, &GameDialogs::PlayGame);
    dialogs.DialogMission = b.panel("DialogMission", canvas, false);
    GameObject& playbtn = w.create("StartMission", &dialogs.DialogMission->transform());
    playbtn.addComponent<UiRect>(RectLayout::anchored({0, 0}, {100, 40}, {90, 50}));
    playbtn.addComponent<Image>();
    Button& go = playbtn.addComponent<Button>();
    go.onClick.add(start, &startmission::StartMission);
    // Added after StartMission, so that the mission is started before its sequence. Capturing
    // start by reference works because the component lives in the same scene as the button.
    go.onClick.add([&start] { start.startSequence("mission", start.mission()); });
    start.playbtn = playbtn;
    start.missionDialoge = dialogs.DialogMission;
    start.gamecontrols = controls;
    start.MainCam = cam;
    start.Instruction_Panel = b.panel("Instruction_Panel", canvas, false);
    if (options.briefing) {
        GameObject& text = w.create("BriefingText", &dialogs.DialogMission->transform());
        text.addComponent<UiRect>(RectLayout::stretched());
        text.addComponent<AudioSource>();
        Missions& typer = text.addComponent<Missions>();
        Text& typed = text.addComponent<Text>();
        typed.raycastTarget = false;
        typer.missionTextMesh = typed;
        typer.audioSource = *text.getComponent<AudioSource>();
        typer.clip = clip("type");
    }
    // Runs last, so the extra step can look up and use whatever has been built above, as the
    // cut-scene tests do with the main camera.
    if (options.extra) options.extra(w);
}

std::vector<SceneEntry> missionBuildList(int levels, const MissionSceneOptions& options) {
    setTestPlacementIds();
    std::vector<SceneEntry> list;
    for (const char* name : {"Startup", "Menu", "Category", "LevelSelection"})
        list.push_back({name, [](World&) {}});
    // The names follow the build index, so "L4" is at index 4. Each entry copies the options,
    // because it is called on later loads, after this function has returned.
    for (int i = 0; i < levels; ++i)
        list.push_back({"L" + std::to_string(4 + i), [options](World& w) { buildMissionScene(w, options); }});
    return list;
}

// These are the values from before a mission: again is true, the rest false. Without the reset, a
// test that ends paused or in play would hand its flags to the next one.
void resetShellStatics() {
    startmission::again = true;
    startmission::isMissionStarted = false;
    TimeController::isGamePaused = false;
    TimeController::isTimeOver = false;
    TimeController::isAttackMode = false;
}

// Relies on find passing over inactive objects: a hidden dialog still exists but counts as off,
// and so does a child of a hidden panel.
bool isOn(TestGame& game, std::string_view name) {
    return game.world().find(name) != nullptr;
}

std::vector<std::string> dialogEvents(TestGame& game) {
    std::vector<std::string> out;
    // Both fields are read without a check, so a dialog event has to carry a name and an op.
    for (const TraceEvent& e : game.traced("dialog")) out.push_back(*e.text("name") + " " + *e.text("op"));
    return out;
}

// An empty unit counts the calls for all units. An event that lacks a compared field does not
// match and is left out.
int adCalls(TestGame& game, std::string_view op, std::string_view unit) {
    int n = 0;
    for (const TraceEvent& e : game.traced("ad"))
        if (e.text("op") == std::string(op) && (unit.empty() || e.text("unit") == std::string(unit))) ++n;
    return n;
}

int sounds(TestGame& game, std::string_view object, std::string_view clipName) {
    return game.engine().service<Audio>().recorder()->count(object, clipName);
}

// The order is fixed: the first few frames let the scene load and start, and PlayGame opens the
// briefing that holds StartMission. The index must be that of a mission, 4 or higher, since the
// four screens before them have no buttons to tap.
void enterFreePlay(TestGame& game, int index) {
    game.scenes().load(index);
    game.runFrames(3);
    tap(game, "PlayGame");
    tap(game, "StartMission");
    game.runFrames(2);
}

}  // namespace steelshift::testing
