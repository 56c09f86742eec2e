// The robot arena played the way a player does: drags on the screen behind the buttons turn the camera and
// with it the running robot, taps on the panel buttons punch, jump and transform, the keys shown on them do
// the same.

#include "content/robot_arena.hpp"

#include <gtest/gtest.h>

#include "content/build_list.hpp"
#include "platform/physics/physics.hpp"
#include "platform/ui/ui.hpp"
#include "player/cameras.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

struct Arena {
    testing::TestGame game;
    content::RobotArena arena;

    Arena() {
        PlayerPosition::isCar = false;
        testing::installUi(game);
        game.build([&](World& w) { arena = content::buildArena(w); });
        game.runFrames(1);
    }
    Vec3 position() { return arena.player.root->transform().position(); }
    bool on(const Ref<GameObject>& o) { return o->getComponent<CapsuleCollider>()->enabled(); }
    bool shown(std::string_view name) {
        GameObject* o = game.world().find(name);
        return o && o->activeInHierarchy();
    }
};

TEST(RobotArena, StandsTheRobotAmongTwoHundredCratesWithTheOrbitCameraBehindIt) {
    Arena a;
    EXPECT_EQ(a.arena.crateCount, content::kArenaCrates);
    EXPECT_EQ(a.game.world().findWithTag("Player"), &*a.arena.player.root);
    EXPECT_EQ(a.game.world().find("char_shadow"), &*a.arena.player.root);
    EXPECT_EQ(a.game.world().findWithTag("char_shadow_child"), &*a.arena.player.character);
    EXPECT_EQ(a.game.world().findAllWithTag("player_punch1").size(), 3u);
    for (std::string_view button : {"Attack", "Kick", "Jump", "FirstChange"})
        EXPECT_TRUE(a.shown(button)) << button;
    EXPECT_FALSE(a.shown("SecondChange"));
    EXPECT_FALSE(a.arena.player.car->activeSelf());
    // The build list has it, so a player reaches it with --scene RobotArena.
    testing::TestGame listed(content::gameScenes());
    EXPECT_TRUE(listed.scenes().indexOf(content::kRobotArenaName).has_value());
}

TEST(RobotArena, ADragToTheRightTurnsTheCameraAndTheRobotRunsOffToTheRight) {
    Arena a;
    const Vec3 start = a.position();
    testing::drag(a.game, "LookArea", {90.0f, 0.0f}, 30);
    EXPECT_GT(a.arena.orbit->angleH, 30.0f);
    a.game.runFor(2.0);
    EXPECT_GT(a.position().x, start.x + 3.0f);
    EXPECT_GT(glm::dot(a.arena.player.root->transform().forward(), kRight), 0.5f);
}

TEST(RobotArena, NeitherABarePointerMoveNorAPressOrDragOnAButtonTurnsTheCamera) {
    Arena a;
    for (int i = 0; i < 20; ++i) {
        a.game.input().movePointer({300.0f + 20.0f * static_cast<float>(i), 400.0f});
        a.game.runFrames(1);
    }
    EXPECT_FLOAT_EQ(a.arena.orbit->angleH, 0.0f);
    testing::tap(a.game, "Kick");
    testing::drag(a.game, "Attack", {-200.0f, 80.0f}, 20);
    EXPECT_FLOAT_EQ(a.arena.orbit->angleH, 0.0f);
    EXPECT_FLOAT_EQ(a.arena.orbit->angleV, 0.0f);
    // The arrow keys do turn it.
    a.game.input().pressKey(Key::Left);
    a.game.runFrames(6);
    a.game.input().releaseKey(Key::Left);
    EXPECT_LT(a.arena.orbit->angleH, -20.0f);
}

