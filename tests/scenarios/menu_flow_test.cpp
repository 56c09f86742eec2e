// The real build list played from scene 0 with the device offline (no ads are configured): the start-up
// scene hands over to the menu at once, taps on the real buttons reach the category and level screens, a
// locked level stays shut, and a scene that is not built yet sends the player back.

#include <gtest/gtest.h>

#include "content/build_list.hpp"
#include "platform/net/net.hpp"
#include "platform/ui/ui.hpp"
#include "progress/progress_keys.hpp"
#include "shell/selection.hpp"
#include "support/test_game.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using testing::tap;

struct OfflineRun {
    OfflineRun() : game(content::gameScenes()) {
        testing::installUi(game);
        game.engine().service<Net>().setReachable(false);
    }
    Button* buttonOf(std::string_view name) {
        GameObject* o = game.world().find(name);
        return o ? o->getComponent<Button>() : nullptr;
    }
    // From scene 0 to the menu, then Play and its one-second dial to the category screen.
    void toCategoryScreen() {
        game.scenes().load(content::kStartUp);
        ASSERT_TRUE(game.runUntil([&] { return game.scenes().activeIndex() == content::kMainMenu; }, 1.0));
        game.runFrames(2);
        tap(game, "BtnPlay");
        ASSERT_TRUE(
            game.runUntil([&] { return game.scenes().activeIndex() == content::kCategoryScreen; }, 3.0));
        game.runFrames(2);
    }
    testing::TestGame game;
};

TEST(BuildList, EveryNameTheScreensLoadIsRegisteredInTheOrderTheIndexRulesNeed) {
    testing::TestGame game(content::gameScenes());
    SceneManager& s = game.scenes();
    EXPECT_EQ(s.nameAt(0), "StartUp");
    EXPECT_EQ(s.nameAt(1), "MainMenu");
    EXPECT_EQ(s.nameAt(2), "MissionSelection");
    EXPECT_EQ(s.nameAt(3), "LevelSelection");
    // The first category's levels follow the level screen: winning the level at i unlocks i - 2.
    for (int level = 1; level <= 4; ++level)
        EXPECT_EQ(s.indexOf(content::mainLevelsOf(0)[level - 1]), 3 + level);
    // The last scene of the build is the last level of the last category: its win (i - 2 = count - 3) opens
    // the next category.
    EXPECT_EQ(s.nameAt(s.count() - 1), content::mainLevelsOf(3).back());
    for (const LevelScreenTable* t : {&kCarSceneTable, &kMissionFifthTable, &kMissionTwoTable,
                                      &kMissionThreeTable, &kMissionFourTable, &kHorselevelTable}) {
        for (std::size_t i = 0; i < 4; ++i) {
            ASSERT_TRUE(s.indexOf(t->levels[i])) << t->levels[i];
            if (i > 0) {
                EXPECT_EQ(*s.indexOf(t->levels[i]), *s.indexOf(t->levels[i - 1]) + 1);  // Next = i + 1
            }
        }
    }
    for (int c : {0, 2, 3})
        for (const auto& n : content::mainLevelsOf(c)) EXPECT_TRUE(s.indexOf(n)) << n;
    for (const char* n :
         {"MissionFifthSelection", "MissionTwoSelection", "MissionThreeSelection", "MissionFourSelection",
          "HorselevelSelection", "CarSceneSelection", "Dog Run1", "Dog Run4", "NativeBannerAdScene"})
        EXPECT_TRUE(s.indexOf(n)) << n;
    // The pickers' Next is the next build index; the vehicle picker's Back lands on a hop to the categories.
    EXPECT_EQ(s.nameAt(*s.indexOf("HorseSelection") + 1), "HorselevelSelection");
    EXPECT_EQ(s.nameAt(*s.indexOf("SelectCar") + 1), "CarSceneSelection");
    EXPECT_EQ(s.nameAt(*s.indexOf("HorseSelection") - 1), content::kPickerHopName);
}

TEST(MenuFlow, OfflineTheMenuLoadsOnTheFirstInterfacePassOfTheStartUpScene) {
    OfflineRun run;
    run.game.scenes().load(content::kStartUp);
    run.game.runFrames(1);
    EXPECT_EQ(run.game.scenes().activeName(), "StartUp");
    EXPECT_TRUE(run.game.scenes().loadPending());  // asked for in the first frame's interface pass
    EXPECT_TRUE(run.game.traced("ad").empty());    // offline the start-up scene configures no ads
    run.game.runFrames(1);
    EXPECT_EQ(run.game.scenes().activeName(), "MainMenu");
    // The menu is the real one: its Play button is there and clickable.
    ASSERT_NE(run.buttonOf("BtnPlay"), nullptr);
    EXPECT_TRUE(run.buttonOf("BtnPlay")->interactable());
}

