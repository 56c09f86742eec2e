// The pickers on the game's own screens (content's builders), played through taps: HorseSelection's wrapping
// through its models, SelectCar's arrows and its unlocks by rewarded video (and what happens offline), and
// the mission-scene behaviours that show what was picked.

#include "shell/pickers.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "content/build_list.hpp"
#include "content/kit.hpp"
#include "platform/audio/audio.hpp"
#include "platform/net/net.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/graphics.hpp"
#include "shell/progress_rules.hpp"
#include "shell/selection.hpp"
#include "support/placement_ids.hpp"
#include "support/test_game.hpp"
#include "support/trace_query.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using testing::TestGame;

// Walks through the picker screens by taps and keys and checks which model is on, what the store
// holds, how many clicks were played and which scene comes next. HorseGame and CarGame build the
// game, open their screen through openScene and keep a pointer to its picker; cases that go on to
// another scene then read statics, the store, the recorder or the scene name instead of that
// pointer. The last two cases need no screen and assemble small worlds by hand, to check how a
// mission scene applies the stored choice. This helper counts the button clicks recorded for one
// object.
int sounds(TestGame& game, std::string_view host) {
    return game.engine().service<Audio>().recorder()->count(host, "ButtonClick");
}

// The game's build list with the Ui, `scene` loaded and started; `arrange` runs on the store before.
void openScene(TestGame& game, std::string_view scene) {
    // The Ui is installed before the load, so it is there when the screen's content starts and
    // when the first tap arrives.
    testing::installUi(game);
    game.scenes().load(scene);
    game.runFrames(2);
    // ASSERT_EQ returns from the function it stands in and so needs one returning void; the
    // constructors of HorseGame and CarGame could not hold it themselves.
    ASSERT_EQ(game.scenes().activeName(), scene);
}

// --- HorseSelection ------------------------------------------------------------------

struct HorseGame {
    TestGame game{content::gameScenes()};
    HorseSelection* picker = nullptr;

    HorseGame() {
        // Half speed is set ahead of the load so that reading 1 afterwards proves the picker's
        // start wrote it; a fresh game would prove nothing.
        game.time().setScale(0.5f);  // the picker's start puts it back to 1
        openScene(game, "HorseSelection");
        picker = game.world().find("HorseSelection")->getComponent<HorseSelection>();
    }
    // Gives the zero-based index of the model that is on, or -1 when there is none. It relies on
    // the lookup skipping inactive objects: Vehicle1 is index 0, and a second hit is reported as a
    // failure, so calling this also checks that no two models show together.
    int shown() {
        int which = -1;
        for (int i = 0; i < 5; ++i) {
            if (game.world().find("Vehicle" + std::to_string(i + 1)) == nullptr) continue;
            EXPECT_EQ(which, -1) << "more than one model shown";
            which = i;
        }
        return which;
    }
    // The qualified name is needed because this member hides the free function of the same name.
    int sounds() { return steelshift::sounds(game, "HorseSelection"); }
};

TEST(HorseSelection, TheArrowButtonsWrapAtBothEndsAndStoreTheShownModel) {
    HorseGame g;
    EXPECT_EQ(g.shown(), 0);
    EXPECT_EQ(g.game.time().scale(), 1.0f);
    EXPECT_EQ(g.game.store().GetInt(progress::kSelectedHorse), 0);

    // Stepping back from 0 wraps to 4, the last of five models, and the next step forward wraps to
    // 0 again.
    testing::tap(g.game, "BtnPrevious");
    EXPECT_EQ(g.shown(), 4);
    EXPECT_EQ(g.game.store().GetInt(progress::kSelectedHorse), 4);
    testing::tap(g.game, "BtnNext");
    EXPECT_EQ(g.shown(), 0);
    for (int i = 0; i < 3; ++i) testing::tap(g.game, "BtnNext");
    EXPECT_EQ(g.shown(), 3);
    testing::tap(g.game, "BtnNext");
    testing::tap(g.game, "BtnNext");
    EXPECT_EQ(g.shown(), 0);
    EXPECT_EQ(g.game.store().GetInt(progress::kSelectedHorse), 0);
    // One step back and one forward, then three and two forward, make seven.
    EXPECT_EQ(g.sounds(), 7);  // one per step
    EXPECT_TRUE(g.game.logged("0 Selected"));
}