TEST(RobotArena, APunchTapSwitchesTheHitVolumesOnForTwoSecondsAndItsKeyDoesTheSame) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "key" : "tap");
        Arena a;
        const auto& p = a.arena.player;
        if (byKey) {
            a.game.tapKey(Key::J);  // the key shown on the button
        } else {
            testing::tap(a.game, "Attack");
        }
        EXPECT_TRUE(a.on(p.robotAttack1));
        EXPECT_TRUE(a.on(p.robotAttack2));
        EXPECT_TRUE(p.robotAnimator->getBool("trans"));
        a.game.runFor(1.9);
        EXPECT_TRUE(a.on(p.robotAttack1));
        a.game.runFor(0.2);
        EXPECT_FALSE(a.on(p.robotAttack1));
        EXPECT_FALSE(a.on(p.robotAttack2));
        EXPECT_FALSE(p.robotAnimator->getBool("trans"));
    }
}

TEST(RobotArena, TheArrowsTurnTheCameraWithoutAFocusOnThePanelSoSpaceOnlyJumps) {
    Arena a;
    for (Key k : {Key::Left, Key::Up, Key::Right, Key::Down, Key::Tab}) a.game.tapKey(k);
    const Ui& ui = a.game.engine().service<Ui>();
    EXPECT_FALSE(ui.focusVisible());
    EXPECT_EQ(ui.focused(), nullptr);
    a.game.tapKey(Key::Space);
    a.game.tapKey(Key::Return);
    EXPECT_FALSE(a.on(a.arena.player.robotAttack1));  // neither the punch nor the kick was pressed
    EXPECT_FALSE(a.on(a.arena.player.robotKick));
}

TEST(RobotArena, TheJumpButtonLiftsTheRunningRobot) {
    Arena a;
    a.game.runFor(0.5);
    const float ground = a.position().y;
    testing::tap(a.game, "Jump");
    a.game.runFor(0.3);
    EXPECT_GT(a.position().y, ground + 0.8f);
}

TEST(RobotArena, ToCarAndBackThroughThePanelsSwapModelsPanelsAndCameraDistanceOnTime) {
    Arena a;
    const auto& p = a.arena.player;
    a.game.runFor(0.5);
    testing::tap(a.game, "FirstChange");
    EXPECT_FALSE(a.shown("RobotPanel"));
    EXPECT_TRUE(a.shown("SecondChange"));
    EXPECT_FLOAT_EQ(a.arena.orbit->camOffset.z, -20.0f);
    a.game.runFor(4.4);
    EXPECT_TRUE(p.robot->activeSelf());
    EXPECT_FALSE(p.car->activeSelf());
    a.game.runFor(0.2);
    EXPECT_FALSE(p.robot->activeSelf());
    EXPECT_TRUE(p.car->activeSelf());
    EXPECT_TRUE(PlayerPosition::isCar);
    a.game.runFor(1.0);

    testing::tap(a.game, "SecondChange");
    a.game.runFor(1.4);
    EXPECT_TRUE(p.car->activeSelf());
    EXPECT_FLOAT_EQ(a.arena.orbit->camOffset.z, -20.0f);
    a.game.runFor(0.2);
    EXPECT_TRUE(p.robot->activeSelf());
    EXPECT_FALSE(p.car->activeSelf());
    EXPECT_TRUE(a.shown("Attack"));
    EXPECT_FALSE(a.shown("CarPanel"));
    EXPECT_FALSE(PlayerPosition::isCar);
    a.game.runFor(3.8);
    EXPECT_FLOAT_EQ(a.arena.orbit->camOffset.z, -20.0f);
    a.game.runFor(0.2);
    EXPECT_FLOAT_EQ(a.arena.orbit->camOffset.z, -12.9f);

    // One key (T) serves both buttons: pressed in robot form it changes to the car, and the car panel's
    // button, on screen from that frame, does not take the same press and change back.
    a.game.tapKey(Key::T);
    EXPECT_TRUE(a.shown("SecondChange"));
    a.game.runFor(5.0);
    EXPECT_TRUE(p.car->activeSelf());
    EXPECT_FALSE(p.robot->activeSelf());
    EXPECT_TRUE(PlayerPosition::isCar);
}

}  // namespace
}  // namespace steelshift
