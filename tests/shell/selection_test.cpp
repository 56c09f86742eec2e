// The category screen, the level screen and the table of level screens, played through taps on the game's
// own screens (content's builders, in the game's build list): which category and unlock count a button leads
// to, the level load with and without the ten-second loading panel, locked buttons, the clamps on entry, and
// the one button sound per handler.

#include "shell/selection.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/build_list.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/ui.hpp"
#include "shell/healthbar.hpp"
#include "support/placement_ids.hpp"
#include "support/test_game.hpp"
#include "support/trace_query.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using testing::countAdCalls;
using testing::TestGame;

// The static local builds the clip on the first call and hands the same one to later callers. Its
// name has to stay equal to the one soundsOn() counts, or the handler tests would count nothing.
const AudioClipRef& click() {
    static const AudioClipRef clip = AudioClip::synthesise("ButtonClick", {});
    return clip;
}

// Counts the plays recorded under the name of the object that made them. The number runs over the
// whole life of `game`, so an expected 1 after a tap also says that entering the screen was
// silent.
int soundsOn(TestGame& game, std::string_view object) {
    return game.engine().service<Audio>().recorder()->count(object, "ButtonClick");
}

// find() sees active objects only, so an object it finds is on.
bool isOn(TestGame& game, std::string_view object) {
    // False does not tell an inactive object from a missing or misspelt one. Where that matters,
    // the tests read activeSelf() through a field of the screen instead.
    return game.world().find(object) != nullptr;
}

// The game's build list with the Ui, placement ids of the tests and `settings`; nothing is loaded yet.
struct SelectionGame {
    // The placement ids and the Ui go in before any scene is loaded, so that the screens already
    // meet the test ids on entry and testing::tap() has an interface to work on.
    explicit SelectionGame(Settings settings = {}) : game(content::gameScenes(), std::move(settings)) {
        testing::setTestPlacementIds();
        testing::installUi(game);
    }
    // Loads `scene` and lets it start.
    void open(std::string_view scene) {
        // A load asked for here takes effect in a later frame, hence the two frames before the
        // name is checked. The ASSERT ends this helper alone: after a failure the calling test
        // carries on with whatever scene is active.
        game.scenes().load(scene);
        game.runFrames(2);
        ASSERT_EQ(game.scenes().activeName(), scene);
    }
    template <class Screen>
    Screen& screen(std::string_view host) {
        // Both lookups are dereferenced unchecked, so `host` must be an active object of the
        // current scene and must carry a Screen. Call it after open(), not before.
        return *game.world().find(host)->getComponent<Screen>();
    }
    TestGame game;
};

// One button's journey: `stored` is the unlock count written under `key` before the visit, and
// `levelOpen` is what the level screen must show and write back after its clamp to 1..4. So 7
// becomes 4, 0 becomes 1 and 3 stays 3.
struct CategoryCase {
    const char* button;
    int category;
    progress::IntKey key;
    int stored;
    int levelOpen;
    int sounds;
};

// Follows the choice through two scene changes: the tap stores the category, the level screen
// picks that category's unlock key, and its first button loads the first level of the same
// category.
TEST(CategoryScreen, EachCategoryButtonOpensTheLevelScreenWithItsCategorysUnlockCount) {
    // Button 2 is category 0 again (and plays no sound); buttons 3 and 4 are categories 2 and 3.
    const CategoryCase cases[] = {{"BtnCategory2", 0, progress::kMissio1_levelOpen, 3, 3, 0},
                                  {"BtnCategory3", 2, progress::kMissio3_levelOpen, 7, 4, 1},
                                  {"BtnCategory4", 3, progress::kMissio4_levelOpen, 0, 1, 1}};
    for (const CategoryCase& c : cases) {
        SCOPED_TRACE(c.button);
        SelectionGame g;
        TestGame& game = g.game;
        // Four open categories unlock the buttons with index 0 to 3, which is just enough for
        // BtnCategory4, the highest one tapped here.
        game.store().SetInt(progress::kMissionOpen, 4);
        // 9 is none of the expected categories (0, 2, 3), so the later checks cannot pass on a
        // leftover value; the tap itself must have written the key.
        game.store().SetInt(progress::kSelectedPlayer, 9);
        game.store().SetInt(c.key, c.stored);
        g.open(content::kCategoryScreenName);

        testing::tap(game, c.button);
        EXPECT_EQ(soundsOn(game, "Main Camera"), c.sounds);
        EXPECT_TRUE(isOn(game, "Loading"));
        game.runFrames(2);
        ASSERT_EQ(game.scenes().activeName(), "LevelSelection");
        // The choice lives twice, in the store and in a static field, and the two must agree.
        EXPECT_EQ(game.store().GetInt(progress::kSelectedPlayer), c.category);
        EXPECT_EQ(MissionOneSelection::SelectedPlayer, c.category);
        EXPECT_EQ(g.screen<LevelSelection>("LevelSelection").levelOpen, c.levelOpen);
        EXPECT_EQ(game.store().GetInt(c.key), c.levelOpen);
        // The trace covers both screens, so the count of 1 means that the category screen and the
        // level screen together ask for this interstitial once.
        EXPECT_EQ(countAdCalls(game.trace(), "request_interstitial", "inter-selection"), 1);
        // The level screen opens the chosen category's levels.
        testing::tap(game, "BtnLevel1");
        game.runFrames(1);
        EXPECT_EQ(game.scenes().activeName(), content::mainLevelsOf(c.category)[0]);
    }
}

