// Obstacles on a straight course built from the content's prefabs: the runner runs into them by itself (or
// is steered by keys), and the test reads what happened: stumbles, deaths, the continue offer, the run
// settlement, the removal's end and a thrown-back runner that stays in a finite world.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/animator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/graphics.hpp"
#include "runner_game.hpp"
#include "shell/healthbar.hpp"
#include "shell/score.hpp"

namespace steelshift {
namespace {

using content::Lane;
using content::Piece;
using testing::emptyCourse;
using testing::RunnerGame;

// The object must carry an Animator, because the result is dereferenced without a check. It
// returns a reference, so each call reads the model's state at that moment.
Animator& animatorOf(const Ref<GameObject>& o) {
    return *o->getComponent<Animator>();
}

/// Puts `piece` on the course at `z` (after the runner has settled), named `name` when given.
Playerhit& place(RunnerGame& run, Piece piece, Lane lane, float z, const char* name = nullptr) {
    // Filled in by the build callback, which has to run before build returns, since the pointer is
    // used straight after it. The obstacle belongs to the run's world, so the returned reference
    // is good only while that run lives.
    Playerhit* hit = nullptr;
    run.game.build([&](World& w) { hit = &content::obstacle(w, run.runner, piece, lane, z); });
    // The name is more than a label, because obstacleKind picks the obstacle's effect from it. It
    // is set before another frame runs, so the first contact already sees it. A null pointer keeps
    // the prefab's own name.
    if (name) hit->gameObject().setName(name);
    return *hit;
}

// The key handling sits on the score object, not on the runner's body.
KeysControl& keysOf(RunnerGame& run) {
    return *run.runner.score->getComponent<KeysControl>();
}

// The near misses pin down the matching: 10, 16 and 22 are removals while 9 and 23 are not, a
// suffix such as 1x is no number, and a lower-case first letter is enough to miss.
TEST(RunnerObstacleNames, EveryNameOfTheTableMeansItsCase) {
    struct Case {
        const char* name;
        ObstacleKind kind;
    } cases[] = {
        {"Stumble_Center_Right Collider", ObstacleKind::StumbleToRight},
        {"Stumble_Center_Left Collider", ObstacleKind::StumbleToLeft},
        {"Stumble_RightLeft Collider", ObstacleKind::StumbleToCenter},
        {"Failed collider", ObstacleKind::Crash},
        {"Failed collider_Run", ObstacleKind::ThrownBack},
        {"Failed collider (10)", ObstacleKind::Removal},
        {"Failed collider (16)", ObstacleKind::Removal},
        {"Failed collider (22)", ObstacleKind::Removal},
        {"", ObstacleKind::RemovalTwice},
        {"WaterCollider", ObstacleKind::Water},
        {"Failed collider (9)", ObstacleKind::Other},
        {"Failed collider (23)", ObstacleKind::Other},
        {"Failed collider (1x)", ObstacleKind::Other},
        {"failed collider", ObstacleKind::Other},
        {"Barrier", ObstacleKind::Other},
    };
    // The name is printed on a mismatch because the loop goes on through the whole table and the
    // kind alone would not tell the row.
    for (const Case& c : cases) EXPECT_EQ(obstacleKind(c.name), c.kind) << '"' << c.name << '"';
}

// The two obstacles stand 60 units apart. At the 15 units a second the next test reckons with,
// that is 4 s, well inside the 8 s window.
TEST(RunnerStumbles, ATriggerOfAnyNameStumblesWithoutMovingTheRunnerAndASecondWithin8SecondsIsFatal) {
    RunnerGame run(emptyCourse());
    Playerhit& first = place(run, Piece::Barrier, Lane::Center, 40.0f);
    Playerhit& second = place(run, Piece::Bar, Lane::Center, 100.0f, "Low beam");
    ASSERT_TRUE(run.game.runUntil([&] { return run.count("stumble") == 1; }, 5.0));
    EXPECT_TRUE(Playerhit::FirstStumble);
    // Neither obstacle here has one of the lane-changing stumble names, so the runner must still
    // be on the centre line.
    EXPECT_NEAR(run.local().x, 0.0f, 1e-4f);
    // The run uses two models: robot2 takes over for the stumble pose, and robot1 comes back when
    // the pose ends.
    EXPECT_TRUE(animatorOf(run.runner.robot2).isInState("look_behind_run_inPlace"));
    EXPECT_TRUE(run.runner.mover->enabled());  // a stumble does not stop the run
    run.game.runFor(0.6);
    EXPECT_TRUE(animatorOf(run.runner.robot1).enabled());  // StumbleEnd
    EXPECT_FALSE(animatorOf(run.runner.robot2).enabled());

    ASSERT_TRUE(run.game.runUntil([&] { return run.count("death") == 1; }, 6.0));
    EXPECT_TRUE(Playerhit::IsDeath);
    EXPECT_TRUE(animatorOf(run.runner.robot2).isInState("Rest"));
    EXPECT_FALSE(run.runner.mover->enabled());
    EXPECT_FALSE(run.runner.controller->enabled());
    EXPECT_FALSE(run.body().getComponent<CapsuleCollider>()->enabled());
    EXPECT_FALSE(run.runner.panel->activeSelf());
    // The obstacle that ended the run switches its own collider off too, besides the runner's
    // capsule.
    EXPECT_FALSE(second.gameObject().getComponent<BoxCollider>()->enabled());
    // Checked in the frame of the death, before the delayed offer can have opened.
    EXPECT_FALSE(run.runner.keybar->activeSelf());

    // The continue offer, 1 s later: the key bar and its countdown dial, starting empty.
    run.game.runFor(1.05);
    EXPECT_TRUE(run.runner.keybar->activeSelf());
    EXPECT_TRUE(keysOf(run).enabled());
    GameObject& dial = *keysOf(run).keyhealth;
    EXPECT_TRUE(dial.getComponent<Healthbar>()->enabled());
    // Read about 0.05 s after the offer opened, so the dial must still be almost empty. A longer
    // wait above would make this limit fail.
    EXPECT_LT(dial.getComponent<Image>()->fillAmount(), 0.05f);
    EXPECT_EQ(run.count("continue_offer"), 1);
    // Unanswered, the countdown settles the run after 4 s and the key bar goes.
    run.game.runFor(4.1);
    // 1.05 s and 4.1 s make 5.15 s since the death, just past the 1 s delay plus the 4 s
    // countdown.
    EXPECT_EQ(run.count("settlement"), 1);
    EXPECT_FALSE(run.runner.keybar->activeSelf());
    EXPECT_TRUE(run.runner.score->getComponent<CoinsCounter>()->magicboxbuttonss->activeSelf());
    (void)first;
}

TEST(RunnerStumbles, TwoObstaclesMoreThan8SecondsApartAreTwoStumbles) {
    RunnerGame run(emptyCourse());
    place(run, Piece::Barrier, Lane::Center, 40.0f);
    // 8.5 s at 15 units a second is 127.5 units, which puts the second barrier at 167.5. The gap
    // is only half a second over the window, so a change to the course's speed has to be matched
    // here.
    place(run, Piece::Barrier, Lane::Center, 40.0f + 8.5f * 15.0f);
    ASSERT_TRUE(run.game.runUntil([&] { return run.count("stumble") == 2; }, 15.0));
    EXPECT_EQ(run.count("death"), 0);
    EXPECT_FALSE(Playerhit::IsDeath);
    EXPECT_TRUE(run.runner.mover->enabled());
}

// Rows two and four share a name and differ only in how the block is touched, so the collision
// path and the trigger path must give the same lane change.
TEST(RunnerStumbles, TheNamedStumbleObstaclesPutTheRunnerBackIntoTheirLane) {
    struct Case {
        const char* name;
        bool trigger;
        Key startLane;  // None: the centre
        Lane blockLane;
        float x;
    } cases[] = {
        {"Stumble_Center_Right Collider", false, Key::None, Lane::Center, kRightLaneX},
        {"Stumble_Center_Left Collider", false, Key::None, Lane::Center, kLeftLaneX},
        {"Stumble_RightLeft Collider", false, Key::Right, Lane::Right, 0.0f},
        {"Stumble_Center_Left Collider", true, Key::None, Lane::Center, kLeftLaneX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.trigger ? " (trigger)" : " (collision)"));
        // The lane flags are static and outlive each run. The first row ends in the right lane, so
        // they go back to the centre before the next run is built.
        PlayerPosDetecter::P_AtLeft = PlayerPosDetecter::P_AtRight = false;
        PlayerPosDetecter::P_AtCenter = true;
        RunnerGame run(emptyCourse());
        if (c.startLane != Key::None) {
            run.game.tapKey(c.startLane);
            // Half a second lets the lane change finish before the block is put into that lane. A
            // row's start key and block lane must agree, or the runner passes the block by.
            run.game.runFor(0.5);
        }
        Playerhit& block = place(run, Piece::Block, c.blockLane, 50.0f, c.name);
        block.gameObject().getComponent<BoxCollider>()->setTrigger(c.trigger);
        ASSERT_TRUE(run.game.runUntil([&] { return run.count("stumble") == 1; }, 5.0));
        // Read in the very frame the stumble is counted, so the runner must already be in the new
        // lane, not still sliding towards it.
        EXPECT_NEAR(run.local().x, c.x, 1e-3f);
        EXPECT_TRUE(Playerhit::FirstStumble);
        run.game.runFor(1.5);
        EXPECT_EQ(run.count("death"), 0);
        // 1.5 s at 15 units a second is 22.5 units, so from a block at 50 the runner gets to about
        // 72. One held up by the block would fall short of 70.
        EXPECT_GT(run.z(), 70.0f);  // it ran on past the block in its new lane
    }
}

// The water lies 30 units after the barrier, about 2 s of running, so the runner falls in while
// the first stumble still counts.
TEST(RunnerWater, AFallIntoWaterDuringAStumbleStartsTheOfferAndTheSettlement) {
    RunnerGame run(emptyCourse());
    place(run, Piece::Barrier, Lane::Center, 40.0f);
    place(run, Piece::Water, Lane::Center, 70.0f);
    ASSERT_TRUE(run.game.runUntil([&] { return run.count("death") >= 1; }, 6.0));
    const double fell = run.game.time().now();
    EXPECT_FALSE(run.body().activeSelf());
    EXPECT_TRUE(Playerhit::IsDeath);  // the stumble case before the water made it fatal
    EXPECT_EQ(run.count("water"), 1);
    ASSERT_TRUE(run.game.runUntil([&] { return run.count("continue_offer") == 1; }, 2.0));
    EXPECT_NEAR(run.game.time().now() - fell, 1.0, 0.05);
    ASSERT_TRUE(run.game.runUntil([&] { return run.count("settlement") >= 1; }, 2.0));
    // Half a second after the offer is far too early for the 4 s countdown, so this settlement
    // comes from the fall itself.
    EXPECT_NEAR(run.game.time().now() - fell, 1.5, 0.05);
}

TEST(RunnerCrash, ADeadlyWallStopsEverythingAndOffersTheContinue) {
    RunnerGame run(emptyCourse());
    place(run, Piece::DeadlyWall, Lane::Center, 40.0f);
    ASSERT_TRUE(run.game.runUntil([&] { return run.count("death") == 1; }, 5.0));
    EXPECT_TRUE(Playerhit::IsDeath);
    // A crash rests robot1, the running model, whereas a fatal second stumble rests robot2.
    EXPECT_TRUE(animatorOf(run.runner.robot1).isInState("Rest"));
    EXPECT_TRUE(hasAll(run.rigidbody().constraints(), RigidbodyConstraints::FreezeAll));
    EXPECT_FALSE(run.runner.controller->enabled());
    const int sounds = static_cast<int>(run.game.traced("sound").size());
    EXPECT_GE(sounds, 1);  // the action model's crash sound
    // The offer is due 1 s after the death, so the limit leaves only 0.2 s to spare.
    ASSERT_TRUE(run.game.runUntil([&] { return run.count("continue_offer") == 1; }, 1.2));
    EXPECT_TRUE(run.runner.keybar->activeSelf());
}

TEST(RunnerThrowBack, AThrownBackRunnerFliesOffThroughAFiniteWorldAndTheOfferComes) {
    RunnerGame run(emptyCourse());
    place(run, Piece::Throwback, Lane::Center, 40.0f);
    ASSERT_TRUE(run.game.runUntil([&] { return run.count("death") == 1; }, 5.0));
    // Taken at the moment of the hit, as the starting point for the distance flown back.
    const float hitZ = run.z();
    EXPECT_FALSE(run.rigidbody().useGravity());
    EXPECT_TRUE(run.runner.mover->enabled());  // the forward mover and the score keep running
    bool finite = true;
    float fastest = 0.0f;
    // Six seconds at 60 frames a second, enough for the 1 s offer delay and the 4 s countdown.
    // Going frame by frame catches a bad value that later frames might hide.
    for (int i = 0; i < 6 * 60; ++i) {
        run.game.runFrames(1);
        for (const Vec3& p : {run.body().transform().position(), run.rigidbody().velocity()})
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        // std::max keeps the old value when the new one is NaN, so a broken speed would not show
        // here. The finite flag is what catches it.
        fastest = std::max(fastest, glm::length(run.rigidbody().velocity()));
    }
    EXPECT_TRUE(finite);
    EXPECT_LE(fastest, kMaxThrowSpeed + 1.0f);
    // 300 units back within 6 s is a mean of 50 a second, and that is net of the mover still
    // pushing forward.
    EXPECT_LT(run.z(), hitZ - 300.0f);  // flung far back, not stopped at the wall
    EXPECT_EQ(run.count("continue_offer"), 1);
    EXPECT_EQ(run.count("settlement"), 1);  // the unanswered countdown
}

TEST(RunnerRemoval, ARemovalEndsTheRunWithTheSettlementAfterTheWaterDelay) {
    struct Case {
        const char* name;
        int hitSounds;
    } cases[] = {{"Failed collider (10)", 1}, {"Failed collider (22)", 1}, {"", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.name + "'");
        RunnerGame run(emptyCourse());
        Playerhit& pit = place(run, Piece::Removal, Lane::Center, 40.0f, c.name);
        ASSERT_TRUE(run.game.runUntil([&] { return run.count("death") == 1; }, 5.0));
        EXPECT_FALSE(run.body().activeSelf());
        EXPECT_TRUE(Playerhit::IsDeath);
        int hits = 0;
        // Filtered by the obstacle's name and the clip, so sounds from other objects do not count
        // as hits.
        for (const TraceEvent& e : run.game.traced("sound"))
            if (e.text("object") == c.name && e.text("clip") == "hit") ++hits;
        EXPECT_EQ(hits, c.hitSounds);
        const double removed = run.game.time().now();
        ASSERT_TRUE(run.game.runUntil([&] { return run.count("settlement") == 1; }, 3.0));
        EXPECT_NEAR(run.game.time().now() - removed, kSettlementDelay, 0.05);
        // The obstacle's own counter records that its settlement has been done.
        EXPECT_EQ(pit.coincount, 1);
        EXPECT_EQ(run.count("continue_offer"), 0);  // a removal offers no continue
        run.game.runFor(3.0);
        // Three more seconds of running must not bring a second settlement.
        EXPECT_EQ(run.count("settlement"), 1);
    }
}

TEST(RunnerZones, WaterAndFireZonesEndTheRunWithoutDeathOrBanking) {
    RunnerGame run(emptyCourse());
    run.game.build([&](World& w) {
        GameObject& fire = w.object("Fire").at({0.0f, 1.0f, 40.0f}).get();
        // At 18 units wide the trigger reaches across the road, so the runner meets it without
        // being steered.
        fire.addComponent<BoxCollider>(Vec3{18.0f, 2.0f, 3.0f}).setTrigger(true);
        fire.addComponent<WaterAndFire>();
    });
    ASSERT_TRUE(run.game.runUntil([&] { return run.count("death") == 1; }, 5.0));
    EXPECT_FALSE(run.body().activeSelf());
    EXPECT_FALSE(run.runner.panel->activeSelf());  // the panel tagged "Player_Panel"
    // This zone traces a death but leaves the static flag down, unlike the obstacles, so the two
    // must not be taken for the same thing.
    EXPECT_FALSE(Playerhit::IsDeath);
    ASSERT_TRUE(run.game.runUntil([&] { return run.count("failed") == 1; }, 2.0));
    // The run ends through the "failed" event instead, and without a settlement no coins are
    // banked.
    EXPECT_EQ(run.count("settlement"), 0);
}

TEST(RunnerZones, RampsLiftThePullAndHideScriptsHideTheRampsFor5Seconds) {
    RunnerGame run(emptyCourse());
    Ref<GameObject> ramp1, ramp2;
    run.game.build([&](World& w) {
        GameObject& ramp = w.object("Ramp").at({0.0f, 2.0f, 40.0f}).get();
        ramp.addComponent<BoxCollider>(Vec3{5.0f, 4.0f, 10.0f}).setTrigger(true);
        ramp.addComponent<RampForce>();
        // The two objects to be hidden are separate from the trigger ramp above, so hiding them
        // does not take away the zone the runner is about to enter.
        ramp1 = w.create("Ramp1");
        ramp2 = w.create("Ramp2");
        // At 20 this comes before the ramp at 40, so the hiding starts first and the ramp is
        // crossed while it lasts.
        GameObject& hide = w.object("RampHide").at({0.0f, 2.0f, 20.0f}).get();
        hide.addComponent<BoxCollider>(Vec3{5.0f, 4.0f, 1.0f}).setTrigger(true);
        RampHidescript& h = hide.addComponent<RampHidescript>();
        h.Ramp1 = ramp1;
        h.Ramp2 = ramp2;
    });
    ASSERT_TRUE(run.game.runUntil([&] { return !ramp1->activeSelf(); }, 3.0));
    EXPECT_FALSE(ramp2->activeSelf());
    ASSERT_TRUE(run.game.runUntil([] { return SwatControllertest::IsatRamp; }, 3.0));
    ASSERT_TRUE(run.game.runUntil([] { return !SwatControllertest::IsatRamp; }, 3.0));
    // The ramp zone ends at 45, some 25 units or 1.7 s after the hiding began. About 3.3 s of the
    // 5 are left, which fits in this limit.
    ASSERT_TRUE(run.game.runUntil([&] { return ramp1->activeSelf() && ramp2->activeSelf(); }, 5.0));
}

TEST(RunnerZones, FallAndJumpZonesPlayTheirPoses) {
    RunnerGame run(emptyCourse());
    Ref<GameObject> fallCollider, landing;
    run.game.build([&](World& w) {
        auto zone = [&](const char* name, float z) -> GameObject& {
            GameObject& o = w.object(name).at({0.0f, 2.0f, z}).get();
            o.addComponent<BoxCollider>(Vec3{5.0f, 6.0f, 1.0f}).setTrigger(true);
            return o;
        };
        playerjump& jump = zone("JumpZone", 20.0f).addComponent<playerjump>();
        jump.Robot1 = run.runner.robot1;
        jump.Robot2 = run.runner.robot2;
        fallCollider = w.create("fallingdown_collider");
        // Starts switched off so that finding it active later proves the fall zone did it.
        fallCollider->setActive(false);
        falldown_water& fall = zone("FallZone", 50.0f).addComponent<falldown_water>();
        fall.robot = run.runner.robot2;
        fall.fallingdown_collider = fallCollider;
        GameObject& land = zone("LandZone", 70.0f);
        land.addComponent<falldown_water2>().robot = run.runner.robot2;
        landing = land;
    });
    ASSERT_TRUE(run.game.runUntil([&] { return animatorOf(run.runner.robot2).isInState("jumping"); }, 3.0));
    EXPECT_TRUE(animatorOf(run.runner.robot2).enabled());
    // In 1.05 s the runner covers about 16 units, from 20 to 36. It is still short of the fall
    // zone at 50, so robot1 returns because the jump ended.
    run.game.runFor(1.05);
    EXPECT_TRUE(animatorOf(run.runner.robot1).enabled());
    ASSERT_TRUE(run.game.runUntil([&] { return fallCollider->activeSelf(); }, 3.0));
    EXPECT_TRUE(animatorOf(run.runner.robot2).isInState("falling_idle"));
    // The landing zone switches its own object off when the runner enters, which is the sign
    // waited for here.
    ASSERT_TRUE(run.game.runUntil([&] { return !landing->activeSelf(); }, 3.0));
    EXPECT_TRUE(animatorOf(run.runner.robot2).isInState("falling_to_landing"));
}

// 60 and 61 sit on either side of the limit: 60 coins still give the counter 100, and one more
// gives 30.
TEST(RunnerSettlement, TheRunsCoinsAreBankedOncePerObstacleAndAbove60TheCountUpSpeedsUp) {
    struct Case {
        int coins;
        float speed;
    } cases[] = {{60, 100.0f}, {61, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        RunnerGame run(emptyCourse());
        run.game.store().SetInt("TotalCoins", 500);
        // Set after the run is built and before the obstacle is reached, since the settlement
        // reads this static count. With 500 stored, the rows end at 560 and 561.
        CoinsUpdate::NumberOfcoins = c.coins;  // what the run's pickups collected
        Playerhit& pit = place(run, Piece::Removal, Lane::Center, 40.0f);
        ASSERT_TRUE(run.game.runUntil([&] { return run.count("settlement") == 1; }, 6.0));
        EXPECT_EQ(run.game.store().GetInt("TotalCoins"), 500 + c.coins);
        EXPECT_EQ(CoinsUpdate::Totallcoins3, 500 + c.coins);
        CoinsCounter& counter = *run.runner.score->getComponent<CoinsCounter>();
        EXPECT_FLOAT_EQ(counter.speed, c.speed);
        EXPECT_EQ(run.game.world().find("TotalCoinss")->getComponent<Text>()->text,
                  std::to_string(500 + c.coins));
        // However often it runs again, this obstacle banks nothing more.
        runSettlement(pit, pit.coincount);
        runSettlement(pit, pit.coincount);
        // The counter was already spent by the run's own settlement, so the calls by hand add
        // nothing to the 560 or 561.
        EXPECT_EQ(run.game.store().GetInt("TotalCoins"), 500 + c.coins);
        // The settlement opened the failure dialog, which froze the run.
        EXPECT_EQ(run.game.traced("dialog").size(), 1u);
        EXPECT_EQ(run.game.traced("dialog").front().text("name"), "failed");
        EXPECT_EQ(run.game.time().scale(), 0.0f);
    }
}

// An equal score is not a record: 100 against a stored 100 changes nothing, while 101 does.
TEST(RunnerSettlement, OnlyAScoreAboveTheStoredHighScoreIsANewOne) {
    struct Case {
        int stored;
        int score;
        bool isNew;
    } cases[] = {{100, 100, false}, {100, 101, true}, {100, 40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        RunnerGame run(emptyCourse());
        run.game.store().SetInt("HighScore", c.stored);
        GameObject& banner = *run.runner.score->getComponent<CoinsUpdate>()->Congrates;
        // Hidden first, so that a visible banner afterwards can only come from the call under
        // test.
        banner.setActive(false);
        CoinsUpdate::Score = c.score;
        EXPECT_EQ(recordHighScore(*run.runner.controller, true), c.isNew);
        EXPECT_EQ(banner.activeSelf(), c.isNew);
        // A lower score must leave the stored value alone: after a 40 the store still holds 100.
        EXPECT_EQ(run.game.store().GetInt("HighScore"), c.isNew ? c.score : c.stored);
    }
}

}  // namespace
}  // namespace steelshift
