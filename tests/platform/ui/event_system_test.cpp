// The event system: taps, clicks, drags and event triggers, as the screens
// and the driving controls use them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui.hpp"
#include "support/test_game.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using testing::TestGame;

// A screen behaviour with button operations, as the menus have them.
class Menu : public Behaviour {
public:
    void OnBtnPlay() { ++play; }
    void OnBtnBack() { ++back; }
    // Takes an argument that is bound when the handler is added, so a test can check that the
    // click delivers it.
    void ChangeScene(std::string scene) { scenes.push_back(std::move(scene)); }

    int play = 0;
    int back = 0;
    std::vector<std::string> scenes;
};

// A canvas at the reference resolution with a menu behaviour beside it; buttons are made per test.
class MenuScreen {
public:
    // The members below are already initialised when this body runs, so the UI is installed before
    // the scene is built. The callback fills in `canvas` and `menu`, which the helpers and tests
    // rely on.
    MenuScreen() {
        game.build([&](World& w) {
            canvas = &w.create("Canvas");
            canvas->addComponent<Canvas>(Vec2{1280, 720});
            GameObject& m = w.create("Menu");
            menu = &m.addComponent<Menu>();
        });
    }
    // Not copyable, because `ui`, `canvas` and `menu` refer to things that belong to this object's
    // own `game`.
    MenuScreen(const MenuScreen&) = delete;
    MenuScreen& operator=(const MenuScreen&) = delete;

    // A button with an image and a label filling it, centred at `centre` (pixels: the canvas scale is 1).
    GameObject& button(std::string_view name, Vec2 centre, Vec2 size = {200, 80},
                       GameObject* parent = nullptr) {
        // A new object goes after its siblings and so lies above them, which the covering cases
        // depend on. `centre` counts from the parent's corner, so it equals screen pixels only
        // while the parent fills the canvas, as a 1280×720 panel does.
        GameObject& b = game.world().create(name, &(parent ? parent : canvas)->transform());
        b.addComponent<UiRect>(RectLayout::anchored({0, 0}, centre, size));
        b.addComponent<Image>();
        b.addComponent<Button>();
        GameObject& label = game.world().create(std::string(name) + " label", &b.transform());
        // The label covers the whole button and lies above its image, so a tap normally hits the
        // label first.
        label.addComponent<UiRect>(RectLayout::stretched());
        label.addComponent<Text>(std::string(name));
        return b;
    }
    // A plain image (a panel or an overlay) covering `size` around `centre`.
    GameObject& panel(std::string_view name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
        GameObject& p = game.world().create(name, &(parent ? parent : canvas)->transform());
        p.addComponent<UiRect>(RectLayout::anchored({0, 0}, centre, size));
        // Half transparent to the eye but solid to hits: an image takes them unless
        // `raycastTarget` is switched off.
        p.addComponent<Image>(Colour{0, 0, 0, 0.5f});
        return p;
    }
    // The object must have a `Button`, as the pointer is dereferenced without a check.
    Button& buttonOf(GameObject& o) { return *o.getComponent<Button>(); }
    // Counts clicks from the trace, not from the handlers, so a test can check that the two agree.
    // Objects are told apart by name alone.
    int clicksTraced(std::string_view object) {
        int n = 0;
        for (const TraceEvent& e : game.traced("ui")) {
            if (e.text("op") == "click" && e.text("object") == std::string(object)) ++n;
        }
        return n;
    }

    TestGame game;
    // Must be declared after `game`, because members are initialised in the order of their
    // declaration and this one is made from it.
    Ui& ui = testing::installUi(game);
    GameObject* canvas = nullptr;
    Menu* menu = nullptr;
};

// Joins the googletest fixture with the screen, so each `TEST_F` starts on a new one. The table
// tests use `MenuScreen` directly, to get a new screen per case.
class UiEvents : public ::testing::Test, public MenuScreen {};

