// The screens look finished: level buttons carry level titles, never scene names; every picker has Back,
// and the phone's Back key, to the categories.

#include <gtest/gtest.h>

#include "content/build_list.hpp"
#include "platform/net/net.hpp"
#include "progress/progress_keys.hpp"
#include "support/test_game.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using testing::tap;

// Plays the real build list offline through the picker screens, checking the level captions and
// both ways back. Constructing the fixture already walks from the start-up scene through the
// menu's Play button to the category screen, so each test begins there with the stored unlock
// count at 9. The tests then tap into a picker and use toCategories to wait for the return before
// the next tap.
struct Offline {
    Offline() : game(content::gameScenes()) {
        testing::installUi(game);
        game.engine().service<Net>().setReachable(false);
        game.store().SetInt(progress::kMissionOpen, 9);
        game.scenes().load(content::kStartUp);
        EXPECT_TRUE(game.runUntil([&] { return in("MainMenu"); }, 2.0));
        game.runFrames(2);
        tap(game, "BtnPlay");
        toCategories();
    }
    bool in(std::string_view scene) { return game.scenes().activeName() == scene; }
    // A failed ASSERT here leaves only this helper, so the calling test still runs on.
    void toCategories() {
        ASSERT_TRUE(game.runUntil([&] { return in("MissionSelection"); }, 3.0));
        game.runFrames(2);
    }
    testing::TestGame game;
};

TEST(FinishedScreens, LevelButtonsCarryTitlesNotSceneNames) {
    Offline run;
    int screens = 0;
    for (int i = 5; i <= 9; ++i) {
        tap(run.game, "BtnCategory" + std::to_string(i));
        // Each category may open a differently named screen, so the wait is for leaving the
        // categories, not for a given name.
        ASSERT_TRUE(run.game.runUntil([&] { return !run.in("MissionSelection"); }, 3.0));
        run.game.runFrames(2);
        // The vehicle picker comes before its level screen.
        if (run.in("HorseSelection")) {
            tap(run.game, "BtnSelect");
            ASSERT_TRUE(run.game.runUntil([&] { return !run.in("HorseSelection"); }, 3.0));
            run.game.runFrames(2);
        }
        const std::string screen(run.game.scenes().activeName());
        for (int level = 1; level <= 4; ++level) {
            GameObject* caption = run.game.world().find("BtnLevel" + std::to_string(level) + "_Text");
            ASSERT_NE(caption, nullptr) << screen;
            const std::string& text = caption->getComponent<Text>()->text;
            // indexOf finds only names in the build list, so a caption reading "Enemies1" would
            // fail here.
            EXPECT_FALSE(run.game.scenes().indexOf(text).has_value())
                << screen << " labels a level with the scene name '" << text << "'";
            EXPECT_FALSE(text.empty());
        }
        ++screens;
        // Loads the categories directly, so this test does not depend on any Back button.
        run.game.scenes().load(content::kCategoryScreen);
        run.toCategories();
    }
    // Categories 5 to 9 make five passes, one screen each.
    EXPECT_EQ(screens, 5);
}

TEST(FinishedScreens, TheVehiclePickerHasBackAndTheBackKey) {
    Offline run;
    // The first pass taps BtnBack and the second presses Escape; the second needs the first to
    // have reached the categories again.
    for (bool key : {false, true}) {
        tap(run.game, "BtnCategory9");
        ASSERT_TRUE(run.game.runUntil([&] { return run.in("HorseSelection"); }, 3.0));
        run.game.runFrames(2);
        ASSERT_NE(run.game.world().find("BtnBack"), nullptr);
        if (key) {
            run.game.tapKey(Key::Escape);
        } else {
            tap(run.game, "BtnBack");
        }
        ASSERT_TRUE(run.game.runUntil([&] { return !run.in("HorseSelection"); }, 3.0))
            << (key ? "Escape" : "Back");
        // Back goes one scene down, to the hop that leads on to the categories.
        run.toCategories();
    }
}

TEST(FinishedScreens, TheGarageHasBackAndTheBackKey) {
    Offline run;
    tap(run.game, "BtnGarage");
    ASSERT_TRUE(run.game.runUntil([&] { return run.in("SelectCar"); }, 3.0));
    run.game.runFrames(2);
    tap(run.game, "BtnBack");
    // The garage is still active just after the tap, so this wait passes only once Back has led to
    // the categories.
    run.toCategories();
    tap(run.game, "BtnGarage");
    ASSERT_TRUE(run.game.runUntil([&] { return run.in("SelectCar"); }, 3.0));
    run.game.runFrames(2);
    run.game.tapKey(Key::Escape);
    run.toCategories();
}

}  // namespace
}  // namespace steelshift
