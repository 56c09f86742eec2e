// The on-foot attacks through their keys, the shot spawners, the shot movers and impacts, and the launchers
// of single scenes.

#include "combat/shots.hpp"

#include <gtest/gtest.h>

#include "combat_fixture.hpp"
#include "content/combat_arena.hpp"
#include "content/kit.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/light.hpp"
#include "platform/ui/graphics.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

// The player prefab with its on-foot attacks and their buttons.
struct OnFoot {
    // Declared first, so it is destroyed last: the player and the attacks below refer to objects
    // in its world.
    testing::TestGame game;
    content::PlayerRobot player;
    content::OnFootAttacks attacks;

    OnFoot() {
        testing::installUi(game);
        game.build([&](World& w) {
            GameObject& ground = w.object("Ground").at({0.0f, -0.5f, 0.0f}).scaled({400.0f, 1.0f, 400.0f});
            ground.addComponent<BoxCollider>();
            player = content::playerRobot(w, {0.0f, 0.0f, 0.0f});
            // The attacks are built onto the finished player, so the order of these two calls
            // matters.
            attacks = content::onFootAttacks(w, player, content::kit::canvas(w));
        });
        // One frame lets the new components start before a test presses its first key.
        game.runFrames(1);
    }
    // An attack volume is on when its collider is enabled; whether the object is active does not
    // tell.
    bool on(const Ref<GameObject>& volume) { return volume->getComponent<CapsuleCollider>()->enabled(); }
    Animator& fight() { return *attacks.fightRig->getComponent<Animator>(); }
    // Counts the bolts still alive among the root objects, leaving out those already marked for
    // destruction.
    int bolts() {
        int n = 0;
        for (GameObject* o : game.world().roots()) n += o->name() == "Bolt" && !o->destroying();
        return n;
    }
};

// Each press sets its own 0.6 s timer and neither cancels the other. With the first press at 0 and
// the combo at about 0.25, the ends fall at about 0.6 and 0.85, and either end switches off
// whatever punch is on.
TEST(OnFootAttacks, APunchThenItsComboInsideSixTenthsOfASecondEndWhenTheFirstPunchsTimerRunsOut) {
    OnFoot f;
    f.game.tapKey(Key::F);  // Attack1
    EXPECT_TRUE(f.on(f.attacks.punch1));
    EXPECT_FALSE(f.on(f.attacks.punch2));
    EXPECT_TRUE(f.fight().enabled());
    EXPECT_TRUE(f.fight().isInState("melle2"));
    // The two buttons share the F key, and the active one receives it. Swapping them is what turns
    // the second press into the combo.
    EXPECT_FALSE(f.attacks.punchButton1->activeSelf());
    EXPECT_TRUE(f.attacks.punchButton2->activeSelf());
    f.game.runFor(0.25);
    f.game.tapKey(Key::F);  // Attack2: the combo button has the key now
    EXPECT_TRUE(f.on(f.attacks.punch1));
    // The combo adds the second volume and leaves the first one on.
    EXPECT_TRUE(f.on(f.attacks.punch2));
    EXPECT_TRUE(f.fight().isInState("melle1"));
    // 0.6 s after the first press its Attack1off ends both punches and brings the first button back.
    f.game.runFor(0.32);
    EXPECT_FALSE(f.on(f.attacks.punch1));
    EXPECT_FALSE(f.on(f.attacks.punch2));
    EXPECT_FALSE(f.fight().enabled());
    EXPECT_TRUE(f.attacks.punchButton1->activeSelf());
    EXPECT_FALSE(f.attacks.punchButton2->activeSelf());
    // A new punch now is cut short by the combo's own Attack1off, 0.6 s after the combo.
    f.game.tapKey(Key::F);
    EXPECT_TRUE(f.on(f.attacks.punch1));
    // The new punch began at about 0.6 s, so its own timer would run to about 1.2 s. The combo's
    // timer ends at about 0.85 s, and so the punch is already off at about 0.9 s.
    f.game.runFor(0.3);
    EXPECT_FALSE(f.on(f.attacks.punch1));
    EXPECT_TRUE(f.attacks.punchButton1->activeSelf());
}