TEST_F(UiEvents, TapOnAButtonCallsItsOperationOnceAndTracesTheClick) {
    GameObject& play = button("Play", {640, 360});
    buttonOf(play).onClick.add(*menu, &Menu::OnBtnPlay);
    // A second handler on the same button shows that one click runs both, and that the bound
    // "Car1" arrives.
    buttonOf(play).onClick.add(*menu, &Menu::ChangeScene, std::string("Car1"));

    // The label on top takes the hit and passes it up to its button.
    EXPECT_EQ(ui.hitTest({640, 360}), game.world().find("Play label"));
    testing::tap(game, "Play");
    // The extra frames would reveal a click that is repeated after the tap is over.
    game.runFrames(5);

    EXPECT_EQ(menu->play, 1);
    EXPECT_EQ(menu->scenes, std::vector<std::string>{"Car1"});
    EXPECT_EQ(clicksTraced("Play"), 1);
}

TEST(UiEventsTable, ClickHappensOnlyWhenTheButtonCanTakeIt) {
    const struct {
        const char* name;
        // Changes the scene after Play has been made and hit once. `clicks` is then what one tap
        // at Play's centre must give.
        std::function<void(MenuScreen&, GameObject& play)> arrange;
        int clicks;
    } cases[] = {
        {"plain", [](MenuScreen&, GameObject&) {}, 1},
        {"object inactive", [](MenuScreen&, GameObject& b) { b.setActive(false); }, 0},
        {"parent inactive",
         [](MenuScreen& t, GameObject& b) {
             // Group fills the canvas, so Play's layout puts it in the same place under the new
             // parent. Its image lets hits through, which leaves the inactive parent as the one
             // reason for the missing click.
             GameObject& group = t.panel("Group", {640, 360}, {1280, 720});
             group.getComponent<Image>()->raycastTarget = false;
             b.transform().setParent(&group.transform(), false);
             group.setActive(false);
         },
         0},
        {"not interactable", [](MenuScreen& t, GameObject& b) { t.buttonOf(b).setInteractable(false); }, 0},
        {"button component disabled", [](MenuScreen& t, GameObject& b) { t.buttonOf(b).setEnabled(false); },
         0},
        {"covered by a later panel",
         [](MenuScreen& t, GameObject&) {
             // Made after Play, the dialog lies above it. It spans 440 to 840 across and 210 to
             // 510 up, so it takes the tap at (640, 360).
             t.panel("Dialog", {640, 360}, {400, 300});
         },
         0},
        {"covered by a locked button",  // an image with a button that is not interactable, no label
         [](MenuScreen& t, GameObject&) {
             // Spans 560 to 760 by 330 to 410 and so covers the tap point. A button that is not
             // interactable still swallows the hit instead of passing it to Play below.
             t.panel("Locked", {660, 370}, {200, 80}).addComponent<Button>().setInteractable(false);
         },
         0},
        {"covered by a labelled button that is not interactable",
         [](MenuScreen& t, GameObject&) {
             // Here the hit lands on the label of Locked and climbs to its button. It must stop
             // there, although that button refuses the click.
             t.buttonOf(t.button("Locked", {660, 370})).setInteractable(false);
         },
         0},
        {"under a panel that lets hits through",
         [](MenuScreen& t, GameObject&) {
             t.panel("Shade", {640, 360}, {1280, 720}).getComponent<Image>()->raycastTarget = false;
         },
         1},
        {"covered by a canvas sorted above",
         [](MenuScreen& t, GameObject&) {
             GameObject& top = t.game.world().create("Popup canvas");
             // The second argument is the sorting order. At 5 this canvas, and with it the popup,
             // comes above the one that holds Play.
             top.addComponent<Canvas>(Vec2{1280, 720}, 5);
             t.panel("Popup", {640, 360}, {300, 300}, &top);
         },
         0},
        {"a canvas sorted below does not cover",
         [](MenuScreen& t, GameObject&) {
             GameObject& back = t.game.world().create("Backdrop canvas");
             // This canvas is made last and its panel fills the screen, but the order of -1 puts
             // it below Play. The sorting order decides, not the order of creation.
             back.addComponent<Canvas>(Vec2{1280, 720}, -1);
             t.panel("Backdrop", {640, 360}, {1280, 720}, &back);
         },
         1},
        // Moves that switch nothing on or off: the event system must see them all the same.
        {"moved above the panel that covered it",
         [](MenuScreen& t, GameObject& b) {
             t.panel("Dialog", {640, 360}, {400, 300});
             // This hit test makes the event system see the dialog on top before the move, so an
             // outdated cached order would fail the case.
             EXPECT_EQ(t.ui.hitTest({640, 360}), t.game.world().find("Dialog"));
             // `childCount()` is one past the last index, so this asks for the place after all
             // siblings, above the dialog.
             b.transform().setSiblingIndex(t.canvas->transform().childCount());
         },
         1},
        {"re-parented onto the panel that covered it",
         [](MenuScreen& t, GameObject& b) {
             GameObject& dialog = t.panel("Dialog", {640, 360}, {400, 300});
             EXPECT_EQ(t.ui.hitTest({640, 360}), &dialog);
             b.transform().setParent(&dialog.transform(), false);
             // The old layout counted from the canvas corner. From the dialog's corner at (440,
             // 210) it would put Play at (1080, 570), away from the tap, so Play is centred on the
             // dialog instead.
             b.getComponent<UiRect>()->setLayout(RectLayout::anchored({0.5f, 0.5f}, {0, 0}, {200, 80}));
         },
         1},
    };
    for (const auto& c : cases) {
        MenuScreen s;  // each case on a scene of its own
        GameObject& play = s.button("Play", {640, 360});
        s.buttonOf(play).onClick.add(*s.menu, &Menu::OnBtnPlay);
        // The hit test runs once first, so the cached tree must notice what the case changes.
        ASSERT_TRUE(s.ui.hitTest({640, 360})) << c.name;
        c.arrange(s, play);
        // Taps a point rather than a named object, since the question is what lies there after the
        // change.
        testing::tapAt(s.game, {640, 360});
        EXPECT_EQ(s.menu->play, c.clicks) << c.name;
        // A refused click must be missing from the trace as well, not just from the handler's
        // count.
        EXPECT_EQ(s.clicksTraced("Play"), c.clicks) << c.name;
    }
}