// Unlike its neighbours, the first button puts its work off: sound, category and scene load come
// when the dial has run for a second. Until then the stored category must keep its old value.
TEST(CategoryScreen, TheFirstCategoryShowsTheDialForASecondThenOpensTheLevelScreen) {
    SelectionGame g;
    TestGame& game = g.game;
    // Store and static field both start at 3, so the change to category 0 is visible in each of
    // them.
    game.store().SetInt(progress::kSelectedPlayer, 3);
    MissionOneSelection::SelectedPlayer = 3;
    game.scenes().load(content::kCategoryScreenName);
    game.runFrames(2, 0.1);

    MissionOneSelection& screen = g.screen<MissionOneSelection>("Main Camera");
    testing::tap(game, "BtnCategory1");  // two frames of 1/60 s
    EXPECT_TRUE(isOn(game, "Circlebar"));
    EXPECT_TRUE(isOn(game, "Loading1"));
    EXPECT_TRUE(game.world().find("Circlebar")->getComponent<Healthbar>()->enabled());
    // The tap's two short frames and nine of 0.1 s make at most 0.93 s, still under the second.
    // The tenth frame below takes the total to about 1.03 s and fires the handler.
    game.runFrames(9, 0.1);
    EXPECT_EQ(game.scenes().activeName(), content::kCategoryScreenName);
    EXPECT_EQ(soundsOn(game, "Main Camera"), 0);
    EXPECT_EQ(game.store().GetInt(progress::kSelectedPlayer), 3);
    EXPECT_GT(screen.circleimg->fillAmount(), 0.8f);  // the dial has nearly gone round

    game.runFrames(1, 0.1);  // the second is up
    EXPECT_EQ(soundsOn(game, "Main Camera"), 1);
    EXPECT_EQ(MissionOneSelection::SelectedPlayer, 0);
    EXPECT_EQ(game.store().GetInt(progress::kSelectedPlayer), 0);
    // `screen` may still be read here because the load has only been asked for; the scene is
    // replaced in the next frame. The fields reach objects that find() no longer sees once they
    // are off.
    EXPECT_FALSE(screen.Circlebar->activeSelf());
    EXPECT_FALSE(screen.loading1->activeSelf());
    EXPECT_FLOAT_EQ(screen.circleimg->fillAmount(), 0.0f);
    game.runFrames(1);
    EXPECT_EQ(game.scenes().activeName(), "LevelSelection");
}

