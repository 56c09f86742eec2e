// Keyboard menus: arrows and Tab move a visible focus between the buttons a player could press, Return and
// Space press the focused one, and a level's controls (a canvas without keyboard navigation) stay out of it.

#include <gtest/gtest.h>

#include "platform/ui/ui.hpp"
#include "support/test_game.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using testing::TestGame;

// A menu of two rows (A B C above, D E below), E locked, and a level control canvas with one button.
struct Menu {
    std::vector<std::string> clicks;

    void build(World& w, bool withControls = true) {
        GameObject& canvas = w.create("Canvas");
        canvas.addComponent<Canvas>(Vec2{1280, 720});
        struct Spot {
            const char* name;
            Vec2 at;
            bool interactable;
        };
        const Spot spots[] = {{"A", {-300, 100}, true},
                              {"B", {0, 100}, true},
                              {"C", {300, 100}, true},
                              {"D", {-150, -100}, true},
                              {"E", {150, -100}, false}};
        for (const Spot& s : spots) add(w, canvas, s.name, s.at, s.interactable);
        if (!withControls) return;
        GameObject& hud = w.create("Hud");
        hud.addComponent<Canvas>(Vec2{1280, 720}, 1).keyboardNavigation = false;
        add(w, hud, "Pause", {500, 300}, true);
    }
    void add(World& w, GameObject& canvas, const std::string& name, Vec2 at, bool interactable) {
        GameObject& b = w.create(name, &canvas.transform());
        b.addComponent<UiRect>(RectLayout::anchored({0.5f, 0.5f}, at, {200, 80}));
        b.addComponent<Image>();
        Button& button = b.addComponent<Button>();
        button.setInteractable(interactable);
        button.onClick.add([this, name] { clicks.push_back(name); });
    }
};

std::string focusedName(Ui& ui) {
    return ui.focused() ? std::string(ui.focused()->gameObject().name()) : "";
}

TEST(KeyboardFocus, TabAndArrowsMoveAVisibleFocusOverThePressableButtons) {
    TestGame game;
    Ui& ui = testing::installUi(game);
    Menu menu;
    game.build([&](World& w) { menu.build(w); });
    game.runFrames(1);
    EXPECT_FALSE(ui.focusVisible()) << "no focus until a navigation key";

    struct Step {
        Key key;
        std::string focus;
    };
    // Reading order A B C D (E is locked, Pause is a level control), wrapping. An arrow goes to the nearest
    // button within 45 degrees of its way and stays put when there is none (C's way down is E, locked).
    const Step steps[] = {{Key::Tab, "A"},  {Key::Tab, "B"},   {Key::Tab, "C"},   {Key::Tab, "D"},
                          {Key::Tab, "A"},  {Key::Right, "B"}, {Key::Down, "D"},  {Key::Left, "D"},
                          {Key::Up, "A"},   {Key::Left, "A"},  {Key::Right, "B"}, {Key::Right, "C"},
                          {Key::Down, "C"}, {Key::Up, "C"}};
    for (const Step& s : steps) {
        game.tapKey(s.key);
        EXPECT_EQ(focusedName(ui), s.focus) << "step " << (&s - steps);
        EXPECT_TRUE(ui.focusVisible());
    }
    game.input().pressKey(Key::LeftShift);
    game.tapKey(Key::Tab);
    game.input().releaseKey(Key::LeftShift);
    EXPECT_EQ(focusedName(ui), "B") << "Shift+Tab goes back";
    ASSERT_TRUE(ui.focusRect());
    EXPECT_EQ(*ui.focusRect(), *ui.screenRectOf(*game.engine().world().find("B")));
    EXPECT_TRUE(menu.clicks.empty()) << "moving the focus presses nothing";
}

TEST(KeyboardFocus, ReturnAndSpacePressTheFocusedButtonOnlyWhileTheFocusShows) {
    TestGame game;
    Ui& ui = testing::installUi(game);
    Menu menu;
    game.build([&](World& w) { menu.build(w); });
    game.runFrames(1);
    game.tapKey(Key::Return);
    game.tapKey(Key::Space);
    EXPECT_TRUE(menu.clicks.empty()) << "without a shown focus Return and Space are the game's";

    game.tapKey(Key::Tab);
    game.tapKey(Key::Return);
    game.tapKey(Key::Right);
    game.tapKey(Key::Space);
    EXPECT_EQ(menu.clicks, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(game.traced("ui").size(), 2u) << "keyboard presses are clicks in the trace too";

    // A tap elsewhere hides the focus; the next key shows it again where it was.
    testing::tapAt(game, {50, 50});
    EXPECT_FALSE(ui.focusVisible());
    game.tapKey(Key::Return);
    EXPECT_EQ(menu.clicks.size(), 2u);
    game.tapKey(Key::Tab);
    EXPECT_EQ(focusedName(ui), "B");
}

TEST(KeyboardFocus, TheFocusGoesWithItsButtonAndWithTheScene) {
    TestGame game({{"Menu", [](World&) {}}, {"Other", [](World&) {}}});
    Ui& ui = testing::installUi(game);
    Menu menu;
    game.build([&](World& w) { menu.build(w, false); });
    game.runFrames(1);
    game.tapKey(Key::Tab);
    ASSERT_EQ(focusedName(ui), "A");
    game.engine().world().find("A")->setActive(false);
    game.tapKey(Key::Return);
    EXPECT_TRUE(menu.clicks.empty()) << "a switched-off button is not pressed";
    game.tapKey(Key::Tab);
    EXPECT_EQ(focusedName(ui), "B") << "the focus starts again from the first button there is";

    game.engine().scenes().load("Other");
    game.runFrames(1);
    EXPECT_EQ(ui.focused(), nullptr);
    game.tapKey(Key::Tab);
    EXPECT_EQ(ui.focused(), nullptr) << "a screen without buttons has no focus";
}

}  // namespace
}  // namespace steelshift