TEST_F(UiEvents, HandlerOfADestroyedBehaviourIsSkippedAndTheOthersStillRun) {
    GameObject& play = button("Play", {640, 360});
    int freeCalls = 0;
    buttonOf(play).onClick.add(*menu, &Menu::OnBtnPlay);
    // This handler belongs to no behaviour, so destroying the menu must leave it working.
    buttonOf(play).onClick.add([&] { ++freeCalls; });
    // `menu` must not be used after this. The frame that follows lets the destruction take effect
    // before the tap.
    game.world().destroy(menu->gameObject());
    game.runFrames(1);

    testing::tap(game, "Play");
    EXPECT_EQ(freeCalls, 1);
    EXPECT_EQ(clicksTraced("Play"), 1);
}

TEST_F(UiEvents, AClickNeedsTheReleaseOverTheElementThatWasPressed) {
    const struct {
        const char* name;
        // Each point gets a frame of its own, so the event system sees the finger leave and come
        // back.
        std::vector<Vec2> path;  // down at the first point, moves through the rest, up at the last
        int playClicks;
    } cases[] = {
        {"down on Play, up on Back", {{640, 360}, {900, 360}}, 0},
        {"down on Play, up on nothing", {{640, 360}, {640, 100}}, 0},
        {"out of Play and back in", {{640, 360}, {900, 360}, {650, 365}}, 1},
        {"down on Back, up on Play", {{900, 360}, {640, 360}}, 0},
    };
    GameObject& play = button("Play", {640, 360});
    GameObject& back = button("Back", {900, 360});
    buttonOf(play).onClick.add(*menu, &Menu::OnBtnPlay);
    buttonOf(back).onClick.add(*menu, &Menu::OnBtnBack);
    for (const auto& c : cases) {
        // The cases share one screen, so the counts start again from zero in each.
        menu->play = menu->back = 0;
        game.input().beginTouch(3, c.path.front());
        game.runFrames(1);
        // Play spans 540 to 740 and Back 800 to 1000, so an x below 800 means that the path starts
        // on Play.
        const bool onPlay = c.path.front().x < 800;
        EXPECT_EQ(buttonOf(play).pressed(), onPlay) << c.name;
        EXPECT_EQ(buttonOf(back).pressed(), !onPlay) << c.name;
        for (std::size_t i = 1; i < c.path.size(); ++i) {
            game.input().moveTouch(3, c.path[i]);
            game.runFrames(1);
        }
        game.input().endTouch(3);
        game.runFrames(1);
        EXPECT_EQ(menu->play, c.playClicks) << c.name;
        // Back never clicks, whether the finger starts or ends on it: no path does both.
        EXPECT_EQ(menu->back, 0) << c.name;
        // The release must clear the pressed state, even when the finger lifts over another
        // element or over nothing.
        EXPECT_FALSE(buttonOf(play).pressed() || buttonOf(back).pressed()) << c.name;
    }
}

