// The content kit, tapped the way a player would: a button calls the operation it was built with, in order
// with the handlers chained after it, and no longer once its behaviour is gone; a locked button refuses until
// its screen unlocks it; a dial built for N seconds goes round once in N seconds; a dialog prefab starts
// hidden with its buttons wired.

#include "content/prefabs.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shell/healthbar.hpp"
#include "shell/selection.hpp"
#include "support/test_game.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using testing::tap;
using testing::TestGame;

// The handlers append to one list, so a test can check both which of them ran and in what order.
// The pair covers two shapes of member function: one called with nothing, one called with a value
// bound when the button is built.
struct Counter : Behaviour {
    std::vector<std::string> calls;
    void Btn_Next() { calls.push_back("Btn_Next"); }
    void Named(const std::string& what) { calls.push_back(what); }
};

struct Kit : ::testing::Test {
    // The member game is constructed before this body runs, so the UI is in place by the time a
    // test builds its scene.
    Kit() { testing::installUi(game); }
    TestGame game;
};

TEST_F(Kit, AButtonCallsWhatItWasBuiltWithInOrderThroughARef) {
    // Declared outside the build callback because the behaviour is created inside it and read
    // afterwards. The Ref also turns false once that behaviour is destroyed, which the end of the
    // test relies on.
    Ref<Counter> counter;
    game.build([&](World& w) {
        Counter& c = w.create("Counter").addComponent<Counter>();
        counter = c;
        Canvas& canvas = content::kit::canvas(w);
        Button& next = content::kit::button(
            canvas, "Btn_Next", {0, 0}, {200, 80}, "Next",
            content::kit::on(c, &Counter::Btn_Next)
                .then(content::kit::on(c, &Counter::Named, std::string("bound")))
                .then(content::kit::on(c, [](Counter& self) { self.calls.push_back("callable"); })));
        EXPECT_EQ(next.gameObject().name(), "Btn_Next");
        EXPECT_EQ(next.onClick.size(), 3u);
    });
    game.runFrames(1);
    tap(game, "Btn_Next");
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Btn_Next", "bound", "callable"}));
    // The caption is an object of its own, found by the button's name with "_Text" added. The
    // ASSERT stops the test before the next line would dereference a null pointer.
    ASSERT_NE(game.world().find("Btn_Next_Text"), nullptr);
    EXPECT_EQ(game.world().find("Btn_Next_Text")->getComponent<Text>()->text, "Next");

    // Once the behaviour is gone every handler is skipped: nothing dangles.
    game.world().destroy(counter->gameObject());
    // After this frame the call list is gone with its owner, so it cannot be read again. What is
    // left to check is that the tap gets through and that the Ref reads false.
    game.runFrames(1);
    tap(game, "Btn_Next");
    EXPECT_FALSE(counter);
}

TEST_F(Kit, ALockedButtonRefusesUntilItsScreenUnlocksIt) {
    for (content::kit::Lock lock : {content::kit::Lock::byInteractable, content::kit::Lock::byEnabled}) {
        // Each way of locking gets a game of its own instead of the fixture's, so the second pass
        // does not find a BtnLevel1 left over from the first.
        TestGame g;
        testing::installUi(g);
        Ref<Counter> counter;
        Ref<GameObject> level;
        g.build([&](World& w) {
            Counter& c = w.create("Counter").addComponent<Counter>();
            counter = c;
            Canvas& canvas = content::kit::canvas(w);
            level = content::kit::lockedButton(canvas, "BtnLevel1", {0, 0}, {200, 80}, "Level 1", lock,
                                               content::kit::on(c, &Counter::Btn_Next))
                        .gameObject();
        });
        g.runFrames(1);
        tap(g, "BtnLevel1");
        EXPECT_TRUE(counter->calls.empty());
        EXPECT_EQ(level->transform().child(0).gameObject().name(), "BtnLevel1_Lock");  // the overlay is first
        // The last argument has to match the way the button was locked: true for byInteractable,
        // false for byEnabled.
        unlockButtons({level}, 1, lock == content::kit::Lock::byInteractable);
        EXPECT_FALSE(level->transform().child(0).gameObject().activeSelf());
        tap(g, "BtnLevel1");
        // Exactly one call: the tap made while locked was dropped, not kept for later.
        EXPECT_EQ(counter->calls.size(), 1u);
    }
}

