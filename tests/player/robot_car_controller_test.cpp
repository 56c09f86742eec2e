// The robot-car controller on the real player prefab: running on its own, forward releases, jumps and their
// refusals, both transformations with their timings, punches and kicks; and the robot missions' companions.

#include "player/robot_car_controller.hpp"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.hpp"
#include "player_fixture.hpp"

namespace steelshift {
namespace {

using testing::PlayerWorld;

// The frame time the tests step with, as a float, the way the engine sees it.
constexpr double kFrame = 1.0 / 60.0;

// The test runs no frames of its own, so it reads the values as setup leaves them. IsRunning and
// PlayerPosition::isCar are statics shared by every test in the process, so a true left behind by
// an earlier test would show up here.
TEST(ThirdPersonPlayerControl, StartsWithItsTunedNumbers) {
    PlayerWorld world;
    const ThirdPersonPlayerControl& c = world.control();
    EXPECT_FLOAT_EQ(c.runSpeed, 1.0f);
    EXPECT_FLOAT_EQ(c.sprintSpeed, 2.0f);
    EXPECT_FLOAT_EQ(c.flySpeed, 4.0f);
    EXPECT_FLOAT_EQ(c.turnSmoothing, 3.0f);
    EXPECT_FLOAT_EQ(c.speedDampTime, 0.1f);
    EXPECT_FLOAT_EQ(c.jumpHeight, 5.0f);
    EXPECT_FLOAT_EQ(c.jumpCooldown, 1.0f);
    EXPECT_FLOAT_EQ(c.distToGround, 1.0f);  // half the root capsule's 2 m
    EXPECT_FLOAT_EQ(c.sprintFactor, 2.0f);
    EXPECT_FALSE(ThirdPersonPlayerControl::IsRunning);
    EXPECT_FALSE(PlayerPosition::isCar);
}

TEST(ThirdPersonPlayerControl, WithNoInputItRunsTowardTheCameraAndSpeedSettlesAtPoint35ThenPoint5) {
    PlayerWorld world;
    // The step from 0.35 to 0.5 comes from a timer of 1.5 s that starts with the forward press.
    // 1.2 s lies before it and the later total of 2.2 s well after it, so neither check depends on
    // the exact frame in which the timer falls due.
    world.game.runFor(1.2);
    EXPECT_TRUE(ThirdPersonPlayerControl::IsRunning);
    EXPECT_FLOAT_EQ(world.control().v, 0.1f);
    EXPECT_FLOAT_EQ(world.control().walkSpeed, 0.35f);
    // The animator parameter moves toward walkSpeed gradually, so it is compared within 0.005
    // while walkSpeed itself is compared as a float. A shorter run before this check could catch
    // it still on its way.
    EXPECT_NEAR(world.player.rootAnimator->getFloat("Speed"), 0.35f, 0.005f);
    EXPECT_TRUE(world.robotAnimator().isInState("running_inPlace"));
    world.game.runFor(1.0);
    EXPECT_FLOAT_EQ(world.control().walkSpeed, 0.5f);
    EXPECT_NEAR(world.player.rootAnimator->getFloat("Speed"), 0.5f, 0.005f);
    EXPECT_TRUE(world.control().IsGrounded());
    EXPECT_GT(world.position().z, 3.0f);  // ran forward, along the camera's look
    EXPECT_NEAR(world.position().x, 0.0f, 0.05f);

    // Turn the camera a quarter to the right (the arrow key feeds the drag axis): the robot follows.
    world.game.input().pressKey(Key::Right);
    // At 400 degrees a second a quarter turn takes 0.225 s, which is 13.5 frames. Taking off half
    // a frame aims at 13 whole frames, about 86.7 degrees; one frame more would give about 93.3.
    // Both lie inside the tolerance below, which is one frame's turn of about 6.7 degrees.
    world.game.runFor(90.0 / 400.0 - kFrame / 2);
    world.game.input().releaseKey(Key::Right);
    EXPECT_NEAR(world.orbit->angleH, 90.0f, 400.0f * kFrame);
    world.game.runFor(3.0);
    const Vec3 facing = world.player.root->transform().forward();
    // A dot product above 0.99 allows about 8 degrees between the robot's facing and the right,
    // enough to cover the camera's own error of up to one frame's turn.
    EXPECT_GT(glm::dot(facing, kRight), 0.99f);
}

TEST(ThirdPersonPlayerControl, AForwardReleaseIsUndoneNextFrameUnlessTheBehaviourIsDisabledToo) {
    PlayerWorld world;
    world.game.runFor(0.5);
    // The handler is called between frames, so the three checks after it see its direct effect.
    // The next update then finds the robot not running and presses forward again, which is why one
    // frame is enough to undo it.
    world.control().moveForward_Up();
    EXPECT_FLOAT_EQ(world.control().v, 0.0f);
    EXPECT_FLOAT_EQ(world.control().walkSpeed, 0.3f);
    EXPECT_FALSE(ThirdPersonPlayerControl::IsRunning);
    world.game.runFrames(1);
    EXPECT_FLOAT_EQ(world.control().v, 0.1f);
    EXPECT_TRUE(ThirdPersonPlayerControl::IsRunning);
    EXPECT_TRUE(world.robotAnimator().isInState("running_inPlace"));

    // Backward lasts a frame too: the controller presses forward again.
    world.control().moveBackward_Down();
    EXPECT_FLOAT_EQ(world.control().v, -0.1f);
    world.game.runFrames(1);
    EXPECT_FLOAT_EQ(world.control().v, 0.1f);

    // What the mission scripts do to stop the player.
    world.control().moveForward_Up();
    // Both calls are needed to stop the player: the release sets v to 0, and disabling keeps
    // update from pressing forward again. With the behaviour left enabled, v would be back at 0.1
    // after one frame.
    world.control().setEnabled(false);
    world.game.runFor(1.0);
    EXPECT_FLOAT_EQ(world.control().v, 0.0f);
    EXPECT_FALSE(world.control().isMoving);
    EXPECT_FALSE(ThirdPersonPlayerControl::IsRunning);
    EXPECT_TRUE(world.robotAnimator().isInState("idle"));
}

TEST(ThirdPersonPlayerControl, APressTimerStartedBeforeABreakStillRunsTheRobotUpAfterIt) {
    // Timers keep running while the behaviour is disabled, as its sequences would.
    PlayerWorld world;
    world.game.runFor(1.0);
    world.control().setEnabled(false);
    // The press timer is 1.5 s long. By the first check about 1.32 s have passed since the start,
    // by the second about 1.62 s. Without the 0.3 s spent disabled the second would stand at only
    // 1.32 s, so reaching 0.5 there shows that the break counted.
    world.game.runFor(0.3);
    world.control().setEnabled(true);
    world.game.runFrames(1);
    EXPECT_FLOAT_EQ(world.control().walkSpeed, 0.35f);
    world.game.runFor(0.3);
    EXPECT_FLOAT_EQ(world.control().walkSpeed, 0.5f);  // the press of 1.5 s ago fell due
}

TEST(ThirdPersonPlayerControl, AJumpGivesUpwardSpeedAndIsRefusedInCooldownAndStandingStill) {
    PlayerWorld world;
    world.game.runFor(0.5);
    Rigidbody& body = *world.player.body;

    world.game.input().pressButton("Jump");
    world.game.runFrames(1);
    world.game.input().releaseButton("Jump");
    world.game.runFrames(2);  // frames without a physics step keep the press for the next one
    EXPECT_GT(body.velocity().y, 4.0f);
    // The jump sets the timer to its cooldown of 1 s. At most three frames, or 0.05 s, have passed
    // since, so at least 0.95 must be left.
    EXPECT_GT(world.control().timeToNextJump, 0.9f);
    EXPECT_GT(world.position().y, 1.05f);

    // In the cooldown: the "Jump" parameter goes up, the body gets nothing.
    world.game.runFor(0.5);
    // Both values are taken just before the second press. A jump that was let through would raise
    // the vertical speed and set the timer back to 1, so finding both lower afterwards shows the
    // refusal, with gravity and the countdown simply going on.
    const float cooldown = world.control().timeToNextJump;
    const float vy = body.velocity().y;
    world.game.input().pressButton("Jump");
    world.game.runFrames(2);
    world.game.input().releaseButton("Jump");
    EXPECT_LT(body.velocity().y, vy);
    EXPECT_LT(world.control().timeToNextJump, cooldown);

    // Standing still (released and disabled): speed 0, no jump even with the cooldown over.
    world.game.runFor(2.0);
    world.control().moveForward_Up();
    world.control().setEnabled(false);
    world.game.runFrames(3);
    world.control().setEnabled(true);
    world.control().moveForward_Up();  // this frame's physics step sees v = 0 before update presses again
    world.game.input().pressButton("Jump");
    // The frame is as long as a physics step, 0.02 s, so a step falls within this very frame and
    // meets both the press and v = 0. With a frame of 1/60 s the step could slip to a later frame,
    // after update had set v back to 0.1, and the robot would jump.
    world.game.runFrames(1, 0.02);
    world.game.input().releaseButton("Jump");
    EXPECT_FLOAT_EQ(world.control().speed, 0.0f);
    EXPECT_LT(body.velocity().y, 1.0f);
    // An accepted jump would have put the timer back to 1. A value at or below zero therefore
    // shows two things: the cooldown was not what refused the jump, and no jump was started.
    EXPECT_LE(world.control().timeToNextJump, 0.0f);
}

TEST(ThirdPersonPlayerControl, RisingFastTheJumpCooldownDoesNotCountDown) {
    PlayerWorld world;
    world.game.runFor(0.5);
    world.game.input().pressButton("Jump");
    world.game.runFrames(2);
    world.game.input().releaseButton("Jump");
    // Two frames after the press the timer is still at its full 1 s, because the jump's own rise
    // already holds the countdown. This is an ASSERT since the later comparison with 1 means
    // nothing unless the timer starts there.
    ASSERT_FLOAT_EQ(world.control().timeToNextJump, 1.0f);
    world.player.body->setVelocity({0.0f, 30.0f, 0.0f});  // a launch pad's kick
    // Ten frames of 0.02 s make 0.2 s, in which ordinary gravity takes only about 2 off the upward
    // speed of 30, so the body is still rising fast at the end. A timer that counted down would
    // read 0.8.
    world.game.runFrames(10, 0.02);
    EXPECT_FLOAT_EQ(world.control().timeToNextJump, 1.0f);
    world.game.runFor(3.0);
    EXPECT_LT(world.control().timeToNextJump, 1.0f);
}

TEST(ThirdPersonPlayerControl, RobotToCarAndBackSwapModelsPanelsColliderAndCameraAtTheirSeconds) {
    PlayerWorld world;
    world.game.runFor(0.5);
    auto& w = world;
    auto* source = w.player.root->getComponent<AudioSource>();
    // The checks up to the first run see what FirstChange does before it returns. Each later
    // change is caught between two checks 0.2 s apart or wider, with the running total noted
    // beside the runs: the sound between 0.9 and 1.1 s, the particles by 3.1 s and the model swap
    // between 4.4 and 4.6 s.
    w.control().FirstChange();
    // At once.
    EXPECT_TRUE(PlayerPosition::isCar);
    EXPECT_FALSE(w.panels.robotPanel->activeSelf());
    EXPECT_TRUE(w.panels.carPanel->activeSelf());
    EXPECT_FLOAT_EQ(w.orbit->camOffset.z, -20.0f);
    EXPECT_TRUE(w.robotBool("Transformation"));
    // The root animator is off while the robot model's own animator plays the transformation, and
    // it is on again once the car has taken the robot's place.
    EXPECT_FALSE(w.player.rootAnimator->enabled());
    EXPECT_TRUE(w.player.robotAnimator->enabled());
    w.game.runFor(0.9);
    EXPECT_FALSE(source->isPlaying());
    w.game.runFor(0.2);  // 1.1 s
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(w.player.particles->activeSelf());
    w.game.runFor(2.0);  // 3.1 s
    EXPECT_TRUE(w.player.particles->activeSelf());
    EXPECT_TRUE(w.player.robot->activeSelf());
    w.game.runFor(1.3);  // 4.4 s
    EXPECT_TRUE(w.player.robot->activeSelf());
    w.game.runFor(0.2);  // 4.6 s
    EXPECT_FALSE(w.player.robot->activeSelf());
    EXPECT_TRUE(w.player.car->activeSelf());
    EXPECT_FALSE(w.colliderOn(w.player.character));
    EXPECT_FALSE(w.player.particles->activeSelf());
    EXPECT_TRUE(w.player.rootAnimator->enabled());
    EXPECT_FALSE(w.robotBool("Transformation"));
    w.game.runFor(1.0);
    // camOffset is the target and is set at once, whereas smoothCamOffset approaches it over time.
    // That is why the target is compared as a float straight after the call and the smoothed value
    // only here, within 0.05.
    EXPECT_NEAR(w.orbit->smoothCamOffset.z, -20.0f, 0.05f);  // 20 units behind
    EXPECT_TRUE(PlayerPosition::isCar);

    w.control().SecondChange();
    EXPECT_TRUE(w.player.particles->activeSelf());
    w.game.runFor(1.4);
    // The way back is not a mirror of the way out. FirstChange sets isCar at once, long before the
    // models swap, while SecondChange leaves it true until the swap between 1.4 and 1.6 s, so code
    // reading isCar sees the car until the robot is shown.
    EXPECT_TRUE(PlayerPosition::isCar);
    EXPECT_TRUE(w.player.car->activeSelf());
    w.game.runFor(0.2);  // 1.6 s
    EXPECT_FALSE(PlayerPosition::isCar);
    EXPECT_TRUE(w.player.robot->activeSelf());
    EXPECT_FALSE(w.player.car->activeSelf());
    EXPECT_TRUE(w.panels.robotPanel->activeSelf());
    EXPECT_FALSE(w.panels.carPanel->activeSelf());
    EXPECT_TRUE(w.colliderOn(w.player.character));
    EXPECT_TRUE(w.robotBool("ReverseTransformation"));
    EXPECT_FLOAT_EQ(w.orbit->camOffset.z, -20.0f);
    w.game.runFor(3.8);  // 5.4 s
    // The robot has been visible since about 1.5 s, but the camera keeps the car's distance until
    // the reverse transformation ends. The runs add up to 1.4 + 0.2 + 3.8 = 5.4 s here and 5.6 s
    // at the next checks, which bracket that end.
    EXPECT_FLOAT_EQ(w.orbit->camOffset.z, -20.0f);
    w.game.runFor(0.2);  // 5.6 s
    EXPECT_FLOAT_EQ(w.orbit->camOffset.z, -12.9f);
    EXPECT_FALSE(w.robotBool("ReverseTransformation"));
    EXPECT_FALSE(w.player.particles->activeSelf());
    w.game.runFor(1.5);
    EXPECT_NEAR(w.orbit->smoothCamOffset.z, -12.9f, 0.05f);
    EXPECT_FALSE(PlayerPosition::isCar);
}

TEST(ThirdPersonPlayerControl, APunchHoldsItsHitVolumesTwoSecondsAndAKickInsideItEndsAfterPoint6) {
    PlayerWorld world;
    auto& w = world;
    w.game.runFor(0.5);
    w.control().Attack();
    EXPECT_TRUE(w.robotBool("trans"));
    EXPECT_TRUE(w.colliderOn(w.player.robotAttack1));
    EXPECT_TRUE(w.colliderOn(w.player.robotAttack2));
    EXPECT_FALSE(w.player.rootAnimator->enabled());
    w.game.runFor(0.5);
    // From here two sequences overlap, each with its own clock. The kick starts at 0.5 s of the
    // punch, so 0.7 s into the kick is 1.2 s into the punch, and the runs of 0.7 and 0.2 s that
    // follow bring the punch to 1.9 and 2.1 s.
    w.control().Kick();  // 0.5 s into the punch
    EXPECT_TRUE(w.robotBool("Kick"));
    EXPECT_FALSE(w.robotBool("trans"));  // the kick's own start clears the punch flag
    EXPECT_TRUE(w.colliderOn(w.player.robotKick));
    w.game.runFor(0.5);
    EXPECT_TRUE(w.robotBool("Kick"));
    w.game.runFor(0.2);  // 0.7 s into the kick
    EXPECT_FALSE(w.robotBool("Kick"));
    EXPECT_FALSE(w.colliderOn(w.player.robotKick));
    // The kick's end switches the root animator back on even though the punch that also switched
    // it off has 0.8 s left. The animator follows whichever sequence ends first, while the hit
    // volumes follow their own.
    EXPECT_TRUE(w.player.rootAnimator->enabled());
    EXPECT_TRUE(w.colliderOn(w.player.robotAttack1));  // the punch's volumes stay on to its 2 s
    w.game.runFor(0.7);                                // 1.9 s into the punch
    EXPECT_TRUE(w.colliderOn(w.player.robotAttack2));
    w.game.runFor(0.2);  // 2.1 s
    EXPECT_FALSE(w.colliderOn(w.player.robotAttack1));
    EXPECT_FALSE(w.colliderOn(w.player.robotAttack2));
    EXPECT_FALSE(w.robotBool("trans"));
    EXPECT_TRUE(w.colliderOn(w.player.character));
}

TEST(ThirdPersonPlayerControl, FlyingTurnsGravityOffAndTipsTheBodyTowardFlat) {
    PlayerWorld world;
    world.game.runFor(0.3);
    // The button is down for a single frame, yet the robot still flies 2 s later, so a press
    // switches flying on and it does not have to be held.
    world.game.input().pressButton("Fly");
    world.game.runFrames(1);
    world.game.input().releaseButton("Fly");
    world.game.runFor(2.0);
    EXPECT_TRUE(world.control().IsFlying());
    EXPECT_FALSE(world.player.body->useGravity());
    EXPECT_TRUE(world.player.rootAnimator->getBool("Fly"));
    // Each step turns the body toward lying flat, then the re-alignment of the small button values turns it
    // back toward upright by the same fraction (3 x 0.02): it settles where the two meet, about 43.6 degrees.
    const float t = 0.06f;
    // With x the tilt after a step, x = (x + t(90 - x))(1 - t), which solves to this expression.
    // For t = 0.06 it is 90 x 0.0564 / 0.1164, about 43.6. Each step shrinks the distance to it by
    // the factor 0.8836, so after the 100 or so steps of 2 s nothing of the start is left. The
    // other order of the two turns would settle near 46.4, outside the tolerance.
    const float settled = 90.0f * t * (1.0f - t) / (1.0f - (1.0f - t) * (1.0f - t));
    // Upright, the body's up axis is at right angles to forward, giving asin(0) = 0 degrees; lying
    // flat along forward it gives asin(1) = 90.
    const float tilt = glm::degrees(std::asin(glm::dot(world.player.root->transform().up(), kForward)));
    EXPECT_NEAR(tilt, settled, 1.5f);
}

// --- companions -------------------------------------------------------------------------------------------

TEST(PlayerPosition, KeepsTheMarkerOnTheCarAndSetPlayerpositionPinsItsObject) {
    testing::TestGame game;
    Ref<Transform> car, marker, pinned;
    game.build([&](World& w) {
        car = w.object("Car").at({4.0f, 0.0f, 2.0f}).rotated({0.0f, 45.0f, 0.0f}).get().transform();
        marker = w.object("RobotPos").get().transform();
        auto& p = w.create("char_shadow").addComponent<PlayerPosition>();
        p.Car = car;
        p.RobotPos = marker;
        GameObject& parent = w.object("Truck").at({10.0f, 0.0f, 0.0f});
        // The parent stands away from the origin so that local and world positions differ. Pinned
        // at a local x of 0.6, the object is at 10.6 in the world, and a behaviour that set the
        // world position would fail the check.
        pinned = w.object("Player", &parent.transform()).at({1.0f, 1.0f, 1.0f}).get().transform();
        pinned->gameObject().addComponent<SetPlayerposition>();
    });
    game.runFrames(1);
    // The car moves after the first frame has run, so the marker can match it only by being
    // updated again, not by a single copy at the start.
    car->setPosition({7.0f, 1.0f, -3.0f});
    game.runFrames(1);
    EXPECT_EQ(marker->position(), Vec3(7.0f, 1.0f, -3.0f));
    EXPECT_NEAR(marker->eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_EQ(pinned->localPosition(), Vec3(0.6f, 0.45f, -9.3f));
}

// One start-button behaviour: `filled` is the field it takes from the tagged robot, `driven` the field each
// of StartRobot1..3 sets "walk" on.
template <class S>
void checkStartControl(std::string_view tag, int filled, std::array<int, 3> driven) {
    SCOPED_TRACE(tag);
    auto controller = std::make_shared<AnimatorController>();
    controller->addBool("walk");
    controller->addState("idle", 1.0f);
    testing::TestGame game;
    std::array<Ref<Animator>, 3> animators;
    Ref<S> buttons;
    game.build([&](World& w) {
        for (std::size_t i = 0; i < 3; ++i)
            animators[i] = w.object("Enemy" + std::to_string(i))
                               .tag(static_cast<int>(i) == filled ? tag : "Untagged")
                               .get()
                               .addComponent<Animator>(controller);
        buttons = w.create("StartButtons").addComponent<S>();
        // Pointers to the three fields let the loop leave out the one at `filled`. That field is
        // never assigned here, so its animator can come only from the behaviour's own search by
        // tag.
        std::array<Ref<Animator>*, 3> fields{&buttons->animator, &buttons->animator2, &buttons->animator3};
        for (std::size_t i = 0; i < 3; ++i)
            if (static_cast<int>(i) != filled) *fields[i] = animators[i];  // the others are set in the editor
    });
    game.runFrames(1);
    const std::array<void (S::*)(), 3> handlers{&S::StartRobot1, &S::StartRobot2, &S::StartRobot3};
    for (std::size_t button = 0; button < 3; ++button) {
        // The flags are cleared before each button, since a "walk" left on by the previous handler
        // would be mistaken for the work of this one.
        for (auto& a : animators) a->setBool("walk", false);
        ((*buttons).*handlers[button])();
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(animators[i]->getBool("walk"), static_cast<int>(i) == driven[button])
                << "StartRobot" << button + 1 << ", animator " << i;
    }
}

TEST(StartControl, EachFillsItsFieldFromItsTagAndStartsTheRobotsOfItsTable) {
    checkStartControl<StartControl>("Robot3", 2, {0, 1, 2});
    checkStartControl<StartControl1>("Robot2", 1, {0, 1, 2});
    // In this table the third button drives the first animator again, so StartRobot3 must leave
    // the third one still.
    checkStartControl<StartControl2>("Robot", 0, {0, 1, 0});
}

TEST(Showrobot, SwitchesOnOneMoreEnemyRobotPerBuildIndexFromThreeToEight) {
    for (int index : {2, 3, 5, 8, 9}) {
        SCOPED_TRACE(index);
        std::vector<SceneEntry> scenes;
        std::array<Ref<GameObject>, 6> robots;
        for (int i = 0; i < 10; ++i) {
            // All ten scenes are built alike, so only the build index can change the result. The
            // lambda fills the outer array by reference, which leaves it holding the robots of the
            // scene loaded last.
            scenes.push_back({"Scene" + std::to_string(i), [&robots](World& w) {
                                  auto& show = w.create("Showrobot").addComponent<Showrobot>();
                                  for (std::size_t r = 0; r < robots.size(); ++r) {
                                      robots[r] =
                                          w.object("enemyrobot" + std::to_string(r + 1)).active(false).get();
                                      show.enemyrobot[r] = robots[r];
                                  }
                              }});
        }
        testing::TestGame game(scenes);
        game.scenes().load(index);
        game.runFrames(2);
        // Index 3 gives one robot, 5 gives three and 8 gives all six. Indices 2 and 9 lie just
        // outside the range and give none, so going past the top does not keep the six.
        const int expected = index >= 3 && index <= 8 ? index - 2 : 0;
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(robots[static_cast<std::size_t>(r)]->activeSelf(), r < expected) << r;
    }
}

TEST(NewForce, OnlyTheKickingShinSendsTheCarFlyingWithoutGravityForNineSeconds) {
    for (std::string_view kicker : {"shin_R", "shin_L"}) {
        SCOPED_TRACE(kicker);
        testing::TestGame game;
        Ref<Rigidbody> car;
        game.build([&](World& w) {
            w.object("Ground")
                .at({0.0f, -0.5f, 0.0f})
                .scaled({100.0f, 1.0f, 100.0f})
                .get()
                .addComponent<BoxCollider>();
            GameObject& c = w.object("KickCar").at({0.0f, 0.5f, 0.0f});
            c.addComponent<BoxCollider>();
            car = c.addComponent<Rigidbody>();
            c.addComponent<NewForce>().car = car;
            GameObject& leg = w.object(kicker).at({0.0f, 0.5f, -3.0f});
            leg.addComponent<BoxCollider>(Vec3(0.4f));
            // The leg starts 3 units away at 8 units a second, so it meets the car in less than
            // 0.375 s, well within the first run of 1 s.
            leg.addComponent<Rigidbody>().setVelocity({0.0f, 0.0f, 8.0f});
        });
        game.runFor(1.0);
        if (kicker == "shin_L") {
            EXPECT_TRUE(car->useGravity());
            continue;
        }
        EXPECT_FALSE(car->useGravity());
        // This brings the total to 9.5 s. The hit came before 0.375 s, so its nine seconds are
        // over by 9.375 s at the latest.
        game.runFor(8.5);
        EXPECT_TRUE(car->useGravity());
    }
}

TEST(LoadingZones, AnEnteringCarriedItemShowsItsLoadedCopyAndTheLastOneTheArrows) {
    struct Case {
        std::string_view entering;
        int shown;  // index into the zone's "on truck" objects
        bool arrows;
    };
    // The arrows come with the last item of a zone's own set: the third fence, but already the
    // second ramp. The bucket matches no item, and its -1 equals no index in the loop below, so
    // every loaded copy must stay hidden and every carried one visible.
    const Case cases[] = {{"FenceOnHead1", 0, false},
                          {"FenceOnHead3", 2, true},
                          {"rampOnHead2", 1, true},
                          {"Bucket", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entering);
        testing::TestGame game;
        std::array<Ref<GameObject>, 3> onTruck, carried;
        std::array<Ref<GameObject>, 4> arrows;
        Ref<GameObject> item;
        const bool ramp = c.entering.starts_with("ramp");
        game.build([&](World& w) {
            for (std::size_t i = 0; i < 3; ++i) {
                onTruck[i] = w.object("OnTruck" + std::to_string(i)).active(false).get();
                carried[i] = w.object("Carried" + std::to_string(i)).get();
            }
            for (std::size_t i = 0; i < 4; ++i)
                arrows[i] = w.object("Arrow" + std::to_string(i)).active(false).get();
            GameObject& zone = w.object("TruckZone");
            zone.addComponent<BoxCollider>(Vec3(4.0f)).setTrigger(true);
            // Both zone types derive from LoadingZone, so the four arrows are wired once through
            // this pointer. For a ramp the third loaded and carried objects stay unconnected and
            // must keep their starting state.
            LoadingZone* z = nullptr;
            if (ramp) {
                auto& r = zone.addComponent<RampColl>();
                r.RampOnTruck = onTruck[0];
                r.Ramp2OnTruck = onTruck[1];
                r.carriedRamp = carried[0];
                r.carriedRamp2 = carried[1];
                z = &r;
            } else {
                auto& f = zone.addComponent<FenceColl>();
                f.FenceOnTruck = onTruck[0];
                f.Fence2OnTruck = onTruck[1];
                f.Fence3OnTruck = onTruck[2];
                f.carriedFence = carried[0];
                f.carriedFence2 = carried[1];
                f.carriedFence3 = carried[2];
                z = &f;
            }
            z->Up = arrows[0];
            z->Down = arrows[1];
            z->Left = arrows[2];
            z->Right = arrows[3];
            GameObject& o = w.object(c.entering).at({0.0f, 0.0f, -6.0f});
            o.addComponent<BoxCollider>();
            auto& body = o.addComponent<Rigidbody>();
            body.setUseGravity(false);
            // The item covers its 6 units in the 1 s run and so ends at the zone's centre. Gravity
            // is off to keep it from falling past the zone on the way.
            body.setVelocity({0.0f, 0.0f, 6.0f});
            item = o;
        });
        game.runFor(1.0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(onTruck[static_cast<std::size_t>(i)]->activeSelf(), i == c.shown) << i;
            EXPECT_EQ(carried[static_cast<std::size_t>(i)]->activeSelf(), i != c.shown) << i;
        }
        for (const auto& a : arrows) EXPECT_EQ(a->activeSelf(), c.arrows);
    }
}

TEST(RobotModelBehaviours, AttackAnimationAndRobotControlSetTheirBools) {
    testing::TestGame game;
    auto controller = std::make_shared<AnimatorController>();
    controller->addBool("trans").addBool("Transformation").addBool("walk");
    controller->addState("idle", 1.0f);
    Ref<AttackAnimation> attack;
    Ref<Animator> walker;
    game.build([&](World& w) {
        GameObject& robot = w.create("EnemyRobot");
        robot.addComponent<Animator>(controller);
        attack = robot.addComponent<AttackAnimation>();
        GameObject& other = w.create("WalkingRobot");
        walker = other.addComponent<Animator>(controller);
        other.addComponent<RobotControl>();
    });
    // The test never assigns `anim`; the behaviour finds it by itself once the game runs, so this
    // frame must come before the dereference below. The same frame lets RobotControl set "walk",
    // which no call here asks for.
    game.runFrames(1);
    Animator& anim = *attack->anim;
    attack->Attack();
    attack->Transformation();
    EXPECT_TRUE(anim.getBool("trans"));
    EXPECT_TRUE(anim.getBool("Transformation"));
    attack->AttackStop();
    attack->TransformationStop();
    EXPECT_FALSE(anim.getBool("trans"));
    EXPECT_FALSE(anim.getBool("Transformation"));
    EXPECT_TRUE(walker->getBool("walk"));
}

}  // namespace
}  // namespace steelshift