TEST_F(UiEvents, TwoFingersPressAndClickTwoButtonsIndependently) {
    GameObject& play = button("Play", {300, 360});
    GameObject& back = button("Back", {900, 360});
    buttonOf(play).onClick.add(*menu, &Menu::OnBtnPlay);
    buttonOf(back).onClick.add(*menu, &Menu::OnBtnBack);

    game.input().beginTouch(0, {300, 360});
    game.input().beginTouch(1, {900, 360});
    game.runFrames(1);
    EXPECT_TRUE(buttonOf(play).pressed());
    EXPECT_TRUE(buttonOf(back).pressed());

    game.input().endTouch(0);
    game.runFrames(1);
    EXPECT_EQ(menu->play, 1);
    EXPECT_EQ(menu->back, 0);
    // Lifting the first finger must not end the press of the second: each touch id keeps its own.
    EXPECT_TRUE(buttonOf(back).pressed());

    // The second finger drifts within its button and lifts there; the first one taps Play again meanwhile.
    game.input().moveTouch(1, {950, 370});
    // Touch id 0 was released above and is used again here, which must count as a new press. The
    // other finger, at (950, 370), is still inside Back, which spans 800 to 1000 by 320 to 400.
    game.input().beginTouch(0, {300, 360});
    game.runFrames(1);
    game.input().endTouch(1);
    game.input().endTouch(0);
    game.runFrames(1);
    EXPECT_EQ(menu->play, 2);
    EXPECT_EQ(menu->back, 1);
}

TEST_F(UiEvents, PrimaryPointerClicksLikeATouch) {
    GameObject& play = button("Play", {640, 360});
    buttonOf(play).onClick.add(*menu, &Menu::OnBtnPlay);

    game.input().movePointer({640, 360});
    game.input().pressPointer(0);
    game.runFrames(1);
    EXPECT_TRUE(buttonOf(play).pressed());
    game.input().releasePointer(0);
    game.runFrames(1);
    EXPECT_EQ(menu->play, 1);

    // Down and up between two frames (a quick click) still clicks; the other buttons do nothing.
    game.input().pressPointer(0);
    // No frame runs between press and release, so code that looked just at the state at the
    // frame's start would miss this click.
    game.input().releasePointer(0);
    game.input().pressPointer(1);
    game.input().releasePointer(1);
    game.runFrames(1);
    EXPECT_EQ(menu->play, 2);

    // (10, 10) lies outside Play, so the count stays at 2: the click goes by where the pointer is
    // now, not by where it last clicked.
    game.input().movePointer({10, 10});
    game.input().pressPointer(0);
    game.input().releasePointer(0);
    game.runFrames(1);
    EXPECT_EQ(menu->play, 2);
}

