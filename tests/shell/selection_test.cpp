// The category screen, the level screen and the table of level screens, played through taps on small
// screens built here: which category and unlock count a button leads to, the level load with and without
// the ten-second loading panel, locked buttons, the clamps on entry, and the one button sound per handler.

#include "shell/selection.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/ad_ids.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/ui.hpp"
#include "shell/healthbar.hpp"
#include "support/test_game.hpp"
#include "support/trace_query.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using testing::countAdCalls;
using testing::TestGame;

// Placement ids of our own, so the ad calls can be told apart in the trace.
void setPlacementIds() {
    PuxAdSdk::AdIDs::_bannerAdUnitId = "banner";
    PuxAdSdk::AdIDs::_bannerAdUnit2Id = "banner2";
    PuxAdSdk::AdIDs::_BigBannerAdUnitId = "big";
    PuxAdSdk::AdIDs::_interstitialOnSelectionId = "selection";
    PuxAdSdk::AdIDs::_interstitialOnGpEndId = "gpend";
    PuxAdSdk::AdIDs::_interstitialOnExit = "exit";
    PuxAdSdk::AdIDs::_VideoOnRewardId = "video";
}

const AudioClipRef& click() {
    static const AudioClipRef clip = AudioClip::synthesise("click", {});
    return clip;
}

int soundsOn(TestGame& game, std::string_view object) {
    return game.engine().service<Audio>().recorder()->count(object, "click");
}

// find() sees active objects only, so an object it finds is on.
bool isOn(TestGame& game, std::string_view object) {
    return game.world().find(object) != nullptr;
}

// A canvas, and helpers that put buttons (with a lock overlay as first child) and panels on it.
struct Screen {
    World& world;
    GameObject& canvas;

    explicit Screen(World& w) : world(w), canvas(w.create("Canvas")) {
        canvas.addComponent<Canvas>(Vec2{1280, 720});
    }
    GameObject& button(std::string_view name, float x, bool interactable = true, bool enabled = true) {
        GameObject& b = world.create(name, &canvas.transform());
        b.addComponent<UiRect>(RectLayout::anchored({0, 0}, {x, 300}, {100, 80}));
        b.addComponent<Image>();
        auto& control = b.addComponent<Button>();
        control.setInteractable(interactable);
        control.setEnabled(enabled);
        // The overlay takes no hits, so a locked button is left to its own Button to refuse.
        GameObject& lock = world.create(std::string(name) + " lock", &b.transform());
        lock.addComponent<UiRect>(RectLayout::stretched());
        lock.addComponent<Image>().raycastTarget = false;
        return b;
    }
    GameObject& panel(std::string_view name, bool active) {
        GameObject& p = world.create(name, &canvas.transform());
        p.setActive(active);
        return p;
    }
    template <class B>
    B& behaviour(std::string_view name) {
        GameObject& o = world.create(name);
        o.addComponent<AudioSource>();
        auto& b = o.addComponent<B>();
        b.buttonSound = click();
        return b;
    }
};

// Build list: 0 start-up, 1 menu, 2 the category screen, 3 the level screen, then the levels.
struct Flow {
    std::vector<SceneEntry> scenes;
    std::function<void(World&)> category = [](World&) {};
    std::function<void(World&)> levels = [](World&) {};

    std::vector<SceneEntry> list() {
        std::vector<SceneEntry> out{{"Startup", [](World&) {}},
                                    {"Menu", [](World&) {}},
                                    {"Category", [this](World& w) { category(w); }},
                                    {"LevelSelection", [this](World& w) { levels(w); }}};
        for (const char* name : {"L1", "L2", "L3", "L4"}) out.push_back({name, [](World&) {}});
        return out;
    }
};

// The level screen as the content builds it: four level buttons, each calling ChangeScene with its scene.
void buildLevelScreen(World& w) {
    Screen s(w);
    auto& screen = s.behaviour<LevelSelection>("LevelScreen");
    screen.loading = s.panel("loading", false);
    screen.bg = s.panel("bg", true);
    screen.scroll = s.panel("scroll", true);
    screen.btns = s.panel("btns", true);
    for (int i = 0; i < 4; ++i) {
        const std::string name = "L" + std::to_string(i + 1);
        GameObject& b = s.button("Level" + std::to_string(i + 1), 100.0f + 200.0f * i, true, false);
        b.getComponent<Button>()->onClick.add(screen, &LevelSelection::ChangeScene, name);
        screen.levelsContent.push_back(b);
    }
}