TEST(HorseSelection, TheArrowKeysStepAndPlayTheSoundTwice) {
    HorseGame g;
    g.game.tapKey(Key::Right);
    EXPECT_EQ(g.shown(), 1);
    g.game.tapKey(Key::Left);
    // The second press goes below 0 and wraps to 4. Three presses at two plays each give the six
    // counted below.
    g.game.tapKey(Key::Left);
    EXPECT_EQ(g.shown(), 4);
    EXPECT_EQ(g.sounds(), 6);
}

TEST(HorseSelection, SelectKeepsTheChoiceAndLoadsTheNextScene) {
    HorseGame g;
    testing::tap(g.game, "BtnNext");
    testing::tap(g.game, "BtnNext");
    testing::tap(g.game, "BtnSelect");
    // The extra frame gives the requested scene time to become the active one before its name is
    // read.
    g.game.runFrames(1);
    EXPECT_EQ(HorseSelection::Car_Selected, 2);
    EXPECT_EQ(g.game.scenes().activeName(), "HorselevelSelection");
    // Two arrows and the select button. The count comes from the audio recorder, so it can still
    // be read after the picker's scene is left.
    EXPECT_EQ(g.sounds(), 3);
}

TEST(HorseSelection, BackLandsOnTheHopToTheCategoryScreen) {
    HorseGame g;
    testing::tap(g.game, "BtnBack");
    g.game.runFrames(2);
    EXPECT_EQ(g.game.scenes().activeName(), content::kCategoryScreenName);
}

// --- SelectCar -------------------------------------------------------------------------

// The picker's fields by name, so a case reads which of its objects are on.
const std::map<std::string, Ref<GameObject> SelectCar::*> kCarFields{
    {"D1", &SelectCar::D1},
    {"D2", &SelectCar::D2},
    {"D3", &SelectCar::D3},
    {"D4", &SelectCar::D4},
    {"rightButton", &SelectCar::rightButton},
    {"LeftButton", &SelectCar::LeftButton},
    {"PlayButton", &SelectCar::PlayButton},
    {"selectbtn", &SelectCar::selectbtn},
    {"d1btns", &SelectCar::d1btns},
    {"d2btns", &SelectCar::d2btns},
    {"d3btns", &SelectCar::d3btns},
    {"d4btns", &SelectCar::d4btns},
    {"d2slelect", &SelectCar::d2slelect},
    {"d3slelect", &SelectCar::d3slelect},
    {"d4slelect", &SelectCar::d4slelect},
    {"d2buy", &SelectCar::d2buy},
    {"d3buy", &SelectCar::d3buy},
    {"d4buy", &SelectCar::d4buy},
    {"internetDia", &SelectCar::internetDia},
};

// The game's model picker. Its unlock also updates a coin label on the camera's category screen when one
// is there, so the scene gets one beside the picker's own content.
std::vector<SceneEntry> carScenes() {
    std::vector<SceneEntry> scenes = content::gameScenes();
    for (SceneEntry& e : scenes) {
        if (e.name != "SelectCar") continue;
        // The original builder is copied into the lambda before e.build is overwritten. Reading
        // e.build inside the lambda instead would make the wrapper call itself without end.
        e.build = [real = e.build](World& w) {
            // Has to run first: the camera and the Canvas that the extra label is attached to come
            // from the screen's own content.
            real(w);
            GameObject* camera = w.findWithTag("MainCamera");
            camera->addComponent<MissionOneSelection>().TotalCoinss = content::kit::label(
                *w.find("Canvas"), "Coins", RectLayout::anchored({1, 1}, {-150, -60}, {260, 60}), "0", 40);
        };
    }
    return scenes;
}

struct CarGame {
    TestGame game{carScenes()};
    SelectCar* picker = nullptr;

    explicit CarGame(int storedBuyDog3 = 0) {
        testing::setTestPlacementIds();
        // Written before the scene opens because the picker reads its unlocks when it starts; a
        // later write would not change the buttons it has already set.
        game.store().SetInt(progress::kBuyDog3, storedBuyDog3);
        openScene(game, "SelectCar");
        picker = game.world().find("SelectCar")->getComponent<SelectCar>();
    }
    // Goes through the picker's own references, since a lookup by name would not return an object
    // that is off. A name that is not in the table makes at() throw.
    bool on(const char* name) { return (picker->*kCarFields.at(name))->activeSelf(); }
    // Right until model `n` (2 .. 4) shows.
    void showModel(int n) {
        // Counts from the first model, so it takes n - 1 taps and is meant for a picker that has
        // not moved yet.
        for (int i = 1; i < n; ++i) testing::tap(game, "BtnRight");
    }
};

