// The vehicle kit: a car driven by its input, the manager that picks and freezes cars, the engine note and
// the driving camera.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/vehicles/vehicle_camera.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "platform/vehicles/vehicle_sound.hpp"
#include "support/test_game.hpp"

namespace steelshift::testing {
namespace {

// What the on-screen wheel and pedals would write.
struct Pedals {
    // From -1 for full left to 1 for full right.
    float steering = 0.0f;
    // Positive values accelerate. Negative ones brake while the car rolls forwards and reverse it
    // once it has stopped.
    float throttle = 0.0f;
};

// Gives each test a game with physics and a flat road. Tests place cars with car(), change the
// Pedals they passed in, let game time run and then read the car back.
class VehicleTest : public ::testing::Test {
protected:
    // Physics is added before any collider or body is made. The road is 1 thick and centred at y =
    // -0.5, which puts its surface at y = 0 for a unit box.
    VehicleTest() : physics(game.engine().addService<Physics>(game.engine())) {
        world().object("Road").at({0.0f, -0.5f, 0.0f}).scaled({400.0f, 1.0f, 400.0f}).add<BoxCollider>();
    }

    World& world() { return game.world(); }

    /// A 1200 kg car at `position` facing +z, with controller, input (reading `pedals`) and sound.
    GameObject& car(std::string_view name, const Vec3& position, Pedals& pedals, bool enabled = true) {
        // Filled in by the build callback, so that the new object can be returned to the test.
        GameObject* made = nullptr;
        game.build([&](World& w) {
            GameObject& o = w.object(name).at(position);
            // The box is 0.6 high and centred 0.5 above the origin, so it spans 0.2 to 0.8. The
            // gap underneath leaves room for the wheels and springs to carry the car.
            o.addComponent<BoxCollider>(Vec3(1.8f, 0.6f, 4.0f)).setCenter({0.0f, 0.5f, 0.0f});
            o.addComponent<Rigidbody>().setMass(1200.0f);
            // The enabled flag covers the controller and the sound only. The input component stays
            // on either way, so a parked car still has pedals connected to it.
            o.addComponent<VehicleController>().setEnabled(enabled);
            auto& input = o.addComponent<VehicleInput>();
            // The lambda keeps a reference, so writing to the Pedals later steers the car without
            // another call. The Pedals must stay alive as long as frames are run.
            input.steeringSource = [&pedals] { return pedals.steering; };
            input.throttleSource = [&pedals] { return pedals.throttle; };
            o.addComponent<VehicleSound>().setEnabled(enabled);
            made = &o;
        });
        return *made;
    }