// Several timers run from one press: the gun comes on at 0.4 s, the rig goes off at 1.6 s and the
// buttons return at 1.7 s. The release ends the shooting but leaves the other two alone.
TEST(OnFootAttacks, TheGunFiresForOneAndAThirdSecondsAndItsReleaseStopsTheShotsAtOnce) {
    OnFoot f;
    const Ref<playerfiremover> spawner = f.attacks.gun->getComponent<playerfiremover>();
    f.game.tapKey(Key::G);  // shootgun
    EXPECT_FALSE(f.attacks.firebutton->activeSelf());
    EXPECT_TRUE(f.attacks.firebutton2->activeSelf());
    EXPECT_TRUE(f.fight().enabled());
    f.game.runFor(0.3);
    EXPECT_FALSE(spawner->enabled());
    EXPECT_EQ(f.bolts(), 0);
    f.game.runFor(0.2);  // 0.4 s: the gun comes on
    EXPECT_TRUE(spawner->enabled());
    EXPECT_TRUE(f.attacks.gun->getComponent<AudioSource>()->enabled());
    f.game.runFor(0.3);
    // The gun has been on since 0.4 s and fires every 0.25 s, so by about 0.8 s there are shots
    // from 0.4 and 0.65.
    const int fired = f.bolts();
    EXPECT_GE(fired, 2);
    f.game.tapKey(Key::H);  // shootgunRelease
    EXPECT_FALSE(spawner->enabled());
    f.game.runFor(0.5);
    // One bolt is allowed for a shot at the very moment of release. Had the gun gone on firing,
    // this half second would have added about two.
    EXPECT_LE(f.bolts(), fired + 1);
    // The rig and the buttons come back on their own schedule: 1.6 s and 1.7 s after the press.
    EXPECT_TRUE(f.fight().enabled());
    // Now just past 1.6 s, when the rig is off but the buttons are not yet back. The next 0.12 s
    // crosses 1.7 s, so the two moments are told apart.
    f.game.runFor(0.3);
    EXPECT_FALSE(f.fight().enabled());
    EXPECT_FALSE(f.attacks.firebutton->activeSelf());
    f.game.runFor(0.12);
    EXPECT_TRUE(f.attacks.firebutton->activeSelf());
    EXPECT_FALSE(f.attacks.firebutton2->activeSelf());
    EXPECT_FALSE(f.attacks.gun->getComponent<AudioSource>()->enabled());
}

TEST(OnFootAttacks, OnePressOfTheGunFiresItsSpawnerForOneAndAThirdSeconds) {
    OnFoot f;
    f.game.tapKey(Key::G);
    f.game.runFor(3.0);
    // Shots at 0.4 s and every 0.25 s while it is on until 1.7 s: six of them.
    int made = 0;
    // Unlike bolts(), this also counts bolts marked for destruction. The shots fall at 0.4, 0.65,
    // 0.9, 1.15, 1.4 and 1.65 s; the next would be due at 1.9 s, after the gun is off.
    for (GameObject* o : f.game.world().roots()) made += o->name() == "Bolt";
    EXPECT_EQ(made, 6);
}

struct SpawnerWorld {
    testing::TestGame game;
    Ref<Mover> mover;
    Ref<GameObject> flash;
    int shots = 0;

    SpawnerWorld() {
        game.build([&](World& w) {
            GameObject& gun = w.object("Gun");
            GameObject& f = w.object("Flash", &gun.transform()).active(false);
            Mover& m = gun.addComponent<Mover>();
            // The prefab's builder only counts. It captures this, so the struct must stay where it
            // was built for as long as the spawner can fire.
            m.shot = Prefab("Shot", [this](GameObject&) { ++shots; });
            m.shotspawn = gun.transform();
            m.fireparticle = f;
            m.firerate = 0.5f;
            // Off before the first frame, so that the test and not the scene's start decides when
            // the firing begins.
            m.setEnabled(false);
            mover = m;
            flash = f;
        });
        // A whole second passes with the gun off. A count of one after the first enabled frame
        // then shows that nothing was fired during the wait.
        game.runFor(1.0);
    }
};

