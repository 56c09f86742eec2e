// The runner's movement on an empty straight course built from the runner prefab: lane changes and their
// refusals, jumps (plain, with shoes, during a jump), the lie-down during a jump, swipes and tilt, the
// speed-up cycle, corner turns and side stumbles.

#include <gtest/gtest.h>

#include <optional>
#include <span>

#include "content/runner_prefab.hpp"
#include "platform/animation/animator.hpp"
#include "platform/physics/collider.hpp"
#include "player/robot_car_controller.hpp"
#include "runner_game.hpp"

namespace steelshift {
namespace {

using testing::emptyCourse;
using testing::RunnerGame;

// Dereferences both the object and its animator unchecked, so it is for the two robots of the
// prefab, which have one.
Animator& animatorOf(const Ref<GameObject>& o) {
    return *o->getComponent<Animator>();
}

TEST(RunnerLanes, AKeyRunsTheRunnerIntoTheNextLaneAndSnapsItOntoTheLaneLine) {
    struct Case {
        Key key;
        float x;
        // Points at the static flag itself, so it is read after the run and shows the lane as it
        // is then, not as it was when the table was built.
        bool* flag;
    } cases[] = {{Key::Left, kLeftLaneX, &PlayerPosDetecter::P_AtLeft},
                 {Key::A, kLeftLaneX, &PlayerPosDetecter::P_AtLeft},
                 {Key::Right, kRightLaneX, &PlayerPosDetecter::P_AtRight},
                 {Key::D, kRightLaneX, &PlayerPosDetecter::P_AtRight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(keyName(c.key));
        // The lane flags are statics and the case before ended in an outer lane. Without this the
        // next run would start with that lane's flag still set, and its key could be refused.
        PlayerPosDetecter::P_AtLeft = PlayerPosDetecter::P_AtRight = false;
        PlayerPosDetecter::P_AtCenter = true;
        RunnerGame run(emptyCourse());
        ASSERT_TRUE(PlayerPosDetecter::P_AtCenter);
        const float zBefore = run.z();
        run.game.tapKey(c.key);
        // Long enough for the lane change, and at 15 units a second it makes 7.5 units of road,
        // hence the 7 asked for below.
        run.game.runFor(0.5);
        EXPECT_FLOAT_EQ(run.local().x, c.x);  // snapped, not run past the line
        EXPECT_TRUE(*c.flag);
        EXPECT_FALSE(PlayerPosDetecter::P_AtCenter);
        // The sideways mover is switched off at the line; left on, it would carry the runner past
        // the lane.
        EXPECT_FALSE(run.body().getComponent<PlayerLeftRight>()->enabled());
        EXPECT_GT(run.z(), zBefore + 7.0f);  // it kept running forward meanwhile (15 units/s)
        EXPECT_EQ(run.count("lane_change"), 1);
    }
}

TEST(RunnerLanes, TheOuterSideOfAnOuterLaneIsRefused) {
    RunnerGame run(emptyCourse());
    run.game.tapKey(Key::Left);
    run.game.runFor(0.5);
    ASSERT_TRUE(PlayerPosDetecter::P_AtLeft);
    run.game.tapKey(Key::Left);
    run.game.runFor(0.3);
    EXPECT_FLOAT_EQ(run.local().x, kLeftLaneX);
    EXPECT_FALSE(run.body().getComponent<PlayerLeftRight>()->enabled());
    // A refused key leaves no trace event at all, so the count still stands at the one change into
    // this lane.
    EXPECT_EQ(run.count("lane_change"), 1);
    // From the left lane the way back to the centre is open.
    run.game.tapKey(Key::Right);
    run.game.runFor(0.5);
    EXPECT_NEAR(run.local().x, 0.0f, 1e-4f);
    EXPECT_TRUE(PlayerPosDetecter::P_AtCenter);
}

TEST(RunnerLanes, BetweenTwoLaneTriggersEveryLaneChangeIsRefused) {
    RunnerGame run(emptyCourse());
    run.game.tapKey(Key::Right);
    // The flags follow the lane triggers, so for a moment after leaving the centre none of them is
    // set. The wait stops exactly there.
    ASSERT_TRUE(run.game.runUntil(
        [] {
            return !PlayerPosDetecter::P_AtLeft && !PlayerPosDetecter::P_AtCenter &&
                   !PlayerPosDetecter::P_AtRight;
        },
        1.0));
    run.game.tapKey(Key::Left);  // refused: no lane flag is set between the triggers
    run.game.runFor(0.5);
    // The refused key does not disturb the change under way: the runner still arrives in the right
    // lane.
    EXPECT_FLOAT_EQ(run.local().x, kRightLaneX);
    EXPECT_EQ(run.count("lane_change"), 1);
}

TEST(RunnerJump, AJumpRisesForItsRiseTimeAndLandsWithTheRunAnimatorBack) {
    struct Case {
        bool shoes;
        // Both times count from the key press. The heights are the rise times at 20 units a
        // second: 0.24 s gives 4.8, and 0.4 s gives 8.0. Changing the rise speed or a time means
        // changing the height with it.
        double rise;
        double landing;
        float height;
    } cases[] = {{false, 0.24, 0.75, 4.8f}, {true, 0.4, 0.9, 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shoes ? "with shoes" : "without shoes");
        RunnerGame run(emptyCourse());
        SwatControllertest::IsShoes = c.shoes;  // the shoes pickup sets it during a run
        const float y0 = run.local().y;
        const double t0 = run.game.time().now();
        run.game.tapKey(Key::Up);
        EXPECT_TRUE(SwatControllertest::Isjump);
        // The runner has two animated bodies: robot1 for running and robot2 for the actions. A
        // jump swaps them and the landing swaps them back, so one animator is on at a time.
        EXPECT_TRUE(animatorOf(run.runner.robot2).enabled());
        EXPECT_FALSE(animatorOf(run.runner.robot1).enabled());
        EXPECT_TRUE(animatorOf(run.runner.robot2).isInState("Jumping"));
        EXPECT_FLOAT_EQ(run.runner.robot1->getComponent<CapsuleCollider>()->height(), 0.61f);
        EXPECT_FLOAT_EQ(run.body().getComponent<CapsuleCollider>()->height(), 1.37f);
        float top = y0;
        // The predicate does two jobs: it follows the highest point and it stops when the rise
        // ends. The height has to be read here, because the body starts to fall right after.
        run.game.runUntil(
            [&] {
                top = std::max(top, run.local().y);
                return !SwatControllertest::Isjump;
            },
            2.0);
        // The rise ends on time; the body went up by speed x rise time (less what gravity took meanwhile).
        EXPECT_NEAR(run.game.time().now() - t0, c.rise, 0.05);
        EXPECT_NEAR(top - y0, c.height, 0.8f);
        EXPECT_FALSE(run.body().getComponent<RobotUP>()->enabled());
        // The rise has already passed, so what is left is landing minus rise: 0.75 - 0.24 + 0.05
        // is 0.56 s without shoes. The extra 0.05 puts the check just behind the swap.
        run.game.runFor(c.landing - c.rise + 0.05);
        EXPECT_TRUE(animatorOf(run.runner.robot1).enabled());
        EXPECT_FALSE(animatorOf(run.runner.robot2).enabled());
        EXPECT_FLOAT_EQ(run.runner.robot1->getComponent<CapsuleCollider>()->height(), 0.7744414f);
        run.game.runFor(1.0);
        EXPECT_NEAR(run.local().y, y0, 0.3f);  // back on the ground
    }
}

TEST(RunnerJump, AJumpDuringAJumpStartsAtOnceAndEndsItsRiseWithTheFirstOnes) {
    RunnerGame run(emptyCourse());
    const double t0 = run.game.time().now();
    run.game.tapKey(Key::Up);
    run.game.runFor(0.1);
    run.game.tapKey(Key::W);
    EXPECT_EQ(run.count("jump"), 2);
    EXPECT_TRUE(run.body().getComponent<RobotUP>()->enabled());
    // The first jump's rise end switches the shared RobotUP off for both.
    ASSERT_TRUE(run.game.runUntil([&] { return !run.body().getComponent<RobotUP>()->enabled(); }, 1.0));
    // Measured from the first press: a rise of its own for the second jump would have ended at
    // about 0.34 s, outside the tolerance.
    EXPECT_NEAR(run.game.time().now() - t0, 0.24, 0.04);
}

TEST(RunnerSlide, ASlideDuringAJumpSlamsTheRunnerDownAndCancelsTheLanding) {
    RunnerGame run(emptyCourse());
    const float y0 = run.local().y;
    run.game.tapKey(Key::Up);
    // Still inside the 0.24 s rise, at about 4 units up, so the slide has a real height to bring
    // the runner down from.
    run.game.runFor(0.2);
    const float high = run.local().y;
    ASSERT_GT(high, y0 + 3.0f);
    run.game.tapKey(Key::Down);
    EXPECT_TRUE(SwatControllertest::Islaydown);
    // The jump's landing is still pending at this moment. If it went on, it would make its own
    // swap of animators and capsule on top of the slide's.
    EXPECT_FALSE(run.control().isSequenceRunning("Jumpend"));
    EXPECT_TRUE(animatorOf(run.runner.robot2).isInState("Lie Down"));
    // Held as a reference, so the checks below read the live capsule: first lying along Z and low,
    // then upright again with its running height and centre.
    const CapsuleCollider& capsule = *run.body().getComponent<CapsuleCollider>();
    EXPECT_EQ(capsule.direction(), Axis::Z);
    EXPECT_FLOAT_EQ(capsule.height(), 0.72f);
    EXPECT_FLOAT_EQ(capsule.center().y, 0.21f);
    run.game.runFor(0.3);
    EXPECT_LT(run.local().y, y0 + 1.0f);  // the force of 1000 brought it down well before a plain fall would
    // The second 0.3 s takes the test past the end of the lie-down, where the capsule and the run
    // animator must be back.
    run.game.runFor(0.3);
    EXPECT_FALSE(SwatControllertest::Islaydown);
    EXPECT_EQ(capsule.direction(), Axis::Y);
    EXPECT_FLOAT_EQ(capsule.height(), 1.37f);
    EXPECT_FLOAT_EQ(capsule.center().y, 0.55f);
    EXPECT_TRUE(animatorOf(run.runner.robot1).enabled());
    EXPECT_FALSE(animatorOf(run.runner.robot2).enabled());
}

TEST(RunnerSwipes, OnlyQuickLongSwipesAct) {
    struct Case {
        const char* what;
        Vec2 travel;
        double seconds;
        const char* op;  // "" for nothing
    } cases[] = {
        {"up", {0.0f, 200.0f}, 0.2, "jump"},
        {"down", {0.0f, -200.0f}, 0.2, "slide"},
        {"right", {200.0f, 30.0f}, 0.2, "lane_change"},
        {"left", {-200.0f, -30.0f}, 0.2, "lane_change"},
        {"a tie counts as vertical", {-120.0f, -120.0f}, 0.2, "slide"},
        {"50 pixels is too short", {0.0f, 50.0f}, 0.2, ""},
        {"51 pixels is enough", {0.0f, 51.0f}, 0.2, "jump"},
        {"0.5 s is too slow", {0.0f, 300.0f}, 0.5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunnerGame run(emptyCourse());
        run.swipe(c.travel, c.seconds);
        // The three counts are added up so that a swipe which also sets off a second, unwanted
        // action fails too.
        const int actions = run.count("jump") + run.count("slide") + run.count("lane_change");
        EXPECT_EQ(actions, *c.op ? 1 : 0);
        if (*c.op) {
            EXPECT_EQ(run.count(c.op), 1);
        }
    }
}

TEST(RunnerSwipes, ACancelledTouchIsNoSwipe) {
    RunnerGame run(emptyCourse());
    Input& in = run.game.input();
    in.beginTouch(0, {600.0f, 300.0f});
    run.game.runFrames(2);
    // 300 pixels up within a few frames would be a jump if the finger were lifted, so the cancel
    // alone is what prevents it.
    in.moveTouch(0, {600.0f, 600.0f});
    in.cancelTouch(0);
    run.game.runFrames(2);
    EXPECT_EQ(run.count("jump"), 0);
}

TEST(RunnerSwipes, FlyingRefusesUpAndDownButNotTheLanes) {
    RunnerGame run(emptyCourse());
    SwatControllertest::IsFlyjet = true;  // the jetpack sets it during a run
    run.swipe({0.0f, 200.0f}, 0.2);
    run.swipe({0.0f, -200.0f}, 0.2);
    run.game.tapKey(Key::Up);
    run.game.tapKey(Key::Down);
    EXPECT_EQ(run.count("jump"), 0);
    EXPECT_EQ(run.count("slide"), 0);
    // The trace shows that no jump was reported, and this shows that none was begun: a flag left
    // set would make the runner count as jumping.
    EXPECT_FALSE(SwatControllertest::Isjump);
    run.swipe({-200.0f, 0.0f}, 0.2);
    run.game.runFor(0.5);
    EXPECT_FLOAT_EQ(run.local().x, kLeftLaneX);
}

TEST(RunnerSwipes, TiltSteeringSlidesTheBodyWhileTheDeviceLeans) {
    RunnerGame run(emptyCourse());
    SwipeScript& swipes = *run.runner.swipes;
    PlayerLeftRight& mover = *run.body().getComponent<PlayerLeftRight>();
    struct Case {
        float x;
        bool on;
        float speed;
    } cases[] = {{-0.3f, true, -5.0f}, {0.3f, true, 5.0f}, {0.05f, false, 5.0f}};
    for (const Case& c : cases) {
        run.game.tilt({c.x, 0.0f, -1.0f});
        run.game.runFrames(1);
        swipes.AcceleroMeterMove();
        EXPECT_EQ(mover.enabled(), c.on);
        EXPECT_FLOAT_EQ(mover.TurnSpeed, c.speed);
    }
}

TEST(RunnerSpeed, TheSpeedGrowsBySevenTenthsEvery40SecondsUntilAbove22ThenStays) {
    testing::TestGame game;
    Ref<PlayerMover> mover;
    game.build([&](World& w) {
        mover = w.create("Mover").addComponent<PlayerMover>();
        mover->speed = 16.0f;
    });
    game.runFor(40.1, 0.1);
    EXPECT_NEAR(mover->speed, 16.7f, 1e-4f);
    game.runFor(40.0 * 8 + 1.0, 0.1);  // 16 + 9 x 0.7 = 22.3: above 22, the last step
    EXPECT_NEAR(mover->speed, 22.3f, 1e-3f);
    // Four more cycles would bring 2.8 and end at 25.1 if the growth went on.
    game.runFor(40.0 * 4, 0.1);
    EXPECT_NEAR(mover->speed, 22.3f, 1e-3f);
}

TEST(RunnerNoPlayer, WithTheBodySwitchedOffThePullAndTheJumpFindNothing) {
    RunnerGame run(emptyCourse());
    run.body().setActive(false);
    const Vec3 before = run.body().transform().position();
    run.game.tapKey(Key::Up);
    run.game.runFor(1.0);
    // Exact equality is right here: with the body inactive nothing may move it, not even by
    // gravity.
    EXPECT_EQ(run.body().transform().position(), before);
    EXPECT_FALSE(SwatControllertest::Isjump);  // the rise end still ran
}

TEST(RunnerCorners, TurnsAtACornerFollowTheCountersAndTurnTheBody) {
    RunnerGame run(emptyCourse());
    // A corner zone the runner stands in.
    run.game.build([&](World& w) {
        // The box is 20 units wide and centred 2 units ahead, so the runner is well inside it from
        // the start.
        GameObject& zone =
            w.object("Corner").at(run.body().transform().position() + Vec3{0.0f, 0.0f, 2.0f}).get();
        zone.addComponent<BoxCollider>(Vec3{20.0f, 20.0f, 20.0f}).setTrigger(true);
        zone.addComponent<Corner>();
    });
    // Without forward motion the runner stays in the zone for all six turns; the short wait after
    // it lets the trigger notice the runner.
    run.runner.mover->setEnabled(false);
    run.game.runFor(0.2);
    ASSERT_TRUE(Corner::AtCorner);
    SwatControllertest& c = run.control();
    struct Step {
        bool left;
        float heading;
        float leftCount;
        // The counters hold quarter turns to each side and wrap at four: one left is also three
        // right, so 1 and 3, and a half turn is 2 and 2. Back at heading 0 both are 0. Each step
        // starts from the heading the one before left, so their order matters.
        float rightCount;
    } steps[] = {{true, -90.0f, 1, 3},  {false, 0.0f, 0, 0}, {false, 90.0f, 3, 1},
                 {false, 180.0f, 2, 2}, {true, 90.0f, 3, 1}, {true, 0.0f, 0, 0}};
    for (const Step& s : steps) {
        s.left ? c.MoveLeft() : c.MoveRight();
        EXPECT_FLOAT_EQ(SwatControllertest::yRotation, s.heading);
        EXPECT_FLOAT_EQ(c.moveLeftcount, s.leftCount);
        EXPECT_FLOAT_EQ(c.moveRightcount, s.rightCount);
        const Vec3 forward = run.body().transform().forward();
        // The body really faces the heading: at -90 degrees the forward x is -1, at 90 it is 1.
        EXPECT_NEAR(forward.x, std::sin(glm::radians(s.heading)), 1e-4f);
    }
    EXPECT_FALSE(Playerhit::FirstStumble);  // nothing else happens at a corner
}

// A course's corner: in its zone the side keys and side swipes turn the corner (a phone has no other way round
// it), and the turned road's lane triggers snap the runner across that road, not along the first one's x; a
// runner who goes straight on meets the wall.
TEST(RunnerCorners, ASideKeyOrSwipeAtACourseCornerTurnsOntoTheTurnedRoadAndStraightOnIsTheWall) {
    // The course holds the corner rows as a span and does not own them, so the arrays are static
    // and outlive each run built on them.
    static constexpr content::CornerRow kRight[] = {{40.0f, content::Turn::Right}};
    static constexpr content::CornerRow kLeft[] = {{40.0f, content::Turn::Left}};
    struct Case {
        const char* what;
        std::span<const content::CornerRow> corner;
        std::optional<Key> key;
        Vec2 swipe;
        float heading;
    } cases[] = {{"right key", kRight, Key::Right, {}, 90.0f},
                 {"A key", kLeft, Key::A, {}, -90.0f},
                 {"right swipe", kRight, std::nullopt, {200.0f, 0.0f}, 90.0f},
                 {"left swipe", kLeft, std::nullopt, {-200.0f, 0.0f}, -90.0f},
                 {"straight on", kRight, std::nullopt, {}, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        content::Course course = emptyCourse(200.0f);
        course.corners = c.corner;
        RunnerGame run(course);
        while (run.z() < 39.7f && !Playerhit::IsDeath) run.game.runFrames(1);
        ASSERT_TRUE(Corner::AtCorner);
        // A case with a key presses it, one without swipes, and the one with heading 0 does
        // neither. The swipe takes 0.05 s, under one unit of road at 15 a second, so it ends while
        // the runner is still in the zone.
        if (c.key)
            run.game.tapKey(*c.key);
        else if (c.heading != 0.0f)
            run.swipe(c.swipe, 0.05);
        EXPECT_FLOAT_EQ(SwatControllertest::yRotation, c.heading);
        EXPECT_EQ(run.count("turn"), c.heading != 0.0f ? 1 : 0);
        // Inside the zone the same key or swipe turns the corner in place of changing the lane,
        // never both.
        EXPECT_EQ(run.count("lane_change"), 0);
        EXPECT_FALSE(Playerhit::FirstStumble);
        run.game.runFor(2.0);
        if (c.heading == 0.0f) {
            EXPECT_TRUE(Playerhit::IsDeath) << "into the wall";
            // The remaining checks need a runner on the turned road, and this one has ended at the
            // wall.
            continue;
        }
        EXPECT_FALSE(Playerhit::IsDeath);
        EXPECT_FALSE(Corner::AtCorner);
        EXPECT_TRUE(PlayerPosDetecter::P_AtCenter);
        const Transform* centre = nullptr;
        for (const Transform* t : run.game.world().find("TurnedLanes")->transform().children())
            if (t->gameObject().name() == "Center Collider") centre = t;
        ASSERT_NE(centre, nullptr);
        // Put into the space of the turned centre trigger, x is the distance across the new road,
        // whichever way it turned. World x would be the distance along it.
        const Vec3 across = centre->inverseTransformPoint(run.body().transform().position());
        EXPECT_NEAR(across.x, 0.0f, 1e-3f) << "snapped onto the turned centre line";
        // Projected onto the direction of the turned road from the corner at z 40. In 2 s the
        // runner covers about 30 units, so 20 leaves room for the turn.
        EXPECT_GT(glm::dot(run.body().transform().position() - Vec3{0.0f, 0.0f, 40.0f}, centre->forward()), 20.0f)
            << "running along the turned road";
    }
}

TEST(RunnerSideStumbles, TwoWithin8SecondsAreFatalMoreThan8SecondsApartAreTwoStumbles) {
    {
        RunnerGame run(emptyCourse());
        // Called straight on the controller and away from a corner, this is a side stumble and not
        // the lane change that a key would bring.
        run.control().MoveLeft();
        EXPECT_TRUE(Playerhit::FirstStumble);
        EXPECT_NEAR(run.runner.chaser->transform().localPosition().z, -0.87f, 1e-3f);
        run.game.runFor(1.1);
        EXPECT_FALSE(run.body().getComponent<PlayerLeftRight>()->enabled());  // LeftRightOff
        // Together with the 1.1 s before this makes 8.1 s, just past the grace of 8 s, so the next
        // stumble is a first one again.
        run.game.runFor(7.0);
        EXPECT_FALSE(Playerhit::FirstStumble);  // the grace ran out
        run.control().MoveLeft();
        EXPECT_TRUE(run.runner.mover->enabled());
        EXPECT_EQ(run.count("stumble"), 2);
    }
    {
        RunnerGame run(emptyCourse());
        run.control().MoveLeft();
        // Well inside the 8 s, and the second stumble is to the other side: the two need not be on
        // the same side to be fatal.
        run.game.runFor(3.0);
        run.control().MoveRight();
        EXPECT_FALSE(run.runner.mover->enabled());
        EXPECT_TRUE(animatorOf(run.runner.robot2).isInState("fall_flat"));
        // The body is frozen in place, so neither gravity nor a push moves the fallen runner.
        EXPECT_TRUE(hasAll(run.rigidbody().constraints(), RigidbodyConstraints::FreezeAll));
        run.game.runFor(1.1);
        EXPECT_FALSE(run.runner.panel->activeSelf());  // MissionFailed, 1 s later
        EXPECT_FALSE(Playerhit::FirstStumble);
        EXPECT_EQ(run.count("failed"), 1);
        ASSERT_FALSE(run.game.traced("dialog").empty());
        EXPECT_EQ(run.game.traced("dialog").front().text("name"), "failed");
    }
}

TEST(RunnerAnimationActions, StandUpCrouchWalkAndFallDownPlayTheirStates) {
    RunnerGame run(emptyCourse());
    SwatControllertest& c = run.control();
    // The jump brings robot2 on first, so that standing up has a swap to undo and the two animator
    // checks mean something.
    c.jump();
    c.Crouchup();
    EXPECT_TRUE(animatorOf(run.runner.robot1).enabled());
    EXPECT_FALSE(animatorOf(run.runner.robot2).enabled());
    EXPECT_TRUE(animatorOf(run.runner.robot1).isInState("idle"));
    const CapsuleCollider& capsule = *run.body().getComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule.center().y, 0.61f);
    EXPECT_FLOAT_EQ(capsule.height(), 1.37f);
    // The same call picks its state by this flag: idle without it, as above, and walking in place
    // with it.
    ThirdPersonPlayerControl::IsRunning = true;
    c.Crouchup();
    EXPECT_TRUE(animatorOf(run.runner.robot1).isInState("walking_inPlace"));
    c.Crouchwalk();
    EXPECT_TRUE(animatorOf(c.Swat).isInState("crouched_walking_inPlace"));
    c.falldown();
    EXPECT_TRUE(animatorOf(c.Swat).isInState("running_inPlace"));
}

TEST(RunnerTestButtons, ShowOnTheDesktopOnly) {
    for (const char* platform : {"android", "desktop"}) {
        SCOPED_TRACE(platform);
        Settings settings;
        settings.set("game.platform", platform);
        testing::TestGame game({}, settings);
        content::RunnerParts runner;
        game.build([&](World& w) { runner = content::buildCourse(w, emptyCourse()); });
        game.runFrames(2);
        // The name becomes a std::string first, because comparing two char pointers would compare
        // addresses and not the text.
        EXPECT_EQ(runner.controller->subwayui->activeSelf(), std::string(platform) == "desktop");
    }
}

// Left and right differ here: the grace of a left stumble runs out after 8 s, while after a right
// one the flag is still set at 9 s, so the next stumble is fatal however late it comes. Code
// shared between the two sides must keep this difference.
TEST(RunnerSideStumbles, ARightStumbleKeepsItsGraceUntilSomethingClearsIt) {
    RunnerGame run(emptyCourse());
    run.control().MoveRight();
    run.game.runFor(9.0);
    EXPECT_TRUE(Playerhit::FirstStumble);
    run.control().MoveRight();
    EXPECT_EQ(run.count("death"), 1);
}

}  // namespace
}  // namespace steelshift