// The category screen: four category buttons wired to OnBtnLevel1 .. 4, the dial and the panels.
void buildCategoryScreen(World& w) {
    Screen s(w);
    auto& screen = s.behaviour<MissionOneSelection>("Categories");
    screen.loading = s.panel("loading", false);
    screen.loading1 = s.panel("loading1", false);
    GameObject& bar = s.panel("Circlebar", false);
    GameObject& dial = w.create("Dial", &s.canvas.transform());
    dial.setTag("Healthbar");
    screen.circleimg = dial.addComponent<Image>();
    auto& filler = dial.addComponent<Healthbar>();
    filler.circularSilder = screen.circleimg;
    filler.setEnabled(false);
    screen.Circlebar = bar;
    GameObject& coins = w.create("Coins", &s.canvas.transform());
    screen.TotalCoinss = coins.addComponent<Text>();
    void (MissionOneSelection::*ops[])() = {
        &MissionOneSelection::OnBtnLevel1, &MissionOneSelection::OnBtnLevel2,
        &MissionOneSelection::OnBtnLevel3, &MissionOneSelection::OnBtnLevel4};
    for (int i = 0; i < 4; ++i) {
        GameObject& b = s.button("Category" + std::to_string(i + 1), 100.0f + 200.0f * i, false);
        b.getComponent<Button>()->onClick.add(screen, ops[i]);
        screen.levelsContent.push_back(b);
    }
}

LevelSelection& levelScreen(TestGame& game) {
    return *game.world().find("LevelScreen")->getComponent<LevelSelection>();
}

struct CategoryCase {
    const char* button;
    int category;
    progress::IntKey key;
    int stored;
    int levelOpen;
    int sounds;
};

TEST(CategoryScreen, EachCategoryButtonOpensTheLevelScreenWithItsCategorysUnlockCount) {
    // Button 2 is category 0 again (and plays no sound); buttons 3 and 4 are categories 2 and 3.
    const CategoryCase cases[] = {{"Category2", 0, progress::kMissio1_levelOpen, 3, 3, 0},
                                  {"Category3", 2, progress::kMissio3_levelOpen, 7, 4, 1},
                                  {"Category4", 3, progress::kMissio4_levelOpen, 0, 1, 1}};
    for (const CategoryCase& c : cases) {
        SCOPED_TRACE(c.button);
        setPlacementIds();
        Flow flow;
        flow.category = buildCategoryScreen;
        flow.levels = buildLevelScreen;
        TestGame game(flow.list());
        testing::installUi(game);
        game.store().SetInt(progress::kMissionOpen, 4);
        game.store().SetInt(progress::kSelectedPlayer, 9);
        game.store().SetInt(c.key, c.stored);
        game.scenes().load("Category");
        game.runFrames(2);

        testing::tap(game, c.button);
        EXPECT_EQ(soundsOn(game, "Categories"), c.sounds);
        EXPECT_TRUE(isOn(game, "loading"));
        game.runFrames(2);
        ASSERT_EQ(game.scenes().activeName(), "LevelSelection");
        EXPECT_EQ(game.store().GetInt(progress::kSelectedPlayer), c.category);
        EXPECT_EQ(MissionOneSelection::SelectedPlayer, c.category);
        EXPECT_EQ(levelScreen(game).levelOpen, c.levelOpen);
        EXPECT_EQ(game.store().GetInt(c.key), c.levelOpen);
        EXPECT_EQ(countAdCalls(game.trace(), "request_interstitial", "selection"),
                  1);  // the selection interstitial
    }
}

