// The pickers: HorseSelection's wrapping through its models, SelectCar's arrows and its unlocks by rewarded
// video (and what happens offline), and the mission-scene behaviours that show what was picked.

#include "shell/pickers.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "ads/ad_ids.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/net/net.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/graphics.hpp"
#include "shell/progress_rules.hpp"
#include "shell/selection.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

using testing::TestGame;

const AudioClipRef& click() {
    static const AudioClipRef clip = AudioClip::synthesise("click", {});
    return clip;
}

int sounds(TestGame& game) {
    return game.engine().service<Audio>().recorder()->count("Picker", "click");
}

// --- HorseSelection ------------------------------------------------------------------

struct HorseGame {
    TestGame game{{{"Menu", [](World&) {}}, {"Picker", [](World&) {}}, {"Level", [](World&) {}}}};
    HorseSelection* picker = nullptr;

    HorseGame() {
        game.scenes().load("Picker");
        game.runFrames(1);
        game.build([&](World& w) {
            GameObject& o = w.create("Picker");
            o.addComponent<AudioSource>();
            picker = &o.addComponent<HorseSelection>();
            picker->buttonSound = click();
            for (int i = 0; i < 5; ++i) picker->GOList.push_back(w.create("Model" + std::to_string(i)));
        });
        game.time().setScale(0.5f);
        game.runFrames(1);
    }
    int shown() {
        int which = -1;
        for (int i = 0; i < 5; ++i) {
            if (game.world().find("Model" + std::to_string(i)) == nullptr) continue;
            EXPECT_EQ(which, -1) << "more than one model shown";
            which = i;
        }
        return which;
    }
};

TEST(HorseSelection, ShowIdWrapsAtBothEndsAndStoresTheShownModel) {
    HorseGame g;
    EXPECT_EQ(g.shown(), 0);
    EXPECT_EQ(g.game.time().scale(), 1.0f);
    EXPECT_EQ(g.game.store().GetInt(progress::kSelectedHorse), 0);

    g.picker->ShowPrevious();
    EXPECT_EQ(g.shown(), 4);
    EXPECT_EQ(g.game.store().GetInt(progress::kSelectedHorse), 4);
    g.picker->ShowNext();
    EXPECT_EQ(g.shown(), 0);
    g.picker->ShowID(3);
    g.picker->ShowNext();
    g.picker->ShowNext();
    EXPECT_EQ(g.shown(), 0);
    EXPECT_EQ(g.game.store().GetInt(progress::kSelectedHorse), 0);
    g.game.runFrames(1);
    EXPECT_EQ(sounds(g.game), 4);  // one per step
    EXPECT_TRUE(g.game.logged("0 Selected"));
}

TEST(HorseSelection, TheArrowKeysStepAndPlayTheSoundTwice) {
    HorseGame g;
    g.game.tapKey(Key::Right);
    EXPECT_EQ(g.shown(), 1);
    g.game.tapKey(Key::Left);
    g.game.tapKey(Key::Left);
    EXPECT_EQ(g.shown(), 4);
    EXPECT_EQ(sounds(g.game), 6);
}

TEST(HorseSelection, NextKeepsTheChoiceAndLoadsTheNextScene) {
    HorseGame g;
    g.picker->ShowID(2);
    g.picker->ButtonNexLevel();
    g.game.runFrames(1);
    EXPECT_EQ(HorseSelection::Car_Selected, 2);
    EXPECT_EQ(g.game.scenes().activeName(), "Level");
    EXPECT_EQ(sounds(g.game), 1);
}

// --- SelectCar -------------------------------------------------------------------------

constexpr std::array kCarObjects{"D1",         "D2",         "D3",        "D4",          "rightButton",
                                 "LeftButton", "PlayButton", "selectbtn", "d1btns",      "d2btns",
                                 "d3btns",     "d4btns",     "d2slelect", "d3slelect",   "d4slelect",
                                 "d2buy",      "d3buy",      "d4buy",     "internetDia", "Dogg"};

struct CarGame {
    TestGame game;
    SelectCar* picker = nullptr;
    std::map<std::string, Ref<GameObject>> objects;

