// How the robot missions end: the kill targets and their equality test, the count that outlives a scene,
// the gangsters' health bars by name, the player's health with its smoke and its two defeat endings, the
// rate-us level, the last-enemy success and the stand-alone bar. The mission endings play on the real levels
// (the kills a test stands in for are raises of the count, as the health bars make them).

#include "combat/kill_counting.hpp"

#include <gtest/gtest.h>

#include "content/build_list.hpp"
#include "content/level_frame.hpp"
#include "platform/animation/animator.hpp"
#include "platform/net/net.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/graphics.hpp"
#include "progress/progress_keys.hpp"
#include "shell/game_dialogs.hpp"
#include "shell/main_menu.hpp"
#include "support/test_game.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using testing::tap;

// A real robot level, started with its play button.
struct Level {
    explicit Level(int index) : game(content::gameScenes()) {
        testing::installUi(game);
        game.engine().service<Net>().setReachable(false);
        game.store().SetInt(progress::kTotalKeys, 3);  // no first-time instructions
        Destroycounter::count = 0;
        Rateus::missionSuccess = false;
        game.scenes().load(index);
        game.runFrames(2);
        if (on("Btn_GotIt")) tap(game, "Btn_GotIt");
        tap(game, "PlayGame");
        tap(game, "StartMission");
        game.runFrames(2);
    }
    bool on(std::string_view name) {
        GameObject* o = game.world().find(name);
        return o && o->activeInHierarchy();
    }
    testing::TestGame game;
};

TEST(KillTargets, EveryRobotMissionIndexHasItsRowAndNoOtherIndexHasOne) {
    struct Row {
        int index, kills;
        bool rateUs;
    };
    for (Row r : {Row{3, 2, false}, Row{4, 10, true}, Row{5, 2, false}, Row{8, 2, false}, Row{9, 6, false},
                  Row{10, 3, false}, Row{12, 3, false}, Row{13, 4, false}, Row{14, 3, false}}) {
        const auto t = killTargetAt(r.index);
        ASSERT_TRUE(t) << r.index;
        EXPECT_EQ(t->kills, r.kills) << r.index;
        EXPECT_EQ(t->rateUs, r.rateUs) << r.index;
    }
    for (int none : {0, 1, 2, 15, 49}) EXPECT_FALSE(killTargetAt(none)) << none;
}

TEST(KillTargets, TheTargetMetExactlyWinsAfterTheOrbitAndTwoKillsInOneFramePastItNever) {
    {
        Level l(5);  // Mission1_Level2: two kills
        Destroycounter::count = 2;
        l.game.runFrames(1);
        EXPECT_EQ(Destroycounter::count, 0);  // matched and cleared at once
        l.game.runFor(2.1);
        EXPECT_FALSE(l.on("RobotCam"));  // the main camera circles the player
        EXPECT_FALSE(l.on("RobotPanel"));
        EXPECT_FALSE(l.on("success"));
        l.game.runFor(10.0);
        EXPECT_TRUE(l.on("success"));
        EXPECT_EQ(l.game.store().GetInt(progress::kMissio1_levelOpen), 3);
    }
    {
        Level l(5);
        Destroycounter::count = 3;  // from 1 to 3 between two frames
        l.game.runFor(15.0);
        EXPECT_EQ(Destroycounter::count, 3);
        EXPECT_TRUE(l.on("RobotCam"));
        EXPECT_FALSE(l.on("success"));
    }
}

TEST(KillTargets, AKillCountedBeforeThePauseMenusMainStaysForTheNextMission) {
    Level l(5);
    Destroycounter::count = 1;
    tap(l.game, "btn_Paused");
    tap(l.game, "Btn_Main");
    l.game.runFrames(3);
    ASSERT_EQ(l.game.scenes().activeIndex(), content::kMainMenu);
    l.game.scenes().load(6);
    l.game.runFrames(3);
    EXPECT_EQ(Destroycounter::count, 1);
    Destroycounter::count += 1;  // the next mission's first kill is its second
    l.game.runFrames(1);
    EXPECT_EQ(Destroycounter::count, 0);
}

TEST(KillTargets, SceneFourEndsInTheRateUsDialogWhichOpensTheResultItHeld) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "victory" : "defeat");
        Level l(4);
        if (win) {
            Destroycounter::count = 10;
            l.game.runFor(2.1);
            EXPECT_TRUE(Rateus::missionSuccess);
        } else {
            Rateus::missionSuccess = true;  // what an earlier mission left: the defeat does not change it
            Image* bar = l.game.world().find("PlayerHealth")->getComponent<Image>();
            bar->setFillAmount(0.15f);
            GameObject& axe = l.game.world().create("Axe1");
            auto& blade = axe.addComponent<CapsuleCollider>();
            blade.setTrigger(true);
            l.game.world().find("char_shadow")->getComponent<RobotHealth>()->onTriggerEnter(blade);
            EXPECT_FALSE(l.on("RobotCam"));
            EXPECT_FALSE(l.on("Rateusdia"));
            l.game.runFor(5.1);
            EXPECT_FALSE(l.game.world().find("char_shadow")->getComponent<RobotHealth>()->enabled());
        }
        ASSERT_TRUE(l.on("Rateusdia"));
        tap(l.game, "OKbtn");
        l.game.runFrames(2);
        EXPECT_FALSE(l.on("Rateusdia"));
        // The panel follows whatever missionSuccess last held: true in both cases here.
        EXPECT_TRUE(l.on("success"));
        EXPECT_EQ(l.game.store().GetInt(progress::kMissio1_levelOpen), 2);
        EXPECT_EQ(l.game.time().scale(), 0.0f);
        tap(l.game, "Btn_Next");
        l.game.runFrames(3);
        EXPECT_EQ(l.game.scenes().activeName(), "Mission1_Level2");
    }
}