// The stored count is clamped to 1..9 on entry and written back, so 0 becomes 1 and 15 becomes 9,
// while 3 passes unchanged. The static field, the store and the nine buttons must all show the
// clamped number.
TEST(CategoryScreen, ClampsMissionOpenOnEntryAndUnlocksThatManyCategories) {
    struct Case {
        int stored, open;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{9, 9}, Case{15, 9}}) {
        SCOPED_TRACE(c.stored);
        SelectionGame g;
        TestGame& game = g.game;
        game.store().SetInt(progress::kMissionOpen, c.stored);
        game.store().SetInt(progress::kTotalCoins, 1234);
        g.open(content::kCategoryScreenName);
        EXPECT_EQ(MissionOneSelection::MissionOpen, c.open);
        EXPECT_EQ(game.store().GetInt(progress::kMissionOpen), c.open);
        EXPECT_EQ(game.world().find("TotalCoins")->getComponent<Text>()->text, "1234");
        // `i` counts from 0 and the button names from 1: with 3 open, BtnCategory3 (i = 2) is the
        // last one that takes a tap and BtnCategory4 (i = 3) the first that does not.
        for (int i = 0; i < 9; ++i) {
            // The result is dereferenced unchecked, which relies on locked buttons staying active
            // objects. Locking makes them non-interactable and switches their first child on.
            GameObject* b = game.world().find("BtnCategory" + std::to_string(i + 1));
            EXPECT_EQ(b->getComponent<Button>()->interactable(), i < c.open) << i;
            EXPECT_EQ(b->transform().child(0).gameObject().activeSelf(), i >= c.open) << i;
        }
    }
}

TEST(CategoryScreen, TheLaterCategoriesAndTheGarageOpenTheirScreensWithAClick) {
    const std::pair<const char*, const char*> cases[] = {{"BtnCategory5", "MissionFifthSelection"},
                                                         {"BtnCategory9", "HorseSelection"},
                                                         {"BtnGarage", "SelectCar"}};
    for (const auto& [button, scene] : cases) {
        SCOPED_TRACE(button);
        SelectionGame g;
        // BtnCategory9 has index 8, so it takes all nine categories open to make it answer a tap.
        g.game.store().SetInt(progress::kMissionOpen, 9);
        g.open(content::kCategoryScreenName);
        testing::tap(g.game, button);
        EXPECT_EQ(soundsOn(g.game, "Main Camera"), 1);
        g.game.runFrames(1);
        EXPECT_EQ(g.game.scenes().activeName(), scene);
    }
}

// The level screen of category 0 with `unlocked` levels open and the ten-second switch at `delayed`.
struct LevelScreenGame : SelectionGame {
    // Both keys and the static category are set before open(), because the level screen takes its
    // unlock count on entry. Changing them after construction would leave the buttons as they were
    // set up.
    explicit LevelScreenGame(int unlocked, int delayed, std::string_view platform = "android")
        : SelectionGame(platformSettings(platform)) {
        game.store().SetInt(progress::kMissio1_levelOpen, unlocked);
        game.store().SetInt(progress::kEnableDelayForLevelSelectionLoadingPanel, delayed);
        // The field is static and outlives a game, so without this line a category chosen in an
        // earlier test would decide which levels appear.
        MissionOneSelection::SelectedPlayer = 0;
        open("LevelSelection");
    }
    // Static because it runs in the base class initialiser, before this object's own part exists.
    static Settings platformSettings(std::string_view platform) {
        Settings settings;
        settings.set("game.platform", platform);
        return settings;
    }
    LevelSelection& levels() { return screen<LevelSelection>("LevelSelection"); }
    // `n` counts from 1 like the button names, so level(2) is element 1. It must not be 0, since
    // the cast would turn -1 into a huge index.
    std::string level(int n) const { return content::mainLevelsOf(0)[static_cast<std::size_t>(n - 1)]; }
};

// With the switch at 0 the handler does everything within the tap: it asks for the interstitial,
// hides banner-2, swaps the panels and requests the load. The big banner belongs to the delayed
// path and must not appear.
TEST(LevelScreen, ALevelButtonShowsTheInterstitialAndLoadsTheLevelAtOnce) {
    LevelScreenGame g(2, 0);
    TestGame& game = g.game;
    testing::tap(game, "BtnLevel2");
    EXPECT_EQ(soundsOn(game, "LevelSelection"), 1);
    EXPECT_EQ(LevelSelection::levelLoaded, g.level(2));
    EXPECT_EQ(countAdCalls(game.trace(), "request_interstitial", "inter-gp-end"), 1);
    EXPECT_EQ(countAdCalls(game.trace(), "hide_banner", "banner-2"), 1);
    EXPECT_EQ(countAdCalls(game.trace(), "show_banner", "big-banner"), 0);
    EXPECT_TRUE(isOn(game, "Loading"));
    // These three are read through the screen's own fields, as the scene is still loaded until the
    // next frame and objects that are off cannot be found by name.
    EXPECT_FALSE(g.levels().bg->activeSelf());
    EXPECT_FALSE(g.levels().scroll->activeSelf());
    EXPECT_FALSE(g.levels().btns->activeSelf());
    game.runFrames(1);
    EXPECT_EQ(game.scenes().activeName(), g.level(2));
}

