// Gangster gunfire: the robot-mission fire volumes and their reset, the gunmen's fire at each other, the
// enemy robots' health bars, the sentry's rays and the hand weapons' blood.

#include "combat/gangster_gunfire.hpp"

#include <gtest/gtest.h>

#include <array>

#include "combat/shots.hpp"
#include "combat_fixture.hpp"
#include "platform/animation/animator.hpp"
#include "player/cameras.hpp"
#include "player/robot_car_controller.hpp"
#include "world/minimap.hpp"

namespace steelshift {
namespace {

using content::Enemy;
using testing::placeAt;

bool firing(const Enemy& e) {
    return e.mover->enabled();
}

// A helicopter as the robot missions have it: "Heli_1" with its walker and aim, its gun "Heli1_hitfire".
struct Helicopter {
    Ref<GameObject> body, gun;
    Ref<helilocalrotation> level;
};
// Adds the helicopter to a yard that is already running. The player must exist by then, because
// both the body and the gun aim at its transform.
Helicopter helicopter(testing::CombatWorld& c) {
    Helicopter h;
    c.game.build([&](World& w) {
        GameObject& b = w.object("Helicopter").tag("Heli_1").at({0.0f, 20.0f, 40.0f});
        // Off at first, like the levelling script below, so that the reset switching them on can
        // be seen.
        b.addComponent<CharterScript>().setEnabled(false);
        b.addComponent<lookatplayer>().target = c.player->transform();
        GameObject& g = w.object("HeliGun", &b.transform()).tag("Heli1_hitfire");
        g.addComponent<lookatplayer>().target = c.player->transform();
        h.level = b.addComponent<helilocalrotation>();
        h.level->setEnabled(false);
        h.body = b;
        h.gun = g;
    });
    return h;
}

TEST(GangsterGunfire, RobotsFireAfterTheirDelaysAndLeavingOneVolumeStopsEveryShooterAndTheHelicoptersAim) {
    testing::CombatWorld c;
    // Static, and not reset by the yard's constructor, so it is set here rather than taken from
    // whichever test ran before.
    PlayerPosition::isCar = false;
    Enemy swat = c.place(content::swatMan, placeAt(1, {-30.0f, 0.0f, 0.0f}));
    Enemy robot2 = c.place(content::enemyRobot, placeAt(2, {0.0f, 0.0f, 0.0f}));
    Enemy robot3 = c.place(content::enemyRobot, placeAt(3, {30.0f, 0.0f, 0.0f}));
    Helicopter heli = helicopter(c);
    // Only robot 2's volume knows the helicopter, so it is the exit from this volume that must
    // stop the helicopter's aim.
    robot2.fireVolume->getComponent<Enemyhitfire>()->helicopter = heli.body;

    c.movePlayer({-30.0f, 1.0f, 8.0f});
    EXPECT_FALSE(firing(swat));
    // The animator stops at once on entry, while the gun still waits out its delay.
    EXPECT_FALSE(swat.animator->enabled());
    c.game.runFor(0.6);
    EXPECT_TRUE(firing(swat)) << "the swat man fires 0.5 s after the player comes in";

    c.movePlayer({-15.0f, 1.0f, 30.0f});  // out of the swat's volume (which resets every shooter)
    // Eight units in front of robot 2 and 30 from the other two along x, so only robot 2's volume
    // is entered.
    c.movePlayer({0.0f, 1.0f, 8.0f});
    EXPECT_TRUE(robot2.animator->getBool("shot"));
    EXPECT_TRUE(robot2.gun->getComponent<lookatplayer>()->enabled());
    EXPECT_FALSE(robot2.root->getComponent<lookatcar>()->enabled());
    // Brackets the 1.8 s delay: after about 1 s the gun must be silent, after about 2 s it must be
    // firing.
    c.game.runFor(1.0);
    EXPECT_FALSE(firing(robot2));
    c.game.runFor(1.0);
    EXPECT_TRUE(firing(robot2)) << "a robot fires 1.8 s after the player comes in";
    // Robot 3 and the swat man are made to fire by hand, as other volumes of the level would.
    robot3.mover->setEnabled(true);
    swat.mover->setEnabled(true);
    // Turned on by hand so that the later check sees the reset turn it off.
    heli.body->getComponent<lookatplayer>()->setEnabled(true);

    c.movePlayer({0.0f, 1.0f, -40.0f});  // out of robot 2's volume only
    // The player left robot 2's volume alone, yet the swat man and robot 3 stop as well: the reset
    // reaches all shooters, not just the volume's own.
    EXPECT_FALSE(firing(swat));
    EXPECT_FALSE(firing(robot2));
    EXPECT_FALSE(firing(robot3));
    EXPECT_FALSE(robot2.animator->getBool("shot"));
    // The reset also restores the idle state, with walkers and animators back on, and does the
    // same for the helicopter, which walks and levels itself again.
    EXPECT_TRUE(robot2.root->getComponent<CharterScript>()->enabled());
    EXPECT_TRUE(swat.animator->enabled());
    EXPECT_FALSE(heli.body->getComponent<lookatplayer>()->enabled());
    EXPECT_TRUE(heli.body->getComponent<CharterScript>()->enabled());
    EXPECT_TRUE(heli.level->enabled());
    EXPECT_FALSE(robot2.healthbarObject);  // no canvas in this yard, so no bar: the reset skips it
}

TEST(GangsterGunfire, AShotDelayStillWaitingWhenThePlayerLeavesStillStartsTheGun) {
    testing::CombatWorld c;
    Enemy robot = c.place(content::enemyRobot, placeAt(2, {0.0f, 0.0f, 0.0f}));
    c.movePlayer({0.0f, 1.0f, 8.0f});
    // The player was inside for only three frames, far less than the 1.8 s delay, so the reset
    // finds a gun that has not started yet.
    c.movePlayer({0.0f, 1.0f, -40.0f});
    EXPECT_FALSE(firing(robot));
    // Leaving switches shooters off but does not cancel a waiting delay, so once 2 s have passed
    // the gun comes on with the player gone.
    c.game.runFor(2.0);
    EXPECT_TRUE(firing(robot));
}

TEST(GangsterGunfire, AgainstTheCarTheRobotsBodyTurnsInsteadOfItsGun) {
    testing::CombatWorld c;
    // Chooses the branch taken on entry: with the car the body's aiming script goes on and the
    // gun's stays off, the reverse of the result on foot.
    PlayerPosition::isCar = true;
    Enemy robot = c.place(content::enemyRobot, placeAt(2, {0.0f, 0.0f, 0.0f}));
    c.movePlayer({0.0f, 1.0f, 8.0f});
    EXPECT_TRUE(robot.root->getComponent<lookatcar>()->enabled());
    EXPECT_FALSE(robot.gun->getComponent<lookatplayer>()->enabled());
    // Put back because the flag is static and would otherwise carry over into later tests.
    PlayerPosition::isCar = false;
}

TEST(GangsterGunfire, GunmenThreeAndFourKeepTheirFiringPoseWhenTheirFirehitLeavesAndOneAndTwoDropIt) {
    testing::CombatWorld c;
    Enemy one = c.place(content::gunman, placeAt(1, {-30.0f, 0.0f, 30.0f}));
    Enemy three = c.place(content::gunman, placeAt(3, {30.0f, 0.0f, 30.0f}));
    // A volume of the level that the gunmen's own "firehit" objects cross.
    Ref<GameObject> crossing, mover1, mover3;
    c.game.build([&](World& w) {
        // Far from both gunmen and from the player, so only the objects moved in by hand cross it.
        GameObject& v = w.object("Crossing").at({0.0f, 1.0f, -60.0f});
        v.addComponent<BoxCollider>(Vec3(4.0f)).setTrigger(true);
        v.addComponent<Gangster_hit>();
        crossing = v;
        for (int n : {1, 3}) {
            // The volume is handed no gunmen; the name of the object that crosses it decides which
            // one reacts. Numbers 1 and 3 stand for the two kinds of behaviour.
            GameObject& m =
                w.object(n == 1 ? "Gangster1_firehit" : "Gangster3_firehit").at({0.0f, 1.0f, -80.0f});
            // Kinematic, so it stays parked 20 units from the volume until the loop moves it in
            // and out.
            m.addComponent<Rigidbody>().setKinematic(true);
            m.addComponent<BoxCollider>(Vec3(1.0f));
            (n == 1 ? mover1 : mover3) = m;
        }
    });
    // The pairs hold pointers, so the loop works on the handles and enemies above rather than on
    // copies.
    for (auto [mover, gunman] : {std::pair{&mover1, &one}, std::pair{&mover3, &three}}) {
        (*mover)->transform().setPosition({0.0f, 1.0f, -60.0f});
        c.game.runFrames(3);
        EXPECT_TRUE(firing(*gunman));
        EXPECT_TRUE(gunman->animator->getBool("g_fire"));
        EXPECT_TRUE(gunman->root->getComponent<lookatenemy>()->enabled());
        (*mover)->transform().setPosition({0.0f, 1.0f, -80.0f});
        c.game.runFrames(3);
        EXPECT_FALSE(firing(*gunman));
        EXPECT_FALSE(gunman->root->getComponent<lookatenemy>()->enabled());
    }
    // Both guns are silent by now and both aims are off; the firing pose is the one thing that
    // differs between the two.
    EXPECT_FALSE(one.animator->getBool("g_fire"));
    EXPECT_TRUE(three.animator->getBool("g_fire")) << "gunmen 3 and 4 keep \"g_fire\" while silent";
}

TEST(GangsterGunfire, TheHitVolumeRevealsTheGunmanOnTheMapAndStartsItFiringUntilThePlayerLeavesItsRange) {
    testing::CombatWorld c;
    // The list is static and the yard does not clear it, so markers left by other tests would
    // spoil the count of one below.
    MiniMapController::mapObjects.clear();
    Enemy g = c.place(content::gunman, placeAt(2, {0.0f, 0.0f, 0.0f}));
    c.movePlayer({0.0f, 1.0f, 7.0f});
    EXPECT_TRUE(firing(g));
    EXPECT_TRUE(g.animator->getBool("g_fire"));
    EXPECT_FALSE(g.root->getComponent<CharterScript>()->enabled());
    // The hit volume switches itself off after use, so no exit from it follows to take the marker
    // away again.
    EXPECT_FALSE(g.hitVolume->activeSelf());
    // Gives the bullets time to cross the seven units to the player and draw blood.
    c.game.runFor(0.5);
    ASSERT_EQ(MiniMapController::mapObjects.size(), 1u) << "the marker stays: the volume went off first";
    EXPECT_TRUE(g.marker->activeSelf());
    EXPECT_GE(c.count("Blood"), 1) << "its bullets reach the player";
    c.movePlayer({0.0f, 1.0f, -40.0f});
    EXPECT_FALSE(firing(g));
    // Long enough for bullets in flight and blood already drawn to disappear, so a count of zero
    // also shows that no new shots were fired.
    c.game.runFor(1.5);
    EXPECT_EQ(c.count("SwatBullet") + c.count("Blood"), 0);
}

TEST(GangsterGunfire, TheReFireVolumeSetsTheGunmanFiringAgainAtEveryEntry) {
    testing::CombatWorld c;
    Enemy g = c.place(content::gunman, placeAt(2, {0.0f, 0.0f, 0.0f}));
    g.mover->shot = Prefab("Blank", [](GameObject&) {});  // only the volumes are tested here
    // Left on, this volume would start the gun on the way in and hide what the re-fire volume
    // does.
    g.hitVolume->setActive(false);
    // Repeated because the re-fire volume, unlike the hit volume, must stay active after it has
    // been used.
    for (int entry = 0; entry < 3; ++entry) {
        c.movePlayer({0.0f, 1.0f, 8.0f});  // in its range, outside the re-fire volume
        EXPECT_FALSE(firing(g)) << "entry " << entry;
        c.movePlayer({0.0f, 1.0f, 2.0f});
        EXPECT_TRUE(firing(g)) << "entry " << entry;
        EXPECT_EQ(g.body->constraints(), RigidbodyConstraints::FreezeAll);
        EXPECT_TRUE(g.animator->getBool("g_fire"));
        // Stopping at 8 units separates the two exits: leaving the re-fire volume changes nothing,
        // and only leaving the wider range stops the gun.
        c.movePlayer({0.0f, 1.0f, 8.0f});  // running out: first out of the re-fire volume, then the range
        EXPECT_TRUE(firing(g)) << "entry " << entry;
        c.movePlayer({0.0f, 1.0f, -40.0f});
        EXPECT_FALSE(firing(g)) << "entry " << entry;
    }
}

TEST(GangsterGunfire, FourBoltsKillAnEnemyRobotAndAFifthCountsAgain) {
    testing::CombatWorld c;
    Ref<Image> bar;
    c.game.build([&](World& w) {
        // The yard has no canvas, so the robot gets no bar of its own; this image stands in and is
        // attached once the robot is placed.
        GameObject& o = w.object("Bar");
        bar = o.addComponent<Image>();
    });
    Enemy robot = c.place(content::enemyRobot, placeAt(2, {0.0f, 0.0f, 0.0f}));
    robot.root->getComponent<Enemyrobothealthbar>()->healthbar = bar;
    const auto bolt = [&] {
        // Starts four units from the robot at body height and flies forward along z into it; 0.3 s
        // is enough for it to arrive.
        c.game.world().instantiate(content::boltShot(), {0.0f, 1.4f, -4.0f}, kIdentity);
        c.game.runFor(0.3);
    };
    // Each bolt takes a quarter of the bar: 1 becomes 0.75, then 0.5, 0.25 and 0 on the fourth,
    // which kills.
    const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f};
    for (float fill : expected) {
        bolt();
        EXPECT_NEAR(bar->fillAmount(), fill, 1e-5f);
    }
    EXPECT_EQ(Destroycounter::count, 1);
    EXPECT_TRUE(robot.animator->getBool("death"));
    EXPECT_FALSE(robot.animator->getBool("shot"));
    // Death switches off the body's capsule and the fire volume and destroys the map marker, so
    // the handle to the marker reads as empty.
    EXPECT_FALSE(robot.root->getComponent<CapsuleCollider>()->enabled());
    EXPECT_FALSE(robot.marker);
    EXPECT_FALSE(robot.fireVolume->activeSelf());
    bolt();  // it meets the hull
    // Nothing guards against a second death: another hit at zero raises the counter again and
    // records a second "die" event. Code that counts kills has to expect this.
    EXPECT_EQ(Destroycounter::count, 2);
    EXPECT_EQ(c.enemyEvents(), (std::vector<std::string>{"EnemyRobot2:die", "EnemyRobot2:die"}));
}

TEST(GangsterGunfire, TheSentrySeesThePlayerWithItsRaysTurnsAndFires) {
    testing::CombatWorld c;
    Enemy sentry = c.place(content::sentry, placeAt(1, {0.0f, 0.0f, 0.0f}, 0.0f));
    // The sentry faces along +z, so this spot 60 units down -z lies behind it.
    c.movePlayer({0.0f, 1.0f, -60.0f});  // behind it, beyond its rays
    EXPECT_FALSE(firing(sentry));
    c.movePlayer({6.0f, 1.0f, 0.0f});  // on its right ray
    EXPECT_TRUE(firing(sentry));
    EXPECT_FALSE(sentry.animator->enabled());
    EXPECT_FALSE(sentry.root->getComponent<CharterScript>()->enabled());
    // It turns toward the player only while a ray still meets it: a few degrees, then the right ray has
    // passed the player and the forward ray has not reached it.
    c.game.runFor(1.0);
    // Facing starts along z, so this dot product is the sine of the turn towards the player: 0.03
    // is just under 2 degrees and 0.5 is 30 degrees. The bounds accept a small turn and reject
    // both no turn and a full one, which would give 1.
    const float turned = glm::dot(sentry.root->transform().forward(), kRight);
    EXPECT_GT(turned, 0.03f);
    EXPECT_LT(turned, 0.5f);
    // Nothing in the sentry stops it; the reset pad does.
    c.movePlayer({0.0f, 1.0f, -60.0f});
    // Losing sight of the player does not stop the gun.
    EXPECT_TRUE(firing(sentry));
    // For the sentry, the fire volume is the pad that resets it: stepping on it silences the gun
    // and gives the animator back.
    c.movePlayer(sentry.fireVolume->transform().position());
    EXPECT_FALSE(firing(sentry));
    EXPECT_TRUE(sentry.animator->enabled());
}

TEST(GangsterGunfire, AnEnemyStickThatTouchesThePlayerTwiceWithinTwoAndAHalfSecondsBleedsOnce) {
    testing::CombatWorld c;
    Enemy stick = c.place(content::stickMan, placeAt(1, {0.0f, 0.0f, 0.0f}));
    // A stick man standing guard without its wake-up volume: only the stick reaches the player, who stands
    // just clear of its body at the stick's end.
    stick.wakeVolume->setActive(false);
    // Off along with the wake-up volume, so that neither reacts to the player moved in beside the
    // stick.
    stick.hitVolume->setActive(false);
    const Vec3 beside =
        stick.weapon->getComponent<CapsuleCollider>()->bounds().center + Vec3(0.62f, 0.0f, 0.3f);
    // One touch is three frames at the stick's end and three frames far away, so each call makes a
    // new contact.
    const auto touch = [&] {
        c.movePlayer(beside, 3);
        c.movePlayer({0.0f, 1.0f, -60.0f}, 3);
    };
    touch();
    EXPECT_EQ(c.count("Blood"), 1);
    // The touch itself switches the stick's capsule off, and that is what makes the next touch
    // harmless.
    EXPECT_FALSE(stick.weapon->getComponent<CapsuleCollider>()->enabled());
    c.game.runFor(1.0);
    touch();
    // The blood from the first touch has also gone by now, so zero means that neither old nor new
    // blood is there.
    EXPECT_EQ(c.count("Blood"), 0) << "the stick is off for 2.5 s: the second touch draws no blood";
    // With the 1 s already run this makes 2.6 s, just past the 2.5 s pause, so the capsule is back
    // on and a third touch bleeds again.
    c.game.runFor(1.6);
    EXPECT_TRUE(stick.weapon->getComponent<CapsuleCollider>()->enabled());
    touch();
    EXPECT_EQ(c.count("Blood"), 1);
}

TEST(GangsterGunfire, GroupVolumesSwapTheGroupMarkerForTheGunmensOwnAndSetThemFiringOrWalking) {
    struct Case {
        std::string_view volume;
        bool firing;   // both gunmen fire in place
        // Read from the second gunman's chase script.
        bool walking;  // both come walking
        // Zero also means that the volume does nothing at all: the group marker stays and the
        // volume can still be found afterwards.
        int markers;   // single markers switched on
    };
    // The volume's name alone picks the behaviour. Group 2 fires in place, group 3 walks, groups 4
    // and 11 only swap markers, and group 7 matches nothing.
    const Case cases[] = {{"Group2_hit", true, false, 2},
                          {"Group3_hit", false, true, 2},
                          {"Group4_hit", false, false, 2},
                          {"Group11_hit", false, false, 4},
                          {"Group7_hit", false, false, 0}};
    for (const Case& k : cases) {
        // A new yard for each case, because a volume that acts removes itself and changes both
        // gunmen.
        testing::CombatWorld c;
        Enemy one = c.place(content::gunman, placeAt(1, {-40.0f, 0.0f, 40.0f}));
        Enemy two = c.place(content::gunman, placeAt(2, {40.0f, 0.0f, 40.0f}));
        Ref<GameObject> group, checkpoint;
        std::array<Ref<GameObject>, 4> icons;
        c.game.build([&](World& w) {
            GameObject& v = w.object(k.volume).at({0.0f, 1.0f, 0.0f});
            // The gunmen stand 40 units off on both axes and the player starts 30 units away, so
            // nothing touches the volume before the move.
            v.addComponent<SphereCollider>(3.0f).setTrigger(true);
            auto& d = v.addComponent<Droup_hitfire>();
            // Keeps a handle outside the volume as well, since the volume may be gone by the time
            // the group marker is checked.
            d.Group_mapicon = group = w.object("GroupIcon").get();
            d.checkpoint = checkpoint = w.object("Checkpoint").get();
            d.Gangster1 = one.root;
            d.Gangster2 = two.root;
            d.Shotspawn1 = one.gun;
            d.Shotspawn2 = two.gun;
            // All four start off, so the ones found active later are exactly those that the volume
            // switched on.
            for (std::size_t i = 0; i < icons.size(); ++i) icons[i] = w.object("Icon").active(false).get();
            d.mapicon1 = icons[0];
            d.mapicon2 = icons[1];
            d.mapicon3 = icons[2];
            d.mapicon4 = icons[3];
        });
        c.movePlayer({0.0f, 1.0f, 0.0f});
        const std::string label(k.volume);
        // The handle is empty once the group marker has been destroyed, which must happen exactly
        // when single markers appear.
        EXPECT_EQ(!group, k.markers > 0) << label;
        int shown = 0;
        for (const auto& icon : icons) shown += icon->activeSelf();
        EXPECT_EQ(shown, k.markers) << label;
        EXPECT_EQ(firing(one) && firing(two), k.firing) << label;
        EXPECT_EQ(two.root->getComponent<thegoal>()->enabled(), k.walking) << label;
        EXPECT_EQ(c.game.world().find(k.volume) == nullptr, k.markers > 0) << label << ": it acts once";
    }
}

TEST(GangsterGunfire, FireGangsterAndEnemyhitfire2StartTheirShooterAndDriversFightTheirTouch) {
    testing::CombatWorld c;
    Enemy gunman = c.place(content::gunman, placeAt(3, {-30.0f, 0.0f, 0.0f}));
    Enemy robot = c.place(content::enemyRobot, placeAt(2, {30.0f, 0.0f, 0.0f}));
    Enemy driver = c.place(content::driverFighter, placeAt(1, {0.0f, 0.0f, 40.0f}));
    Ref<Mover> second;
    c.game.build([&](World& w) {
        GameObject& once = w.object("FireVolume").at({0.0f, 1.0f, -10.0f});
        once.addComponent<SphereCollider>(2.0f).setTrigger(true);
        auto& f = once.addComponent<Fire_Gangster>();
        f.Gangster1 = gunman.root;
        f.Shotspawn1 = gunman.gun;
        // The volume below is given no handles, so it has to find this gun by itself; the tag is
        // what marks it out from the robot's own gun.
        GameObject& gun2 = w.object("SecondGun", &robot.root->transform()).tag("Fire Enemy2");
        second = gun2.addComponent<Mover>();
        // Starts silent so that the volume switching it on can be seen.
        second->setEnabled(false);
        GameObject& v = w.object("Robot2Volume").at({0.0f, 1.0f, 10.0f});
        v.addComponent<SphereCollider>(2.0f).setTrigger(true);
        v.addComponent<Enemyhitfire2>();
    });
    c.movePlayer({0.0f, 1.0f, -10.0f});
    EXPECT_TRUE(firing(gunman));
    EXPECT_EQ(gunman.body->constraints(), RigidbodyConstraints::FreezeAll);
    // This volume works once and is gone after the first entry.
    EXPECT_FALSE(c.game.world().find("FireVolume"));
    c.movePlayer({0.0f, 1.0f, 10.0f});
    // The gun starts within the frames of the move, without the 1.8 s delay of the robot's
    // ordinary fire volume.
    EXPECT_TRUE(second->enabled());
    EXPECT_FALSE(robot.animator->enabled());
    EXPECT_FALSE(robot.root->getComponent<CharterScript>()->enabled());
    // Woken, the driver comes for the player and fights on contact: punch on, fist-fighting, no more chasing.
    c.movePlayer(driver.root->transform().position() + Vec3(0.0f, 0.05f, -5.0f));
    EXPECT_TRUE(driver.root->getComponent<thegoal>()->enabled());
    // Contact depends on how fast the driver closes the five units, so the test waits for the
    // punch object to come on, for up to 5 s. It is asserted because the checks after it mean
    // nothing without contact.
    ASSERT_TRUE(c.game.runUntil([&] { return driver.weapon->activeSelf(); }, 5.0));
    EXPECT_TRUE(driver.animator->isInState("fist_fight_A"));
    // The chase has to end when the fight starts; the driver then stays in its fist-fight state.
    EXPECT_FALSE(driver.root->getComponent<thegoal>()->enabled());
}

}  // namespace
}  // namespace steelshift