TEST(SelectCar, RightThreeTimesHidesTheRightButtonAndBackToTheFirstShowsPlay) {
    CarGame g;
    EXPECT_TRUE(g.on("D1"));
    EXPECT_TRUE(g.on("d1btns"));
    struct Step {
        bool right;
        int counter;
        const char* model;
        const char* group;
    };
    // The walk goes from the first model to the last and back. The counter is zero-based, so 3
    // belongs to D4. The last step names no group because d1btns is checked at every step anyway.
    const Step steps[] = {{true, 1, "D2", "d2btns"},  {true, 2, "D3", "d3btns"},  {true, 3, "D4", "d4btns"},
                          {false, 2, "D3", "d3btns"}, {false, 1, "D2", "d2btns"}, {false, 0, "D1", nullptr}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.counter);
        testing::tap(g.game, s.right ? "BtnRight" : "BtnLeft");
        EXPECT_EQ(SelectCar::counter, s.counter);
        EXPECT_EQ(g.game.store().GetInt(progress::kDogSelection), s.counter);
        // Comparing all four models each time shows that the previous one was switched off as well
        // as the new one on.
        for (const char* model : {"D1", "D2", "D3", "D4"})
            EXPECT_EQ(g.on(model), std::string(model) == s.model);
        if (s.group) {
            EXPECT_TRUE(g.on(s.group));
        }
        EXPECT_EQ(g.on("d1btns"), s.counter == 0);
        EXPECT_FALSE(g.on("selectbtn"));
        // False just for the step that reaches the fourth model. The first step back, to counter
        // 2, must bring the right button on again.
        EXPECT_EQ(g.on("rightButton"), s.counter != 3 || !s.right);
        EXPECT_EQ(g.on("PlayButton"), s.counter == 0);
        EXPECT_EQ(g.on("LeftButton"), s.counter != 0);
    }
    // During the walk only the current model's group is required to be on; that the other groups
    // are off is checked here, back at the first model.
    for (const char* group : {"d2btns", "d3btns", "d4btns"}) EXPECT_FALSE(g.on(group));
}

TEST(SelectCar, OfflineOnlyTheNoInternetPanelShowsAndNothingUnlocks) {
    CarGame g;
    // Cut off after the screen has opened, so the buy button is what meets the missing connection.
    g.game.engine().service<Net>().setReachable(false);
    g.showModel(2);
    testing::tap(g.game, "D2Buy");
    EXPECT_TRUE(g.on("internetDia"));
    EXPECT_TRUE(g.on("d2buy"));
    EXPECT_FALSE(g.on("d2slelect"));
    EXPECT_EQ(g.game.store().GetInt(progress::kBuyDog2), 0);
    // Other ad calls are allowed, as the screen may make some of its own. The leading space makes
    // the unit match as a whole last word of the call.
    for (const std::string& call : testing::adCalls(g.game.trace()))
        EXPECT_FALSE(call.ends_with(" video-reward")) << call;
    testing::tap(g.game, "BtnInternetOk");
    EXPECT_FALSE(g.on("internetDia"));
}

TEST(SelectCar, AskingForTheVideoUnlocksTheModelAndTheNextVisitShowsItsSelectButton) {
    CarGame g;
    // Set while the screen is already open and its label still reads 0, so the 500 found later
    // shows that the unlock refreshed the label from the store.
    g.game.store().SetInt(progress::kTotalCoins, 500);
    g.showModel(3);
    testing::tap(g.game, "D3Buy");
    // The unlock is stored as soon as the video is asked for; nothing in this case reports that
    // one was watched.
    EXPECT_EQ(g.game.store().GetInt(progress::kBuyDog3), 1);
    // The static stays 0 while the store holds 1, so the store and not the static is the record of
    // an unlock.
    EXPECT_EQ(SelectCar::buydog3, 0);
    EXPECT_TRUE(g.on("d3slelect"));
    EXPECT_FALSE(g.on("d3buy"));
    EXPECT_FALSE(g.on("internetDia"));
    EXPECT_EQ(g.game.world().find("Coins")->getComponent<Text>()->text, "500");
    EXPECT_EQ(testing::countAdCalls(g.game.trace(), "request_video", "video-reward"), 1);
    // Its Play leads on to the car levels.
    testing::tap(g.game, "D3Select");
    g.game.runFrames(1);
    EXPECT_EQ(g.game.scenes().activeName(), "CarSceneSelection");
}

