// The animator: parameters, transitions, damping, playing states and the
// poses a level gets from transform tracks, stepped frame by frame through
// the engine so the AnimationSystem drives it as in the game.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/animation/animation_system.hpp"
#include "platform/animation/animator.hpp"
#include "platform/render/renderer.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A robot's controller with one transition of each kind out of "idle", and a few states with tracks.
AnimatorControllerRef robotController() {
    auto c = std::make_shared<AnimatorController>("Robot");
    c->addBool("walk").addBool("dead").addBool("crouch").addFloat("Speed").addInt("Mode").addTrigger("Jump");
    c->addState("idle", 1.0f);
    c->addState("walk", 1.0f);
    c->addState("run", 1.0f);
    c->addState("kick", 1.0f);
    c->addState("crawl", 1.0f);
    c->addState("jump", 0.5f, false);
    c->addState("dead", 2.0f, false);
    c->addAnyStateTransition("dead").when("dead", true);
    c->addTransition("idle", "crawl").when("crouch", true).whenLess("Speed", 0.1f);
    c->addTransition("idle", "walk").when("walk", true);
    c->addTransition("walk", "idle").when("walk", false);
    c->addTransition("idle", "run").whenGreater("Speed", 0.5f);
    c->addTransition("idle", "kick").whenEquals("Mode", 2);
    c->addTransition("idle", "jump").whenTrigger("Jump");
    c->addTransition("jump", "idle").afterExitTime(1.0f);
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        game.engine().addService<AnimationSystem>(game.engine());
        robot = &game.world().create("Robot");
    }

    Animator& addAnimator(AnimatorControllerRef controller) {
        return robot->addComponent<Animator>(std::move(controller));
    }

    testing::TestGame game;
    GameObject* robot = nullptr;
};

TEST_F(AnimatorTest, TransitionsFireOnTheirConditions) {
    struct Case {
        const char* label;
        std::function<void(Animator&)> set;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"nothing set", [](Animator&) {}, "idle"},
        {"bool true", [](Animator& a) { a.setBool("walk", true); }, "walk"},
        {"float below the threshold", [](Animator& a) { a.setFloat("Speed", 0.4f); }, "idle"},
        {"float above the threshold", [](Animator& a) { a.setFloat("Speed", 0.6f); }, "run"},
        {"int equal", [](Animator& a) { a.setInteger("Mode", 2); }, "kick"},
        {"int not equal", [](Animator& a) { a.setInteger("Mode", 3); }, "idle"},
        {"trigger", [](Animator& a) { a.setTrigger("Jump"); }, "jump"},
        {"one of two conditions",
         [](Animator& a) {
             a.setBool("crouch", true);
             a.setFloat("Speed", 0.3f);
         },
         "idle"},
        {"both conditions", [](Animator& a) { a.setBool("crouch", true); }, "crawl"},
        {"any state wins over the state's own",
         [](Animator& a) {
             a.setBool("walk", true);
             a.setBool("dead", true);
         },
         "dead"},
        {"by hashed id", [](Animator& a) { a.setBool(Animator::stringToHash("walk"), true); }, "walk"},
    };
    const AnimatorControllerRef controller = robotController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Animator& animator = addAnimator(controller);
        EXPECT_EQ(animator.currentState(), "idle");
        c.set(animator);
        game.runFrames(1);
        EXPECT_EQ(animator.currentState(), c.expected);
        game.world().destroy(animator);
        game.runFrames(1);
    }
}

TEST_F(AnimatorTest, OneTransitionPerFrameAndReturnsWhenTheConditionClears) {
    Animator& animator = addAnimator(robotController());
    animator.setBool("walk", true);
    game.runFrames(1);
    EXPECT_EQ(animator.currentState(), "walk");
    animator.setBool("walk", false);
    game.runFrames(1);
    EXPECT_EQ(animator.currentState(), "idle");
    // Any-state transitions do not re-enter the state they lead to: "dead" plays on instead of restarting.
    animator.setBool("dead", true);
    game.runFrames(30);
    EXPECT_EQ(animator.currentState(), "dead");
    EXPECT_NEAR(animator.normalisedTime(), 29 * kFrame / 2.0f, 1e-4f);  // entered in the first frame
}

