// The selection screens: the category screen (build index 2), "LevelSelection", the six table screens, the
// vehicle picker and the model picker.

#include <array>
#include <string>

#include "content/build_list.hpp"
#include "content/prefabs.hpp"
#include "shell/healthbar.hpp"
#include "shell/pickers.hpp"
#include "shell/selection.hpp"

namespace steelshift::content {

namespace {

using kit::on;

// Four level buttons in a row, each starting locked.
constexpr float kLevelX[4] = {-420.0f, -140.0f, 140.0f, 420.0f};
constexpr Vec2 kLevelSize{240.0f, 180.0f};

std::string levelButtonName(std::size_t i) {
    return "BtnLevel" + std::to_string(i + 1);
}

// A picker's model, standing where the camera looks.
GameObject& model(World& w, std::string_view name, PrimitiveMesh mesh, Vec3 scale, Vec4 colour) {
    return kit::shape(w, name, mesh, {0.0f, 0.8f, 0.0f}, scale, colour).gameObject();
}

// --- The table screens: one row each, read by one builder ---

struct TableScreenRow {
    std::string_view heading;
    Vec4 background;
    std::array<std::string_view, 4> titles;  ///< what the level buttons say (the scene names are the code's)
};
template <class Screen>
constexpr TableScreenRow kTableScreen{};
template <>
constexpr TableScreenRow kTableScreen<CarSceneSelection>{"Car Missions", {0.16f, 0.1f, 0.1f, 1.0f},
    {"City Parking", "Roof Parking", "Parachute Drop", "Robber Chase"}};
template <>
constexpr TableScreenRow kTableScreen<MissionFifthSelection>{"Enemy Missions", {0.18f, 0.08f, 0.08f, 1.0f},
    {"Gang Alley", "Axe Men", "Gunmen", "The Boss"}};
template <>
constexpr TableScreenRow kTableScreen<MissionTwoSelection>{"Truck Missions", {0.1f, 0.14f, 0.1f, 1.0f},
    {"First Delivery", "Drum Run", "Night Haul", "Heavy Load"}};
template <>
constexpr TableScreenRow kTableScreen<MissionThreeSelection>{"Helicopter Missions",
                                                             {0.08f, 0.12f, 0.18f, 1.0f},
    {"Take Off", "Rooftops", "Harbour Patrol", "Storm Front"}};
template <>
constexpr TableScreenRow kTableScreen<MissionFourSelection>{"Jet Missions", {0.1f, 0.1f, 0.2f, 1.0f},
    {"First Flight", "Low Pass", "Dogfight", "Top Speed"}};
template <>
constexpr TableScreenRow kTableScreen<HorselevelSelection>{"Vehicle Missions", {0.14f, 0.12f, 0.08f, 1.0f},
    {"Country Road", "Hill Climb", "Desert Run", "Grand Tour"}};

template <class Screen>
kit::Lock lockOf() {
    return Screen::table().byInteractable ? kit::Lock::byInteractable : kit::Lock::byEnabled;
}

// --- The category screen's grid ---

struct CategoryEntry {
    std::string_view caption;
    /// Categories 1 .. 4 call OnBtnLevel1..4; 5 .. 9 open their own screens by name (the vehicles through
    /// their picker).
    std::string_view opens;
};
constexpr CategoryEntry kCategories[9] = {
    {"Robot City", ""},
    {"Street Brawl", ""},
    {"Gun Tower", ""},
    {"Car Smash", ""},
    {"Enemies", "MissionFifthSelection"},
    {"Trucks", "MissionTwoSelection"},
    {"Helicopter", "MissionThreeSelection"},
    {"Jets", "MissionFourSelection"},
    {"Vehicles", "HorseSelection"},
};
constexpr void (MissionOneSelection::*kCategoryOps[4])() = {
    &MissionOneSelection::OnBtnLevel1, &MissionOneSelection::OnBtnLevel2, &MissionOneSelection::OnBtnLevel3,
    &MissionOneSelection::OnBtnLevel4};

// A button that plays the screen's click and loads a scene by name through its own LoadLevelOnClick.
kit::OnClick clickThenOpen(MissionOneSelection& screen, Button& button, std::string_view scene) {
    LoadLevelOnClick& open = button.gameObject().addComponent<LoadLevelOnClick>();
    open.levelName = std::string(scene);
    return on(screen, [](MissionOneSelection& s) { playButtonSound(s, s.buttonSound); })
        .then(on(open, &LoadLevelOnClick::OnClick));
}

// --- The model picker's per-model groups ---

struct ModelGroup {
    Ref<GameObject> SelectCar::*group;
    Ref<GameObject> SelectCar::*select;
    Ref<GameObject> SelectCar::*buy;
    void (SelectCar::*buyOp)();
};
constexpr ModelGroup kModelGroups[3] = {
    {&SelectCar::d2btns, &SelectCar::d2slelect, &SelectCar::d2buy, &SelectCar::Buydog2},
    {&SelectCar::d3btns, &SelectCar::d3slelect, &SelectCar::d3buy, &SelectCar::Buydog3},
    {&SelectCar::d4btns, &SelectCar::d4slelect, &SelectCar::d4buy, &SelectCar::Buydog4}};

constexpr kit::DialogLook kInternetDialog{.name = "InternetDialog",
                                          .size = {640.0f, 320.0f},
                                          .textName = "InternetText",
                                          .message = "No internet connection",
                                          .textSize = 36};

// The garage's way back to the categories, which its picker has not got: a Back button, and the phone's
// Back key as every other screen has it.
class GarageBack : public Behaviour {
public:
    AudioClipRef buttonSound;
    void update() override {
        if (input().keyUp(Key::Escape)) OnBtnBack();
    }
    void OnBtnBack() {
        if (auto* source = gameObject().getComponent<AudioSource>()) source->playOneShot(buttonSound);
        scenes().load(kCategoryScreen);
    }
};

// The phone's Back key on a picker whose behaviour reads only the arrows: it presses the screen's Back.
class BackKeyPressesBack : public Behaviour {
public:
    Ref<Button> back;
    void update() override {
        if (!input().keyUp(Key::Escape)) return;
        if (Button* b = back.get(); b && b->isActiveAndEnabled() && b->interactable()) b->onClick.invoke();
    }
};

}  // namespace

template <class Screen>
void buildTableScreen(World& w) {
    constexpr const TableScreenRow& row = kTableScreen<Screen>;
    static_assert(!row.heading.empty(), "every table screen has its row in kTableScreen");
    kit::camera(w, row.background);
    Screen& screen = kit::menuBehaviour<Screen>(w.create("LevelScreen"));

    Canvas& c = kit::canvas(w);
    kit::title(c, std::string(row.heading));
    void (Screen::*ops[4])() = {&Screen::OnBtnLevel1, &Screen::OnBtnLevel2, &Screen::OnBtnLevel3,
                                &Screen::OnBtnLevel4};
    for (std::size_t i = 0; i < 4; ++i) {
        Button& b =
            kit::lockedButton(c, levelButtonName(i), {kLevelX[i], 0.0f}, kLevelSize,
                              std::string(row.titles[i]), lockOf<Screen>(), on(screen, ops[i]));
        screen.levelsContent.push_back(b.gameObject());
    }
    kit::backButton(c, on(screen, &Screen::OnBtnBack));
    screen.loading = kit::loadingPanel(c, "Loading", kit::kLoadingCentred).root;
}

template void buildTableScreen<CarSceneSelection>(World&);
template void buildTableScreen<MissionFifthSelection>(World&);
template void buildTableScreen<MissionTwoSelection>(World&);
template void buildTableScreen<MissionThreeSelection>(World&);
template void buildTableScreen<MissionFourSelection>(World&);
template void buildTableScreen<HorselevelSelection>(World&);

namespace {

// The runner's four courses, easiest first, each named after where it runs.
struct CourseButton {
    std::string_view caption;
    void (TempleLoadlevels::*load)();
};
constexpr CourseButton kCourseButtons[] = {{"Town", &TempleLoadlevels::LoaddL1},
                                           {"Railway", &TempleLoadlevels::LoaddL2},
                                           {"Riverside", &TempleLoadlevels::LoaddL3},
                                           {"All the way", &TempleLoadlevels::LoaddL4}};

// "Dog Run" opens, over the categories, the panel of the runner's courses; each button loads its course.
// Like the garage it is open from the start: the runner is a mode of its own, not a category to unlock. Its
// courses open one by one: each finish opens the next.
void dogRunPanel(Canvas& c, MissionOneSelection& screen) {
    TempleLoadlevels& courses = screen.gameObject().addComponent<TempleLoadlevels>();
    Button& open = kit::button(c, "BtnDogRun", {220.0f, -290.0f}, {240.0f, 80.0f}, "Dog Run", {}, kit::kPrimary);
    GameObject& panel =
        kit::panel(c, "DogRunPanel", RectLayout::stretched(), Colour{0.06f, 0.08f, 0.12f, 0.96f}).gameObject();
    RunnerCourseLocks& locks = panel.addComponent<RunnerCourseLocks>();
    kit::title(panel, "Dog Run: choose a course");
    for (std::size_t i = 0; i < std::size(kCourseButtons); ++i) {
        const CourseButton& b = kCourseButtons[i];
        Button& course = kit::lockedButton(
            panel, "BtnDogRun" + std::to_string(i + 1), {kLevelX[i], 0.0f}, kLevelSize,
            "Course " + std::to_string(i + 1) + "\n" + std::string(b.caption), kit::Lock::byInteractable,
            on(screen, [](MissionOneSelection& s) { playButtonSound(s, s.buttonSound); })
                .then(on(courses, b.load)),
            {kit::kSteel, 28});
        locks.courses.push_back(course.gameObject());
    }
    Ref<GameObject> shown = panel;
    auto show = [shown](bool on) {
        return [shown, on](MissionOneSelection& s) {
            playButtonSound(s, s.buttonSound);
            if (GameObject* p = shown.get()) p->setActive(on);
        };
    };
    kit::button(panel, "BtnDogRunClose", {0.0f, -250.0f}, {260.0f, 80.0f}, "Close", on(screen, show(false)));
    on(screen, show(true)).wireInto(open);
    panel.setActive(false);
}

}  // namespace

void buildCategoryScreen(World& w) {
    Camera& cam = kit::camera(w, {0.10f, 0.12f, 0.18f, 1.0f});
    // On the camera object: the model picker's unlock looks the coin label up there.
    MissionOneSelection& screen = kit::menuBehaviour<MissionOneSelection>(cam.gameObject());

    Canvas& c = kit::canvas(w);
    screen.panel = kit::panel(c, "Panel", RectLayout::stretched(), kit::kBackdrop, false).gameObject();
    kit::title(c, "Choose a Mission");
    screen.TotalCoinss =
        kit::label(c, "TotalCoins", RectLayout::anchored({1.0f, 1.0f}, {-150.0f, -100.0f}, {260.0f, 60.0f}),
                   "0", 40, kit::kCoinGold);

    // Nine categories in a 5 + 4 grid, locked by interactable; the first MissionOpen are usable.
    for (std::size_t i = 0; i < 9; ++i) {
        const auto column = static_cast<float>(i < 5 ? i : i - 5);
        const Vec2 at{i < 5 ? -480.0f + 240.0f * column : -360.0f + 240.0f * column, i < 5 ? 90.0f : -110.0f};
        Button& b = kit::lockedButton(c, "BtnCategory" + std::to_string(i + 1), at, {220.0f, 170.0f},
                                      std::string(kCategories[i].caption), kit::Lock::byInteractable, {},
                                      {kit::kSteel, 26});
        (i < 4 ? on(screen, kCategoryOps[i]) : clickThenOpen(screen, b, kCategories[i].opens)).wireInto(b);
        screen.levelsContent.push_back(b.gameObject());
    }
    // The garage (model picker) is open from the start; it is not one of the unlockable categories.
    Button& garage =
        kit::button(c, "BtnGarage", {480.0f, -290.0f}, {220.0f, 80.0f}, "Garage", {}, {kit::kAccent, 30});
    clickThenOpen(screen, garage, "SelectCar").wireInto(garage);
    kit::backButton(c, on(screen, &MissionOneSelection::OnBtnBack));
    dogRunPanel(c, screen);

    screen.loading = kit::loadingPanel(c, "Loading", kit::kLoadingCentred).root;
    // The first category's one-second wait (delay1): a shade and the dial.
    screen.loading1 =
        kit::panel(c, "Loading1", RectLayout::stretched(), Colour{0.05f, 0.06f, 0.09f, 0.9f}).gameObject();
    screen.loading1->setActive(false);
    const auto dial = kit::waitingDial<Healthbar>(c, "Circlebar", 1.0f);
    screen.Circlebar = dial.root;
    screen.circleimg = dial.face;
}

void buildLevelSelection(World& w) {
    kit::camera(w, {0.12f, 0.10f, 0.16f, 1.0f});
    LevelSelection& screen = kit::menuBehaviour<LevelSelection>(w.create("LevelSelection"));

    Canvas& c = kit::canvas(w);
    screen.bg = kit::panel(c, "Bg", RectLayout::stretched(), kit::kBackdrop, false).gameObject();
    screen.scroll =
        kit::panel(c, "Scroll", RectLayout::anchored({0.5f, 0.5f}, {0.0f, 0.0f}, {1200.0f, 260.0f}),
                   kit::kPanel)
            .gameObject();
    UiRect& btns = kit::group(c, "Btns");
    screen.btns = btns.gameObject();
    const int category = MissionOneSelection::SelectedPlayer;
    kit::title(btns, "Mission " + std::to_string(category + 1) + ": choose a level");
    // The builder runs after the category was chosen, so the buttons open that category's levels.
    const std::vector<std::string> levels = mainLevelsOf(category);
    for (std::size_t i = 0; i < 4; ++i) {
        Button& b = kit::lockedButton(btns, levelButtonName(i), {kLevelX[i], 0.0f}, kLevelSize,
                                      "Level " + std::to_string(i + 1), kit::Lock::byEnabled,
                                      on(screen, &LevelSelection::ChangeScene, levels[i]));
        screen.levelsContent.push_back(b.gameObject());
    }
    kit::backButton(btns, on(screen, &LevelSelection::OnBtnBack));
    screen.loading = kit::loadingPanel(c, "Loading", kit::kLoadingCentred).root;
}

void buildVehiclePicker(World& w) {
    kit::camera(w, {0.2f, 0.22f, 0.28f, 1.0f});
    kit::sun(w);
    HorseSelection& picker = kit::menuBehaviour<HorseSelection>(w.create("HorseSelection"));
    // Five vehicles; one shows at a time.
    const Vec4 colours[5] = {{0.85f, 0.15f, 0.1f, 1.0f},
                             {0.15f, 0.35f, 0.9f, 1.0f},
                             {0.95f, 0.8f, 0.15f, 1.0f},
                             {0.2f, 0.7f, 0.3f, 1.0f},
                             {0.6f, 0.6f, 0.65f, 1.0f}};
    for (int i = 0; i < 5; ++i)
        picker.GOList.push_back(
            model(w, "Vehicle" + std::to_string(i + 1), PrimitiveMesh::Box, {1.6f, 0.8f, 3.2f}, colours[i]));
    picker.GOLocationSpot = w.create("Spot").transform();

    Canvas& c = kit::canvas(w);
    kit::title(c, "Pick your vehicle");
    kit::button(c, "BtnPrevious", {-520.0f, 0.0f}, {120.0f, 120.0f}, "<",
                on(picker, &HorseSelection::ShowPrevious));
    kit::button(c, "BtnNext", {520.0f, 0.0f}, {120.0f, 120.0f}, ">", on(picker, &HorseSelection::ShowNext));
    kit::button(c, "BtnSelect", {0.0f, -280.0f}, {300.0f, 90.0f}, "Select",
                on(picker, &HorseSelection::ButtonNexLevel), kit::kPrimary);
    Button& back = kit::backButton(c, on(picker, &HorseSelection::ButtonBack));
    picker.gameObject().addComponent<BackKeyPressesBack>().back = back;
}

void buildModelPicker(World& w) {
    kit::camera(w, {0.18f, 0.2f, 0.24f, 1.0f});
    kit::sun(w);
    SelectCar& picker = w.create("SelectCar").addComponent<SelectCar>();
    picker.D1 = model(w, "D1", PrimitiveMesh::Box, {1.6f, 0.8f, 3.2f}, {0.85f, 0.15f, 0.1f, 1.0f});
    picker.D2 = model(w, "D2", PrimitiveMesh::Box, {1.8f, 1.0f, 3.6f}, {0.15f, 0.35f, 0.9f, 1.0f});
    picker.D3 = model(w, "D3", PrimitiveMesh::Capsule, {1.2f, 1.0f, 1.2f}, {0.95f, 0.8f, 0.15f, 1.0f});
    picker.D4 = model(w, "D4", PrimitiveMesh::Cylinder, {1.4f, 0.7f, 1.4f}, {0.2f, 0.7f, 0.3f, 1.0f});
    picker.Dogg = w.create("Dogg");

    Canvas& c = kit::canvas(w);
    kit::title(c, "Garage");
    picker.LeftButton =
        kit::button(c, "BtnLeft", {-520.0f, 0.0f}, {120.0f, 120.0f}, "<", on(picker, &SelectCar::moveLeft))
            .gameObject();
    picker.rightButton =
        kit::button(c, "BtnRight", {520.0f, 0.0f}, {120.0f, 120.0f}, ">", on(picker, &SelectCar::moveRight))
            .gameObject();
    picker.PlayButton = kit::button(c, "BtnPlay", {0.0f, -280.0f}, {300.0f, 90.0f}, "Play",
                                    on(picker, &SelectCar::loadNextScene), kit::kPrimary)
                            .gameObject();
    picker.selectbtn = kit::button(c, "BtnSelectModel", {0.0f, -180.0f}, {240.0f, 70.0f}, "Select",
                                   on(picker, &SelectCar::carSelect))
                           .gameObject();
    picker.LeftButton->setActive(false);

    // Each model's buttons: model 1 is free; 2 .. 4 unlock by a video, then offer Select.
    UiRect& d1 = kit::group(c, "D1Btns");
    // Under the model and above the Select button (centre -215 .. -145), on any window shape.
    kit::label(d1, "D1Free", RectLayout::anchored({0.5f, 0.5f}, {0.0f, -95.0f}, {400.0f, 50.0f}),
               "Ready to drive", 30);
    picker.d1btns = d1.gameObject();
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string n = "D" + std::to_string(i + 2);
        const ModelGroup& g = kModelGroups[i];
        GameObject& group = kit::group(c, n + "Btns").gameObject();
        Button& select = kit::button(group, n + "Select", {0.0f, -280.0f}, {300.0f, 90.0f}, "Play",
                                     on(picker, &SelectCar::loadNextScene), kit::kPrimary);
        select.gameObject().setActive(false);
        Button& buy = kit::button(group, n + "Buy", {0.0f, -280.0f}, {300.0f, 90.0f}, "Watch video to unlock",
                                  on(picker, g.buyOp), {Colour{0.2f, 0.65f, 0.3f, 1.0f}, 26});
        picker.*(g.select) = select.gameObject();
        picker.*(g.buy) = buy.gameObject();
        picker.*(g.group) = group;
        group.setActive(false);
    }

    GarageBack& back = kit::menuBehaviour<GarageBack>(picker.gameObject());
    kit::backButton(c, on(back, &GarageBack::OnBtnBack));

    picker.internetDia =
        kit::dialog(c, kInternetDialog, {"BtnInternetOk", "OK", on(picker, &SelectCar::InternetDiaHide), {}})
            .root;
}

}  // namespace steelshift::content
