// Pickups, power-ups, the keys-paid continue and the finish on courses built from the content's prefabs,
// played through input only (the runner runs into what stands in its lane; keys, swipes and taps on the
// save-me and chest buttons do the rest). The tests read the trace, the counters and the real store.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "content/build_list.hpp"
#include "platform/animation/animator.hpp"
#include "platform/kits/position_tween.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/renderer.hpp"
#include "platform/store/store_service.hpp"
#include "platform/ui/graphics.hpp"
#include "platform/vehicles/vehicle_camera.hpp"
#include "player/cameras.hpp"
#include "progress/progress_keys.hpp"
#include "runner/pickups.hpp"
#include "runner_game.hpp"
#include "shell/score.hpp"
#include "world/scenery.hpp"

namespace steelshift {
namespace {

using content::Lane;
using content::Pickup;
using content::PickupRow;
using content::Piece;
using testing::RunnerGame;

// Reads straight from the game's store with -1 as the fallback, so a key that was never written
// reads as -1 and can be told from a stored 0.
int stored(testing::TestGame& game, const progress::IntKey& key) {
    return game.store().GetInt(key, -1);
}

// Counts over the whole life of the game, not per run: after a restart the events of the first run
// are still in the trace, so a test waits for 2 to see the second offer. With no key given, the op
// alone decides; with a key, the event's text under that key must equal the value too.
int traced(testing::TestGame& game, std::string_view op, std::string_view key = {},
           std::string_view value = {}) {
    int n = 0;
    for (const TraceEvent& e : game.traced("runner"))
        if (e.text("op") == op && (key.empty() || e.text(key) == value)) ++n;
    return n;
}

// Reads the enabled flag of a renderer on the coin or below it, which is what hides a taken or
// distant coin while its object stays active. The result is dereferenced unchecked, so the coin
// must have a renderer.
bool shown(GameObject& coin) {
    return coin.getComponentInChildren<Renderer>(true)->enabled();
}

// --- the whole road of a run, on the shipped course -----------------------------------------------------

class DogRun : public ::testing::Test {
protected:
    // The scene needs one frame before startRun, so that its objects exist and have started when
    // the run begins. gtest builds the fixture anew for each test, but the static counters the
    // tests read outlive it.
    DogRun() : game(content::gameScenes()) {
        game.scenes().load(std::string(content::kDogRunNames[0]));
        game.runFrames(1);
        testing::startRun(game);
    }
    // Looked up by tag on each call and null when there is no such object, which is why the test
    // checks it again after the continue before using it.
    GameObject* body() { return game.world().findWithTag(kPlayerTag); }
    testing::TestGame game;
};

TEST_F(DogRun, CoinsAKeyAJetpackFlightADeathPaidWithAKeyAndTheFinishEndUpInTheStore) {
    ASSERT_EQ(game.scenes().activeName(), "Dog Run1");
    EXPECT_EQ(stored(game, progress::kTotalKeys), 3);  // a first run starts with three keys

    ASSERT_TRUE(game.runUntil([&] { return traced(game, "pickup", "pickup", "key") == 1; }, 10.0));
    // Exact at the moment the key is taken, so this holds the order of the coins and the key on
    // the shipped course: moving either of them changes the number.
    EXPECT_EQ(CoinsUpdate::NumberOfcoins, 5);
    EXPECT_EQ(stored(game, progress::kTotalKeys), 4);

    // The jetpack: off at speed 33, up to the flight height, held there, and down again after its bar's time.
    ASSERT_TRUE(
        game.runUntil([&] { return traced(game, "powerup_start", "powerup", "Jetpack") == 1; }, 30.0));
    EXPECT_TRUE(SwatControllertest::IsFlyjet);
    game.runFor(1.0);
    const float flight = body()->transform().position().y;
    EXPECT_GT(flight, 8.0f);
    EXPECT_FLOAT_EQ(body()->getComponent<PlayerMover>()->speed, 33.0f);
    // Taken one second into the flight, so coins from the ground and the climb are left out. More
    // than before + 4 then asks for at least five coins in the rest of the flight.
    const int before = CoinsUpdate::NumberOfcoins;
    ASSERT_TRUE(game.runUntil([&] { return traced(game, "powerup_end", "powerup", "Jetpack") == 1; }, 5.0));
    EXPECT_GT(CoinsUpdate::NumberOfcoins, before + 4) << "the coins up in the air";
    EXPECT_FALSE(SwatControllertest::IsFlyjet);
    game.runFor(2.0);
    EXPECT_LT(body()->transform().position().y, 1.0f) << "landed";
    // A bound and not an exact value, because the mover raises its own speed as time goes by; it
    // is still far enough below 33 to tell the flight speed from the running speed.
    EXPECT_LT(body()->getComponent<PlayerMover>()->speed, 20.0f) << "back at its own speed";

    // The barrier and the bar trip the runner twice: the continue is offered; one key pays it.
    ASSERT_TRUE(game.runUntil([&] { return traced(game, "continue_offer") == 1; }, 60.0));
    const int score = CoinsUpdate::Score;
    game.runFor(0.5);
    EXPECT_EQ(CoinsUpdate::Score, score) << "the score stops with the run";
    testing::tap(game, "savemebtn");
    // The key is taken from the store at the tap, 4 to 3, while the continue itself follows later
    // and is waited for on the next line.
    EXPECT_EQ(stored(game, progress::kTotalKeys), 3);
    ASSERT_TRUE(game.runUntil([&] { return traced(game, "continue") == 1; }, 2.0));
    ASSERT_NE(body(), nullptr);
    EXPECT_FLOAT_EQ(body()->transform().localPosition().x, 0.0f);
    EXPECT_FALSE(Playerhit::IsDeath);

    // On to the finish: the end screen with its success content and the chests.
    ASSERT_TRUE(game.runUntil([&] { return traced(game, "finish") == 1; }, 20.0));
    EXPECT_EQ(traced(game, "settlement"), 0) << "the paid continue cancelled the settlement";
    EXPECT_GT(CoinsUpdate::Score, score) << "the score counted again after the continue";
    GameObject* success = game.world().find("successcontent");
    ASSERT_NE(success, nullptr);
    EXPECT_TRUE(success->activeInHierarchy());
    EXPECT_EQ(game.world().find("openlevelno")->getComponent<Text>()->text, "2");
    ASSERT_NE(game.world().find("magibox2btn"), nullptr);
    testing::tap(game, "magibox2btn");  // the finish earns the bonus chest
    game.runFor(3.0);                   // the end screen counts the coins up on the real clock
    EXPECT_FALSE(game.world().find("countercoinstxt")->getComponent<Text>()->text.empty());
    // At least, not equal: a count-up moves in steps and may stop a little past its limit.
    EXPECT_GE(CoinsCounter::count1, 1750.0f);

    game.runFrames(1);
    // The run had taken at least ten coins by now, five before the key and five in the air, so
    // banking them would have left 1760 or more here instead of exactly 1750.
    EXPECT_EQ(stored(game, progress::kTotalCoins), 1750) << "the finish banks only the bonus chest";
    EXPECT_EQ(stored(game, progress::kTotalKeys), 3);
    // A stored 0 differs from the -1 of a missing key: the record exists by now, but this run's
    // score has not gone into it.
    EXPECT_EQ(stored(game, progress::kHighScore), 0) << "the finish records no high score";
    EXPECT_EQ(stored(game, progress::kOpenedlevels), 2);
    EXPECT_EQ(SkyCont::loadlevelno, 2) << "the next course variant";

    // Again, this time unpaid: the countdown settles the run, which banks its coins and its high score.
    testing::tap(game, "Btn_Restart");
    game.runFrames(2);
    testing::startRun(game);
    // The trace still holds the first run's offer, hence 2 here. The settlement below is waited
    // for as the first one, since the paid continue never led to any.
    ASSERT_TRUE(game.runUntil([&] { return traced(game, "continue_offer") == 2; }, 90.0));
    ASSERT_TRUE(game.runUntil([&] { return traced(game, "settlement") == 1; }, 5.0));
    CoinsCounter& counter = *game.world().findWithTag(kScoreTag)->getComponent<CoinsCounter>();
    EXPECT_FALSE(counter.enabled());
    game.runFor(1.1);  // the end screen has stopped game time: the count-up starts on the real clock
    EXPECT_TRUE(counter.enabled());
    const int coins = CoinsUpdate::NumberOfcoins;
    // Besides checking the course, this keeps the banking check below from passing on a run that
    // took no coins and so added nothing to the 1750.
    EXPECT_GT(coins, 20);
    game.runFrames(1);
    EXPECT_EQ(stored(game, progress::kTotalCoins), 1750 + coins);
    EXPECT_EQ(stored(game, progress::kHighScore), CoinsUpdate::Score);
    EXPECT_GT(CoinsUpdate::Score, 0);
    EXPECT_EQ(stored(game, progress::kTotalKeys), 4) << "its key, and none paid";
    EXPECT_EQ(stored(game, progress::kOpenedlevels), 2);
    // The variant is a static that outlives this game. The finish moved it to 2, and later tests
    // that count the variants on from 1 would otherwise start one too far.
    SkyCont::loadlevelno = 1;
}

// --- coins ------------------------------------------------------------------------------------------------

TEST(RunnerCoins, ATakenCoinCountsHidesAndIsBackInItsPlace10SecondsLater) {
    // At 5 units a second the runner gets about 50 units away in the 10 s the coin is gone, well
    // within the 120 units in which a coin is drawn. At the usual 15 it would be about 150 units
    // on, and the returned coin would stay invisible.
    RunnerGame run(testing::emptyCourse(2000.0f, 5.0f));  // slow, so the runner is still near 10 s later
    Ref<GameObject> coin;
    run.game.build([&](World& w) { coin = content::coin(w, Lane::Center, 20.0f, &run.runner); });
    run.game.runFrames(1);
    EXPECT_TRUE(shown(*coin));
    ASSERT_TRUE(run.game.runUntil([&] { return CoinsUpdate::NumberOfcoins == 1; }, 5.0));
    EXPECT_FALSE(shown(*coin));
    EXPECT_FALSE(coin->getComponent<Collider>()->enabled());
    EXPECT_TRUE(coin->getComponent<CoinsGet>()->Getcoin);
    // 9.8 s and then 0.3 s more put one check on each side of the 10 s, so a return that comes too
    // early fails as well as one that comes too late.
    run.game.runFor(9.8);
    EXPECT_FALSE(shown(*coin));
    run.game.runFor(0.3);
    EXPECT_TRUE(coin->getComponent<Collider>()->enabled());
    // With this flag cleared and the collider on again the coin is back to the state it had before
    // it was taken, not merely drawn again.
    EXPECT_FALSE(coin->getComponent<CoinsGet>()->Getcoin);
    EXPECT_TRUE(shown(*coin)) << "the runner is still within 120 units";
    EXPECT_FLOAT_EQ(coin->transform().position().z, 20.0f);
}

TEST(RunnerCoins, ACoinDrawnOnlyVeryNearIsInvisibleWhenTakenAndCountsAllTheSame) {
    RunnerGame run(testing::emptyCourse());
    Ref<GameObject> coin;
    run.game.build([&](World& w) {
        coin = content::coin(w, Lane::Center, 40.0f, &run.runner);
        coin->getComponent<CoinsGet>()->Pdistance = 0.5f;  // as a coin past 120 units: never drawn here
    });
    run.game.runFrames(2);  // its first frames: the visibility rule has hidden it
    // Collected inside the predicate, because the coin must be looked at throughout the approach:
    // a check after the wait would see it only once it is taken and hidden anyway. The sample
    // comes before the return, so the frame of the taking counts too.
    bool everShown = false;
    ASSERT_TRUE(run.game.runUntil(
        [&] {
            everShown = everShown || shown(*coin);
            return CoinsUpdate::NumberOfcoins == 1;
        },
        5.0));
    EXPECT_FALSE(everShown);
}

// Holds the order of a pulled coin's events: the magnet switches its mover on, one hidden frame
// comes at 1.4 s, and the coin counts on reaching the runner, which also puts it back in its place
// with the mover off.
TEST(RunnerCoins, AMagnetPulledCoinIsHiddenForOneFrameAfter1point4SecondsAndCountsWhenItArrives) {
    RunnerGame run(testing::emptyCourse());
    Ref<GameObject> coin;
    const PickupRow magnetRow{Pickup::Magnet, Lane::Center, 30.0f};
    run.game.build([&](World& w) {
        content::PickupScene scene;
        scene.runner = &run.runner;
        content::pickup(w, scene, magnetRow.what, magnetRow.lane, magnetRow.z);
        // Just behind the magnet in the right lane: pulled from behind, a slow coin takes a while to catch
        // up.
        coin = content::coin(w, Lane::Right, 25.0f, &run.runner);
        // The runner goes at 15, so the coin gains 2 units a second. With about 5 units to make up
        // it needs some 2.5 s, longer than the 1.4 s to the hidden frame. A much faster coin would
        // arrive first and leave no hidden frame to count.
        coin->getComponent<PlayerMover>()->speed = 17.0f;
    });
    ASSERT_TRUE(
        run.game.runUntil([&] { return traced(run.game, "powerup_start", "powerup", "magnet") == 1; }, 5.0));
    // The pull is checked one frame after the pickup's trace event, which gives the magnet time to
    // reach the coin and switch its mover on.
    run.game.runFrames(1);
    EXPECT_TRUE(coin->getComponent<PlayerMover>()->enabled()) << "pulled";
    int hiddenFrames = 0;
    ASSERT_TRUE(run.game.runUntil(
        [&] {
            // The coin count keeps out the hiding that comes with being taken: once it is 1 the
            // renderer is off for another reason, and counting those frames would spoil the exact
            // 1 below.
            if (CoinsUpdate::NumberOfcoins == 0 && !shown(*coin)) ++hiddenFrames;
            return CoinsUpdate::NumberOfcoins == 1;
        },
        8.0));
    EXPECT_EQ(hiddenFrames, 1);
    EXPECT_FLOAT_EQ(coin->transform().position().z, 25.0f) << "back at its place";
    EXPECT_FALSE(coin->getComponent<PlayerMover>()->enabled());
    // The magnet lasts its bar's time.
    EXPECT_TRUE(run.runner.magnetZone->activeSelf());
    // The bar has been running since before the coin arrived, so what is left is less than its
    // full time and kMagnetSeconds is enough as the limit.
    ASSERT_TRUE(run.game.runUntil([&] { return traced(run.game, "powerup_end", "powerup", "magnet") == 1; },
                                  content::kMagnetSeconds));
    EXPECT_FALSE(run.runner.magnetZone->activeSelf());
    EXPECT_FALSE(run.runner.magbar->activeSelf());
}

// --- power-ups --------------------------------------------------------------------------------------------

TEST(RunnerPowerUps, TwoXAndFiveXMultiplyTheShownScoreForTheirBarsTime) {
    for (Pickup bonus : {Pickup::TwoX, Pickup::FiveX}) {
        const float factor = bonus == Pickup::TwoX ? 2.0f : 5.0f;
        SCOPED_TRACE(factor);
        const PickupRow rows[] = {{bonus, Lane::Center, 30.0f}};
        // The values are the course's length, its speed, its obstacle rows and its pickup rows.
        // The rows stand in an array declared before the run, so they outlive it.
        RunnerGame run({2000.0f, 15.0f, {}, rows});
        // Both bonuses are awaited on the same factor: FiveX puts 5 into towxScoreupdate and
        // leaves FivexScoreupdate at 1, as checked below.
        ASSERT_TRUE(run.game.runUntil([&] { return CoinsUpdate::towxScoreupdate == factor; }, 5.0));
        EXPECT_TRUE(run.runner.towxbar->activeSelf());
        run.game.runFrames(1);
        const Text& shownScore = *run.game.world().find("ScoreText")->getComponent<Text>();
        // Score itself stays unmultiplied and the factor goes into the text alone: with FiveX a
        // score of 40 is shown as 200. The frame run just before lets the text catch up with the
        // new factor.
        EXPECT_EQ(shownScore.text, numberText(factor * static_cast<float>(CoinsUpdate::Score)));
        EXPECT_EQ(CoinsUpdate::FivexScoreupdate, 1.0f) << "FiveX sets only the first factor";
        ASSERT_TRUE(run.game.runUntil([&] { return CoinsUpdate::towxScoreupdate == 1.0f; },
                                      content::kScoreBonusSeconds + 0.2));
        EXPECT_FALSE(run.runner.towxbar->activeSelf());
        EXPECT_EQ(CoinsUpdate::FivexScoreupdate, 1.0f);
    }
}

TEST(RunnerPowerUps, ASecondJetpackInFlightKeepsSpeed33AfterTheLanding) {
    // The second one right behind the first: the runner is still low when it gets there.
    const PickupRow rows[] = {{Pickup::Jetpack, Lane::Center, 30.0f}, {Pickup::Jetpack, Lane::Center, 32.2f}};
    RunnerGame run({2000.0f, 15.0f, {}, rows});
    // The two stand 2.2 units apart, which takes about 0.07 s at the flight speed of 33, so the
    // runner has hardly climbed when it reaches the second. Set further back, the second would be
    // passed underneath and this wait would time out.
    ASSERT_TRUE(
        run.game.runUntil([&] { return traced(run.game, "powerup_start", "powerup", "Jetpack") == 2; }, 8.0))
        << "the second one is low enough to take in flight";
    ASSERT_TRUE(
        run.game.runUntil([&] { return traced(run.game, "powerup_end", "powerup", "Jetpack") == 2; }, 5.0));
    // 33 is the flight speed and not the course's 15: after two overlapping flights the runner
    // goes on at it. A single flight gives the course speed back, as the test of the flights holds
    // further down.
    EXPECT_FLOAT_EQ(run.runner.mover->speed, 33.0f);
}

TEST(RunnerPowerUps, WhileSwimmingUpAndDownDoNothingAndTheSpeedComesBackAfter) {
    const PickupRow rows[] = {{Pickup::Swim, Lane::Center, 20.0f}};
    RunnerGame run({2000.0f, 15.0f, {}, rows});
    ASSERT_TRUE(
        run.game.runUntil([&] { return traced(run.game, "powerup_start", "powerup", "swim") == 1; }, 5.0));
    EXPECT_FLOAT_EQ(run.runner.mover->speed, 10.0f);
    // Keys and swipes are both tried, because they are separate ways into the same actions and
    // each has to be refused in the water.
    run.game.tapKey(Key::Up);
    run.swipe({0.0f, 200.0f}, 0.15);
    run.game.tapKey(Key::Down);
    run.swipe({0.0f, -200.0f}, 0.15);
    EXPECT_EQ(run.count("jump"), 0);
    EXPECT_EQ(run.count("slide"), 0);
    run.game.tapKey(Key::Right);
    // This also shows that input still arrives while swimming, so the zero jumps and slides above
    // are refusals and not lost key presses.
    EXPECT_EQ(run.count("lane_change"), 1) << "the lanes are not refused";
    ASSERT_TRUE(
        run.game.runUntil([&] { return traced(run.game, "powerup_end", "powerup", "swim") == 1; }, 10.0));
    EXPECT_FLOAT_EQ(run.runner.mover->speed, 15.0f);
    run.game.tapKey(Key::Up);
    EXPECT_EQ(run.count("jump"), 1);
}

// The stop switches the mover off and does not set its speed to zero, so the speed of 15 is still
// there when the mover comes back on.
TEST(RunnerPowerUps, TheMilkStopHoldsTheRunnerFor12SecondsAndSendsItOnAtItsSpeed) {
    const PickupRow rows[] = {{Pickup::MilkStop, Lane::Center, 30.0f}};
    RunnerGame run({2000.0f, 15.0f, {}, rows});
    ASSERT_TRUE(run.game.runUntil(
        [&] { return traced(run.game, "powerup_start", "powerup", "milkpoint") == 1; }, 5.0));
    const float z = run.z();
    EXPECT_FALSE(run.runner.mover->enabled());
    EXPECT_TRUE(run.runner.robot1->getComponent<Animator>()->isInState("Start Enjoy Seating"));
    // 11.5 s and then 1.0 s more put the 12 s between the two checks: still standing at the first,
    // running at the second.
    run.game.runFor(11.5);
    EXPECT_NEAR(run.z(), z, 0.5f);
    run.game.runFor(1.0);
    EXPECT_TRUE(run.runner.mover->enabled());
    EXPECT_FLOAT_EQ(run.runner.mover->speed, 15.0f);
    run.game.runFor(1.0);
    // By now the runner has been on its way for about 1.5 s, some 22 units at 15 a second. Being
    // caught by the same stop again would keep it near z, below the 10 asked for.
    EXPECT_GT(run.z(), z + 10.0f) << "through the stop, whose collider is off for a while";
}

TEST(RunnerPowerUps, EveryFlightEndsBackOnTheGroundWithTheControlsOn) {
    struct Case {
        Pickup what;
        const char* name;
    } cases[] = {
        {Pickup::Spring, "JumpSpring"}, {Pickup::Jetpack, "Jetpack"}, {Pickup::Parachute, "Parachute"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PickupRow rows[] = {{c.what, Lane::Center, 30.0f}};
        RunnerGame run({2000.0f, 15.0f, {}, rows});
        ASSERT_TRUE(run.game.runUntil(
            [&] { return traced(run.game, "powerup_start", "powerup", c.name) == 1; }, 5.0));
        // The flight flag goes up and the controller goes off together at the start. Both are
        // checked again after the landing, since a flight that left either as it is now would
        // leave the runner without its controls.
        EXPECT_TRUE(SwatControllertest::IsFlyjet);
        EXPECT_FALSE(run.runner.controller->enabled());
        run.game.runFor(0.4);
        EXPECT_GT(run.local().y, 4.0f) << "up in the air";
        ASSERT_TRUE(
            run.game.runUntil([&] { return traced(run.game, "powerup_end", "powerup", c.name) == 1; }, 10.0));
        // The power-up's end starts the way down and is not the landing itself, so the ground is
        // waited for separately before the state is checked.
        ASSERT_TRUE(run.game.runUntil([&] { return run.local().y < 1.0f; }, 5.0)) << "it lands";
        EXPECT_FALSE(SwatControllertest::IsFlyjet);
        EXPECT_TRUE(run.runner.controller->enabled());
        EXPECT_FLOAT_EQ(run.runner.mover->speed, 15.0f);
        run.game.runFor(1.2);
        run.game.tapKey(Key::Up);
        // Exactly one also says that the flight itself was not traced as a jump.
        EXPECT_EQ(run.count("jump"), 1) << "the runner jumps again";
    }
}

TEST(RunnerPowerUps, ShoesMakeTheJumpHigherForTheirBarsTime) {
    float peak[2] = {0.0f, 0.0f};
    for (int shoes = 0; shoes < 2; ++shoes) {
        const PickupRow rows[] = {{Pickup::Shoes, Lane::Center, 30.0f}};
        // The first pass gets an empty span and so no pickup, the second gets the shoes.
        // Everything else about the two runs is the same, so the difference in the peaks comes
        // from the shoes.
        RunnerGame run(
            {2000.0f, 15.0f, {}, shoes ? std::span<const PickupRow>(rows) : std::span<const PickupRow>()});
        // Past the pickup at 30, so the shoes are already on when the jump starts.
        run.runTo(34.0f);
        EXPECT_EQ(SwatControllertest::IsShoes, shoes == 1);
        run.game.tapKey(Key::Up);
        // The predicate never returns true on purpose: the wait runs its full second and serves to
        // sample the height as the jump goes on, as the peak would be missed by reading once at
        // the end.
        run.game.runUntil(
            [&] {
                peak[shoes] = std::max(peak[shoes], run.local().y);
                return false;
            },
            1.0);
    }
    // The jump test of the controller puts the rises at about 4.8 and 8.0, a gap of 3.2; asking
    // for 2 leaves room for gravity and frame steps.
    EXPECT_GT(peak[1], peak[0] + 2.0f);
}

TEST(RunnerPickupsExhaust, ThreePairsOfFlamesTakeTurns) {
    testing::TestGame game;
    Ref<GameObject> flame[6];
    game.build([&](World& w) {
        JetSmoke& smoke = w.create("JetPlayer").addComponent<JetSmoke>();
        smoke.Timee = 0.25f;
        Ref<GameObject>* fields[] = {&smoke.L1, &smoke.L2, &smoke.L3, &smoke.R1, &smoke.R2, &smoke.R3};
        // One loop fills the script's six fields and the test's array in the same order, so column
        // i of the table below is the flame in field i.
        for (int i = 0; i < 6; ++i) *fields[i] = flame[i] = w.create("Flame");
    });
    // L1 L2 L3 R1 R2 R3: first L1 with R2, then L2 with R3, then L3 with R1, and round again.
    const bool expected[4][6] = {{true, false, false, false, true, false},
                                 {false, true, false, false, false, true},
                                 {false, false, true, true, false, false},
                                 {true, false, false, false, true, false}};
    // With the loop's 0.25 s steps the samples fall at 0.375, 0.625, 0.875 and 1.125 s, each half
    // a turn away from a change at a multiple of 0.25, so a frame more or less does not matter.
    // The fourth row repeats the first to show the cycle closing.
    game.runFor(0.125);  // sampled in the middle of each turn
    for (const auto& turn : expected) {
        game.runFor(0.25);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(flame[i]->activeSelf(), turn[i]) << "flame " << i;
    }
}

TEST(RunnerChests, AChestShowsTheBonusButtonAndOnlyA500ChestEarnsTheBonus) {
    for (Pickup chest : {Pickup::Chest, Pickup::BonusChest}) {
        SCOPED_TRACE(chest == Pickup::Chest ? "magicbox" : "500magicbox");
        const PickupRow rows[] = {{chest, Lane::Center, 30.0f}};
        RunnerGame run({2000.0f, 15.0f, {}, rows});
        ASSERT_TRUE(run.game.runUntil([&] { return run.count("pickup") == 1; }, 5.0));
        // This flag is what tells the two chests apart after the pickup, since both of them show
        // the same button.
        EXPECT_EQ(SwatControllertest::FiveHcoins, chest == Pickup::BonusChest);
        CoinsCounter& counter = *run.runner.score->getComponent<CoinsCounter>();
        EXPECT_TRUE(counter.magicboxbtn1->activeSelf());
        // The pickup hides the first child and not the chest object itself, so the object is still
        // there to bring its model back 10 s later.
        GameObject& model = run.game.world()
                                .find(chest == Pickup::Chest ? "magicbox" : "500magicbox")
                                ->transform()
                                .child(0)
                                .gameObject();
        EXPECT_FALSE(model.activeSelf());
        run.game.runFor(10.1);
        EXPECT_TRUE(model.activeSelf()) << "the chest is back 10 s later";
    }
}

// --- the continue -----------------------------------------------------------------------------------------

// Four stumble pairs (a barrier, then a bar within 8 s) in the left lane, far enough apart that each
// continue has landed and its grace has run out before the next.
constexpr content::CourseRow kDeaths[] = {
    {Piece::Barrier, Lane::Left, 40.0f},    {Piece::Bar, Lane::Left, 75.0f},
    {Piece::Barrier, Lane::Center, 330.0f}, {Piece::Bar, Lane::Center, 365.0f},
    {Piece::Barrier, Lane::Center, 620.0f}, {Piece::Bar, Lane::Center, 655.0f},
    {Piece::Barrier, Lane::Center, 910.0f}, {Piece::Bar, Lane::Center, 945.0f},
};

TEST(RunnerSaveMe, EachKeyPaysAContinueIntoTheCentreLaneAndWithoutKeysTheCountdownEndsTheRun) {
    // The two pieces of a pair are 35 units apart, about 2.3 s at 15 a second and well within the
    // 8 s in which a second stumble is fatal. From one pair to the next it is 290 units, about 19
    // s, which fits the 40 s limits below.
    RunnerGame run({2000.0f, 15.0f, kDeaths});
    // The first pair stands in the left lane and the others in the centre, because each continue
    // sets the runner down there. The test so also shows that a continue changes the lane and does
    // not just keep it.
    run.game.tapKey(Key::Left);
    ASSERT_TRUE(run.game.runUntil([&] { return run.local().x == kLeftLaneX; }, 2.0));
    // With 3, 2 and 1 keys left, 4 - keys gives the first, second and third offer, counted over
    // the whole run.
    for (int keys = 3; keys >= 1; --keys) {
        SCOPED_TRACE(keys);
        ASSERT_TRUE(run.game.runUntil([&] { return run.count("continue_offer") == 4 - keys; }, 40.0));
        run.game.runFor(1.0);  // within the 4 s
        EXPECT_EQ(stored(run.game, progress::kTotalKeys), keys);
        testing::tap(run.game, "savemebtn");
        EXPECT_EQ(stored(run.game, progress::kTotalKeys), keys - 1);
        EXPECT_FALSE(run.runner.keybar->activeSelf());
        ASSERT_TRUE(run.game.runUntil([&] { return run.count("continue") == 4 - keys; }, 2.0));
        // The continue brings the runner back from above, so the lane, the mover and the panel are
        // checked once it is down.
        ASSERT_TRUE(run.game.runUntil([&] { return run.local().y < 1.0f; }, 6.0)) << "it lands";
        EXPECT_FLOAT_EQ(run.local().x, 0.0f) << "in the centre lane";
        EXPECT_TRUE(run.runner.mover->enabled());
        EXPECT_TRUE(run.runner.panel->activeSelf());
        EXPECT_EQ(run.count("settlement"), 0);
        EXPECT_TRUE(run.game.traced("dialog").empty()) << "no failure dialog";
    }
    // No key left: the button shows the ads and nothing more; the failure dialog opens when the 4 s are over.
    ASSERT_TRUE(run.game.runUntil([&] { return run.count("continue_offer") == 4; }, 40.0));
    // Counted just before the tap, so ads traced earlier in the run cannot satisfy the check.
    const std::size_t ads = run.game.traced("ad").size();
    testing::tap(run.game, "savemebtn");
    EXPECT_GT(run.game.traced("ad").size(), ads);
    EXPECT_EQ(traced(run.game, "save_me", "keys", "none"), 1);
    EXPECT_TRUE(run.runner.keybar->activeSelf());
    EXPECT_TRUE(Playerhit::IsDeath);
    // Part of the 4 s has already passed since the offer, so 4 s is enough as a limit. The tap
    // without a key has neither stopped nor restarted the countdown.
    ASSERT_TRUE(run.game.runUntil([&] { return run.count("settlement") == 1; }, 4.0));
    ASSERT_EQ(run.game.traced("dialog").size(), 1u);
    EXPECT_EQ(run.game.traced("dialog").front().text("name"), "failed");
    // The refused tap takes nothing: the count stays at 0 and does not go below it.
    EXPECT_EQ(stored(run.game, progress::kTotalKeys), 0);
}

// --- the finish -------------------------------------------------------------------------------------------

TEST(RunnerFinish, FourFinishesBringTheVariantBackTo1AndEachFreshStoreOpensLevel2) {
    const PickupRow rows[] = {{Pickup::Finish, Lane::Center, 30.0f}};
    // The variant is a static that carries over from one pass to the next, while each RunnerGame
    // brings a new store. So the variant walks on and the opened level is 2 each time. The
    // sequence relies on the variant being 1 when the test starts.
    const int variants[] = {2, 3, 4, 1};
    for (int variant : variants) {
        SCOPED_TRACE(variant);
        RunnerGame run({2000.0f, 15.0f, {}, rows});
        ASSERT_TRUE(run.game.runUntil([&] { return run.count("finish") == 1; }, 8.0));
        EXPECT_EQ(stored(run.game, progress::kOpenedlevels), 2) << "from nothing: 1, and the finish adds one";
        EXPECT_EQ(run.game.time().scale(), 0.0f);
        EXPECT_FALSE(run.runner.mover->enabled());
        EXPECT_TRUE(run.game.world().find("magicboxbuttonss")->activeInHierarchy());
        run.game.runFor(2.2);  // the end screen has stopped game time; the variant moves on the real clock
        EXPECT_EQ(SkyCont::loadlevelno, variant);
    }
}

TEST(RunnerFinish, TheChestButtonsCountPressesAndShowTheLastButtonAtTheFourthAndTheBonusPaysOnce) {
    const PickupRow rows[] = {{Pickup::Finish, Lane::Center, 30.0f}};
    RunnerGame run({2000.0f, 15.0f, {}, rows});
    ASSERT_TRUE(run.game.runUntil([&] { return run.count("finish") == 1; }, 8.0));
    CoinsCounter& counter = *run.runner.score->getComponent<CoinsCounter>();
    GameObject& allOpen = *counter.magicboxbtn2;
    // Three presses on two chests, the first pressed twice, so that a counter of presses gives 3
    // and one of opened chests would give 2.
    for (const char* chest : {"magibox1btn", "magibox1btn", "magibox33btn"}) testing::tap(run.game, chest);
    EXPECT_FLOAT_EQ(counter.skipcounter, 3.0f) << "presses, not chests";
    EXPECT_FALSE(allOpen.activeSelf());
    testing::tap(run.game, "magibox22btn");
    EXPECT_TRUE(allOpen.activeSelf());
    EXPECT_TRUE(counter.open1->activeSelf());
    EXPECT_FALSE(counter.close1->activeSelf());
    // The fourth chest has not been pressed: showing the last button does not open the chests by
    // itself.
    EXPECT_FALSE(counter.open4->activeSelf());
    run.game.runFor(3.0);  // on the real clock: the chests count up to their limits and stop there
    EXPECT_GE(counter.count500, 501.0f);
    // The count stops at the first step past its limit, so it may overshoot by less than one step
    // of 250/30, about 8.3. A count that went on would be far beyond this after 3 s.
    EXPECT_LT(counter.count500, 501.0f + 250.0f / 30.0f);
    EXPECT_GE(counter.count600, 601.0f);
    // A chest that was not pressed does not start its count.
    EXPECT_EQ(counter.count250, 0.0f);
    EXPECT_EQ(stored(run.game, progress::kTotalCoins), 0) << "the chests add nothing to the stored coins";
    testing::tap(run.game, "magibox2btn");
    EXPECT_EQ(stored(run.game, progress::kTotalCoins), 1750);
    EXPECT_EQ(CoinsUpdate::NumberOfcoins, 1750);
    // With the button gone there is nothing left to tap, which is what keeps the 1750 from being
    // paid a second time.
    EXPECT_FALSE(counter.magicboxbtn1->activeSelf()) << "the bonus chest goes once opened";
}

// --- the intro
// ----------------------------------------------------------------------------------------------

TEST(RunnerIntro, TheCameraStandsAtTheIntroPointsThenThePlayButtonSetsTheOrbitCloseAndShowsTheBriefing) {
    testing::TestGame game;
    Ref<GameObject> camera, first, second, play, briefing;
    Ref<Start_Run> intro;
    game.build([&](World& w) {
        GameObject& cam = w.object("Main Camera").tag("MainCamera").at({0.0f, 3.0f, -10.0f});
        cam.addComponent<VehicleCamera>();
        cam.addComponent<ThirdPersonOrbitCam>().camOffset = {0.0f, 5.0f, -14.0f};
        camera = cam;
        first = w.object("introcamera").at({20.0f, 8.0f, 30.0f}).get();
        first->addComponent<PositionTween>();
        second = w.object("introcamera2").at({-5.0f, 4.0f, -8.0f}).get();
        play = w.create("playbutton");
        // Switched off beforehand, like the briefing below, so that seeing it active later proves
        // the intro switched it on.
        play->setActive(false);
        briefing = w.create("diamission");
        briefing->setActive(false);
        Start_Run& s = w.create("Start_Run").addComponent<Start_Run>();
        s.introcamera = first;
        s.introcamera2 = second;
        s.MainCam = camera;
        s.diamission = briefing;
        s.playbutton = play;
        intro = s;
    });
    // Two frames let the intro start and place the camera. The play button has to stay hidden for
    // as long as the camera is at the first point.
    game.runFrames(2);
    EXPECT_EQ(camera->transform().position(), first->transform().position());
    EXPECT_FALSE(play->activeSelf());
    game.runFor(1.0);
    EXPECT_EQ(camera->transform().position(), second->transform().position());
    EXPECT_TRUE(play->activeSelf());
    // The tween is off once the camera has left the first point, so it no longer moves an object
    // nobody looks from.
    EXPECT_FALSE(first->getComponent<PositionTween>()->enabled());
    // Called directly, since the play button here is a bare object that cannot be tapped.
    intro->playbtn();
    EXPECT_FALSE(play->activeSelf());
    EXPECT_TRUE(briefing->activeSelf());
    // The offset started at -14, so this is the orbit pulled in from 14 units behind to 2.9.
    EXPECT_FLOAT_EQ(camera->getComponent<ThirdPersonOrbitCam>()->camOffset.z, -2.9f);
}

}  // namespace
}  // namespace steelshift