TEST_F(AnimatorTest, TriggersStaySetUntilATransitionUsesThem) {
    Animator& animator = addAnimator(robotController());
    // In "walk" nothing listens to Jump, so it waits...
    animator.setBool("walk", true);
    game.runFrames(1);
    animator.setTrigger("Jump");
    game.runFrames(5);
    EXPECT_EQ(animator.currentState(), "walk");
    EXPECT_TRUE(animator.isTriggerSet("Jump"));
    // ...and is used, and reset, as soon as the way back to idle lets it fire.
    animator.setBool("walk", false);
    game.runFrames(1);
    EXPECT_EQ(animator.currentState(), "idle");
    game.runFrames(1);
    EXPECT_EQ(animator.currentState(), "jump");
    EXPECT_FALSE(animator.isTriggerSet("Jump"));
    // The jump ends by exit time (0.5 s) and does not start again: the trigger was spent.
    game.runFor(0.45);
    EXPECT_EQ(animator.currentState(), "jump");
    game.runFor(0.1);
    EXPECT_EQ(animator.currentState(), "idle");
    game.runFor(1.0);
    EXPECT_EQ(animator.currentState(), "idle");
}

TEST_F(AnimatorTest, DampedFloatReachesItsTargetSmoothlyWithoutOvershoot) {
    Animator& animator = addAnimator(robotController());
    const std::uint32_t speed = Animator::stringToHash("Speed");
    std::vector<float> values;
    for (int i = 0; i < 60; ++i) {
        animator.setFloat(speed, 1.0f, 0.1f, kFrame);
        values.push_back(animator.getFloat(speed));
    }
    // Starts from rest: the first step is smaller than the second, not a jump.
    EXPECT_GT(values[0], 0.0f);
    EXPECT_LT(values[0], values[1] - values[0]);
    for (std::size_t i = 1; i < values.size(); ++i) {
        EXPECT_GE(values[i], values[i - 1]) << "at step " << i;
        EXPECT_LE(values[i], 1.0f) << "at step " << i;
    }
    EXPECT_NEAR(values.back(), 1.0f, 1e-3f);
    EXPECT_LT(values[2], 0.5f);  // a tenth of a second of damping is not reached in three frames

    // Back down from full speed while still moving: never below the new target.
    for (int i = 0; i < 60; ++i) {
        animator.setFloat(speed, 0.0f, 0.1f, kFrame);
        ASSERT_GE(animator.getFloat(speed), 0.0f);
    }
    EXPECT_NEAR(animator.getFloat(speed), 0.0f, 1e-3f);

    // Frozen time moves nothing; no damping sets at once.
    animator.setFloat(speed, 1.0f, 0.1f, 0.0f);
    EXPECT_NEAR(animator.getFloat(speed), 0.0f, 1e-3f);
    animator.setFloat(speed, 0.7f, 0.0f, kFrame);
    EXPECT_FLOAT_EQ(animator.getFloat(speed), 0.7f);
}

// A lift a level animates without art: a platform child rising 5 units over 2 s.
AnimatorControllerRef liftController() {
    auto c = std::make_shared<AnimatorController>("Lift");
    c->addBool("up");
    c->addState("down", 1.0f).position("Platform", 0.0f, {0, 0, 0});
    c->addState("rising", AnimationClip("rising", 2.0f, WrapMode::Once)
                              .position("Platform", 0.0f, {0, 0, 0})
                              .position("Platform", 2.0f, {0, 5, 0})
                              .rotation("Platform/Gate", 0.0f, {0, 0, 0})
                              .rotation("Platform/Gate", 2.0f, {0, 90, 0})
                              .position("Missing/Child", 0.0f, {1, 1, 1}));
    c->addTransition("down", "rising").when("up", true);
    return c;
}

TEST_F(AnimatorTest, TransformTracksPoseChildrenByPath) {
    Transform& platform = game.world().create("Platform", &robot->transform()).transform();
    Transform& gate = game.world().create("Gate", &platform).transform();
    Animator& animator = addAnimator(liftController());
    animator.setBool("up", true);
    game.runFrames(1);
    ASSERT_EQ(animator.currentState(), "rising");
    game.runFor(1.0);
    EXPECT_NEAR(platform.localPosition().y, 2.5f, 0.1f);
    EXPECT_NEAR(gate.localEulerAngles().y, 45.0f, 2.0f);
    game.runFor(1.5);
    EXPECT_NEAR(platform.localPosition().y, 5.0f, 1e-4f);  // a Once clip holds its last pose
    EXPECT_TRUE(game.logged("Missing/Child"));             // the track it cannot find is reported, not fatal
}