    static VehicleController& controller(GameObject& o) { return *o.getComponent<VehicleController>(); }
    // Degrees from +z towards +x: 0 is straight ahead and 90 is facing +x, so a right turn is
    // positive. The result wraps at 180, so a test must end before the car has turned half way
    // round.
    static float heading(const GameObject& o) {
        const Vec3 f = o.transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    // Must stay declared before physics: members are initialised in this order, and the
    // constructor takes the physics service from the engine of this game.
    TestGame game;
    Physics& physics;
};

TEST_F(VehicleTest, ACarSettlesOnItsWheelsAndAcceleratesUnderThrottle) {
    Pedals pedals;
    GameObject& c = car("Car", {0.0f, 1.0f, 0.0f}, pedals);
    // The car starts a metre up, so it needs this time to drop and for its springs to come to rest
    // before it is measured.
    game.runFor(1.5);
    EXPECT_EQ(controller(c).wheelsOnGround(), 4);
    const float restY = c.transform().position().y;
    EXPECT_GT(restY, 0.2f);  // held up by the springs, the body clear of the road
    EXPECT_NEAR(c.transform().position().z, 0.0f, 0.05f);

    pedals.throttle = 1.0f;
    game.runFor(3.0);
    EXPECT_GT(controller(c).speedKmh(), 25.0f);
    EXPECT_GT(c.transform().position().z, 10.0f);
    EXPECT_NEAR(c.transform().position().x, 0.0f, 0.3f);  // straight on
    EXPECT_NEAR(heading(c), 0.0f, 2.0f);
}

TEST_F(VehicleTest, TheSteeringValueTurnsTheCarItsWay) {
    struct Case {
        float steering;
        float turn;  // sign of the heading change: right is positive
    };
    // One set for each car, as all three drive at the same time in the same world and differ in
    // steering alone.
    Pedals pedals[3];
    const Case cases[] = {{1.0f, 1.0f}, {-1.0f, -1.0f}, {0.0f, 0.0f}};
    GameObject* cars[3];
    for (int i = 0; i < 3; ++i)
        cars[i] = &car("Car", {40.0f * static_cast<float>(i) - 40.0f, 1.0f, 0.0f}, pedals[i]);
    // Let all three land first, so that the steering acts on wheels that already touch the road.
    game.runFor(1.0);
    for (int i = 0; i < 3; ++i) {
        pedals[i].throttle = 0.6f;
        pedals[i].steering = cases[i].steering;
    }
    game.runFor(3.0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].steering);
        const float h = heading(*cars[i]);
        // The straight car gets its own check, since multiplying by a turn of 0 would make the
        // comparison below fail whatever the car did.
        if (cases[i].turn == 0.0f) {
            EXPECT_NEAR(h, 0.0f, 2.0f);
        } else {
            // Multiplying by the sign lets one check serve both directions: a heading of -45 with
            // turn -1 counts as 45. The same trick is used for the sideways distance from the
            // starting x.
            EXPECT_GT(h * cases[i].turn, 30.0f);
            // Turning right from +z moves the car towards +x.
            EXPECT_GT(
                (cars[i]->transform().position().x - (40.0f * static_cast<float>(i) - 40.0f)) * cases[i].turn,
                1.0f);
        }
    }
}

TEST_F(VehicleTest, NegativeThrottleBrakesToAStopThenReverses) {
    Pedals pedals;
    GameObject& c = car("Car", {0.0f, 1.0f, 0.0f}, pedals);
    game.runFor(1.0);
    pedals.throttle = 1.0f;
    game.runFor(3.0);
    const float cruising = controller(c).forwardSpeed();
    // Without real speed the braking checks below would mean little, so the test stops here if the
    // car has not got going.
    ASSERT_GT(cruising, 7.0f);

    pedals.throttle = -1.0f;
    const float brakeStart = c.transform().position().z;
    // Ends at the first moment the car is almost standing, before reverse can move it back and
    // spoil the measured distance.
    ASSERT_TRUE(game.runUntil([&] { return controller(c).forwardSpeed() < 0.5f; }, 5.0));
    // Braking, not reversing, brought it down: it kept going forwards meanwhile, and not far.
    EXPECT_GT(c.transform().position().z, brakeStart);
    // The distance to stop from speed v at deceleration a is v² / 2a. At 7 m/s and 3 m/s² that
    // allows 49 / 6, about 8.2 metres.
    EXPECT_LT(c.transform().position().z - brakeStart, cruising * cruising / 2.0f / 3.0f);  // over 3 m/s²

    const float stoppedAt = c.transform().position().z;
    game.runFor(3.0);
    EXPECT_LT(controller(c).forwardSpeed(), -2.0f);  // now in reverse
    EXPECT_LT(c.transform().position().z, stoppedAt - 2.0f);
    // The speed is signed, so in reverse it is negative. The limit is given as a positive number,
    // and 1 km/h of overshoot is allowed.
    EXPECT_GT(controller(c).speedKmh(), -controller(c).maxReverseSpeedKmh - 1.0f);
}

TEST_F(VehicleTest, ADisabledControllerParksTheCarAndASilentEngine) {
    Pedals pedals;
    GameObject& c = car("Car", {0.0f, 1.0f, 0.0f}, pedals, false);
    auto& sound = *c.getComponent<VehicleSound>();
    game.runFor(1.0);
    // Full throttle reaches the input while the controller is off, so the checks show that the
    // controller ignores it and not just that nobody pressed the pedal.
    pedals.throttle = 1.0f;
    game.runFor(2.0);
    EXPECT_NEAR(c.transform().position().z, 0.0f, 0.05f);
    EXPECT_EQ(controller(c).wheelsOnGround(), 4);  // still on its wheels
    EXPECT_FALSE(sound.playing());
    EXPECT_EQ(sound.volume(), 0.0f);

    controller(c).setEnabled(true);
    sound.setEnabled(true);
    // The throttle is still down from before; switching the components on is enough to set off,
    // with no new input.
    game.runFor(2.0);
    EXPECT_GT(c.transform().position().z, 3.0f);
    EXPECT_TRUE(sound.playing());
}

TEST_F(VehicleTest, TheEngineNoteRisesWithSpeed) {
    Pedals pedals;
    GameObject& c = car("Car", {0.0f, 1.0f, 0.0f}, pedals);
    auto& sound = *c.getComponent<VehicleSound>();
    game.runFor(1.0);
    const float idlePitch = sound.pitch();
    const float idleVolume = sound.volume();
    EXPECT_NEAR(idlePitch, sound.minPitch, 0.02f);
    EXPECT_NEAR(idleVolume, sound.idleVolume, 0.02f);

    pedals.throttle = 1.0f;
    // Each second is compared with the one before, starting from the idle note, so the pitch must
    // keep climbing and not merely end up higher.
    float lastPitch = idlePitch;
    for (int second = 0; second < 4; ++second) {
        game.runFor(1.0);
        EXPECT_GT(sound.pitch(), lastPitch);
        lastPitch = sound.pitch();
    }
    EXPECT_GT(sound.volume(), idleVolume);
    EXPECT_LE(sound.pitch(), sound.maxPitch);
}

class VehicleManagerTest : public VehicleTest {
protected:
    // Builds three disabled cars 12 metres apart and a manager that knows them. An empty source
    // leaves the choice to the stored key. The manager picks its car once frames run, so anything
    // that affects the choice must be set before that.
    void makeScene(std::function<int()> source) {
        for (int i = 0; i < 3; ++i)
            cars[i] = &car("Car blue_" + std::to_string(i + 1), {12.0f * static_cast<float>(i), 1.0f, 0.0f},
                           pedals, false);
        game.build([&](World& w) {
            GameObject& o = w.object("VehicleManager").tag(VehicleManager::kTag);
            manager = &o.addComponent<VehicleManager>();
            for (GameObject* c : cars) {
                // The two lists run in parallel: index i must mean the same car in both, since the
                // manager is given the object from one and the controller from the other.
                manager->vehicleObjects.emplace_back(c);
                manager->controlledVehicles.emplace_back(c->getComponent<VehicleController>());
            }
            manager->selectedPlayerSource = std::move(source);
        });
    }