TEST(CategoryScreen, TheFirstCategoryShowsTheDialForASecondThenOpensTheLevelScreen) {
    Flow flow;
    flow.category = buildCategoryScreen;
    TestGame game(flow.list());
    testing::installUi(game);
    game.store().SetInt(progress::kSelectedPlayer, 3);
    MissionOneSelection::SelectedPlayer = 3;
    game.scenes().load("Category");
    game.runFrames(2, 0.1);

    MissionOneSelection& screen = *game.world().find("Categories")->getComponent<MissionOneSelection>();
    testing::tap(game, "Category1");  // two frames of 1/60 s
    EXPECT_TRUE(isOn(game, "Circlebar"));
    EXPECT_TRUE(isOn(game, "loading1"));
    EXPECT_TRUE(game.world().find("Dial")->getComponent<Healthbar>()->enabled());
    game.runFrames(9, 0.1);
    EXPECT_EQ(game.scenes().activeName(), "Category");
    EXPECT_EQ(soundsOn(game, "Categories"), 0);
    EXPECT_EQ(game.store().GetInt(progress::kSelectedPlayer), 3);

    game.runFrames(1, 0.1);  // the second is up
    EXPECT_EQ(soundsOn(game, "Categories"), 1);
    EXPECT_EQ(MissionOneSelection::SelectedPlayer, 0);
    EXPECT_EQ(game.store().GetInt(progress::kSelectedPlayer), 0);
    EXPECT_FALSE(screen.Circlebar->activeSelf());
    EXPECT_FALSE(screen.loading1->activeSelf());
    EXPECT_FLOAT_EQ(game.world().find("Dial")->getComponent<Image>()->fillAmount(), 0.0f);
    game.runFrames(1);
    EXPECT_EQ(game.scenes().activeName(), "LevelSelection");
}

TEST(CategoryScreen, ClampsMissionOpenOnEntryAndUnlocksThatManyCategories) {
    struct Case {
        int stored, open;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{9, 9}, Case{15, 9}}) {
        SCOPED_TRACE(c.stored);
        Flow flow;
        flow.category = buildCategoryScreen;
        TestGame game(flow.list());
        testing::installUi(game);
        game.store().SetInt(progress::kMissionOpen, c.stored);
        game.store().SetInt(progress::kTotalCoins, 1234);
        game.scenes().load("Category");
        game.runFrames(2);
        EXPECT_EQ(MissionOneSelection::MissionOpen, c.open);
        EXPECT_EQ(game.store().GetInt(progress::kMissionOpen), c.open);
        EXPECT_EQ(game.world().find("Coins")->getComponent<Text>()->text, "1234");
        for (int i = 0; i < 4; ++i) {
            GameObject* b = game.world().find("Category" + std::to_string(i + 1));
            EXPECT_EQ(b->getComponent<Button>()->interactable(), i < c.open) << i;
            EXPECT_EQ(b->transform().child(0).gameObject().activeSelf(), i >= c.open) << i;
        }
    }
}

struct LevelScreenGame {
    Flow flow;
    std::unique_ptr<TestGame> game;

    explicit LevelScreenGame(int unlocked, int delayed, std::string_view platform = "android") {
        setPlacementIds();
        flow.levels = buildLevelScreen;
        Settings settings;
        settings.set("game.platform", platform);
        game = std::make_unique<TestGame>(flow.list(), settings);
        testing::installUi(*game);
        game->store().SetInt(progress::kMissio1_levelOpen, unlocked);
        game->store().SetInt(progress::kEnableDelayForLevelSelectionLoadingPanel, delayed);
        MissionOneSelection::SelectedPlayer = 0;
        game->scenes().load("LevelSelection");
        game->runFrames(2);
    }
};

TEST(LevelScreen, ALevelButtonShowsTheInterstitialAndLoadsTheLevelAtOnce) {
    LevelScreenGame g(2, 0);
    TestGame& game = *g.game;
    testing::tap(game, "Level2");
    EXPECT_EQ(soundsOn(game, "LevelScreen"), 1);
    EXPECT_EQ(LevelSelection::levelLoaded, "L2");
    EXPECT_EQ(countAdCalls(game.trace(), "request_interstitial", "gpend"), 1);
    EXPECT_EQ(countAdCalls(game.trace(), "hide_banner", "banner2"), 1);
    EXPECT_EQ(countAdCalls(game.trace(), "show_banner", "big"), 0);
    EXPECT_TRUE(isOn(game, "loading"));
    EXPECT_FALSE(levelScreen(game).bg->activeSelf());
    EXPECT_FALSE(levelScreen(game).scroll->activeSelf());
    EXPECT_FALSE(levelScreen(game).btns->activeSelf());
    game.runFrames(1);
    EXPECT_EQ(game.scenes().activeName(), "L2");
}