// The delayed path works in two halves. The tap swaps banner-1 for the big banner; the end of the
// wait swaps them back, hides banner-2 and loads the level.
TEST(LevelScreen, WithTheDelaySwitchTheLoadingPanelAndBigBannerStayTenSecondsBeforeTheLevel) {
    LevelScreenGame g(4, 1);
    TestGame& game = g.game;
    testing::tap(game, "BtnLevel3");
    EXPECT_TRUE(isOn(game, "Loading"));
    EXPECT_EQ(countAdCalls(game.trace(), "hide_banner", "banner-1"), 1);
    EXPECT_EQ(countAdCalls(game.trace(), "show_banner", "big-banner"), 1);
    EXPECT_EQ(countAdCalls(game.trace(), "hide_banner", "banner-2"), 0);

    // The tap's two frames bring this to roughly 9.03 s, so neither the load nor the banner swap
    // may have happened yet.
    game.runFrames(9 * 10, 0.1);  // 9 s more
    EXPECT_EQ(game.scenes().activeName(), "LevelSelection");
    EXPECT_EQ(countAdCalls(game.trace(), "hide_banner", "big-banner"), 0);
    // Another 1.2 s makes about 10.2 s, which passes the ten-second mark and leaves a frame or two
    // for the requested load to go through.
    game.runFrames(12, 0.1);
    EXPECT_EQ(LevelSelection::levelLoaded, g.level(3));
    EXPECT_EQ(countAdCalls(game.trace(), "hide_banner", "banner-2"), 1);
    EXPECT_EQ(countAdCalls(game.trace(), "hide_banner", "big-banner"), 1);
    EXPECT_EQ(countAdCalls(game.trace(), "show_banner", "banner-1"), 1);
    EXPECT_TRUE(game.logged("scene '" + g.level(3) + "' is not built yet"));
}

// This screen locks a button by disabling the Button component, whereas the category screen clears
// interactable(). A check must therefore use the property that belongs to its screen.
TEST(LevelScreen, LockedLevelButtonsStayNonClickable) {
    LevelScreenGame g(2, 0);
    TestGame& game = g.game;
    GameObject* open = game.world().find("BtnLevel2");
    GameObject* locked = game.world().find("BtnLevel3");
    EXPECT_TRUE(open->getComponent<Button>()->enabled());
    EXPECT_FALSE(open->transform().child(0).gameObject().activeSelf());
    EXPECT_FALSE(locked->getComponent<Button>()->enabled());
    EXPECT_TRUE(locked->transform().child(0).gameObject().activeSelf());

    testing::tap(game, "BtnLevel3");
    game.runFrames(3);
    EXPECT_EQ(game.scenes().activeName(), "LevelSelection");
    EXPECT_EQ(soundsOn(game, "LevelSelection"), 0);
    // levelLoaded is static and tests above set it, so when they share a process this holds only
    // if the value is cleared before the tap.
    EXPECT_TRUE(LevelSelection::levelLoaded.empty());
}

// On android entering the screen makes two plugin calls and Back leads to the category screen. On
// desktop there are no such calls and the screen stays, though the key still plays its sound.
TEST(LevelScreen, OnAndroidItHandsTheExitDialogToThePluginAndTheBackKeyGoesBack) {
    struct Case {
        const char* platform;
        int exitCalls;
        std::string_view afterBack;
    };
    for (const Case c :
         {Case{"android", 2, content::kCategoryScreenName}, Case{"desktop", 0, "LevelSelection"}}) {
        SCOPED_TRACE(c.platform);
        LevelScreenGame g(1, 0, c.platform);
        TestGame& game = g.game;
        // Read before the key press, so the count covers the entry alone.
        EXPECT_EQ(static_cast<int>(game.traced("android").size()), c.exitCalls);
        game.tapKey(Key::Escape);
        game.runFrames(1);
        EXPECT_EQ(soundsOn(game, "LevelSelection"), 1);
        EXPECT_EQ(game.scenes().activeName(), c.afterBack);
    }
}

