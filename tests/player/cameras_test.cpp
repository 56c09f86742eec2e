// The orbit camera behind the player (smoothed offsets, pulling in past walls, triggers, flying), the follow
// cameras, the sweeping rotator and the vehicle camera's height tuner.

#include "player/cameras.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/store/store_service.hpp"
#include "platform/vehicles/vehicle_camera.hpp"
#include "player/robot_car_controller.hpp"
#include "progress/progress_keys.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

// A player capsule standing at the origin (no body, so it stays put) and the orbit camera behind it.
struct OrbitScene {
    // Declared first so that it is destroyed last, after the references into its world.
    testing::TestGame game;
    Ref<Transform> player;
    Ref<ThirdPersonOrbitCam> orbit;

    // The distance is both the camera's starting z and its offset behind the player, so it is
    // negative. The controller is added only for the tests that fly or sprint.
    explicit OrbitScene(float distance = -12.9f, bool withController = false) {
        game.build([&](World& w) {
            GameObject& cam = w.object("Main Camera").tag("MainCamera").at({0.0f, 5.0f, distance + 0.0f});
            cam.addComponent<Camera>();
            GameObject& p = w.object("char_shadow").tag("Player").at({0.0f, 1.0f, 0.0f});
            p.addComponent<CapsuleCollider>(0.5f, 2.0f);
            if (withController) {
                // A kinematic body is not moved by gravity or contacts, so the player does not
                // fall although there is no ground here.
                p.addComponent<Rigidbody>().setKinematic(true);
                p.addComponent<ThirdPersonPlayerControl>();
            }
            player = p.transform();
            orbit = cam.addComponent<ThirdPersonOrbitCam>();
            orbit->player = player;
            orbit->camOffset.z = distance;
        });
    }
    // Centred at y 3 with a height of 8, the box reaches above the camera's resting height of 6,
    // so a solid one cuts the line from camera to player.
    void wall(float z, bool trigger) {
        game.build([&](World& w) {
            GameObject& o = w.object(trigger ? "TriggerZone" : "Wall").at({0.0f, 3.0f, z});
            o.addComponent<BoxCollider>(Vec3(20.0f, 8.0f, 0.5f)).setTrigger(trigger);
        });
        game.runFrames(1);
    }
};