TEST(MenuFlow, TapsFromSceneZeroReachTheCategoryAndLevelScreens) {
    OfflineRun run;
    run.toCategoryScreen();
    EXPECT_EQ(run.game.store().GetInt("mremoveAllAds", -1), 0);  // the menu was really visited
    // A fresh installation: one category usable, the rest locked (interactable off, lock overlay shown).
    EXPECT_EQ(run.game.store().GetInt("MissionOpen"), 1);
    ASSERT_NE(run.buttonOf("BtnCategory1"), nullptr);
    EXPECT_TRUE(run.buttonOf("BtnCategory1")->interactable());
    EXPECT_FALSE(run.game.world().find("BtnCategory1_Lock"));
    EXPECT_FALSE(run.buttonOf("BtnCategory2")->interactable());
    EXPECT_TRUE(run.game.world().find("BtnCategory2_Lock"));

    tap(run.game, "BtnCategory1");  // the one-second dial, then the level screen
    ASSERT_TRUE(run.game.runUntil([&] { return run.game.scenes().activeName() == "LevelSelection"; }, 3.0));
    run.game.runFrames(2);
    EXPECT_EQ(run.game.store().GetInt("SelectedPlayer", -1), 0);
    EXPECT_EQ(run.game.store().GetInt("Missio1_levelOpen"), 1);

    // Back returns to the category screen (the previous build index).
    tap(run.game, "BtnBack");
    run.game.runFrames(1);
    EXPECT_EQ(run.game.scenes().activeIndex(), content::kCategoryScreen);
}

TEST(MenuFlow, ALockedLevelButtonStaysShutAndAnOpenOneLoadsItsLevel) {
    OfflineRun run;
    run.game.store().SetInt("Missio1_levelOpen", 2);  // two levels won open
    run.toCategoryScreen();
    tap(run.game, "BtnCategory1");
    ASSERT_TRUE(run.game.runUntil([&] { return run.game.scenes().activeName() == "LevelSelection"; }, 3.0));
    run.game.runFrames(2);

    // Level 3 is locked: its Button component is off and its lock overlay shows; a tap changes nothing.
    ASSERT_NE(run.buttonOf("BtnLevel3"), nullptr);
    EXPECT_FALSE(run.buttonOf("BtnLevel3")->enabled());
    EXPECT_TRUE(run.game.world().find("BtnLevel3_Lock"));
    tap(run.game, "BtnLevel3");
    run.game.runFrames(5);
    EXPECT_EQ(run.game.scenes().activeName(), "LevelSelection");
    EXPECT_TRUE(LevelSelection::levelLoaded.empty());
    EXPECT_EQ(run.game.world().find("Loading"), nullptr);  // no loading panel

    // Level 2 is open: it loads its scene, the stand-in mission on the level frame.
    EXPECT_TRUE(run.buttonOf("BtnLevel2")->enabled());
    tap(run.game, "BtnLevel2");
    EXPECT_EQ(LevelSelection::levelLoaded, "Mission1_Level2");
    run.game.runFrames(3);
    EXPECT_EQ(run.game.scenes().activeName(), "Mission1_Level2");
    EXPECT_TRUE(run.game.world().find("DirectionPanal"));
}

TEST(MenuFlow, AnUnbuiltLevelSendsThePlayerBackToItsScreen) {
    OfflineRun run;
    run.game.store().SetInt("MissionOpen", 6);  // the trucks' category won open
    run.toCategoryScreen();
    tap(run.game, "BtnCategory6");
    ASSERT_TRUE(run.game.runUntil([&] { return run.game.scenes().activeName() == "MissionTwoSelection"; }, 3.0));
    run.game.runFrames(2);
    tap(run.game, "BtnLevel1");
    run.game.runFrames(3);
    EXPECT_TRUE(run.game.logged("scene 'Truck1' is not built yet"));
    EXPECT_EQ(run.game.scenes().activeName(), "MissionTwoSelection");
    EXPECT_TRUE(run.buttonOf("BtnLevel1")->interactable());
}

}  // namespace
}  // namespace steelshift