TEST(SelectCar, StartShowsTheSelectButtonsOfModelsUnlockedBefore) {
    // 2 differs from the 1 that an unlock writes and must count as unlocked all the same. Model 2
    // has nothing stored, so its buy button stays on and its key reads 0 after the start.
    CarGame g(2);
    EXPECT_TRUE(g.on("d3slelect"));
    EXPECT_FALSE(g.on("d3buy"));
    EXPECT_TRUE(g.on("d2buy"));
    EXPECT_FALSE(g.on("d2slelect"));
    EXPECT_EQ(g.game.store().GetInt(progress::kBuyDog2), 0);
}

// --- in mission scenes -------------------------------------------------------------------

TEST(CarSelection, ShowsExactlyThePickedModel) {
    // 0 to 3 each pick one model. 7 matches none of them, and then all four stay on as they were
    // created.
    for (int picked : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(picked);
        TestGame game;
        game.store().SetInt(progress::kDogSelection, picked);
        // Kept outside the build so that models switched off can still be asked for their state.
        std::array<Ref<GameObject>, 4> models;
        game.build([&](World& w) {
            auto& shown = w.create("Selection").addComponent<Car_Selection>();
            for (int i = 0; i < 4; ++i)
                models[static_cast<std::size_t>(i)] = w.create("D" + std::to_string(i + 1));
            shown.D1 = models[0];
            shown.D2 = models[1];
            shown.D3 = models[2];
            shown.D4 = models[3];
        });
        game.runFrames(1);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(models[static_cast<std::size_t>(i)]->activeSelf(), picked > 3 || i == picked) << i;
    }
}

TEST(PlayerManager, DressesEveryBodyPartInThePickedMaterial) {
    TestGame game;
    game.store().SetInt(progress::kSelectedHorse, 1);
    auto base = std::make_shared<Material>();
    auto trim = std::make_shared<Material>();
    std::array bodies{std::make_shared<Material>(), std::make_shared<Material>(),
                      std::make_shared<Material>()};
    std::vector<Renderer*> parts;
    Renderer* untouched = nullptr;
    game.build([&](World& w) {
        GameObject& player = w.create("char_shadow");
        GameObject& model = w.create("model", &player.transform());
        // Six renderers must change: the g children of c1 to c4, and c5 and c6 themselves. c0 is
        // kept as the control that must stay as it was; the renderers directly on c1 to c4 are not
        // checked.
        for (int i = 0; i < 7; ++i) {
            GameObject& c = w.create("c" + std::to_string(i), &model.transform());
            auto& r = c.addComponent<MeshRenderer>();
            r.setSharedMaterials({base, trim});
            if (i == 5 || i == 6) parts.push_back(&r);
            if (i == 0) untouched = &r;
            if (i >= 1 && i <= 4) {
                auto& g = w.create("g", &c.transform()).addComponent<MeshRenderer>();
                // These start with one material but must end with two, so the whole list has to be
                // replaced; swapping the first entry would leave trim missing.
                g.setSharedMaterials({base});
                parts.push_back(&g);
            }
        }
        auto& manager = w.create("PlayerManager").addComponent<PlayerManager>();
        manager.player = player;
        manager.bodyMaterials = {bodies[0], bodies[1], bodies[2]};
    });
    game.runFrames(1);
    ASSERT_EQ(parts.size(), 6u);
    for (Renderer* r : parts) {
        ASSERT_EQ(r->sharedMaterials().size(), 2u);
        // The stored choice 1 is a zero-based index into bodyMaterials. The pointers are compared,
        // so an equal copy of the material would not pass.
        EXPECT_EQ(r->sharedMaterials()[0], bodies[1]);
        EXPECT_EQ(r->sharedMaterials()[1], trim);
    }
    EXPECT_EQ(untouched->sharedMaterials()[0], base);
}

}  // namespace
}  // namespace steelshift
