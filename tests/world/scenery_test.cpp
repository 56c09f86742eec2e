// The scenery props, each on a small scene made for its case: which scenery group a course variant shows,
// trains and the train roof's drop, the bridge volumes, spinning props, the loading spinner that sets time
// running, props drawn only near the runner, and props that go by themselves.

#include "world/scenery.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/graphics.hpp"
#include "runner/runner_controller.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

using testing::TestGame;

// A runner stand-in: a body tagged "Player" with a capsule, the upward mover and, when asked, a forward
// mover.
GameObject& runner(World& w, const Vec3& at, float speed = 0.0f) {
    // The "Player" tag is what a case can overwrite afterwards to make the same body a different
    // visitor.
    GameObject& body = w.object("Charshadow").tag("Player").at(at);
    Rigidbody& rb = body.addComponent<Rigidbody>();
    // Without gravity, a vertical speed seen in a test comes from the props under test. The frozen
    // rotation keeps the capsule upright.
    rb.setUseGravity(false);
    rb.setConstraints(RigidbodyConstraints::FreezeRotation);
    body.addComponent<CapsuleCollider>(0.5f, 2.0f, Axis::Y);
    // Present but off, so a prop that looks for it finds it; the roof test switches it on.
    body.addComponent<RobotUP>().setEnabled(false);
    // With the default speed of 0 there is no mover and the body stays where it is put. Otherwise
    // it runs towards +z.
    if (speed > 0.0f) body.addComponent<PlayerMover>().speed = speed;
    return body;
}

// Makes only the volume; the caller adds the script under test to the object returned.
GameObject& trigger(World& w, std::string_view name, const Vec3& at, const Vec3& size) {
    GameObject& o = w.object(name).at(at);
    o.addComponent<BoxCollider>(size).setTrigger(true);
    return o;
}