TEST(ShotSpawners, AGunFiresInTheFirstFrameItIsOnThenOncePerFireRateWithAFlashOfATenthAndAHalf) {
    SpawnerWorld s;
    s.mover->setEnabled(true);
    s.game.runFrames(1);
    EXPECT_EQ(s.shots, 1);
    EXPECT_TRUE(s.flash->activeSelf());
    s.game.runFor(0.25);
    EXPECT_FALSE(s.flash->activeSelf());
    // A shot comes in the first frame past each due time: at 60 frames a second every 31st frame.
    s.game.runFor(1.95);  // 2.2 s on: shots at 0, 0.52, 1.03, 1.55, 2.07
    // 31 frames are 0.517 s, so the fifth shot comes at 4 × 0.517 = 2.07 s and a sixth would come
    // only at 2.58 s.
    EXPECT_EQ(s.shots, 5);
    s.mover->setEnabled(false);
    // Two more seconds would hold four shots if disabling did not stop the gun.
    s.game.runFor(2.0);
    EXPECT_EQ(s.shots, 5);
}

TEST(ShotMovers, EachMoverMovesItsWayAndEndsOnTime) {
    testing::TestGame game;
    Ref<GameObject> bullet, newfire, mover2, mover1;
    game.build([&](World& w) {
        bullet = w.object("Bullet").get();
        bullet->addComponent<Bullet>();
        newfire = w.object("Newfiremover").get();
        newfire->addComponent<Newfiremover>().speed = 10.0f;
        mover2 = w.object("Mover2").get();
        mover2->addComponent<Mover2>().speed = 10.0f;
        // Turned 90 degrees about y, so its forward direction is x. The distance it covers along x
        // shows that it follows its own facing and not the world's z axis.
        mover1 = w.object("Mover1").rotated({0.0f, 90.0f, 0.0f}).get();
        Rigidbody& rb = mover1->addComponent<Rigidbody>();
        // Without gravity only the mover's own speed carries the body.
        rb.setUseGravity(false);
        mover1->addComponent<SphereCollider>();
        mover1->addComponent<Mover1>().Speed = 5.0f;
    });
    game.runFor(1.0);
    // The tolerances are a few frames of travel: at 10 units a second one frame is about 0.17, at
    // 0.8 a second about 0.013.
    EXPECT_NEAR(bullet->transform().position().z, 0.8f, 0.03f);
    EXPECT_NEAR(newfire->transform().position().z, 10.0f, 0.3f);
    EXPECT_NEAR(mover2->transform().position().x, 10.0f, 0.3f);
    EXPECT_NEAR(mover1->transform().position().x, 5.0f, 0.3f);
    game.runFor(1.05);
    EXPECT_FALSE(bullet) << "gone 2 s of real time after its first frame";
    // The clock now stands at 4.05 s, and 2 s later at 6.05 s. The second mover has ended by the
    // first moment, Newfiremover between the two, and the first mover outlasts both. A reference
    // turns false once its object is destroyed.
    game.runFor(2.0);
    EXPECT_FALSE(mover2);
    EXPECT_TRUE(newfire);
    game.runFor(2.0);
    EXPECT_FALSE(newfire);
    EXPECT_TRUE(mover1);
}