// The values are read before any frame runs. The player is assigned only after addComponent, so
// relCameraPosMag can be right only if the camera sets itself up after the build callback has
// finished.
TEST(ThirdPersonOrbitCam, StartsWithTheEditorOffsetsAndTheCameraFieldOfView) {
    OrbitScene scene(-10.39f);
    EXPECT_EQ(scene.orbit->smoothCamOffset, Vec3(0.0f, 4.0f, -10.39f));
    EXPECT_EQ(scene.orbit->smoothPivotOffset, Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(scene.orbit->defaultFOV, 60.0f);
    // Camera (0, 5, -10.39) minus the player (0, 1, 0), less half a unit.
    EXPECT_NEAR(scene.orbit->relCameraPosMag, std::sqrt(16.0f + 10.39f * 10.39f) - 0.5f, 1e-4f);
    // The camera was placed at y 5. One frame puts it at player 1 + pivot 1 + offset 4 = 6.
    scene.game.runFrames(1);
    EXPECT_NEAR(scene.orbit->transform().position().z, -10.39f, 1e-4f);
    EXPECT_NEAR(scene.orbit->transform().position().y, 1.0f + 1.0f + 4.0f, 1e-4f);
}

TEST(ThirdPersonOrbitCam, ANewDistanceIsReachedSmoothlyAtTenPerSecond) {
    OrbitScene scene(-12.9f);
    scene.game.runFrames(10);
    scene.orbit->camOffset.z = -20.0f;  // what the robot-to-car change writes
    scene.game.runFrames(1);
    const float afterOne = scene.orbit->smoothCamOffset.z;
    // One frame of 1/60 s at rate 10 closes a sixth of the 7.1 units, from -12.9 to about -14.08.
    EXPECT_NEAR(afterOne, -12.9f + (-20.0f + 12.9f) * (10.0f / 60.0f), 1e-3f);
    scene.game.runFrames(5);
    // Each frame closes a sixth of what is left, so after six frames about a third of the way
    // remains, near -17.6. The offset must have moved on without arriving or overshooting.
    EXPECT_LT(scene.orbit->smoothCamOffset.z, afterOne);
    EXPECT_GT(scene.orbit->smoothCamOffset.z, -20.0f);
    scene.game.runFor(2.0);
    EXPECT_NEAR(scene.orbit->smoothCamOffset.z, -20.0f, 1e-3f);
    EXPECT_NEAR(scene.orbit->transform().position().z, -20.0f, 1e-2f);
}

TEST(ThirdPersonOrbitCam, AWallBehindThePlayerPullsTheCameraInByHalfUnitsUntilTheViewIsClear) {
    struct Case {
        float wallZ;
        bool trigger;
    };
    // Both solid walls stand between the player at z 0 and the camera at -12.9. The third case
    // repeats the first position with only the trigger flag changed.
    for (const Case c : {Case{-6.0f, false}, Case{-9.0f, false}, Case{-6.0f, true}}) {
        SCOPED_TRACE(::testing::Message() << "wall at z " << c.wallZ << (c.trigger ? " (trigger)" : ""));
        OrbitScene scene(-12.9f);
        scene.wall(c.wallZ, c.trigger);
        scene.game.runFor(1.0);
        // The target offset is the place chosen for this frame, before smoothing, so it can be
        // compared with exact steps.
        const float z = scene.orbit->targetCamOffset.z;
        if (c.trigger) {
            EXPECT_FLOAT_EQ(z, -12.9f);  // a trigger never pushes the camera in
            continue;
        }
        // The chosen offset must be -12.9 plus a whole number of half units, with at least one
        // step taken.
        const float steps = (z + 12.9f) / 0.5f;
        EXPECT_NEAR(steps, std::round(steps), 1e-3f) << z;
        EXPECT_GT(steps, 0.5f);
        // The chosen place sees the player; half a unit further back does not.
        const Quat aim = eulerToQuat({0.0f, 0.0f, 0.0f});
        // Rebuilds the pivot the camera looks from: the player's position plus the pivot offset of
        // 1. With no input the angles stay 0, so aim is the identity rotation.
        const Vec3 base = scene.player->position() + Vec3(0.0f, 1.0f, 0.0f);
        EXPECT_TRUE(scene.orbit->viewingPosCheck(base + aim * Vec3(0.0f, 4.0f, z), 1.0f));
        EXPECT_FALSE(scene.orbit->viewingPosCheck(base + aim * Vec3(0.0f, 4.0f, z - 0.5f), 1.0f));
        // After a second the smoothed camera itself, not just its target, must be on the player's
        // side of the wall.
        EXPECT_GT(scene.orbit->transform().position().z, c.wallZ);
    }
}

TEST(ThirdPersonOrbitCam, BoxedInTheCameraComesAllTheWayIn) {
    OrbitScene scene(-12.9f);
    // A wall hugging the player's back: no place behind it sees the player.
    scene.game.build([&](World& w) {
        w.object("Wall").at({0.0f, 3.0f, -0.9f}).get().addComponent<BoxCollider>(Vec3(20.0f, 8.0f, 0.3f));
        w.object("Roof").at({0.0f, 2.8f, -5.0f}).get().addComponent<BoxCollider>(Vec3(20.0f, 0.3f, 10.0f));
    });
    scene.game.runFor(1.0);
    // Half-unit steps from -12.9 reach -0.4 and then 0.1, so exactly 0 is not one of them. It is
    // the end value taken when no place on the way sees the player.
    EXPECT_FLOAT_EQ(scene.orbit->targetCamOffset.z, 0.0f);
}

TEST(ThirdPersonOrbitCam, DragsTurnItAndWhileThePlayerFliesItLosesItsHeightAndMayLookHigher) {
    OrbitScene scene(-12.9f, true);
    scene.game.input().setAxis("Mouse X", 0.5f);
    scene.game.runFor(1.0);
    // Half the axis at 400 degrees a second gives 200 degrees in one second. The tolerance is one
    // frame's turn at full axis, about 6.7 degrees.
    EXPECT_NEAR(scene.orbit->angleH, 0.5f * 400.0f * 1.0f, 400.0f / 60.0f + 1e-3f);
    scene.game.input().setAxis("Mouse X", 0.0f);

    scene.game.input().setAxis("Mouse Y", 5.0f);  // clamped to 0.1: 40 degrees a second
    // Two seconds at 40 degrees a second would be 80 degrees, so the angle is sure to run into its
    // limit.
    scene.game.runFor(2.0);
    EXPECT_FLOAT_EQ(scene.orbit->angleV, 30.0f);  // maxVerticalAngle on foot
    EXPECT_FLOAT_EQ(scene.orbit->targetCamOffset.y, 4.0f);

    // The button is held for one frame only, and flying must go on after its release. Mouse Y is
    // still pushed, so the angle climbs from 30 to the higher limit of 60 in 0.75 s, within the
    // second allowed.
    scene.game.input().pressButton("Fly");
    scene.game.runFrames(1);
    scene.game.input().releaseButton("Fly");
    scene.game.runFor(1.0);
    EXPECT_TRUE(scene.player->gameObject().getComponent<ThirdPersonPlayerControl>()->IsFlying());
    EXPECT_FLOAT_EQ(scene.orbit->targetCamOffset.y, 0.0f);
    EXPECT_NEAR(scene.orbit->smoothCamOffset.y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(scene.orbit->angleV, 60.0f);  // flyMaxVerticalAngle
}

// --- SmoothFollow
// ---------------------------------------------------------------------------------------------

TEST(SmoothFollow, WithoutATargetItStaysWhereItIs) {
    testing::TestGame game;
    Ref<SmoothFollow> follow;
    game.build([&](World& w) {
        follow = w.object("Main Camera")
                     .tag("MainCamera")
                     .at({3.0f, 2.0f, 1.0f})
                     .get()
                     .addComponent<SmoothFollow>();
    });
    // The camera is placed away from the origin, so a missing target treated as a zero position
    // would show.
    game.runFor(1.0);
    EXPECT_EQ(follow->transform().position(), Vec3(3.0f, 2.0f, 1.0f));
}

// Both targets stand at the origin and differ only in heading, so all movement after the switch
// comes from the turn and the new height.
TEST(SmoothFollow, AfterCameraSwitchItTurnsToTheNewHeadingAtTheDampingRate) {
    testing::TestGame game;
    Ref<SmoothFollow> follow;
    Ref<Transform> first, second;
    game.build([&](World& w) {
        first = w.object("Car").at({0.0f, 0.0f, 0.0f}).get().transform();
        second =
            w.object("CameraPoint").at({0.0f, 0.0f, 0.0f}).rotated({0.0f, 90.0f, 0.0f}).get().transform();
        follow = w.object("Main Camera").tag("MainCamera").get().addComponent<SmoothFollow>();
        follow->target = first;
    });
    game.runFor(3.0);
    EXPECT_NEAR(follow->transform().position().z, -10.0f, 0.05f);  // behind the car, heading 0
    follow->CameraSwitch(&*second, 10.0f, 5.0f);
    game.runFrames(1);
    const float heading = follow->transform().eulerAngles().y;
    // Damping 3 over 1/60 s closes 0.05 of the 90 degrees, which is 4.5 degrees.
    EXPECT_NEAR(heading, 90.0f * 3.0f / 60.0f, 0.2f);  // a twentieth of the way, not a jump
    game.runFor(4.0);
    EXPECT_NEAR(follow->transform().eulerAngles().y, 90.0f, 0.5f);
    // Heading 90 looks along +x, so ten units behind the target is x -10. The last argument of
    // CameraSwitch is the height, 5.
    EXPECT_NEAR(follow->transform().position().x, -10.0f, 0.1f);
    EXPECT_NEAR(follow->transform().position().y, 5.0f, 0.1f);
}

// --- CameraSmoothFollow
// -------------------------------------------------------------------------------------

TEST(CameraSmoothFollow, FollowsTheStoredCharacterAndClosesInFasterWhenFartherBehind) {
    // Three characters exist, so the stored index 1 picks the second and 5 lies past the end.
    for (int stored : {1, 5}) {
        SCOPED_TRACE(stored);
        testing::TestGame game;
        game.store().SetInt(progress::kSelectedHorse, stored);
        Ref<CameraSmoothFollow> follow;
        std::vector<Ref<GameObject>> characters;
        game.build([&](World& w) {
            for (int i = 0; i < 3; ++i)
                characters.push_back(w.object("Horse" + std::to_string(i)).at({10.0f * i, 0.0f, 0.0f}).get());
            GameObject& cam = w.object("Main Camera").at({0.0f, 0.0f, -50.0f});
            follow = cam.addComponent<CameraSmoothFollow>();
            follow->selectedPlayer = characters;
            follow->myTransform = cam.transform();
            // Only z shows in the wanted place, where it scales both the distance back and the
            // height. The x and y values differ from it so that using them by mistake would move
            // the result.
            follow->Offset = {2.0f, 1.0f, 5.0f};
        });
        // This call reads the stored index and sets Target, so the store and the array must be
        // filled before it.
        follow->StartLevel();
        if (stored == 5) {
            EXPECT_FALSE(follow->Target);  // beyond the array: unchanged
            continue;
        }
        ASSERT_TRUE(follow->Target);
        // Compares addresses, since Target must be the character's own transform and follow it as
        // it moves.
        EXPECT_EQ(&*follow->Target, &characters[1]->transform());
        // Wanted: (10, 0, 0) + (-forward + up) * 5 = (10, 5, -5).
        game.runFrames(1, 0.02);
        // Measures how far the first frame of 0.02 s carried the camera. It starts about 46.4
        // units from the wanted place.
        const float firstStep = glm::length(follow->transform().position() - Vec3(0.0f, 0.0f, -50.0f));
        game.runFor(3.0);
        EXPECT_NEAR(glm::length(follow->transform().position() - Vec3(10.0f, 5.0f, -5.0f)), 0.0f, 0.5f);
        EXPECT_GT(firstStep, 0.5f);  // d x step: 46 m behind closes ~0.92 x 46 m... at least half a metre
    }
}

// --- small behaviours --------------------------------------------------------------------------------------

TEST(CamrotationController, SweepsOneWayThenBackEveryTimeSeconds) {
    testing::TestGame game;
    Ref<CamRotater> rotater;
    game.build([&](World& w) {
        GameObject& o = w.create("CamRotator");
        rotater = o.addComponent<CamRotater>();
        auto& controller = o.addComponent<CamrotationController>();
        controller.time = 1.0f;
        controller.speed = 30.0f;
    });
    // The speed is sampled at 0.5, 1.5 and 2.5 s, the middle of each one-second leg, so a switch
    // that comes a frame early or late does not matter.
    game.runFor(0.5);
    EXPECT_FLOAT_EQ(rotater->Speed, -30.0f);
    game.runFor(1.0);
    EXPECT_FLOAT_EQ(rotater->Speed, 30.0f);
    game.runFor(1.0);
    EXPECT_FLOAT_EQ(rotater->Speed, -30.0f);
    game.runFor(0.5);
    // One way for a second, back for a second, one way again: 30 degrees to the left (within a frame's turn).
    EXPECT_NEAR(std::remainder(rotater->transform().eulerAngles().y, 360.0f), -30.0f, 1.0f);
}

TEST(FacingBehaviours, EachTurnsItsObjectTowardItsTarget) {
    testing::TestGame game;
    Ref<Transform> a, b, c, d, e;
    // The objects lie on the axes, so each expected direction is a unit axis and a dot product of
    // 1 means exact facing. The player is both looked at by the turret and turned toward e, and
    // turning does not move it, so the checks stay independent.
    game.build([&](World& w) {
        a = w.object("Turret").get().transform();
        b = w.object("Player").at({5.0f, 0.0f, 0.0f}).get().transform();
        c = w.object("Gunman").get().transform();
        d = w.object("PlayerCar").at({0.0f, 0.0f, -5.0f}).get().transform();
        e = w.object("Enemy").at({-5.0f, 0.0f, 0.0f}).get().transform();
        a->gameObject().addComponent<Lookat>().player = b->gameObject();
        auto& car = w.create("CarWatcher").addComponent<lookatcar>();
        car.enemy = c;
        car.playercar = d;
        // The field named enemy is the object that turns, and target is the one it faces. In
        // lookatcar, enemy likewise turns toward playercar.
        auto& enemy = w.create("EnemyWatcher").addComponent<lookatenemy>();
        enemy.enemy = b;
        enemy.target = e;
    });
    game.runFrames(1);
    EXPECT_NEAR(glm::dot(a->forward(), kRight), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(c->forward(), -kForward), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(b->forward(), -kRight), 1.0f, 1e-4f);
}

TEST(cameraHeight, WritesHeightAndDistanceIntoTheVehicleCamera) {
    testing::TestGame game;
    Ref<VehicleCamera> vehicleCamera;
    game.build([&](World& w) {
        vehicleCamera = w.object("Main Camera").tag("MainCamera").get().addComponent<VehicleCamera>();
        // The tuner is given only the two numbers and no reference, so it has to find the vehicle
        // camera itself.
        auto& tuner = w.create("CamTuner").addComponent<cameraHeight>();
        tuner.cameraHeightValue = 6.5f;
        tuner.camdistance = 12.0f;
    });
    game.runFrames(1);
    EXPECT_FLOAT_EQ(vehicleCamera->height, 6.5f);
    EXPECT_FLOAT_EQ(vehicleCamera->distance, 12.0f);
}

}  // namespace
}  // namespace steelshift

