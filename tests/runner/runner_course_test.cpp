// The straight test course of the build list, played only through input, as a player would: jump the
// barrier, slide under the bar, change lanes around the block (with a swipe, which the window makes from a
// mouse drag too), jump the barrier of the new lane and the water, and run into the deadly wall, which ends
// in the continue offer and, unanswered, in the failure dialog.

#include <gtest/gtest.h>

#include "content/build_list.hpp"
#include "content/runner_course.hpp"
#include "platform/physics/collider.hpp"
#include "runner/obstacles.hpp"
#include "runner/run_end.hpp"
#include "runner/runner_controller.hpp"
#include "runner_game.hpp"
#include "support/test_game.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

class TestCourse : public ::testing::Test {
protected:
    TestCourse() : game(content::gameScenes()) {
        game.scenes().load(std::string(content::kRunnerCourseName));
        game.runFrames(1);
        testing::startRun(game);
    }

    GameObject* body() { return game.world().findWithTag(kPlayerTag); }
    float front() {
        // The body's front: the capsule reaches its radius (0.3 model units) ahead of the centre.
        return body()->transform().position().z + 0.3f * content::kRunnerScale;
    }
    /// Runs until the runner's front is `gap` units short of `z`.
    void runUpTo(float z, float gap) {
        ASSERT_TRUE(game.runUntil([&] { return body() && front() >= z - gap; }, 30.0))
            << "never reached " << z;
    }
    void swipe(const Vec2& travel) {
        Input& in = game.input();
        const Vec2 from{640.0f, 360.0f};
        in.beginTouch(0, from);
        for (int i = 1; i <= 10; ++i) {
            game.runFrames(1);
            in.moveTouch(0, from + travel * (static_cast<float>(i) / 10.0f));
        }
        in.endTouch(0);
        game.runFrames(1);
    }
    int count(std::string_view op) {
        int n = 0;
        for (const TraceEvent& e : game.traced("runner"))
            if (e.text("op") == op) ++n;
        return n;
    }

    testing::TestGame game;
};

TEST_F(TestCourse, APlayerJumpsSlidesAndDodgesThroughItAndTheDeadlyWallOffersTheContinue) {
    ASSERT_EQ(game.scenes().activeName(), content::kRunnerCourseName);
    ASSERT_NE(body(), nullptr);

    runUpTo(60.0f, 3.0f);  // the barrier
    game.tapKey(Key::Up);
    runUpTo(61.0f, -3.0f);
    EXPECT_EQ(count("stumble"), 0) << "the barrier tripped the runner";

    runUpTo(120.0f, 2.5f);  // the bar
    game.tapKey(Key::Down);
    runUpTo(121.0f, -4.0f);
    EXPECT_EQ(count("stumble"), 0) << "the bar tripped the runner";

    runUpTo(180.0f, 14.0f);  // the block in the centre lane: swipe to the left lane
    swipe({-220.0f, 10.0f});
    runUpTo(195.0f, -2.0f);
    EXPECT_EQ(count("stumble"), 0) << "the block tripped the runner";
    EXPECT_FLOAT_EQ(body()->transform().localPosition().x, kLeftLaneX);

    runUpTo(260.0f, 3.0f);  // the barrier of the left lane, jumped with W
    game.tapKey(Key::W);
    runUpTo(261.0f, -3.0f);

    runUpTo(320.0f, 2.5f);  // water across the course
    game.tapKey(Key::Up);
    runUpTo(324.0f, -3.0f);
    EXPECT_EQ(count("stumble"), 0);
    EXPECT_EQ(count("death"), 0);
    EXPECT_EQ(count("jump"), 3);
    EXPECT_EQ(count("slide"), 1);

    // The deadly wall across every lane: the run ends, and the continue is offered a second later.
    ASSERT_TRUE(game.runUntil([&] { return count("death") == 1; }, 10.0));
    EXPECT_TRUE(Playerhit::IsDeath);
    ASSERT_TRUE(game.runUntil([&] { return count("continue_offer") == 1; }, 1.5));
    GameObject* keybar = game.world().find("Keybar");
    ASSERT_NE(keybar, nullptr);
    EXPECT_TRUE(keybar->activeInHierarchy());
    // Unanswered, the countdown settles the run: the failure dialog, and the key bar goes.
    ASSERT_TRUE(game.runUntil([&] { return count("settlement") == 1; }, 5.0));
    EXPECT_FALSE(keybar->activeInHierarchy());
    GameObject* dialog = game.world().find("failed");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->activeInHierarchy());
    ASSERT_EQ(game.traced("dialog").size(), 1u);
    EXPECT_EQ(game.traced("dialog").front().text("name"), "failed");

    // "Again" runs the course once more from the start.
    testing::tap(game, "Btn_Restart");
    ASSERT_TRUE(game.runUntil([&] { return game.traced("scene").size() == 2; }, 1.0));
    testing::startRun(game);
    game.runFor(1.0);
    ASSERT_NE(body(), nullptr);
    EXPECT_FALSE(Playerhit::IsDeath);
    EXPECT_EQ(game.time().scale(), 1.0f);
    EXPECT_GT(body()->transform().position().z, 10.0f);
}

// The course has no clock; Back still pauses the run once it is under way, as the instructions say.
TEST_F(TestCourse, BackPausesTheRunAndResumeGoesOn) {
    game.runFor(0.5);
    game.tapKey(Key::Escape);
    game.runFrames(1);
    GameObject* paused = game.world().find("paused");
    ASSERT_NE(paused, nullptr);
    EXPECT_TRUE(paused->activeInHierarchy());
    EXPECT_EQ(game.time().scale(), 0.0f);
    game.tapKey(Key::Return);
    game.runFrames(1);
    EXPECT_FALSE(paused->activeInHierarchy());
    EXPECT_EQ(game.time().scale(), 1.0f);
}

TEST_F(TestCourse, TwoStumblesWithin8SecondsEndTheRun) {
    // Running straight on: the barrier trips the runner, the bar 4 s later is fatal.
    ASSERT_TRUE(game.runUntil([&] { return count("death") == 1; }, 15.0));
    EXPECT_EQ(count("stumble"), 1);
    EXPECT_TRUE(game.runUntil([&] { return count("continue_offer") == 1; }, 1.5));
}

// A river crossing too near the start for the runner to set its worksite off: no bridge is laid, the road
// stops at the water, and the runner who runs on falls in, which ends the run as the water to jump does.
TEST(RiverCrossing, WithoutItsBridgeTheRiverEndsTheRunAsWaterDoes) {
    static constexpr content::BridgeRow kTooNear[] = {{120.0f}};
    content::Course course = testing::emptyCourse(400.0f);
    course.bridges = kTooNear;
    testing::RunnerGame run(course);
    ASSERT_TRUE(run.game.runUntil([&] { return run.count("water") == 1; }, 20.0)) << "at z " << run.z();
    EXPECT_EQ(run.game.world().find("ConstructedBridge1"), nullptr) << "no deck was laid";
    EXPECT_GT(run.z(), 120.0f);
    EXPECT_LT(run.local().y, -1.0f) << "down in the river";
    ASSERT_TRUE(run.game.runUntil([&] { return run.count("settlement") == 1; }, 5.0));
}

}  // namespace
}  // namespace steelshift