TEST_F(Kit, ALockedButtonShakesAndBuzzesWhenPressedAndItsPadlockSitsBesideTheCaption) {
    Ref<UiRect> level;
    game.build([&](World& w) {
        Canvas& canvas = content::kit::canvas(w);
        // No handler is passed, so whatever the tap sets off comes from the lock itself.
        level = *content::kit::lockedButton(canvas, "BtnLevel2", {100, 0}, {240, 180}, "Street Brawl",
                                            content::kit::Lock::byInteractable)
                     .gameObject()
                     .getComponent<UiRect>();
    });
    game.runFrames(1);
    Ui& ui = game.engine().service<Ui>();
    // The padlock is in the button's top right corner, above the caption's line.
    const ScreenRect button = *ui.screenRectOf(level->gameObject());
    const ScreenRect padlock = *ui.screenRectOf(*game.world().find("BtnLevel2_Padlock"));
    // The button is 240 by 180, so where a canvas unit is one pixel its edges lie 120 and 90 from
    // the centre. The padlock's lower left corner must then be past 60 and 30, and its upper right
    // corner may touch the button's edges but not cross them.
    EXPECT_GT(padlock.min.x, button.centre().x + 60.0f);
    EXPECT_GT(padlock.min.y, button.centre().y + 30.0f) << "clear of the caption's middle line";
    EXPECT_LE(padlock.max().x, button.max().x);
    EXPECT_LE(padlock.max().y, button.max().y);

    tap(game, "BtnLevel2");
    // It shakes about where it stands, buzzes once, and comes to rest where it was.
    float furthest = 0.0f;
    // The offset is sampled on every frame and the largest kept, because a shaking button can be
    // passing through its resting place on any single one. The 100 is the x it was built at, and
    // abs accepts a swing to either side.
    for (int i = 0; i < 10; ++i) {
        game.runFrames(1);
        furthest = std::max(furthest, std::abs(level->anchoredPosition.x - 100.0f));
    }
    EXPECT_GT(furthest, 3.0f);
    game.runFor(0.5);
    // Compared exactly, so a shake that leaves even a small drift behind fails.
    EXPECT_EQ(level->anchoredPosition.x, 100.0f);
    ASSERT_EQ(game.traced("ui").size(), 1u);
    EXPECT_EQ(game.traced("ui")[0].text("op"), "locked");
    int buzzes = 0;
    // The comparison adds 1 for a matching clip and 0 for another, so other sounds do not upset
    // the count.
    for (const auto& e : game.traced("sound")) buzzes += e.text("clip") == "ButtonLocked";
    EXPECT_EQ(buzzes, 1);
}

TEST_F(Kit, ADialGoesRoundOnceInItsSeconds) {
    Ref<Image> face;
    game.build([&](World& w) {
        Healthbar& bar =
            content::kit::dial<Healthbar>(content::kit::canvas(w), "Circlebar", {0, 0}, 140, 2.0f);
        face = bar.circularSilder;
    });
    // Ten frames of 0.1 s make 1 s, half of the dial's 2 s, hence 0.5; the next ten complete the
    // turn at 1.0. The tolerance absorbs the rounding of adding 0.1 repeatedly.
    game.runFrames(10, 0.1);
    EXPECT_NEAR(face->fillAmount(), 0.5f, 1e-4f);
    game.runFrames(10, 0.1);
    EXPECT_NEAR(face->fillAmount(), 1.0f, 1e-4f);
}

TEST_F(Kit, AWaitingDialIsTaggedOffAndDisabledUntilAHandlerStartsIt) {
    content::kit::WaitingDial<Healthbar> dial;
    game.build([&](World& w) {
        dial = content::kit::waitingDial<Healthbar>(content::kit::canvas(w), "Circlebar", 1.0f);
    });
    EXPECT_EQ(game.world().findWithTag(content::kit::kHealthbarTag), nullptr);  // off
    // Read through the Ref, since the search by tag has just returned nothing. The two checks
    // together show that the dial does carry its tag and is missed because it is off.
    EXPECT_EQ(dial.root->tag(), "Healthbar");
    EXPECT_FALSE(dial.filler->enabled());
    // The filler and the handle given to the caller must name the same image, or starting the
    // filler would fill a different one from the face held here.
    EXPECT_EQ(dial.filler->circularSilder, dial.face);
}

TEST_F(Kit, ADialogStartsHiddenWithItsButtonsWired) {
    Ref<Counter> counter;
    content::kit::Dialog d;
    game.build([&](World& w) {
        Counter& c = w.create("Counter").addComponent<Counter>();
        counter = c;
        d = content::kit::dialog(
            content::kit::canvas(w), {.name = "ExitDialog", .textName = "ExitText", .message = "Leave?"},
            {"BtnExitYes", "Yes", content::kit::on(c, &Counter::Named, std::string("yes"))},
            {"BtnExitNo", "No", content::kit::on(c, &Counter::Named, std::string("no")), {}});
    });
    game.runFrames(1);
    EXPECT_FALSE(d.root->activeSelf());
    EXPECT_EQ(d.message->text, "Leave?");
    d.root->setActive(true);
    game.runFrames(1);
    // The buttons are tapped in the reverse of the order they were passed in, so a mix-up of their
    // handlers would show in the recorded list.
    tap(game, "BtnExitNo");
    tap(game, "BtnExitYes");
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"no", "yes"}));
}

}  // namespace
}  // namespace steelshift
