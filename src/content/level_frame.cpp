#include "content/level_frame.hpp"

#include <array>
#include <optional>

#include "platform/audio/audio_source.hpp"
#include "platform/vehicles/vehicle_camera.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "shell/button_key.hpp"
#include "shell/game_dialogs.hpp"
#include "shell/mission_start.hpp"
#include "shell/score.hpp"
#include "shell/helpers.hpp"

namespace steelshift::content {

using namespace kit;

namespace {

// The frame's palette: dark cards with an accent title, as the menus.
constexpr Colour kShade{0.02f, 0.03f, 0.05f, 0.62f};
constexpr Colour kCard{0.12f, 0.14f, 0.19f, 0.97f};
constexpr Colour kOpaqueCard{0.12f, 0.14f, 0.19f, 1.0f};
constexpr Colour kWinGreen{0.35f, 0.85f, 0.45f, 1.0f};
constexpr Colour kLossRed{0.95f, 0.32f, 0.28f, 1.0f};
constexpr Colour kHudBack{0.05f, 0.06f, 0.09f, 0.78f};
constexpr Colour kSoftText{0.82f, 0.85f, 0.9f, 1.0f};
constexpr Vec2 kCardSize{760.0f, 440.0f};
constexpr Vec2 kDialogButton{210.0f, 78.0f};
// The direction and the briefing are one line each (the typed briefing cannot be broken by the frame), so
// their cards are wide and their text shrinks to fit.
constexpr Vec2 kWideCard{1120.0f, 440.0f};
constexpr float kWideText = 1060.0f;
// Dialog buttons carry their key after the caption ("Resume [Return]"), so their text is a little smaller.
constexpr ButtonStyle kDialogPlain{kSteel, 28};
constexpr ButtonStyle kDialogPrimary{kAccent, 28};

RectLayout centred(Vec2 at, Vec2 size) {
    return RectLayout::anchored({0.5f, 0.5f}, at, size);
}

// A font size at which a line of `letters` fits `width` (the bundled font's letters average a little over
// half their size), between 20 and 34.
int fittingSize(std::size_t letters, float width) {
    if (letters == 0) return 34;
    const int size = static_cast<int>(width / (0.56f * static_cast<float>(letters)));
    return size < 20 ? 20 : (size > 34 ? 34 : size);
}

// A dialog: a shade over the whole screen (it takes the taps meant for what is under it), a card in the
// middle with its title, switched off until its operation shows it; a `dialog` trace event on every show
// and hide.
// Above the levels' own canvases (the minimap's is 5).
constexpr int kOverlayOrder = 10;

GameObject& dialogPanel(Canvas& hud, std::string_view name, std::string_view traceName, std::string title,
                        Colour titleColour) {
    Image& shade = panel(hud, name, RectLayout::stretched(), kShade);
    GameObject& root = shade.gameObject();
    root.addComponent<DialogTrace>().dialogName = std::string(traceName);
    Image& card = panel(root, std::string(name) + "_Card", centred({0, 0}, kCardSize), kCard);
    panel(card, std::string(name) + "_Strip", RectLayout::anchored({0.5f, 1.0f}, {0, -4}, {kCardSize.x, 8}),
          titleColour, false);
    label(card, std::string(name) + "_Title", RectLayout::anchored({0.5f, 1.0f}, {0, -70}, {700, 80}),
          std::move(title), 58, titleColour);
    root.setActive(false);
    return root;
}

GameObject& card(GameObject& dialog) {
    return dialog.transform().child(0).gameObject();
}

Text& line(GameObject& dialog, std::string_view name, float y, std::string text, int size = 34,
           Colour colour = kSoftText) {
    return label(card(dialog), name, centred({0, y}, {700, 56}), std::move(text), size, colour);
}

// A result dialog's coin line, refreshed from the store each time the dialog shows.
void coinsLine(GameObject& dialog, float y) {
    Text& coins = line(dialog, std::string(dialog.name()) + "_Coins", y, "Coins: 0", 32, kCoinGold);
    coins.gameObject().addComponent<CoinsLabel>().label = coins;
}

struct RowButton {
    std::string_view name;
    std::string caption;
    Key key;
    OnClick onClick;
    ButtonStyle style = kDialogPlain;
};

// Up to three buttons along the bottom of a dialog's card, spread evenly.
void buttonRow(GameObject& dialog, std::vector<RowButton> row) {
    const float step = 240.0f;
    float x = -step * static_cast<float>(row.size() - 1) / 2.0f;
    for (RowButton& b : row) {
        keyedButton(card(dialog), b.name, {x, -140.0f}, kDialogButton, std::move(b.caption), b.key,
                    std::move(b.onClick), b.style);
        x += step;
    }
}

// The buttons that leave an end dialog.
std::vector<RowButton> leaveButtons(GameDialogs& dialogs) {
    return {{"Btn_Main", "Menu", Key::M, on(dialogs, &GameDialogs::Btn_Main)},
            {"Btn_Restart", "Restart", Key::R, on(dialogs, &GameDialogs::Btn_Restart)}};
}

void buildDialogs(LevelFrame& f, Canvas& hud, GameDialogs& d) {
    GameObject& won = dialogPanel(hud, "success", "success", "Mission Complete", kWinGreen);
    Text& time = line(won, "finalTime", 40, "Time recorded: 0 Sec");
    d.finalTime = time;
    coinsLine(won, -20);
    std::vector<RowButton> next = leaveButtons(d);
    next.push_back({"Btn_Next", "Next", Key::N, on(d, &GameDialogs::Btn_Next), kDialogPrimary});
    buttonRow(won, std::move(next));
    f.success = d.success = won;

    GameObject& lost = dialogPanel(hud, "failed", "failed", "Mission Failed", kLossRed);
    line(lost, "failed_Reason", 40, "The mission is lost. Try it again.");
    coinsLine(lost, -20);
    buttonRow(lost, leaveButtons(d));
    f.failed = d.failed = lost;

    GameObject& late = dialogPanel(hud, "timesup", "timesup", "Time's Up", kAccent);
    line(late, "timesup_Reason", 40, "The clock ran out before the mission was done.");
    coinsLine(late, -20);
    buttonRow(late, leaveButtons(d));
    f.timesUp = d.timesup = late;

    GameObject& over = dialogPanel(hud, "gameover", "gameover", "Game Over", kLossRed);
    line(over, "gameover_Reason", 40, "The mission ended before its goal was met.");
    coinsLine(over, -20);
    buttonRow(over, leaveButtons(d));
    f.gameOver = d.gameover = over;

    GameObject& hold = dialogPanel(hud, "paused", "paused", "Paused", kAccent);
    line(hold, "paused_Hint", 30, "The mission waits for you.");
    std::vector<RowButton> pauseRow = leaveButtons(d);
    pauseRow.push_back(
        {"Btn_Resume", "Resume", Key::Return, on(d, &GameDialogs::Btn_Resume), kDialogPrimary});
    buttonRow(hold, std::move(pauseRow));
    f.paused = d.paused = hold;

    GameObject& repair = dialogPanel(hud, "DiagetHealth", "health", "Low Health", kLossRed);
    line(repair, "DiagetHealth_Offer", 30, "Refill your health and fight on?");
    buttonRow(repair,
              {{"cross", "No", Key::X, on(d, &GameDialogs::cross)},
               {"GameResume", "Refill", Key::Return, on(d, &GameDialogs::GameResume), kDialogPrimary}});
    f.health = d.DiagetHealth = repair;

    GameObject& boost = dialogPanel(hud, "GetMoreNitros", "nitros", "Out of Nitro", kAccent);
    line(boost, "GetMoreNitros_Offer", 30, "Fill the nitro tank?");
    buttonRow(boost, {{"Nitrocross", "No", Key::X, on(d, &GameDialogs::Nitrocross)},
                      {"GameResume", "Fill", Key::Return, on(d, &GameDialogs::GameResume), kDialogPrimary}});
    f.nitros = d.GetMoreNitros = boost;
}

// The direction panel, the briefing and the first-time instructions: the way into a mission.
void buildStartPanels(LevelFrame& f, Canvas& hud, GameDialogs& d, startmission& start,
                      const LevelFrameLook& look, int buildIndex) {
    Image& direction = panel(hud, "DirectionPanal", centred({0, 0}, kWideCard), kCard);
    label(direction, "DirectionPanal_Title", RectLayout::anchored({0.5f, 1.0f}, {0, -70}, {700, 80}),
          "Mission", 58, kAccent);
    label(direction, "DirectionText", centred({0, 20}, {kWideText, 160}), std::string(look.direction),
          fittingSize(look.direction.size(), kWideText), kSoftText);
    keyedButton(direction, "PlayGame", {0, -140}, kDialogButton, "Go", Key::Return,
                on(d, &GameDialogs::PlayGame), kDialogPrimary);
    f.directionPanel = d.DirectionPanal = direction.gameObject();

    Image& briefingCard = panel(hud, "DialogMission", centred({0, 0}, kWideCard), kCard);
    label(briefingCard, "DialogMission_Title", RectLayout::anchored({0.5f, 1.0f}, {0, -70}, {700, 80}),
          "Briefing", 58, kAccent);
    const std::optional<std::string_view> typed =
        look.typedBriefing ? briefingAt(buildIndex) : std::optional<std::string_view>{};
    const std::string_view shown = typed ? *typed : look.plainBriefing;
    Text& text = label(briefingCard, kFrameBriefingText, centred({0, 20}, {kWideText, 160}),
                       typed ? std::string() : std::string(look.plainBriefing),
                       fittingSize(shown.size(), kWideText), kTextWhite);
    if (look.typedBriefing) {
        GameObject& typer = text.gameObject();
        typer.addComponent<AudioSource>();
        Missions& briefing = typer.addComponent<Missions>();
        briefing.missionTextMesh = text;
        briefing.audioSource = *typer.getComponent<AudioSource>();
        briefing.clip = typingClick();
        f.briefing = briefing;
    }
    // The play button starts the mission and, as the level content's own cue, its `mission` sequence: the
    // clock runs and free play begins (Back pauses from then on).
    Button& play =
        keyedButton(briefingCard, "StartMission", {0, -140}, kDialogButton, "Play", Key::Space,
                    on(start, &startmission::StartMission)
                        .then(on(start, [](startmission& s) { s.startSequence("mission", s.mission()); })),
                    kPrimary);
    f.playButton = play;
    start.playbtn = play.gameObject();
    f.briefingPanel = d.DialogMission = start.missionDialoge = briefingCard.gameObject();
    briefingCard.gameObject().setActive(false);

    Image& help = panel(hud, "Instruction_Panel", centred({0, 0}, {kWideCard.x, 480}), kOpaqueCard);
    label(help, "Instruction_Title", RectLayout::anchored({0.5f, 1.0f}, {0, -60}, {760, 70}), "How to Play",
          50, kAccent);
    label(help, "Instruction_Text", centred({0, 30}, {760, 200}),
          "Tap the on-screen buttons, or press the key shown on them.\n"
          "Pause with the button at the top right (P) or Esc.\nEach mission has its own goal and clock.",
          28, kSoftText);
    keyedButton(help, "Btn_GotIt", {0, -160}, kDialogButton, "Got it", Key::O,
                on(start, [](startmission& s) { setActiveIfThere(s.Instruction_Panel, false); }), kPrimary);
    f.instructionPanel = start.Instruction_Panel = help.gameObject();
    help.gameObject().setActive(false);
}

}  // namespace

Button& keyedButton(Parent parent, std::string_view name, Vec2 at, Vec2 size, std::string caption, Key key,
                    OnClick onClick, ButtonStyle style) {
    caption += " [" + std::string(keyName(key)) + "]";
    Button& b = button(parent, name, at, size, std::move(caption), std::move(onClick), style);
    ButtonKey& k = b.gameObject().addComponent<ButtonKey>();
    k.key = key;
    k.button = b;
    return b;
}

// The mission's sounds, in the menus' way: synthesised once, shared by every level.
AudioClipRef levelCompleteSound() {
    static const AudioClipRef clip = AudioClip::synthesise("lvlComplete", {.wave = Waveform::Triangle,
                                                                           .frequency = 520.0f,
                                                                           .endFrequency = 1040.0f,
                                                                           .duration = 0.7f,
                                                                           .volume = 0.6f,
                                                                           .sustain = 0.6f,
                                                                           .release = 0.2f});
    return clip;
}

AudioClipRef levelFailSound() {
    static const AudioClipRef clip = AudioClip::synthesise("lvlfail", {.wave = Waveform::Saw,
                                                                       .frequency = 330.0f,
                                                                       .endFrequency = 110.0f,
                                                                       .duration = 0.8f,
                                                                       .volume = 0.45f,
                                                                       .sustain = 0.5f,
                                                                       .release = 0.25f});
    return clip;
}

AudioClipRef typingClick() {
    static const AudioClipRef clip = AudioClip::synthesise("TypeClick", {.wave = Waveform::Noise,
                                                                         .duration = 0.025f,
                                                                         .volume = 0.35f,
                                                                         .attack = 0.001f,
                                                                         .decay = 0.01f,
                                                                         .sustain = 0.2f,
                                                                         .release = 0.01f});
    return clip;
}

LevelFrame levelFrame(World& w, const LevelFrameLook& look) {
    const int buildIndex = w.engine().scenes().activeIndex();
    LevelFrame f;

    Camera& cam = kit::camera(w, look.sky);
    GameObject& camObject = cam.gameObject();
    f.root = camObject;
    f.camera = cam;
    camObject.addComponent<AudioSource>();
    GameDialogs& dialogs = camObject.addComponent<GameDialogs>();
    dialogs.buttonSound = clickSound();
    dialogs.lvlComplete = levelCompleteSound();
    dialogs.lvlfail = levelFailSound();
    dialogs.maxBullets = look.maxBullets;
    dialogs.maxMissiles = look.maxMissiles;
    f.dialogs = dialogs;
    // Where the camera stands in free play and at the end; families move these to suit their world.
    GameObject& fixedCam = w.object(kFramePlayerFixedCam).at(camObject.transform().position()).get();
    GameObject& endCam = w.object(kFrameEndCam).at({0.0f, 6.0f, -10.0f}).get();
    f.playerFixedcam = fixedCam;
    f.endCam = endCam;
    VehicleCamera& follow = camObject.addComponent<VehicleCamera>();
    follow.setMode(VehicleCamera::Mode::Fixed, &fixedCam.transform());
    f.vehicleCamera = follow;

    VehicleManager& vehicles =
        w.object(kFrameVehicleManager).tag(VehicleManager::kTag).get().addComponent<VehicleManager>();
    f.vehicles = vehicles;

    GameObject& startHost = w.create(kFrameMissionStart);
    startmission& start = startHost.addComponent<startmission>();
    start.MainCam = camObject;
    start.playerFixedcam = fixedCam;
    f.mission = start;

    Canvas& hud = kit::canvas(w, kFrameHud);
    // The arrows and Space play the mission: they must not move a focus ring over the controls and the
    // pause button and press it. Every button here shows its own key.
    hud.keyboardNavigation = false;
    f.hud = hud;
    GameObject& controls = group(hud, "GameControls").gameObject();
    controls.setActive(false);
    f.gameControls = dialogs.GameControls = start.gamecontrols = controls;

    Image& timebg = panel(hud, "timebg", RectLayout::anchored({0.5f, 1.0f}, {0.0f, -42.0f}, {230.0f, 64.0f}),
                          kHudBack, false);
    const std::optional<int> limit = timeLimitAt(buildIndex);
    Text& clockLabel =
        label(timebg, "timeTM", RectLayout::stretched(),
              limit ? clockText(static_cast<float>(*limit)) : std::string("--:--"), 40, kTextWhite);
    Button& pause =
        keyedButton(hud, "btn_Paused", {540.0f, 318.0f}, {170.0f, 64.0f}, "Pause", Key::P, {}, {kSteel, 26});
    f.pauseButton = pause;
    dialogs.btn_Paused = start.pauseButton = pause.gameObject();

    if (look.clock && limit) {
        dialogs.timebg = timebg.gameObject();
        TimeController& clock = camObject.addComponent<TimeController>();
        clock.setEnabled(false);  // the `mission` sequence of the play button starts it
        clock.timeTM = clockLabel;
        clock.buttonPaused = pause.gameObject();
        clock.GameControls = controls;
        clock.MainCam = camObject;
        clock.EndCam = endCam;
        pause.onClick.add(clock, &TimeController::Pasue);
        f.clock = clock;
    } else {
        // Without a clock the pause button pauses through the dialog controller, as Back does.
        pause.onClick.add([ref = Ref<GameDialogs>(dialogs)] {
            GameDialogs* d = ref.get();
            if (!d) return;
            TimeController::isGamePaused = true;
            d->Dia_Paused(true);
        });
        // No clock, so nothing to show and nothing for the dialogs to bring back.
        timebg.gameObject().setActive(false);
    }

    Canvas& overlay = kit::canvas(w, kFrameOverlay);
    overlay.sortOrder = kOverlayOrder;
    overlay.keyboardNavigation = false;  // as on the HUD: every card's button shows its own key
    buildStartPanels(f, overlay, dialogs, start, look, buildIndex);
    buildDialogs(f, overlay, dialogs);
    if (f.clock) f.clock->paused = f.paused;
    return f;
}

}  // namespace steelshift::content