TEST(LevelScreen, BackGoesToTheCategoryScreen) {
    LevelScreenGame g(1, 0);
    testing::tap(g.game, "BtnBack");
    g.game.runFrames(1);
    EXPECT_EQ(g.game.scenes().activeName(), content::kCategoryScreenName);
}

// --- the table of level screens ----------------------------------------------------

template <class S>
class TableScreen : public ::testing::Test {};
using TableScreens = ::testing::Types<CarSceneSelection, MissionFifthSelection, MissionTwoSelection,
                                      MissionThreeSelection, MissionFourSelection, HorselevelSelection>;
// The tests below are instantiated for each type in the list. A screen added to it needs a static
// table(), its component on an object named LevelScreen, and a place in the build list directly
// ahead of its first level.
TYPED_TEST_SUITE(TableScreen, TableScreens);

// Each table screen stands just before its levels in the build list.
template <class Screen>
int screenIndex(TestGame& game) {
    // The first level has to be in the build list, as the lookup is dereferenced unchecked. If
    // that level stands at index 12, the screen is taken to be at 11.
    return *game.scenes().indexOf(Screen::table().levels[0]) - 1;
}

// The table's key is clamped to 1..4, the number of level buttons: 0 becomes 1 and 5 becomes 4,
// while 2 and 4 stay.
TYPED_TEST(TableScreen, ClampsItsKeyUnlocksThatManyButtonsAndLoadsTheirLevels) {
    const LevelScreenTable& table = TypeParam::table();
    struct Case {
        int stored, open;
    };
    for (const Case c : {Case{0, 1}, Case{4, 4}, Case{5, 4}, Case{2, 2}}) {
        SCOPED_TRACE(c.stored);
        SelectionGame g;
        TestGame& game = g.game;
        game.store().SetInt(table.clamp.key, c.stored);
        game.scenes().load(screenIndex<TypeParam>(game));
        game.runFrames(2);
        ASSERT_NE(game.world().find("LevelScreen")->getComponent<TypeParam>(), nullptr);
        EXPECT_EQ(game.store().GetInt(table.clamp.key), c.open);
        // The logged value comes from logKey, which the table names separately from the clamped
        // key, so it is read from the store here and not taken from c.open.
        EXPECT_TRUE(
            game.logged(std::string(table.logPrefix) + std::to_string(game.store().GetInt(table.logKey))));

        // The first locked button refuses the tap; the last open one loads its level.
        if (c.open < 4) {
            // With all four open there is no locked button to try. With 2 open, BtnLevel3 is
            // tapped first, and the screen must still be there, silent, for the tap on BtnLevel2
            // that follows.
            testing::tap(game, "BtnLevel" + std::to_string(c.open + 1));
            game.runFrames(1);
            EXPECT_EQ(game.scenes().activeIndex(), screenIndex<TypeParam>(game));
            EXPECT_EQ(soundsOn(game, "LevelScreen"), 0);
        }
        testing::tap(game, "BtnLevel" + std::to_string(c.open));
        EXPECT_EQ(soundsOn(game, "LevelScreen"), 1);
        EXPECT_TRUE(isOn(game, "Loading"));
        game.runFrames(1);
        // Button names start at 1 and the table at 0, so with 2 open BtnLevel2 must load
        // levels[1].
        EXPECT_EQ(game.scenes().activeName(), table.levels[static_cast<std::size_t>(c.open - 1)]);
    }
}

TYPED_TEST(TableScreen, BackGoesToItsBuildIndex) {
    SelectionGame g;
    TestGame& game = g.game;
    game.scenes().load(screenIndex<TypeParam>(game));
    game.runFrames(2);
    testing::tap(game, "BtnBack");
    EXPECT_EQ(soundsOn(game, "LevelScreen"), 1);
    game.runFrames(1);
    // The table gives the way back as a build index, not a name, so reordering the build list
    // changes where this button leads.
    EXPECT_EQ(game.scenes().activeIndex(), TypeParam::table().backButtonIndex);
}

// --- one button sound per handler --------------------------------------------------