    CarGame(int storedBuyDog3 = 0) {
        PuxAdSdk::AdIDs::_VideoOnRewardId = "video";
        game.store().SetInt(progress::kBuyDog3, storedBuyDog3);
        game.build([&](World& w) {
            GameObject& camera = w.create("Main Camera");
            camera.setTag("MainCamera");
            auto& screen = camera.addComponent<MissionOneSelection>();
            screen.TotalCoinss = w.create("Coins").addComponent<Text>();
            picker = &w.create("Picker").addComponent<SelectCar>();
            for (const char* name : kCarObjects) objects[name] = w.create(name);
            // The editor leaves these off; the picker switches them on.
            for (const char* name : {"LeftButton", "d2btns", "d3btns", "d4btns", "d2slelect", "d3slelect",
                                     "d4slelect", "internetDia"})
                objects[name]->setActive(false);
            SelectCar& p = *picker;
            Ref<GameObject>* fields[] = {
                &p.D1,        &p.D2,     &p.D3,     &p.D4,     &p.rightButton, &p.LeftButton, &p.PlayButton,
                &p.selectbtn, &p.d1btns, &p.d2btns, &p.d3btns, &p.d4btns,      &p.d2slelect,  &p.d3slelect,
                &p.d4slelect, &p.d2buy,  &p.d3buy,  &p.d4buy,  &p.internetDia, &p.Dogg};
            for (std::size_t i = 0; i < kCarObjects.size(); ++i) *fields[i] = objects[kCarObjects[i]];
        });
        game.runFrames(1);
    }
    bool on(const char* name) { return objects[name]->activeSelf(); }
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
    const Step steps[] = {{true, 1, "D2", "d2btns"},  {true, 2, "D3", "d3btns"},  {true, 3, "D4", "d4btns"},
                          {false, 2, "D3", "d3btns"}, {false, 1, "D2", "d2btns"}, {false, 0, "D1", nullptr}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.counter);
        s.right ? g.picker->moveRight() : g.picker->moveLeft();
        g.game.runFrames(1);
        EXPECT_EQ(SelectCar::counter, s.counter);
        EXPECT_EQ(g.game.store().GetInt(progress::kDogSelection), s.counter);
        for (const char* model : {"D1", "D2", "D3", "D4"})
            EXPECT_EQ(g.on(model), std::string(model) == s.model);
        if (s.group) {
            EXPECT_TRUE(g.on(s.group));
        }
        EXPECT_EQ(g.on("d1btns"), s.counter == 0);
        EXPECT_FALSE(g.on("selectbtn"));
        EXPECT_EQ(g.on("rightButton"), s.counter != 3 || !s.right);
        EXPECT_EQ(g.on("PlayButton"), s.counter == 0);
        EXPECT_EQ(g.on("LeftButton"), s.counter != 0);
    }
    for (const char* group : {"d2btns", "d3btns", "d4btns"}) EXPECT_FALSE(g.on(group));
}

TEST(SelectCar, OfflineOnlyTheNoInternetPanelShowsAndNothingUnlocks) {
    CarGame g;
    g.game.engine().service<Net>().setReachable(false);
    g.picker->Buydog2();
    g.game.runFrames(1);
    EXPECT_TRUE(g.on("internetDia"));
    EXPECT_TRUE(g.on("d2buy"));
    EXPECT_FALSE(g.on("d2slelect"));
    EXPECT_EQ(g.game.store().GetInt(progress::kBuyDog2), 0);
    for (const TraceEvent& e : g.game.traced("ad")) EXPECT_NE(e.text("unit"), std::string("video"));
    g.picker->InternetDiaHide();
    EXPECT_FALSE(g.on("internetDia"));
}

TEST(SelectCar, AskingForTheVideoUnlocksTheModelAndTheNextVisitShowsItsSelectButton) {
    CarGame g;
    g.game.store().SetInt(progress::kTotalCoins, 500);
    g.picker->Buydog3();
    g.game.runFrames(1);
    EXPECT_EQ(g.game.store().GetInt(progress::kBuyDog3), 1);
    EXPECT_EQ(SelectCar::buydog3, 0);
    EXPECT_TRUE(g.on("d3slelect"));
    EXPECT_FALSE(g.on("d3buy"));
    EXPECT_FALSE(g.on("internetDia"));
    EXPECT_EQ(g.game.world().find("Coins")->getComponent<Text>()->text, "500");
    int videoCalls = 0;
    for (const TraceEvent& e : g.game.traced("ad"))
        if (e.text("unit") == std::string("video") && e.text("op") == std::string("request_video"))
            ++videoCalls;
    EXPECT_EQ(videoCalls, 1);
}

TEST(SelectCar, StartShowsTheSelectButtonsOfModelsUnlockedBefore) {
    CarGame g(2);
    EXPECT_TRUE(g.on("d3slelect"));
    EXPECT_FALSE(g.on("d3buy"));
    EXPECT_TRUE(g.on("d2buy"));
    EXPECT_FALSE(g.on("d2slelect"));
    EXPECT_EQ(g.game.store().GetInt(progress::kBuyDog2), 0);
}

// --- in mission scenes -------------------------------------------------------------------

TEST(CarSelection, ShowsExactlyThePickedModel) {
    for (int picked : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(picked);
        TestGame game;
        game.store().SetInt(progress::kDogSelection, picked);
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
        for (int i = 0; i < 7; ++i) {
            GameObject& c = w.create("c" + std::to_string(i), &model.transform());
            auto& r = c.addComponent<MeshRenderer>();
            r.setSharedMaterials({base, trim});
            if (i == 5 || i == 6) parts.push_back(&r);
            if (i == 0) untouched = &r;
            if (i >= 1 && i <= 4) {
                auto& g = w.create("g", &c.transform()).addComponent<MeshRenderer>();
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
        EXPECT_EQ(r->sharedMaterials()[0], bodies[1]);
        EXPECT_EQ(r->sharedMaterials()[1], trim);
    }
    EXPECT_EQ(untouched->sharedMaterials()[0], base);
}

}  // namespace
}  // namespace steelshift