    // Shared by all three cars, so only the state the manager gives them decides which one
    // responds.
    Pedals pedals;
    GameObject* cars[3] = {};
    VehicleManager* manager = nullptr;
};

// A stored index and the car expected to start. Values outside 0 to 2, and a key that was never
// written, fall back to car 0.
struct StartCase {
    std::optional<int> stored;  // nothing: the key was never written
    int started;
};

class VehicleManagerStart : public VehicleManagerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(VehicleManagerStart, StartsTheCarStoredUnderSelectedPlayerAndSwitchesTheOthersOff) {
    const StartCase c = GetParam();
    // Leave the key untouched when the case has no value: writing a 0 instead would hide the
    // difference between a missing key and a stored first car.
    if (c.stored) game.store().SetInt(VehicleManager::kSelectedPlayerKey, *c.stored);
    makeScene({});
    game.runFrames(1);

    // Looks the manager up by the literal text of its tag, so a change to the constant alone is
    // noticed here.
    EXPECT_EQ(world().findWithTag("VManager"), &manager->gameObject());
    EXPECT_EQ(manager->currentIndex(), c.started);
    EXPECT_EQ(manager->currentVehicle(), cars[c.started]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cars[i]->activeSelf(), i == c.started) << "car " << i;
    // The cars were built with controller and sound off, so finding them on shows that the manager
    // enabled them.
    EXPECT_TRUE(controller(*cars[c.started]).enabled());
    EXPECT_TRUE(cars[c.started]->getComponent<VehicleSound>()->playing());
    // An index that had to be replaced must be logged with the value found in the store, such as
    // 7, not with the 0 used in its place.
    if (c.stored && *c.stored != c.started) {
        EXPECT_TRUE(game.logged("SelectedPlayer = " + std::to_string(*c.stored)));
    }