// --- the health bars on small scenes -------------------------------------------------------------------------

struct Yard {
    Yard() { game.runFrames(1); }
    // A volume of the given name and tag, as an enemy weapon or the player's fist is.
    Collider& volume(std::string_view name, std::string_view tag = "") {
        GameObject& o = game.world().create(name);
        if (!tag.empty()) o.setTag(tag);
        auto& c = o.addComponent<CapsuleCollider>();
        c.setTrigger(true);
        return c;
    }
    testing::TestGame game;
};

TEST(GangstersHitCounter, ThreeHitsKillByNameAndGangsterFourFireNeverDies) {
    struct Case {
        const char* name;
        bool dies;
    };
    for (Case c : {Case{"Gangster1_fire", true}, Case{"Gangster3_fire", true}, Case{"Gangster4_fire", false},
                   Case{"Gangster2_Fighter", true}, Case{"Gangster2_AxemanG4", true}, Case{"StickMan1", false}}) {
        SCOPED_TRACE(c.name);
        Yard y;
        Destroycounter::count = 0;
        GameObject& body = y.game.world().create(c.name);
        body.addComponent<Rigidbody>();
        auto& capsule = body.addComponent<CapsuleCollider>();
        GameObject& barObject = y.game.world().create("bar");
        Image& bar = barObject.addComponent<Image>();
        bar.setFillAmount(1.0f);
        GameObject& icon = y.game.world().create("icon");
        auto& counter = body.addComponent<GangstersHit_counter>();
        counter.healthbar = bar;
        counter.Gangster = body;
        counter.minimapicon = icon;
        for (int hit = 1; hit <= 3; ++hit) {
            Collider& fist = y.volume("RobotAttack1", "player_punch1");
            counter.onTriggerEnter(fist);
            EXPECT_FALSE(fist.enabled());  // one swing counts once
            EXPECT_EQ(Destroycounter::count, hit == 3 && c.dies ? 1 : 0) << hit;
        }
        EXPECT_NEAR(bar.fillAmount(), 0.1f, 1e-5f);  // the bar falls for everyone
        EXPECT_EQ(capsule.enabled(), !c.dies);
        y.game.runFor(2.1);
        EXPECT_EQ(y.game.world().find("icon") == nullptr, c.dies);  // the map marker goes 2 s later
    }
}

TEST(RobotHealthBar, NineHitsAreSurvivedSmokeShowsFromTheSeventhAndTheTenthDefeats) {
    testing::TestGame game(content::gameScenes());
    game.scenes().load(5);
    game.runFrames(2);
    RobotHealth* health = game.world().find("char_shadow")->getComponent<RobotHealth>();
    ASSERT_NE(health, nullptr);
    GameObject& shot = game.world().create("SwatBullet");
    shot.setTag("Bullet_swat");
    auto& slug = shot.addComponent<CapsuleCollider>();
    slug.setTrigger(true);
    GameObject* smoke = health->playersmoke.get();
    for (int hit = 1; hit <= 9; ++hit) {
        health->onTriggerEnter(slug);
        EXPECT_EQ(smoke->activeSelf(), hit >= 7) << hit;
    }
    EXPECT_TRUE(health->RobotCam->activeSelf());
    health->onTriggerEnter(slug);
    EXPECT_FALSE(health->RobotCam->activeSelf());
    EXPECT_FALSE(game.world().find("char_shadow")->getComponent<CapsuleCollider>()->enabled());
    game.runFor(10.1);
    EXPECT_NE(game.world().find("failed"), nullptr);
}

TEST(EnemyConnter, SucceedsTwoSecondsAfterTheLastEnemyAndIgnoresLateOnes) {
    testing::TestGame game;
    testing::installUi(game);
    game.build([](World& w) { content::levelFrame(w); });
    GameObject& enemy = game.world().create("Enemy1");
    enemy.setTag("Enemy");
    auto& counter = game.world().create("Counter").addComponent<EnemyConnter>();
    game.runFor(1.0);
    EXPECT_FALSE(counter.win);
    enemy.setActive(false);
    game.runFrames(1);
    EXPECT_TRUE(counter.win);
    game.world().create("Enemy2").setTag("Enemy");  // too late to matter
    auto succeeded = [&] { return game.world().find("success") != nullptr; };
    game.runFor(1.9);
    EXPECT_FALSE(succeeded());
    game.runFor(0.2);
    EXPECT_TRUE(succeeded());
}

TEST(EnemyHealth, TheBarShrinksByFrameTimeAndAtZeroTheObjectGoesWithAnExplosion) {
    Yard y;
    int explosions = 0;
    GameObject& target = y.game.world().create("Drum");
    GameObject& bar = y.game.world().create("Bar", &target.transform());
    auto& health = target.addComponent<EnemyHealth>();
    health.explosionFabs = Prefab("Explosion", [&](GameObject&) { ++explosions; });
    y.game.runFrames(1);
    health.giveDamage(600.0f);  // 1/60 s × 600 / 50 = 0.2
    EXPECT_NEAR(bar.transform().localScale().x, 0.8f, 1e-4f);
    EXPECT_EQ(bar.transform().localScale().z, 0.0f);
    health.giveDamage(3000.0f);  // past zero
    EXPECT_FALSE(target.activeSelf());
    EXPECT_EQ(explosions, 1);
    EXPECT_EQ(bar.transform().localScale().x, 1.0f);  // full again for a later reuse
}

}  // namespace
}  // namespace steelshift