TEST(LevelScreen, WithTheDelaySwitchTheLoadingPanelAndBigBannerStayTenSecondsBeforeTheLevel) {
    LevelScreenGame g(4, 1);
    TestGame& game = *g.game;
    testing::tap(game, "Level3");
    EXPECT_TRUE(isOn(game, "loading"));
    EXPECT_EQ(countAdCalls(game.trace(), "hide_banner", "banner"), 1);
    EXPECT_EQ(countAdCalls(game.trace(), "show_banner", "big"), 1);
    EXPECT_EQ(countAdCalls(game.trace(), "hide_banner", "banner2"), 0);

    game.runFrames(9 * 10, 0.1);  // 9 s more
    EXPECT_EQ(game.scenes().activeName(), "LevelSelection");
    EXPECT_EQ(countAdCalls(game.trace(), "hide_banner", "big"), 0);
    game.runFrames(12, 0.1);
    EXPECT_EQ(game.scenes().activeName(), "L3");
    EXPECT_EQ(countAdCalls(game.trace(), "hide_banner", "banner2"), 1);
    EXPECT_EQ(countAdCalls(game.trace(), "hide_banner", "big"), 1);
    EXPECT_EQ(countAdCalls(game.trace(), "show_banner", "banner"), 1);
}

TEST(LevelScreen, LockedLevelButtonsStayNonClickable) {
    LevelScreenGame g(2, 0);
    TestGame& game = *g.game;
    GameObject* open = game.world().find("Level2");
    GameObject* locked = game.world().find("Level3");
    EXPECT_TRUE(open->getComponent<Button>()->enabled());
    EXPECT_FALSE(open->transform().child(0).gameObject().activeSelf());
    EXPECT_FALSE(locked->getComponent<Button>()->enabled());
    EXPECT_TRUE(locked->transform().child(0).gameObject().activeSelf());

    testing::tap(game, "Level3");
    game.runFrames(3);
    EXPECT_EQ(game.scenes().activeName(), "LevelSelection");
    EXPECT_EQ(soundsOn(game, "LevelScreen"), 0);
    EXPECT_TRUE(LevelSelection::levelLoaded.empty());
}

TEST(LevelScreen, OnAndroidItHandsTheExitDialogToThePluginAndTheBackKeyGoesBack) {
    struct Case {
        const char* platform;
        int exitCalls;
        const char* afterBack;
    };
    for (const Case c : {Case{"android", 2, "Category"}, Case{"desktop", 0, "LevelSelection"}}) {
        SCOPED_TRACE(c.platform);
        LevelScreenGame g(1, 0, c.platform);
        TestGame& game = *g.game;
        EXPECT_EQ(static_cast<int>(game.traced("android").size()), c.exitCalls);
        game.tapKey(Key::Escape);
        game.runFrames(1);
        EXPECT_EQ(soundsOn(game, "LevelScreen"), 1);
        EXPECT_EQ(game.scenes().activeName(), c.afterBack);
    }
}

// --- the table of level screens ----------------------------------------------------

template <class S>
class TableScreen : public ::testing::Test {};
using TableScreens = ::testing::Types<CarSceneSelection, MissionFifthSelection, MissionTwoSelection,
                                      MissionThreeSelection, MissionFourSelection, HorselevelSelection>;
template <class S>
struct TableOf;
template <const LevelScreenTable& T>
struct TableOf<LevelScreen<T>> {
    static constexpr const LevelScreenTable& value = T;
};

TYPED_TEST_SUITE(TableScreen, TableScreens);