    // The started car is the drivable one.
    pedals.throttle = 1.0f;
    game.runFor(2.0);
    EXPECT_GT(cars[c.started]->transform().position().z, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Stored, VehicleManagerStart,
                         ::testing::Values(StartCase{2, 2}, StartCase{1, 1}, StartCase{0, 0},
                                           StartCase{std::nullopt, 0}, StartCase{7, 0}, StartCase{-1, 0}),
                         [](const ::testing::TestParamInfo<StartCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so -1 is written as minus_1.
                             if (!param.param.stored) return std::string("never_written");
                             const int v = *param.param.stored;
                             return (v < 0 ? "minus_" : "") + std::to_string(v < 0 ? -v : v);
                         });

TEST_F(VehicleManagerTest, ASourceSetOnTheManagerTakesThePlaceOfTheStore) {
    // The store and the source name different cars, so the result tells which of the two was used.
    game.store().SetInt(VehicleManager::kSelectedPlayerKey, 2);
    makeScene([] { return 1; });
    game.runFrames(1);
    EXPECT_EQ(manager->currentIndex(), 1);
    EXPECT_TRUE(cars[1]->activeSelf());
    EXPECT_FALSE(cars[2]->activeSelf());
}

TEST_F(VehicleManagerTest, SelectOffFreezesTheCurrentCarAndSelectOnReleasesIt) {
    makeScene([] { return 1; });
    GameObject& c = *cars[1];
    Rigidbody& rb = *c.getComponent<Rigidbody>();
    game.runFor(1.0);
    pedals.throttle = 1.0f;
    game.runFor(2.0);
    // The car has to be moving, or standing still after the freeze would prove nothing.
    ASSERT_GT(controller(c).forwardSpeed(), 3.0f);

    manager->selectoffvehicle();
    EXPECT_TRUE(rb.isKinematic());
    const Vec3 frozen = c.transform().position();
    game.runFor(2.0);  // throttle still down
    // Compared exactly: a kinematic body is not moved by forces, so even slight drift would be
    // wrong.
    EXPECT_EQ(c.transform().position(), frozen);

    manager->selectonvehicle();
    EXPECT_FALSE(rb.isKinematic());
    game.runFor(2.0);
    // The throttle was held all along, so the released car drives on from where it was frozen.
    EXPECT_GT(c.transform().position().z, frozen.z + 2.0f);
    EXPECT_NEAR(c.transform().position().y, frozen.y, 0.1f);  // back on its wheels, not dropped
}

TEST_F(VehicleManagerTest, FreezingActsOnWhateverCarHoldsTheCurrentSlot) {
    makeScene([] { return 0; });
    // Lets the manager start car 0 before its slot is given to another car.
    game.runFrames(1);
    // The car taken in the open world goes into slot 0.
    Pedals other;
    GameObject& taken = car("Taken", {-20.0f, 1.0f, 0.0f}, other);
    // Both lists are changed together to keep slot 0 describing a single car. The manager has to
    // read the slot at the time of the call; a car remembered from the start would freeze cars[0]
    // instead.
    manager->vehicleObjects[0] = taken;
    manager->controlledVehicles[0] = taken.getComponent<VehicleController>();
    manager->selectoffvehicle();
    EXPECT_TRUE(taken.getComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(cars[0]->getComponent<Rigidbody>()->isKinematic());

    // An empty slot is tolerated.
    manager->vehicleObjects[0].reset();
    manager->selectonvehicle();
    // With its slot empty, the call has no car to release, so the one frozen earlier stays as it
    // was.
    EXPECT_TRUE(taken.getComponent<Rigidbody>()->isKinematic());
}

TEST_F(VehicleTest, FixedModeStandsAtItsPointAndLooksAtTheTarget) {
    Pedals pedals;
    GameObject& c = car("Car", {0.0f, 1.0f, 0.0f}, pedals);
    GameObject& point = world().object("endcam").at({10.0f, 6.0f, -8.0f});
    GameObject& cameraObject = world().object("Main Camera").tag("MainCamera");
    auto& camera = cameraObject.addComponent<VehicleCamera>();
    camera.target = c.transform();
    camera.setMode(VehicleCamera::Mode::Fixed, &point.transform());
    pedals.throttle = 1.0f;
    // Checked again after each second as the car drives off, so the camera has to keep turning
    // while its position stays exactly at the point.
    for (int i = 0; i < 3; ++i) {
        game.runFor(1.0);
        const Transform& t = cameraObject.transform();
        EXPECT_EQ(t.position(), point.transform().position());
        const Vec3 toCar = glm::normalize(c.transform().position() - t.position());
        // A dot product of 0.9999 between unit vectors is an angle of about 0.8 degrees.
        EXPECT_GT(glm::dot(t.forward(), toCar), 0.9999f);
    }
}

TEST_F(VehicleTest, SmoothFollowTrailsBehindTheTargetAtItsHeightAndDistance) {
    Pedals pedals;
    GameObject& c = car("Car", {0.0f, 1.0f, 0.0f}, pedals);
    // Starts well off to the side and far above its goal, which is roughly 4 above the car, so
    // that the damping can be seen in the first frame.
    GameObject& cameraObject = world().object("Main Camera").at({30.0f, 20.0f, 30.0f});
    auto& camera = cameraObject.addComponent<VehicleCamera>();
    camera.target = c.transform();
    camera.height = 4.0f;
    camera.distance = 8.0f;
    game.runFrames(1);
    // Damped: one frame moves it only part of the way down.
    const float firstY = cameraObject.transform().position().y;
    EXPECT_LT(firstY, 20.0f);
    EXPECT_GT(firstY, 10.0f);

    pedals.throttle = 0.7f;
    // Long enough for the damped height and direction to catch up, while the car is still moving
    // at the end.
    game.runFor(6.0);
    const Vec3 car = c.transform().position();
    const Vec3 cam = cameraObject.transform().position();
    // The height is left out because the distance setting is measured along the ground. It must
    // hold to a millimetre behind a moving car, whereas the damped height gets a tolerance of 0.2.
    const Vec3 behind{car.x - cam.x, 0.0f, car.z - cam.z};
    EXPECT_NEAR(glm::length(behind), 8.0f, 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(behind), c.transform().forward()), 0.99f);  // behind the car
    EXPECT_NEAR(cam.y, car.y + 4.0f, 0.2f);
    EXPECT_GT(glm::dot(cameraObject.transform().forward(), glm::normalize(car - cam)), 0.9999f);
}

}  // namespace
}  // namespace steelshift::testing