TEST_F(AnimatorTest, PlayingAStateAtANormalisedTimeStartsThere) {
    Transform& platform = game.world().create("Platform", &robot->transform()).transform();
    Animator& animator = addAnimator(liftController());
    animator.play("rising", 0.5f);
    EXPECT_EQ(animator.currentState(), "rising");
    EXPECT_FLOAT_EQ(animator.normalisedTime(), 0.5f);
    game.runFrames(1);
    EXPECT_NEAR(animator.normalisedTime(), 0.5f + kFrame / 2.0f, 1e-5f);
    EXPECT_NEAR(platform.localPosition().y, 2.5f + 5.0f * kFrame / 2.0f, 1e-3f);

    // Playing the state that already plays keeps its time unless a time is given.
    game.runFor(0.5);
    const float before = animator.normalisedTime();
    animator.play("rising");
    EXPECT_FLOAT_EQ(animator.normalisedTime(), before);
    animator.play("rising", 0.0f);
    EXPECT_FLOAT_EQ(animator.normalisedTime(), 0.0f);
    animator.setNormalisedTime(0.25f);
    game.runFrames(1);
    EXPECT_NEAR(platform.localPosition().y, 5.0f * (0.25f + kFrame / 2.0f), 1e-3f);

    // An unknown state changes nothing and is reported once.
    animator.play("flying");
    animator.play("flying");
    EXPECT_EQ(animator.currentState(), "rising");
    int lines = 0;
    for (const auto& line : game.logLines()) lines += line.find("'flying'") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(AnimatorTest, ADisabledAnimatorNeitherAdvancesNorPoses) {
    Transform& platform = game.world().create("Platform", &robot->transform()).transform();
    platform.setLocalPosition({0, -3, 0});
    Animator& animator = addAnimator(liftController());
    animator.setEnabled(false);
    animator.setBool("up", true);
    animator.play("rising", 0.5f);  // may be told what to play while off
    game.runFor(1.0);
    EXPECT_EQ(animator.currentState(), "rising");
    EXPECT_FLOAT_EQ(animator.normalisedTime(), 0.5f);
    EXPECT_EQ(platform.localPosition(), Vec3(0, -3, 0));

    animator.setEnabled(true);
    game.runFrames(1);
    EXPECT_NEAR(platform.localPosition().y, 2.5f, 0.1f);

    // Frozen game time freezes it as well.
    game.time().setScale(0.0f);
    const float frozen = animator.normalisedTime();
    game.runFor(0.5);
    EXPECT_FLOAT_EQ(animator.normalisedTime(), frozen);
}

// Culled completely, an animator stands still while none of the renderers under its object is drawn (hidden
// by its own switch or by its object's), and goes on from where it stood once one is; with nothing to draw it
// animates, and one left to always animate ignores what is drawn.
TEST_F(AnimatorTest, CulledCompletelyItStandsStillWhileNothingOfItsObjectIsDrawn) {
    Transform& platform = game.world().create("Platform", &robot->transform()).transform();
    GameObject& look = game.world().create("Look", &platform);
    MeshRenderer& mesh = look.addComponent<MeshRenderer>(PrimitiveMesh::Box);
    Animator& animator = addAnimator(liftController());
    animator.cullingMode = AnimatorCulling::CullCompletely;
    animator.setBool("up", true);
    game.runFrames(2);
    const float moving = animator.normalisedTime();
    EXPECT_GT(moving, 0.0f) << "drawn: it animates";

    struct Case {
        const char* label;
        std::function<void(bool)> hide;
    };
    const Case cases[] = {
        {"its renderer switched off", [&](bool on) { mesh.setEnabled(!on); }},
        {"the renderer's object switched off", [&](bool on) { look.setActive(!on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.hide(true);
        const float before = animator.normalisedTime();
        const Vec3 pose = platform.localPosition();
        game.runFor(0.25);
        EXPECT_FLOAT_EQ(animator.normalisedTime(), before);
        EXPECT_EQ(platform.localPosition(), pose);
        c.hide(false);
        game.runFrames(1);
        EXPECT_GT(animator.normalisedTime(), before) << "drawn again, it goes on";
    }

    mesh.setEnabled(false);
    animator.cullingMode = AnimatorCulling::AlwaysAnimate;
    const float hidden = animator.normalisedTime();
    game.runFrames(2);
    EXPECT_GT(animator.normalisedTime(), hidden) << "always animating, it does not look";
}

TEST_F(AnimatorTest, CulledWithNothingToDrawItStillAnimates) {
    Animator& animator = addAnimator(robotController());
    animator.cullingMode = AnimatorCulling::CullCompletely;
    game.runFrames(2);
    EXPECT_GT(animator.normalisedTime(), 0.0f);
}

TEST_F(AnimatorTest, AnimatorsOnInactiveObjectsAreNotAdvanced) {
    auto& system = game.engine().service<AnimationSystem>();
    Animator& animator = addAnimator(robotController());
    EXPECT_EQ(system.animatorCount(), 1u);
    robot->setActive(false);
    EXPECT_EQ(system.animatorCount(), 0u);
    animator.setBool("walk", true);
    game.runFrames(3);
    EXPECT_EQ(animator.currentState(), "idle");
    robot->setActive(true);
    game.runFrames(1);
    EXPECT_EQ(animator.currentState(), "walk");
    game.world().destroy(*robot);
    game.runFrames(1);
    EXPECT_EQ(system.animatorCount(), 0u);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreReportedOnceAndIgnored) {
    Animator& animator = addAnimator(robotController());
    for (int i = 0; i < 3; ++i) {
        animator.setBool("Fly", true);
        animator.setFloat("walk", 1.0f);                     // "walk" is a bool
        animator.setTrigger(Animator::stringToHash("Aim"));  // by id: no name to show
    }
    auto count = [this](std::string_view text) {
        int n = 0;
        for (const auto& line : game.logLines()) n += line.find(text) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("no parameter 'Fly'"), 1);
    EXPECT_EQ(count("'walk' is a bool, not a float"), 1);
    EXPECT_EQ(count(std::to_string(Animator::stringToHash("Aim"))), 1);
    EXPECT_FALSE(animator.getBool("walk"));
    EXPECT_FALSE(animator.hasParameter(Animator::stringToHash("Fly")));

    // Without a controller every call is just reported.
    Animator& bare = game.world().create("Bare").addComponent<Animator>();
    bare.setBool("walk", true);
    bare.play("idle");
    game.runFrames(1);
    EXPECT_EQ(bare.currentState(), "");
}

TEST_F(AnimatorTest, BlendedTransitionsCrossFadeThePose) {
    auto c = std::make_shared<AnimatorController>("Fader");
    c->addTrigger("go");
    c->addState("left", 1.0f).position("", 0.0f, {0, 0, 0});
    c->addState("right", 1.0f).position("", 0.0f, {10, 0, 0});
    c->addTransition("left", "right").whenTrigger("go").blend(0.5f);
    Animator& animator = addAnimator(c);
    game.runFrames(1);
    EXPECT_FLOAT_EQ(robot->transform().localPosition().x, 0.0f);
    animator.setTrigger("go");
    game.runFrames(1);
    EXPECT_EQ(animator.currentState(), "right");
    EXPECT_TRUE(animator.inTransition());
    game.runFor(0.25);
    EXPECT_NEAR(robot->transform().localPosition().x, 5.0f, 0.5f);
    game.runFor(0.3);
    EXPECT_FALSE(animator.inTransition());
    EXPECT_FLOAT_EQ(robot->transform().localPosition().x, 10.0f);
}

TEST(AnimatorController, ContentMistakesAreRefusedWhileBuilding) {
    AnimatorController c("Broken");
    c.addBool("open");
    c.addState("closed", 1.0f);
    EXPECT_THROW(c.addTransition("closed", "opened"), std::invalid_argument);
    c.addState("opened", 1.0f);
    EXPECT_THROW(c.addTransition("closed", "opened").when("opn", true), std::invalid_argument);
    EXPECT_THROW(c.addTransition("closed", "opened").whenGreater("open", 1.0f), std::invalid_argument);
    EXPECT_THROW(c.addState("closed", 2.0f), std::invalid_argument);
    EXPECT_NO_THROW(c.addTransition("opened", "closed").when("open", false));
    static_assert(Animator::stringToHash("Speed") == hashName("Speed"));
    EXPECT_NE(Animator::stringToHash("Speed"), Animator::stringToHash("speed"));
}

TEST(AnimatorWithoutService, WarnsThatNothingAdvances) {
    testing::TestGame game({}, {}, testing::Platform::none);
    Animator& animator = game.world().create("Robot").addComponent<Animator>(robotController());
    animator.setBool("walk", true);
    game.runFrames(2);
    EXPECT_EQ(animator.currentState(), "idle");
    EXPECT_TRUE(game.logged("no AnimationSystem is installed"));
}

}  // namespace
}  // namespace steelshift