TYPED_TEST(TableScreen, ClampsItsKeyUnlocksThatManyButtonsAndLoadsTheirLevels) {
    const LevelScreenTable& table = TableOf<TypeParam>::value;
    struct Case {
        int stored, open;
    };
    for (const Case c : {Case{0, 1}, Case{4, 4}, Case{5, 4}, Case{2, 2}}) {
        SCOPED_TRACE(c.stored);
        std::vector<SceneEntry> scenes{
            {"Startup", [](World&) {}}, {"Menu", [](World&) {}}, {"Category", [](World&) {}}};
        scenes.push_back({"Screen", [](World& w) {
                              Screen s(w);
                              auto& screen = s.behaviour<TypeParam>("LevelScreen");
                              screen.loading = s.panel("loading", false);
                              void (TypeParam::*ops[])() = {&TypeParam::OnBtnLevel1, &TypeParam::OnBtnLevel2,
                                                            &TypeParam::OnBtnLevel3, &TypeParam::OnBtnLevel4};
                              for (int i = 0; i < 4; ++i) {
                                  const bool byInteractable = TableOf<TypeParam>::value.byInteractable;
                                  GameObject& b =
                                      s.button("Level" + std::to_string(i + 1), 100.0f + 200.0f * i,
                                               !byInteractable, byInteractable);
                                  b.getComponent<Button>()->onClick.add(screen, ops[i]);
                                  screen.levelsContent.push_back(b);
                              }
                          }});
        for (std::string_view level : table.levels) scenes.push_back({std::string(level), [](World&) {}});
        TestGame game(scenes);
        testing::installUi(game);
        game.store().SetInt(table.clamp.key, c.stored);
        game.scenes().load("Screen");
        game.runFrames(2);
        EXPECT_EQ(game.store().GetInt(table.clamp.key), c.open);
        EXPECT_TRUE(
            game.logged(std::string(table.logPrefix) + std::to_string(game.store().GetInt(table.logKey))));

        // The first locked button refuses the tap; the last open one loads its level.
        if (c.open < 4) {
            testing::tap(game, "Level" + std::to_string(c.open + 1));
            game.runFrames(1);
            EXPECT_EQ(game.scenes().activeName(), "Screen");
            EXPECT_EQ(soundsOn(game, "LevelScreen"), 0);
        }
        testing::tap(game, "Level" + std::to_string(c.open));
        EXPECT_EQ(soundsOn(game, "LevelScreen"), 1);
        EXPECT_TRUE(isOn(game, "loading"));
        game.runFrames(1);
        EXPECT_EQ(game.scenes().activeName(), table.levels[static_cast<std::size_t>(c.open - 1)]);
    }
}

TYPED_TEST(TableScreen, BackGoesToItsBuildIndex) {
    const LevelScreenTable& table = TableOf<TypeParam>::value;
    TestGame game({{"Startup", [](World&) {}},
                   {"Menu", [](World&) {}},
                   {"Category", [](World&) {}},
                   {"Screen", [](World& w) { Screen(w).behaviour<TypeParam>("LevelScreen"); }}});
    game.scenes().load("Screen");
    game.runFrames(2);
    game.world().find("LevelScreen")->getComponent<TypeParam>()->OnBtnBack();
    game.runFrames(1);
    EXPECT_EQ(soundsOn(game, "LevelScreen"), 1);
    EXPECT_EQ(game.scenes().activeIndex(), table.backButtonIndex);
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
         [](World& w) { w.find("S")->getComponent<LevelSelection>()->ChangeScene("L1"); }},
        {"MissionTwoSelection::OnBtnLevel2",
         [](World& w) { w.find("S")->getComponent<MissionTwoSelection>()->OnBtnLevel2(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow flow;
        TestGame game(flow.list());
        game.build([](World& w) {
            Screen s(w);
            GameObject& o = w.create("S");
            o.addComponent<AudioSource>();
            o.addComponent<MissionOneSelection>().buttonSound = click();
            o.addComponent<LevelSelection>().buttonSound = click();
            o.addComponent<MissionTwoSelection>().buttonSound = click();
        });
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
        std::vector<SceneEntry> scenes{{"Here", [](World&) {}}};
        for (const char* name : {"Dog Run1", "Dog Run2", "Dog Run3", "Dog Run4"})
            scenes.push_back({name, [](World&) {}});
        TestGame game(scenes);
        game.scenes().load("Here");
        game.runFrames(1);
        c.press(game.world().create("Buttons"));
        game.runFrames(1);
        EXPECT_EQ(game.scenes().activeName(), c.scene);
    }
}

TEST(LevelDisplay, WithoutItsPictureItSaysSoAndDellRemovesItAfterASecond) {
    TestGame game({{"Startup", [](World&) {}},
                   {"Menu", [](World&) {}},
                   {"Level", [](World& w) { w.create("LevelNo").addComponent<LevelDisplay>(); }}});
    game.scenes().load("Level");
    game.runFrames(2);
    EXPECT_TRUE(game.logged("no sprite 'levels/1'"));
    game.world().find("LevelNo")->getComponent<LevelDisplay>()->Dell();
    game.runFrames(5, 0.19);
    EXPECT_TRUE(isOn(game, "LevelNo"));
    game.runFrames(2, 0.19);
    EXPECT_FALSE(isOn(game, "LevelNo"));
}

}  // namespace
}  // namespace steelshift