TEST(SkyCont, TheCourseVariantShowsItsOwnSceneryGroupAndAnUnknownOneSwitchesNothing) {
    struct Case {
        // Groups start active, so four times true for variant 5 means that none was touched.
        int variant;
        bool shown[4];
    } cases[] = {
        {1, {true, false, false, false}}, {2, {false, true, false, false}}, {3, {false, false, true, false}},
        {4, {false, false, false, true}}, {5, {true, true, true, true}},  // 5 is never produced: left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        // The variant is static and must be set before the frame in which SkyCont acts on it.
        SkyCont::loadlevelno = c.variant;
        TestGame game;
        Ref<GameObject> groups[4];
        game.build([&](World& w) {
            SkyCont& sky = w.object("SkyCont").get().addComponent<SkyCont>();
            // Pointers to the four fields let one loop fill each field and keep its group for the
            // checks; index i belongs to variant i + 1.
            Ref<GameObject>* fields[] = {&sky.L1contents, &sky.L2contents, &sky.L3contents, &sky.L4contents};
            for (int i = 0; i < 4; ++i)
                *fields[i] = groups[i] = w.create("L" + std::to_string(i + 1) + "contents");
        });
        game.runFrames(1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(groups[i]->activeSelf(), c.shown[i]) << "group " << i + 1;
    }
    // The static value outlives this test, so it is put back to 1 for those that follow.
    SkyCont::loadlevelno = 1;
}

TEST(Trains, TheRunnerNearStartsEveryTrainWhichThenNeverStops) {
    TestGame game;
    Ref<GameObject> trains[8];
    game.build([&](World& w) {
        // From z = -10 at 20 units a second the runner is at -4 after 0.3 s, still short of the
        // zone, whose near side is at z = -1.
        runner(w, {0.0f, 1.0f, -10.0f}, 20.0f);
        TrainController& controller =
            trigger(w, "TrainZone", {0.0f, 1.0f, 0.0f}, {10.0f, 4.0f, 2.0f}).addComponent<TrainController>();
        // The trains stand at x = 20 to 55, outside the zone's width, and all at z = 0, so a
        // single z can later serve for any of them.
        for (int i = 0; i < 8; ++i) {
            GameObject& t = w.object("Train").at({20.0f + 5.0f * static_cast<float>(i), 1.0f, 0.0f});
            t.addComponent<TrainMovers>().RunSpeed = 10.0f;
            // Switched off here, so a train that moves must have been started by the controller.
            t.getComponent<TrainMovers>()->setEnabled(false);
            controller.tr[static_cast<std::size_t>(i)] = trains[i] = t;
        }
    });
    game.runFor(0.3);
    EXPECT_FLOAT_EQ(trains[0]->transform().position().z, 0.0f);  // waiting
    // The last of the eight slots is watched, so a controller that stopped early in its array
    // would fail here.
    ASSERT_TRUE(game.runUntil([&] { return trains[7]->getComponent<TrainMovers>()->enabled(); }, 2.0));
    // Taken from train 3 but also used for train 0: they start from the same z, so equal progress
    // means they were started together.
    const float z = trains[3]->transform().position().z;
    game.runFor(1.0);
    EXPECT_NEAR(trains[3]->transform().position().z - z, 10.0f, 0.5f);  // 10 units per second on its own z
    EXPECT_NEAR(trains[0]->transform().position().z - z, 10.0f, 0.5f) << "every train rolls alike";
}

TEST(Trains, TheEndOfATrainRoofPushesTheRunnerDownAndEndsItsRise) {
    TestGame game;
    Ref<GameObject> body;
    game.build([&](World& w) {
        // Three units before the zone at 10 units a second, the runner enters well within the
        // second allowed below.
        body = runner(w, {0.0f, 5.0f, -3.0f}, 10.0f);
        body->getComponent<RobotUP>()->setEnabled(true);
        // A speed other than the 20 expected at the end, so the reset can be seen.
        body->getComponent<RobotUP>()->speed = 35.0f;
        // The volume is 40 tall, from y = -15 to 25, so a runner that is rising still meets it.
        trigger(w, "EndTrain", {0.0f, 5.0f, 0.0f}, {10.0f, 40.0f, 1.0f}).addComponent<EndTrain>();
    });
    // Waits for the push itself; the next check then pins its strength at 12 downwards.
    ASSERT_TRUE(game.runUntil([&] { return body->getComponent<Rigidbody>()->velocity().y < -11.0f; }, 1.0));
    EXPECT_NEAR(body->getComponent<Rigidbody>()->velocity().y, -12.0f, 0.3f);
    EXPECT_TRUE(body->getComponent<RobotUP>()->enabled());  // the rise ends 0.4 s later
    // 0.45 s is just past the 0.4 s delay, after which the mover is off and its speed is back from
    // 35 to 20.
    game.runFor(0.45);
    EXPECT_FALSE(body->getComponent<RobotUP>()->enabled());
    EXPECT_FLOAT_EQ(body->getComponent<RobotUP>()->speed, 20.0f);
}

TEST(BridgeSetPieces, EachVolumeSwitchesTheCopiesOfAPartByTheNameThatEnters) {
    TestGame game;
    Ref<BridgeColl> coll;
    Ref<BridgeBuilding> building;
    Ref<GameObject> soldier5, soldier6;
    // Makes a part in its starting state. Where a check below looks at the part, that state is the
    // opposite of the expected one, so a volume that did nothing would fail.
    auto made = [](World& w, const char* name, bool on) {
        GameObject& o = w.create(name);
        o.setActive(on);
        return Ref<GameObject>(o);
    };
    game.build([&](World& w) {
        // The two volumes are 4 wide and 50 apart, so whatever enters one is never inside the
        // other.
        coll = trigger(w, "Unloading", {0.0f, 0.0f, 0.0f}, Vec3(4.0f)).addComponent<BridgeColl>();
        coll->BridgeOnTruck = made(w, "BridgeOnTruck", false);
        coll->carriedBridge = made(w, "carriedBridge", true);
        coll->Bridge3OnTruck = made(w, "Bridge3OnTruck", false);
        coll->carriedBridge3 = made(w, "carriedBridge3", true);
        coll->Up = made(w, "Up", false);
        coll->Right = made(w, "Right", false);
        building = trigger(w, "Building", {50.0f, 0.0f, 0.0f}, Vec3(4.0f)).addComponent<BridgeBuilding>();
        building->Bridge3OnHead = made(w, "Bridge3OnHead", true);
        building->ConstructedBridge3 = made(w, "ConstructedBridge3", false);
        building->Soldier5 = soldier5 = made(w, "Soldier5 model", true);
        building->Soldier6 = soldier6 = made(w, "Soldier6", true);
        building->BridgeBuilder2 = made(w, "BridgeBuilder2", false);
        building->CESoldierObject = made(w, "CESoldierObject", false);
    });
    // Something that enters: a kinematic box named as the table names it.
    auto enter = [&](const char* name, const Vec3& at) {
        // A body is needed for the volume to notice the box. Being kinematic, it stays where it is
        // put and is not pushed by the boxes already there.
        game.build([&](World& w) {
            GameObject& o = w.object(name).at(at);
            o.addComponent<Rigidbody>().setKinematic(true);
            o.addComponent<BoxCollider>(Vec3(1.0f));
        });
        // Gives the physics time to report the entry before the checks.
        game.runFrames(2);
    };
    // The name is used whole, with the number in brackets. This part swaps its carried copy for
    // the one on the truck and leaves the controls hidden.
    enter("Box002 (1)", {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(coll->BridgeOnTruck->activeSelf());
    EXPECT_FALSE(coll->carriedBridge->activeSelf());
    EXPECT_FALSE(coll->Up->activeSelf()) << "only the third part brings the controls";
    enter("Box003", {0.5f, 0.0f, 0.0f});
    EXPECT_TRUE(coll->Bridge3OnTruck->activeSelf());
    EXPECT_TRUE(coll->Up->activeSelf());
    EXPECT_TRUE(coll->Right->activeSelf());
    enter("Somebody", {-0.5f, 0.0f, 0.0f});  // no case: nothing changes

    // One entry does four things: it swaps the third bridge part, brings in the builder, shows the
    // CESoldierObject and destroys both soldiers.
    enter("Soldier5", {50.0f, 0.0f, 0.0f});
    EXPECT_FALSE(building->Bridge3OnHead->activeSelf());
    EXPECT_TRUE(building->ConstructedBridge3->activeSelf());
    EXPECT_TRUE(building->BridgeBuilder2->activeSelf());
    EXPECT_TRUE(building->CESoldierObject->activeSelf());
    EXPECT_FALSE(soldier5) << "the last soldiers go";
    EXPECT_FALSE(soldier6);
}

TEST(SpinningProps, ObjectRotationSpinsAboutEachAxisSetAtTheSameRate) {
    TestGame game;
    Ref<GameObject> both, bullet;
    game.build([&](World& w) {
        ObjectRotation& r = w.object("Fan").get().addComponent<ObjectRotation>();
        // In degrees per second: at 60 frames a second each frame turns 90 / 60 = 1.5 degrees
        // about each axis switched on.
        r.speed = 90.0f;
        r.x = true;
        r.y = false;
        r.z = true;
        both = r.gameObject();
        ObjectRotation& b = w.object("Bullet").get().addComponent<ObjectRotation>();
        // A value that must not last: the final check finds 500 in its place.
        b.speed = 10.0f;
        b.x = false;
        b.y = false;
        b.z = true;
        bullet = b.gameObject();
    });
    game.runFrames(1);  // start
    // Read after the first frame, so exactly one frame's turn lies between the two rotations.
    const Quat before = both->transform().rotation();
    game.runFrames(1);
    const float step = 90.0f / 60.0f;
    // Each turn is multiplied on the right, which makes it a turn about the prop's own axis. y is
    // off and adds nothing.
    const Quat expected =
        before * angleAxis(step, Vec3(1.0f, 0.0f, 0.0f)) * angleAxis(step, Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_GT(std::abs(glm::dot(both->transform().rotation(), expected)), 0.99999f);
    EXPECT_FLOAT_EQ(bullet->getComponent<ObjectRotation>()->speed, 500.0f);  // a bullet spins at 500
}

TEST(SpinningProps, ObjectRotateTurnsByItsDegreesEveryFrameSoFasterAtHigherFrameRates) {
    float turned[2];
    const double rates[] = {30.0, 60.0};
    for (int i = 0; i < 2; ++i) {
        TestGame game;
        Ref<GameObject> prop;
        game.build([&](World& w) {
            ObjectRotate& r = w.object("Sign").get().addComponent<ObjectRotate>();
            r.xRotation = 0.0f;
            r.yRotation = 1.0f;
            prop = r.gameObject();
        });
        // The second argument is the frame length, so the same second is made of 30 frames in one
        // pass and 60 in the other.
        game.runFor(1.0, 1.0 / rates[i]);
        // The angle of the whole rotation, in radians before the conversion. It can be read
        // directly because 60 degrees is far from a half turn.
        turned[i] = glm::degrees(glm::angle(prop->transform().rotation()));
    }
    // One degree a frame gives 30 and 60 degrees; the tolerance of 1.5 allows for one frame more
    // or less.
    EXPECT_NEAR(turned[0], 30.0f, 1.5f);
    EXPECT_NEAR(turned[1], 60.0f, 1.5f);
}

TEST(SpinnerScript, ShownInAPausedGameItSetsTimeRunningAndGoesRoundOnceInItsTime) {
    TestGame game;
    // Paused before the spinner exists, so the scale of 1 found after one frame is the spinner's
    // doing.
    game.time().setScale(0.0f);
    Ref<Image> face;
    game.build([&](World& w) {
        GameObject& o = w.object("Spinner");
        face = o.addComponent<Image>();
        // A fill left over from before: half of the 2 s turn must read 0.5, while going on from
        // 0.7 would wrap round to about 0.2.
        face->setFillAmount(0.7f);
        SpinnerScript& s = o.addComponent<SpinnerScript>();
        s.circularSilder = face;
        s.time = 2.0f;
    });
    game.runFrames(1);
    EXPECT_EQ(game.time().scale(), 1.0f);
    game.runFor(1.0);
    EXPECT_NEAR(face->fillAmount(), 0.5f, 0.03f);
    // 1.0 + 1.1 = 2.1 s is 0.1 s into the second turn, a fill of about 0.05.
    game.runFor(1.1);
    EXPECT_LT(face->fillAmount(), 0.1f);  // past a full turn it starts again
}

TEST(NearOnlyProps, ADrawnPropShowsOnlyWithinItsDistanceOfTheRunner) {
    TestGame game;
    Ref<GameObject> body, near120, near350;
    game.build([&](World& w) {
        body = runner(w, {0.0f, 0.0f, 0.0f});
        // Shed and Tower stand at the same place, 200 from the runner, so only the distance limits
        // of their two scripts can make them differ.
        GameObject& a = w.object("Shed").at({0.0f, 0.0f, 200.0f});
        a.addComponent<MeshRenderer>(PrimitiveMesh::Box);
        a.addComponent<Objectscontroller>();
        near120 = a;
        GameObject& b = w.object("Tower").at({0.0f, 0.0f, 200.0f});
        b.addComponent<MeshRenderer>(PrimitiveMesh::Box);
        b.addComponent<Objectscontrollertwo>();
        near350 = b;
    });
    game.runFrames(1);
    // Only the renderer is switched off. The object stays in the world, and its script can turn
    // the drawing on again when the runner comes near.
    EXPECT_FALSE(near120->getComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(near350->getComponent<MeshRenderer>()->enabled());
    body->transform().setPosition({0.0f, 0.0f, 80.0f});  // the runner comes nearer (exactly 120 away)
    game.runFrames(1);
    // The limit itself counts as near.
    EXPECT_TRUE(near120->getComponent<MeshRenderer>()->enabled());
    // Pdistance holds the distance last measured, 200 - 80.
    EXPECT_FLOAT_EQ(near120->getComponent<Objectscontroller>()->Pdistance, 120.0f);
}

TEST(SelfDestroyingProps, ByTimeAndByLeavingTheBoundary) {
    TestGame game;
    Ref<GameObject> timed, timed2, mover;
    game.build([&](World& w) {
        timed = w.create("Smoke");
        // Lives of 0.5 s and 1.0 s lie on either side of the first check at 0.6 s, and both are
        // over by the second at 1.1 s.
        timed->addComponent<DestroyByTime>().LifeTime = 0.5f;
        timed2 = w.create("Debris");
        timed2->addComponent<DestroyObject>().lifeTime = 1.0f;
        trigger(w, "Boundary", {0.0f, 0.0f, 0.0f}, Vec3(40.0f)).addComponent<DestroyByBoundary>();  // to z 20
        // At 20 units a second it is at z = 12 at the first check and at 22 at the second, with
        // the whole capsule past the edge at 20.
        mover = runner(w, {0.0f, 0.0f, 0.0f}, 20.0f);
    });
    game.runFor(0.6);
    // A reference reads false once its object is destroyed.
    EXPECT_FALSE(timed);
    EXPECT_TRUE(timed2);
    EXPECT_TRUE(mover) << "still inside the boundary";
    game.runFor(0.5);
    EXPECT_FALSE(timed2);
    EXPECT_FALSE(mover) << "it left the boundary";
}

TEST(DestroyByContact, ThePlayerBlowsUpWithItAndABoundaryObjectTouchesItHarmlessly) {
    struct Case {
        const char* tag;
        int explosions;
        int playerExplosions;
        // Checked against the visitor alone; whether the mine goes follows from the number of
        // explosions. An untagged visitor thus sets the mine off and stays.
        bool bothGo;
    } cases[] = {{"Player", 1, 1, true}, {"Boundary", 0, 0, false}, {"Untagged", 1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        TestGame game;
        int explosions = 0;
        int playerExplosions = 0;
        Ref<GameObject> mine, visitor;
        game.build([&](World& w) {
            DestroyByContact& d =
                trigger(w, "Mine", {0.0f, 0.0f, 0.0f}, Vec3(1.0f)).addComponent<DestroyByContact>();
            // The function given to a prefab runs for each copy made, so the counters tell how
            // many explosions were spawned.
            d.Explosions = Prefab("Explosion", [&](GameObject&) { ++explosions; });
            d.PlayerExplosions = Prefab("PlayerExplosion", [&](GameObject&) { ++playerExplosions; });
            mine = d.gameObject();
            // From z = -3 at 10 units a second the visitor reaches the mine after about 0.2 s and
            // would be past it by 0.6 s.
            visitor = runner(w, {0.0f, 0.0f, -3.0f}, 10.0f);
            // Replaces the "Player" tag that runner() sets, so the three cases differ in nothing
            // but the tag.
            visitor->setTag(c.tag);
        });
        game.runFor(0.6);
        EXPECT_EQ(explosions, c.explosions);
        EXPECT_EQ(playerExplosions, c.playerExplosions);
        EXPECT_EQ(!mine, c.explosions > 0) << "the mine goes whenever it blows up";
        EXPECT_EQ(!visitor, c.bothGo);
    }
}

}  // namespace
}  // namespace steelshift