TEST(SelectionHandlers, EachPlaysTheButtonSoundOnce) {
    struct Case {
        const char* name;
        std::function<void(World&)> call;
    };
    std::vector<Case> cases{
        {"MissionOneSelection::OnBtnBack",
         [](World& w) { w.find("S")->getComponent<MissionOneSelection>()->OnBtnBack(); }},
        {"MissionOneSelection::OnBtnLevel3",
         [](World& w) { w.find("S")->getComponent<MissionOneSelection>()->OnBtnLevel3(); }},
        {"MissionOneSelection::OnBtnLevel4",
         [](World& w) { w.find("S")->getComponent<MissionOneSelection>()->OnBtnLevel4(); }},
        {"LevelSelection::OnBtnBack",
         [](World& w) { w.find("S")->getComponent<LevelSelection>()->OnBtnBack(); }},
        {"LevelSelection::ChangeScene",
         [](World& w) { w.find("S")->getComponent<LevelSelection>()->ChangeScene("Mission1_Level1"); }},
        {"MissionTwoSelection::OnBtnLevel2",
         [](World& w) { w.find("S")->getComponent<MissionTwoSelection>()->OnBtnLevel2(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game(content::gameScenes());
        // All three screens share one object and its one AudioSource. The recorder counts by
        // object name, so a sound from any of them lands in the count for S.
        game.build([](World& w) {
            GameObject& o = w.create("S");
            o.addComponent<AudioSource>();
            o.addComponent<MissionOneSelection>().buttonSound = click();
            o.addComponent<LevelSelection>().buttonSound = click();
            o.addComponent<MissionTwoSelection>().buttonSound = click();
        });
        // Gives the components a frame before the handler is called. A sound played in that frame
        // would push the final count above 1.
        game.runFrames(1);
        c.call(game.world());
        game.runFrames(1);
        EXPECT_EQ(soundsOn(game, "S"), 1);
    }
}

// --- the small level behaviours ----------------------------------------------------

TEST(LevelButtons, LoadTheirScenesByName) {
    struct Case {
        std::function<void(GameObject&)> press;
        const char* scene;
    };
    const Case cases[] = {
        {[](GameObject& o) { o.addComponent<TempleLoadlevels>().LoaddL1(); }, "Dog Run1"},
        {[](GameObject& o) { o.addComponent<TempleLoadlevels>().LoaddL4(); }, "Dog Run4"},
        {[](GameObject& o) {
             auto& button = o.addComponent<LoadLevelOnClick>();
             button.levelName = "Dog Run3";
             button.OnClick();
         },
         "Dog Run3"},
        {[](GameObject& o) { o.addComponent<LoadLevelOnClick>().OnClick(); }, "Here"},  // no name: stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Empty builders are enough, because only the name of the scene that ends up active is
        // compared.
        std::vector<SceneEntry> scenes{{"Here", [](World&) {}}};
        for (const char* name : {"Dog Run1", "Dog Run2", "Dog Run3", "Dog Run4"})
            scenes.push_back({name, [](World&) {}});
        TestGame game(scenes);
        game.scenes().load("Here");
        game.runFrames(1);
        // The component is added and pressed at once, before any frame has run on it, so the
        // handlers may not depend on earlier set-up.
        c.press(game.world().create("Buttons"));
        game.runFrames(1);
        EXPECT_EQ(game.scenes().activeName(), c.scene);
    }
}

// Two entries stand ahead of Level, which puts it at build index 2, and the picture asked for
// there is 'levels/1'. Adding an entry in front would shift that index.
TEST(LevelDisplay, WithoutItsPictureItSaysSoAndDellRemovesItAfterASecond) {
    TestGame game({{"Startup", [](World&) {}},
                   {"Menu", [](World&) {}},
                   {"Level", [](World& w) { w.create("LevelNo").addComponent<LevelDisplay>(); }}});
    game.scenes().load("Level");
    game.runFrames(2);
    EXPECT_TRUE(game.logged("no sprite 'levels/1'"));
    game.world().find("LevelNo")->getComponent<LevelDisplay>()->Dell();
    // Five frames of 0.19 s make 0.95 s, just short of the second. The two that follow bring 1.33
    // s, so the limit is passed and a frame remains for the removal.
    game.runFrames(5, 0.19);
    EXPECT_TRUE(isOn(game, "LevelNo"));
    game.runFrames(2, 0.19);
    EXPECT_FALSE(isOn(game, "LevelNo"));
}

}  // namespace
}  // namespace steelshift