TEST_F(UiEvents, HandlersThatHideOrDestroyElementsDoNotDerailTheFrame) {
    GameObject& dialog = panel("Dialog", {640, 360}, {1280, 720});
    GameObject& play = button("Play", {300, 360}, {200, 80}, &dialog);
    GameObject& back = button("Back", {900, 360}, {200, 80}, &dialog);
    // Play closes the whole dialog and throws Back away, in the frame both fingers lift.
    buttonOf(play).onClick.add(*menu, &Menu::OnBtnPlay);
    // `backRef` is looked up when the handler runs, because Back is gone by the second tap on
    // Play. The dialog can be captured by plain reference, as it is hidden but never destroyed.
    buttonOf(play).onClick.add([this, &dialog, backRef = Ref<GameObject>(back)] {
        dialog.setActive(false);
        if (GameObject* b = backRef.get()) game.world().destroy(*b);
    });
    buttonOf(back).onClick.add(*menu, &Menu::OnBtnBack);

    game.input().beginTouch(0, {300, 360});
    game.input().beginTouch(1, {900, 360});
    game.runFrames(1);
    // Both fingers lift before the same frame. Play's handler hides the dialog and destroys Back,
    // so Back's own release must find no button to click.
    game.input().endTouch(0);
    game.input().endTouch(1);
    game.runFrames(1);
    EXPECT_EQ(menu->play, 1);
    EXPECT_EQ(menu->back, 0);
    EXPECT_EQ(game.world().find("Back"), nullptr);

    // Shown again, the dialog works, and Play no longer looks pressed.
    dialog.setActive(true);
    // The button was hidden in the middle of its click, so this checks that its pressed state did
    // not stay behind.
    EXPECT_FALSE(buttonOf(play).pressed());
    testing::tapAt(game, {300, 360});
    EXPECT_EQ(menu->play, 2);
}

// --- event triggers --------------------------------------------------------------------

// Records what an event trigger passes on, as the steering wheel reads it.
class Wheel : public Behaviour {
public:
    // Keeps a copy of the data, since handlers get it by reference and the test reads it after the
    // drag is over.
    struct Seen {
        std::string what;
        PointerEventData data;
    };
    void PressEvent(const PointerEventData& d) { seen.push_back({"down", d}); }
    void DragEvent(const PointerEventData& d) { seen.push_back({"drag", d}); }
    void ReleaseEvent(const PointerEventData& d) { seen.push_back({"up", d}); }
    void ClickEvent(const PointerEventData& d) { seen.push_back({"click", d}); }

    std::vector<Seen> seen;
};