TEST(ShotImpacts,
     BloodOnThePlayerAndTheFirstGunmenSparksOnUntaggedScenerySomethingElseNeitherAndTheShotGoes) {
    struct Case {
        std::string_view tag;
        std::string_view name;
        bool blood;
        bool sparks;  // BulletDestroy only
    };
    // Tag and name both matter. Two rows share the tag Untagged, yet Car1_fire gives sparks and
    // Wall gives nothing; the two gunmen's rows likewise differ in blood.
    const Case cases[] = {
        {"Player", "char_shadow", true, false},
        {"char_shadow_child", "Char", true, false},
        {"Gangster1_Fire", "Gangster1_fire", true, false},
        {"Gangster3_Fire", "Gangster3_fire", false, false},
        {"", "Crate", false, true},
        {"Untagged", "Car1_fire", false, true},
        {"Untagged", "Wall", false, false},
    };
    for (bool explodes : {false, true}) {
        for (const Case& c : cases) {
            // Each of the 2 × 7 runs has a world of its own, because the effects are looked up by
            // name and one left from an earlier case would be found again.
            testing::TestGame game;
            Ref<GameObject> shot;
            game.build([&](World& w) {
                // The target's centre is 3 units ahead and the shot flies at 20 a second, so
                // contact comes within 0.15 s, well inside the 0.5 s run.
                GameObject& target = w.object(c.name).tag(c.tag).at({0.0f, 0.0f, 3.0f});
                target.addComponent<BoxCollider>(Vec3(2.0f));
                GameObject& s = w.object("Shot");
                s.addComponent<Rigidbody>().setUseGravity(false);
                s.addComponent<SphereCollider>(0.2f);
                s.addComponent<Mover1>().Speed = 20.0f;
                const Prefab blood = Prefab("Blood", [](GameObject&) {});
                const Prefab boom = Prefab("Boom", [](GameObject&) {});
                if (explodes) {
                    auto& impact = s.addComponent<BulletDestroy>();
                    impact.blood = blood;
                    impact.explosion = boom;
                } else {
                    // This component is given the explosion prefab as well, so the missing sparks
                    // come from its behaviour and not from an empty field.
                    auto& impact = s.addComponent<player_bulletdestroy>();
                    impact.blood = blood;
                    impact.explosion = boom;
                }
                shot = s;
            });
            game.runFor(0.5);
            const std::string label =
                std::string(c.name) + (explodes ? " BulletDestroy" : " player_bulletdestroy");
            // The shot goes on every contact, even in the rows where no effect appears.
            EXPECT_FALSE(shot) << label;
            EXPECT_EQ(game.world().find("Blood") != nullptr, c.blood) << label;
            EXPECT_EQ(game.world().find("Boom") != nullptr, explodes && c.sparks) << label;
            // The effect was made within the first 0.15 s, so at 1.6 s its one second is well
            // over.
            game.runFor(1.1);
            EXPECT_FALSE(game.world().find("Blood")) << "an effect lasts 1 s: " << label;
        }
    }
}

TEST(Launchers, FireTryStopsAfterAHundredRocketsAndBigMussileFireAfterTwo) {
    testing::TestGame game;
    // One number counts both launchers: a rocket adds 1 and a big missile 1000. The final 2100
    // therefore reads as two missiles and 100 rockets.
    int rockets = 0;
    Ref<FireTry> fireTry;
    Ref<BigMussileFire> big;
    Ref<Text> count;
    game.build([&](World& w) {
        GameObject& launcher = w.object("Launcher");
        fireTry = launcher.addComponent<FireTry>();
        fireTry->bulletPrefab = Prefab("Rocket", [&](GameObject&) { ++rockets; });
        count = w.object("RocketNoText").get().addComponent<Text>();
        fireTry->RocketNoText = count;
        big = launcher.addComponent<BigMussileFire>();
        big->BigMissilePrefab = Prefab("BigMissile", [&](GameObject&) { rockets += 1000; });
    });
    // One press more than there are rockets, so the last press must launch nothing.
    for (int press = 0; press < 101; ++press) game.tapKey(Key::Space);
    game.runFrames(2);
    EXPECT_EQ(rockets, 100);
    EXPECT_EQ(count->text, "0");
    // The number ends at -1 while the text stays at 0, so a spent launcher is not one whose number
    // equals zero.
    EXPECT_EQ(fireTry->rocketNo, -1);
    // Fire is called directly, without a key. The third call finds the two missiles used up and
    // adds nothing.
    for (int press = 0; press < 3; ++press) big->Fire();
    EXPECT_EQ(rockets, 2100);
    EXPECT_EQ(big->BigMisleno, -1);
}