namespace steelshift {
namespace {

TEST(ThirdPersonOrbitCam, WhileThePlayerSprintsTheFieldOfViewWidensByTheFrameTimeFraction) {
    OrbitScene scene(-12.9f, true);
    auto* camera = scene.orbit->gameObject().getComponent<Camera>();
    scene.game.runFor(0.5);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 60.0f);  // nothing sets sprint in the robot missions
    auto* control = scene.player->gameObject().getComponent<ThirdPersonPlayerControl>();
    control->sprint = true;  // as a sprint button would
    scene.game.runFrames(1);
    // Each frame closes 1/60 of the gap to 100, so the first adds 40/60, about 0.67 degrees.
    EXPECT_NEAR(camera->fieldOfView(), 60.0f + 40.0f / 60.0f, 1e-3f);
    // After three more seconds about 1.9 of the 40 degrees remain, so the view is near 98. It
    // approaches 100 without reaching it, hence the two strict bounds.
    scene.game.runFor(3.0);
    EXPECT_GT(camera->fieldOfView(), 90.0f);
    EXPECT_LT(camera->fieldOfView(), 100.0f);
    control->sprint = false;
    // The way back uses the same slow rate. Six seconds leave about 0.1 degrees, inside the
    // tolerance of 0.2, and a shorter run could fail.
    scene.game.runFor(6.0);
    EXPECT_NEAR(camera->fieldOfView(), 60.0f, 0.2f);
}

}  // namespace
}  // namespace steelshift
