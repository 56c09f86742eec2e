// Scene loads: when they happen, what they destroy, what they leave alone.

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

using testing::CallLog;
using testing::Recorder;
using testing::TestGame;

// Process-wide state as the game keeps it: a static of a behaviour class.
struct Progress : Behaviour {
    static inline int carsParked = 0;
};

CallLog gLog;

std::vector<SceneEntry> twoScenes() {
    return {
        {"Menu",
         [](World& w) {
             auto root = w.object("Panel");
             root.add<Recorder>(gLog, "Panel");
             root.child("Button").add<Recorder>(gLog, "Button");
         }},
        {"Level", [](World& w) { w.object("Car").tag("Player").add<Recorder>(gLog, "Car"); }},
    };
}

TEST(Scenes, ALoadTakesEffectInTheNextFrameAndDestroysEveryObject) {
    gLog.take();
    TestGame game(twoScenes());
    EXPECT_EQ(game.scenes().count(), 2);
    EXPECT_EQ(game.scenes().activeIndex(), -1);
    ASSERT_TRUE(game.scenes().load("Menu"));
    EXPECT_EQ(game.world().objectCount(), 0u);  // nothing until the next frame
    game.runFrames(1);
    EXPECT_EQ(game.scenes().activeIndex(), 0);
    EXPECT_EQ(game.world().objectCount(), 2u);

    // A behaviour asks for the level during its update; the frame finishes in the menu.
    struct Loader : Behaviour {
        void update() override {
            if (scenes().activeName() == "Menu") scenes().load(1);
        }
    };
    game.world().create("Loader").addComponent<Loader>();
    Progress::carsParked = 3;
    game.runFrames(1);  // its start, then its update asks for the load
    EXPECT_EQ(game.scenes().activeName(), "Menu");
    EXPECT_TRUE(game.scenes().loadPending());
    EXPECT_NE(game.world().find("Panel"), nullptr);
    gLog.take();
    game.runFrames(1);
    EXPECT_EQ(game.scenes().activeName(), "Level");
    EXPECT_EQ(game.world().objectCount(), 1u);
    EXPECT_EQ(game.world().find("Panel"), nullptr);
    const auto calls = gLog.take();
    // The old scene's objects go with onDisable/onDestroy (children first) before the new scene wakes.
    const std::vector<std::string> head(calls.begin(), calls.begin() + 6);
    EXPECT_EQ(head, (std::vector<std::string>{"Button.onDisable", "Button.onDestroy", "Panel.onDisable",
                                              "Panel.onDestroy", "Car.awake", "Car.onEnable"}));
    EXPECT_EQ(Progress::carsParked, 3);  // statics are untouched by a load
}

struct BadLoad {
    std::string name;
    int index;
    std::string message;
};

class SceneRefusal : public ::testing::TestWithParam<BadLoad> {};

TEST_P(SceneRefusal, UnknownScenesAreRefusedAndTheSceneStays) {
    const BadLoad c = GetParam();
    TestGame game(twoScenes());
    game.scenes().load(0);
    game.runFrames(1);
    const bool accepted = c.name.empty() ? game.scenes().load(c.index) : game.scenes().load(c.name);
    EXPECT_FALSE(accepted);
    game.runFrames(2);
    EXPECT_EQ(game.scenes().activeName(), "Menu");
    EXPECT_NE(game.world().find("Panel"), nullptr);
    EXPECT_TRUE(game.logged(c.message)) << c.message;
    EXPECT_TRUE(game.logged("known: 0 'Menu', 1 'Level'"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneRefusal,
                         ::testing::Values(BadLoad{"Car9", 0, "scene 'Car9' is not in the build list"},
                                           BadLoad{"level", 0, "scene 'level' is not in the build list"},
                                           BadLoad{"", 2, "scene index 2 is not in the build list"},
                                           BadLoad{"", -1, "scene index -1 is not in the build list"}));

TEST(Scenes, ReloadingTheSameSceneBuildsItAfresh) {
    TestGame game(twoScenes());
    game.scenes().load("Level");
    game.runFrames(1);
    Ref<GameObject> first = game.world().find("Car");
    ASSERT_TRUE(first);
    game.scenes().load(game.scenes().activeIndex());
    game.runFrames(1);
    EXPECT_FALSE(first);
    EXPECT_NE(game.world().find("Car"), nullptr);
    EXPECT_EQ(game.traced("scene").size(), 2u);
}

TEST(Scenes, QuitIsRecordedOnce) {
    TestGame game(twoScenes());
    game.scenes().quit();
    game.scenes().quit();
    EXPECT_TRUE(game.engine().quitRequested());
    EXPECT_EQ(game.traced("quit").size(), 1u);
}

}  // namespace
}  // namespace steelshift