TEST(Launchers, TheTurretFiresOncePerDelayWhileThePointerIsHeldWalkingItsSixteenPointsInACycle) {
    testing::TestGame game;
    Ref<TurretController> turret;
    game.build([&](World& w) {
        GameObject& t = w.object("Turret");
        turret = t.addComponent<TurretController>();
        turret->delay = 0.1f;
        turret->rocketSpeed = 1.0f;  // a nudge: the rockets stay by their points to be counted
        turret->rocket =
            Prefab("Rocket", [](GameObject& r) { r.addComponent<Rigidbody>().setUseGravity(false); });
        // Each spawn point stands at an x equal to its index, so a rocket's rounded x tells which
        // point it came from. That works while a rocket drifts less than half a unit along x.
        for (int i = 0; i < TurretController::kSpawnPoints; ++i)
            turret->rocketSpawn.emplace_back(w.object("Spawn" + std::to_string(i))
                                                 .at({static_cast<float>(i), 0.0f, 0.0f})
                                                 .get()
                                                 .transform());
    });
    game.runFor(1.0);
    EXPECT_EQ(game.world().find("Rocket"), nullptr) << "nothing without the pointer";
    // The firing follows the held pointer: one press, held for 2 s, gives the whole series.
    game.input().pressPointer(0);
    game.runFor(2.0);
    game.input().releasePointer(0);
    game.runFrames(1);
    std::vector<int> points;
    for (GameObject* o : game.world().roots())
        if (o->name() == "Rocket")
            points.push_back(static_cast<int>(std::lround(o->transform().position().x)));
    // About 2 s / (0.1 s + a frame): 17 or 18 rockets, through points 0 .. 15 and round again.
    ASSERT_GE(points.size(), 17u);
    ASSERT_LE(points.size(), 19u);
    // The root objects are read in the order the rockets were made, so rocket i must stand at
    // point i % 16: rocket 15 at point 15 and rocket 16 at point 0 again.
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i], static_cast<int>(i % 16)) << i;
    // The index is that of the next point after one full round: 17 rockets leave it at 1, 18 at 2.
    EXPECT_EQ(turret->rocketIndex, static_cast<int>(points.size()) - 16);
}

TEST(Launchers, TheMuzzleGunFlashesOncePerDelayWhileHeldAndTheFlashGoesAfterItsShare) {
    testing::TestGame game;
    Ref<GunController> gun;
    Ref<GameObject> particle;
    game.build([&](World& w) {
        GameObject& g = w.object("Gun");
        gun = g.addComponent<GunController>();
        gun->delay = 0.5f;
        particle = w.object("Muzzle").active(false).get();
        gun->FireParticle = particle;
        gun->fireLight = w.object("Light").get().addComponent<Light>(LightType::Point);
        gun->fireLight->setEnabled(false);
    });
    // Longer than the 0.5 s delay, so the first frame with the pointer down can already flash.
    game.runFor(0.6);
    EXPECT_FALSE(particle->activeSelf());
    game.input().pressPointer(0);
    game.runFrames(1);
    EXPECT_TRUE(particle->activeSelf());
    EXPECT_TRUE(gun->fireLight->enabled());
    // The flash lasts 0.1 s and the next one is due only after 0.5 s, so at this moment particle
    // and light must both be off although the pointer is still held.
    game.runFor(0.15);  // past 0.5 × 0.2
    EXPECT_FALSE(particle->activeSelf());
    EXPECT_FALSE(gun->fireLight->enabled());
}

TEST(Launchers, TheBoltGunFiresBoltsFromItsEndFourTimesASecondWhileEnabled) {
    testing::TestGame game;
    Ref<RayCasthit> gun;
    int bolts = 0;
    game.build([&](World& w) {
        GameObject& g = w.object("BoltGun");
        gun = g.addComponent<RayCasthit>();
        // The end is a child of the gun, one unit ahead. The gun stands at the origin, so the
        // laser line's first point is expected at z = 1.
        gun->gunend = w.object("GunEnd", &g.transform()).at({0.0f, 0.0f, 1.0f}).get().transform();
        gun->bolt = Prefab("Bolt", [&](GameObject&) { ++bolts; });
        gun->laserline = g.addComponent<LineRenderer>();
    });
    game.runFor(1.01);
    EXPECT_EQ(bolts, 4);
    EXPECT_NEAR(gun->laserline->position(0).z, 1.0f, 1e-5f);
    // Another full second would bring four more bolts if the disabled gun still fired.
    gun->setEnabled(false);
    game.runFor(1.0);
    EXPECT_EQ(bolts, 4);
}

}  // namespace
}  // namespace steelshift