TEST_F(UiEvents, EventTriggerPassesDownDragsAndUpWithPositionsAndDeltas) {
    Wheel* wheel = nullptr;
    GameObject& image = panel("Wheel", {300, 200}, {200, 200});
    wheel = &image.addComponent<Wheel>();
    auto& trigger = image.addComponent<EventTrigger>();
    trigger.add(EventTriggerType::PointerDown, *wheel, &Wheel::PressEvent);
    trigger.add(EventTriggerType::Drag, *wheel, &Wheel::DragEvent);
    trigger.add(EventTriggerType::PointerUp, *wheel, &Wheel::ReleaseEvent);
    trigger.add(EventTriggerType::PointerClick, *wheel, &Wheel::ClickEvent);

    // Moves by (60, 30) in 3 steps of (20, 10). The finger lifts at (360, 230), still on the
    // wheel, which spans 200 to 400 by 100 to 300, so a click follows the release.
    testing::drag(game, "Wheel", {60, 30}, 3);

    const std::vector<std::string> order{"down", "drag", "drag", "drag", "up", "click"};
    // Stops the test on a wrong count, because the checks below index `seen` directly.
    ASSERT_EQ(wheel->seen.size(), order.size());
    const Vec2 start{300, 200};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Wheel::Seen& s = wheel->seen[i];
        EXPECT_EQ(s.what, order[i]);
        EXPECT_EQ(s.data.pointerId, 0);
        // The press position and the pressed object stay the same through the whole gesture; only
        // `position` and `delta` change.
        EXPECT_EQ(s.data.pressPosition, start);
        EXPECT_EQ(s.data.pointerPress.get(), &image) << i;
    }
    EXPECT_EQ(wheel->seen[0].data.position, start);
    EXPECT_EQ(wheel->seen[0].data.delta, Vec2(0, 0));
    EXPECT_FALSE(wheel->seen[0].data.dragging);
    for (int i = 1; i <= 3; ++i) {
        // After step 2, for example, the position is (340, 220), while the delta is still (20,
        // 10): it counts from the previous frame, not from the press.
        EXPECT_EQ(wheel->seen[static_cast<std::size_t>(i)].data.position, start + Vec2(20, 10) * float(i));
        EXPECT_EQ(wheel->seen[static_cast<std::size_t>(i)].data.delta, Vec2(20, 10));
        EXPECT_TRUE(wheel->seen[static_cast<std::size_t>(i)].data.dragging);
    }
    EXPECT_EQ(wheel->seen[4].data.position, start + Vec2(60, 30));
}

TEST_F(UiEvents, DragFollowsTheFingerOffTheElementAndEndsWithoutAClick) {
    GameObject& image = panel("Wheel", {300, 200}, {200, 200});
    Wheel& wheel = image.addComponent<Wheel>();
    auto& trigger = image.addComponent<EventTrigger>();
    trigger.add(EventTriggerType::Drag, wheel, &Wheel::DragEvent);
    trigger.add(EventTriggerType::PointerUp, wheel, &Wheel::ReleaseEvent);
    trigger.add(EventTriggerType::PointerClick, wheel, &Wheel::ClickEvent);
    panel("Pedal", {900, 200}, {200, 200});

    // The two steps end at (600, 200) and (900, 200), the pedal's centre. Drags and the release
    // still go to the wheel, where the press began, but there is no click, as the finger lifts
    // elsewhere.
    testing::drag(game, "Wheel", {600, 0}, 2);  // ends on the pedal

    std::vector<std::string> seen;
    for (const auto& s : wheel.seen) seen.push_back(s.what);
    EXPECT_EQ(seen, (std::vector<std::string>{"drag", "drag", "up"}));
    EXPECT_EQ(wheel.seen[1].data.position, Vec2(900, 200));
}

TEST_F(UiEvents, PressAndReleaseEntriesWorkAsHoldButtons) {
    // The pedals: an image with pointer down and up entries; a held finger keeps it down across frames.
    GameObject& pedal = panel("Gas", {1100, 150}, {150, 150});
    auto& trigger = pedal.addComponent<EventTrigger>();
    bool held = false;
    trigger.addEntry(EventTriggerType::PointerDown).add([&](const PointerEventData&) { held = true; });
    trigger.addEntry(EventTriggerType::PointerUp).add([&](const PointerEventData&) { held = false; });

    game.input().beginTouch(2, {1100, 150});
    // The finger rests for ten frames without moving, and no release may come in that time.
    game.runFrames(10);
    EXPECT_TRUE(held);
    game.input().cancelTouch(2);  // the system took the touch: up still comes, a click does not matter here
    game.runFrames(1);
    EXPECT_FALSE(held);
}

// --- scroll bars -----------------------------------------------------------------------

