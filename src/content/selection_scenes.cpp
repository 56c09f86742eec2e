// The selection screens: the category screen (build index 2), "LevelSelection", the six table screens, the
// vehicle picker and the model picker.

#include <string>

#include "content/build_list.hpp"
#include "content/ui_kit.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "shell/healthbar.hpp"
#include "shell/pickers.hpp"
#include "shell/selection.hpp"

namespace steelshift::content {

using namespace ui;

namespace {

// Four level buttons in a row, each starting locked.
constexpr float kLevelX[4] = {-420.0f, -140.0f, 140.0f, 420.0f};
constexpr Vec2 kLevelSize{240.0f, 180.0f};

GameObject& title(World& w, GameObject& c, std::string text) {
    return label(w, c, "Title", RectLayout::anchored({0.5f, 1.0f}, {0.0f, -70.0f}, {1000.0f, 90.0f}),
                 std::move(text), 60, kAccent);
}

GameObject& loadingPanel(World& w, GameObject& c) {
    GameObject& loading = panel(w, c, "Loading", RectLayout::stretched(), Colour{0.05f, 0.06f, 0.09f, 0.95f});
    label(w, loading, "LoadingText", RectLayout::anchored({0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 60.0f}),
          "Loading...", 40);
    loading.setActive(false);
    return loading;
}

void sun(World& w) {
    w.object("Directional Light").rotated({50.0f, -30.0f, 0.0f}).get().addComponent<Light>(LightType::Directional);
}

GameObject& model(World& w, std::string_view name, PrimitiveMesh mesh, Vec3 scale, Vec4 colour) {
    GameObject& o = w.object(name).at({0.0f, 0.8f, 0.0f}).scaled(scale);
    o.addComponent<MeshRenderer>(mesh).material().colour = colour;
    return o;
}

// One screen of the level-screen table.
template <class Screen>
void buildTableScreen(World& w, std::string heading, const std::array<std::string_view, 4>& levels,
                      bool byInteractable, Vec4 background) {
    camera(w, background);
    GameObject& host = w.create("LevelScreen");
    host.addComponent<AudioSource>();
    Screen& screen = host.addComponent<Screen>();
    screen.buttonSound = clickSound();

    GameObject& c = canvas(w);
    title(w, c, std::move(heading));
    void (Screen::*ops[4])() = {&Screen::OnBtnLevel1, &Screen::OnBtnLevel2, &Screen::OnBtnLevel3,
                                &Screen::OnBtnLevel4};
    for (int i = 0; i < 4; ++i) {
        GameObject& b = lockedButton(w, c, "BtnLevel" + std::to_string(i + 1), {kLevelX[i], 0.0f}, kLevelSize,
                                     kSteel, std::string(levels[static_cast<std::size_t>(i)]), byInteractable);
        b.getComponent<Button>()->onClick.add(screen, ops[i]);
        screen.levelsContent.push_back(b);
    }
    button(w, c, "BtnBack", {-540.0f, 300.0f}, {160.0f, 70.0f}, kSteel, "Back")
        .getComponent<Button>()
        ->onClick.add(screen, &Screen::OnBtnBack);
    screen.loading = loadingPanel(w, c);
}

}  // namespace

void buildCategoryScreen(World& w) {
    GameObject& cam = camera(w, {0.10f, 0.12f, 0.18f, 1.0f});
    cam.addComponent<AudioSource>();
    // On the camera object: the model picker's unlock looks the coin label up there.
    MissionOneSelection& screen = cam.addComponent<MissionOneSelection>();
    screen.buttonSound = clickSound();

    GameObject& c = canvas(w);
    GameObject& page = panel(w, c, "Panel", RectLayout::stretched(), kBackdrop);
    page.getComponent<Image>()->raycastTarget = false;
    screen.panel = page;
    title(w, c, "Choose a Mission");
    GameObject& coins = label(w, c, "TotalCoins", RectLayout::anchored({1.0f, 1.0f}, {-150.0f, -60.0f},
                                                                      {260.0f, 60.0f}),
                              "0", 40, Colour{1.0f, 0.85f, 0.2f, 1.0f});
    screen.TotalCoinss = *coins.getComponent<Text>();

    // Nine categories in a 5 + 4 grid; the first MissionOpen are usable (by interactable).
    const char* captions[9] = {"Robot City", "Street Brawl", "Gun Tower", "Car Smash",  "Enemies",
                               "Trucks",     "Helicopter",   "Jets",      "Vehicles"};
    // Categories 5 .. 9 open their own screens by name (the vehicles go through their picker).
    const char* targets[9] = {"", "", "", "", "MissionFifthSelection", "MissionTwoSelection",
                              "MissionThreeSelection", "MissionFourSelection", "HorseSelection"};
    void (MissionOneSelection::*ops[4])() = {&MissionOneSelection::OnBtnLevel1, &MissionOneSelection::OnBtnLevel2,
                                             &MissionOneSelection::OnBtnLevel3, &MissionOneSelection::OnBtnLevel4};
    for (int i = 0; i < 9; ++i) {
        const float x = i < 5 ? -480.0f + 240.0f * static_cast<float>(i) : -360.0f + 240.0f * static_cast<float>(i - 5);
        const float y = i < 5 ? 90.0f : -110.0f;
        GameObject& b = lockedButton(w, c, "BtnCategory" + std::to_string(i + 1), {x, y}, {220.0f, 170.0f},
                                     kSteel, captions[i], true, 26);
        Button& control = *b.getComponent<Button>();
        if (i < 4) {
            control.onClick.add(screen, ops[i]);
        } else {
            LoadLevelOnClick& open = b.addComponent<LoadLevelOnClick>();
            open.levelName = targets[i];
            control.onClick.add([&screen] { playButtonSound(screen, screen.buttonSound); });
            control.onClick.add(open, &LoadLevelOnClick::OnClick);
        }
        screen.levelsContent.push_back(b);
    }
    // The garage (model picker) is open from the start; it is not one of the unlockable categories.
    GameObject& garage = button(w, c, "BtnGarage", {480.0f, -290.0f}, {220.0f, 80.0f}, kAccent, "Garage", 30);
    LoadLevelOnClick& toGarage = garage.addComponent<LoadLevelOnClick>();
    toGarage.levelName = "SelectCar";
    garage.getComponent<Button>()->onClick.add([&screen] { playButtonSound(screen, screen.buttonSound); });
    garage.getComponent<Button>()->onClick.add(toGarage, &LoadLevelOnClick::OnClick);
    button(w, c, "BtnBack", {-540.0f, 300.0f}, {160.0f, 70.0f}, kSteel, "Back")
        .getComponent<Button>()
        ->onClick.add(screen, &MissionOneSelection::OnBtnBack);

    screen.loading = loadingPanel(w, c);
    // The first category's one-second wait: a panel with the dial tagged "Healthbar".
    GameObject& wait = panel(w, c, "Loading1", RectLayout::stretched(), Colour{0.05f, 0.06f, 0.09f, 0.9f});
    wait.setActive(false);
    screen.loading1 = wait;
    GameObject& circle = dial(w, c, "Circlebar", {0.0f, 0.0f}, 140.0f, kAccent);
    circle.setTag("Healthbar");
    Healthbar& filler = circle.addComponent<Healthbar>();
    filler.circularSilder = *circle.getComponent<Image>();
    filler.time = 1.0f;  // delay1 waits one second
    filler.setEnabled(false);
    circle.setActive(false);
    screen.Circlebar = circle;
    screen.circleimg = *circle.getComponent<Image>();
}

void buildLevelSelection(World& w) {
    camera(w, {0.12f, 0.10f, 0.16f, 1.0f});
    GameObject& host = w.create("LevelSelection");
    host.addComponent<AudioSource>();
    LevelSelection& screen = host.addComponent<LevelSelection>();
    screen.buttonSound = clickSound();

    GameObject& c = canvas(w);
    GameObject& bg = panel(w, c, "Bg", RectLayout::stretched(), kBackdrop);
    bg.getComponent<Image>()->raycastTarget = false;
    screen.bg = bg;
    GameObject& scroll = panel(w, c, "Scroll", RectLayout::anchored({0.5f, 0.5f}, {0.0f, 0.0f}, {1200.0f, 260.0f}),
                               kPanel);
    screen.scroll = scroll;
    GameObject& btns = w.create("Btns", &c.transform());
    btns.addComponent<UiRect>(RectLayout::stretched());
    screen.btns = btns;
    const int category = MissionOneSelection::SelectedPlayer;
    title(w, btns, "Mission " + std::to_string(category + 1) + ": choose a level");
    // The builder runs after the category was chosen, so the buttons open that category's levels.
    const std::vector<std::string> levels = mainLevelsOf(category);
    for (int i = 0; i < 4; ++i) {
        const std::string& level = levels[static_cast<std::size_t>(i)];
        GameObject& b = lockedButton(w, btns, "BtnLevel" + std::to_string(i + 1), {kLevelX[i], 0.0f}, kLevelSize,
                                     kSteel, "Level " + std::to_string(i + 1), false);
        b.getComponent<Button>()->onClick.add(screen, &LevelSelection::ChangeScene, level);
        screen.levelsContent.push_back(b);
    }
    button(w, btns, "BtnBack", {-540.0f, 300.0f}, {160.0f, 70.0f}, kSteel, "Back")
        .getComponent<Button>()
        ->onClick.add(screen, &LevelSelection::OnBtnBack);
    screen.loading = loadingPanel(w, c);
}

void buildCarSceneSelection(World& w) {
    buildTableScreen<CarSceneSelection>(w, "Car Missions", kCarSceneTable.levels, false, {0.16f, 0.1f, 0.1f, 1.0f});
}
void buildMissionFifthSelection(World& w) {
    buildTableScreen<MissionFifthSelection>(w, "Enemy Missions", kMissionFifthTable.levels, true,
                                            {0.18f, 0.08f, 0.08f, 1.0f});
}
void buildMissionTwoSelection(World& w) {
    buildTableScreen<MissionTwoSelection>(w, "Truck Missions", kMissionTwoTable.levels, true,
                                          {0.1f, 0.14f, 0.1f, 1.0f});
}
void buildMissionThreeSelection(World& w) {
    buildTableScreen<MissionThreeSelection>(w, "Helicopter Missions", kMissionThreeTable.levels, true,
                                            {0.08f, 0.12f, 0.18f, 1.0f});
}
void buildMissionFourSelection(World& w) {
    buildTableScreen<MissionFourSelection>(w, "Jet Missions", kMissionFourTable.levels, true,
                                           {0.1f, 0.1f, 0.2f, 1.0f});
}
void buildHorselevelSelection(World& w) {
    buildTableScreen<HorselevelSelection>(w, "Vehicle Missions", kHorselevelTable.levels, false,
                                          {0.14f, 0.12f, 0.08f, 1.0f});
}

void buildVehiclePicker(World& w) {
    camera(w, {0.2f, 0.22f, 0.28f, 1.0f});
    sun(w);
    GameObject& host = w.create("HorseSelection");
    host.addComponent<AudioSource>();
    HorseSelection& picker = host.addComponent<HorseSelection>();
    picker.buttonSound = clickSound();
    // Five vehicles; one shows at a time.
    const Vec4 colours[5] = {{0.85f, 0.15f, 0.1f, 1.0f}, {0.15f, 0.35f, 0.9f, 1.0f}, {0.95f, 0.8f, 0.15f, 1.0f},
                             {0.2f, 0.7f, 0.3f, 1.0f},   {0.6f, 0.6f, 0.65f, 1.0f}};
    for (int i = 0; i < 5; ++i)
        picker.GOList.push_back(model(w, "Vehicle" + std::to_string(i + 1), PrimitiveMesh::Box,
                                      {1.6f, 0.8f, 3.2f}, colours[i]));
    GameObject& spot = w.create("Spot");
    picker.GOLocationSpot = spot.transform();

    GameObject& c = canvas(w);
    title(w, c, "Pick your vehicle");
    auto wire = [&](std::string_view name, Vec2 at, Vec2 size, Colour colour, std::string caption,
                    void (HorseSelection::*op)()) {
        button(w, c, name, at, size, colour, std::move(caption)).getComponent<Button>()->onClick.add(picker, op);
    };
    wire("BtnPrevious", {-520.0f, 0.0f}, {120.0f, 120.0f}, kSteel, "<", &HorseSelection::ShowPrevious);
    wire("BtnNext", {520.0f, 0.0f}, {120.0f, 120.0f}, kSteel, ">", &HorseSelection::ShowNext);
    wire("BtnSelect", {0.0f, -280.0f}, {300.0f, 90.0f}, kAccent, "Select", &HorseSelection::ButtonNexLevel);
    wire("BtnBack", {-540.0f, 300.0f}, {160.0f, 70.0f}, kSteel, "Back", &HorseSelection::ButtonBack);
}

void buildModelPicker(World& w) {
    camera(w, {0.18f, 0.2f, 0.24f, 1.0f});
    sun(w);
    GameObject& host = w.create("SelectCar");
    SelectCar& picker = host.addComponent<SelectCar>();
    picker.D1 = model(w, "D1", PrimitiveMesh::Box, {1.6f, 0.8f, 3.2f}, {0.85f, 0.15f, 0.1f, 1.0f});
    picker.D2 = model(w, "D2", PrimitiveMesh::Box, {1.8f, 1.0f, 3.6f}, {0.15f, 0.35f, 0.9f, 1.0f});
    picker.D3 = model(w, "D3", PrimitiveMesh::Capsule, {1.2f, 1.0f, 1.2f}, {0.95f, 0.8f, 0.15f, 1.0f});
    picker.D4 = model(w, "D4", PrimitiveMesh::Cylinder, {1.4f, 0.7f, 1.4f}, {0.2f, 0.7f, 0.3f, 1.0f});
    picker.Dogg = w.create("Dogg");

    GameObject& c = canvas(w);
    title(w, c, "Garage");
    auto wired = [&](GameObject& parent, std::string_view name, Vec2 at, Vec2 size, Colour colour,
                     std::string caption, void (SelectCar::*op)()) -> GameObject& {
        GameObject& b = button(w, parent, name, at, size, colour, std::move(caption));
        b.getComponent<Button>()->onClick.add(picker, op);
        return b;
    };
    picker.LeftButton = wired(c, "BtnLeft", {-520.0f, 0.0f}, {120.0f, 120.0f}, kSteel, "<", &SelectCar::moveLeft);
    picker.rightButton = wired(c, "BtnRight", {520.0f, 0.0f}, {120.0f, 120.0f}, kSteel, ">", &SelectCar::moveRight);
    picker.PlayButton =
        wired(c, "BtnPlay", {0.0f, -280.0f}, {300.0f, 90.0f}, kAccent, "Play", &SelectCar::loadNextScene);
    picker.selectbtn = wired(c, "BtnSelectModel", {0.0f, -180.0f}, {240.0f, 70.0f}, kSteel, "Select",
                             &SelectCar::carSelect);
    picker.LeftButton->setActive(false);

    // Each model's buttons: model 1 is free; 2 .. 4 unlock by a video, then offer Select.
    GameObject& d1 = w.create("D1Btns", &c.transform());
    d1.addComponent<UiRect>(RectLayout::stretched());
    label(w, d1, "D1Free", RectLayout::anchored({0.5f, 0.0f}, {0.0f, 200.0f}, {400.0f, 50.0f}), "Ready to drive",
          30);
    picker.d1btns = d1;
    struct Group {
        Ref<GameObject> SelectCar::*group;
        Ref<GameObject> SelectCar::*select;
        Ref<GameObject> SelectCar::*buy;
        void (SelectCar::*buyOp)();
    };
    const Group groups[3] = {{&SelectCar::d2btns, &SelectCar::d2slelect, &SelectCar::d2buy, &SelectCar::Buydog2},
                             {&SelectCar::d3btns, &SelectCar::d3slelect, &SelectCar::d3buy, &SelectCar::Buydog3},
                             {&SelectCar::d4btns, &SelectCar::d4slelect, &SelectCar::d4buy, &SelectCar::Buydog4}};
    for (int i = 0; i < 3; ++i) {
        const std::string n = "D" + std::to_string(i + 2);
        GameObject& g = w.create(n + "Btns", &c.transform());
        g.addComponent<UiRect>(RectLayout::stretched());
        GameObject& select = wired(g, n + "Select", {0.0f, -280.0f}, {300.0f, 90.0f}, kAccent, "Play",
                                   &SelectCar::loadNextScene);
        select.setActive(false);
        GameObject& buy = button(w, g, n + "Buy", {0.0f, -280.0f}, {300.0f, 90.0f},
                                 Colour{0.2f, 0.65f, 0.3f, 1.0f}, "Watch video to unlock", 26);
        picker.*(groups[i].select) = select;
        picker.*(groups[i].buy) = buy;
        buy.getComponent<Button>()->onClick.add(picker, groups[i].buyOp);
        picker.*(groups[i].group) = g;
        g.setActive(false);
    }

    GameObject& offline = panel(w, c, "InternetDialog",
                                RectLayout::anchored({0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 320.0f}), kPanel);
    label(w, offline, "InternetText", RectLayout::anchored({0.5f, 1.0f}, {0.0f, -80.0f}, {600.0f, 80.0f}),
          "No internet connection", 36);
    wired(offline, "BtnInternetOk", {0.0f, -90.0f}, {200.0f, 80.0f}, kSteel, "OK", &SelectCar::InternetDiaHide);
    offline.setActive(false);
    picker.internetDia = offline;
}

}  // namespace steelshift::content