TEST(UiEventsTable, DraggingTheHandleMovesTheScrollbarValue) {
    const struct {
        const char* name;
        ScrollbarDirection direction;
        // With 5 steps the bar can take 0, 0.25, 0.5, 0.75 and 1. A drag of 100 pixels gives 100 /
        // 320 = 0.3125, which snaps to 0.25.
        int steps;
        bool interactable;
        // At value 0 the handle reaches from -200 to -120. A grab at -190 is 30 pixels off its
        // centre and keeps that distance, so 80 pixels give 80 / 320 = 0.25. A press on the track
        // at 0 brings the handle there, which is 0.5.
        Vec2 grab;  // where the finger goes down, relative to the bar's centre
        Vec2 delta;
        // The way moved along the bar's direction divided by 320, and limited to 1: right to left,
        // -240 pixels give 0.75, while 900 pixels end at 1.
        float expected;
    } cases[] = {
        // A 400×40 bar with a handle of 0.2: 320 pixels of travel, value 0 puts the handle at the start.
        {"left to right", ScrollbarDirection::LeftToRight, 0, true, {-160, 0}, {160, 0}, 0.5f},
        {"grip kept off the handle's centre",
         ScrollbarDirection::LeftToRight,
         0,
         true,
         {-190, 5},
         {80, 0},
         0.25f},
        {"right to left", ScrollbarDirection::RightToLeft, 0, true, {160, 0}, {-240, 0}, 0.75f},
        {"past the end", ScrollbarDirection::LeftToRight, 0, true, {-160, 0}, {900, 0}, 1.0f},
        {"in steps", ScrollbarDirection::LeftToRight, 5, true, {-160, 0}, {100, 0}, 0.25f},
        {"press on the track", ScrollbarDirection::LeftToRight, 0, true, {0, 0}, {0, 0}, 0.5f},
        {"not interactable", ScrollbarDirection::LeftToRight, 0, false, {-160, 0}, {160, 0}, 0.0f},
        {"bottom to top", ScrollbarDirection::BottomToTop, 0, true, {0, -160}, {0, 80}, 0.25f},
    };
    for (const auto& c : cases) {
        MenuScreen s;
        const bool vertical = c.direction == ScrollbarDirection::BottomToTop;
        GameObject& zoom = s.game.world().create("Zoom", &s.canvas->transform());
        zoom.addComponent<UiRect>(
            RectLayout::anchored({0, 0}, {640, 360}, vertical ? Vec2{40, 400} : Vec2{400, 40}));
        zoom.addComponent<Image>();
        Scrollbar& bar = zoom.addComponent<Scrollbar>();
        bar.direction = c.direction;
        bar.setSize(0.2f);
        bar.setNumberOfSteps(c.steps);
        bar.setInteractable(c.interactable);
        std::vector<float> changes;
        // Added after the bar is set up, so that `changes` holds what the finger causes and not
        // the setup.
        bar.onValueChanged.add([&](float v) { changes.push_back(v); });

        const Vec2 down = Vec2{640, 360} + c.grab;
        s.game.input().beginTouch(0, down);
        s.game.runFrames(1);
        for (int i = 1; i <= 4; ++i) {
            // Moves in quarters of `delta`, counted from the press point, so the last step lands
            // on the full distance without adding up rounding errors.
            s.game.input().moveTouch(0, down + c.delta * (static_cast<float>(i) / 4.0f));
            s.game.runFrames(1);
        }
        s.game.input().endTouch(0);
        s.game.runFrames(1);

        EXPECT_NEAR(bar.value(), c.expected, 1e-5f) << c.name;
        // An expected 0 occurs just in the case that is not interactable. There the bar must also
        // stay silent, while in the others the last value reported must match the final one.
        if (c.expected != 0.0f) {
            ASSERT_FALSE(changes.empty()) << c.name;
            EXPECT_NEAR(changes.back(), c.expected, 1e-5f) << c.name;
        } else {
            EXPECT_TRUE(changes.empty()) << c.name;
        }
    }
}

}  // namespace
}  // namespace steelshift
