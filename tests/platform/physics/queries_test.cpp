// Ray casts, camera rays and collider bounds.

#include <cmath>

#include "physics_fixture.hpp"

namespace steelshift::testing {
namespace {

const Ray kAlongZ{{0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

TEST_F(PhysicsTest, ARayHitsTheNearestColliderWithinItsLength) {
    wall("Far", {0.0f, 5.0f, 15.0f}, Vec3(1.0f));
    GameObject& near = wall("Near", {0.0f, 5.0f, 5.0f}, Vec3(1.0f));
    wall("Middle", {0.0f, 5.0f, 10.0f}, Vec3(1.0f));
    steps(1);

    const auto hit = physics.raycast(kAlongZ, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->transform().gameObject(), &near);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);  // the face turned towards the ray
    EXPECT_EQ(hit->rigidbody(), nullptr);

    // The length is a hard limit.
    EXPECT_FALSE(physics.raycast(kAlongZ, 4.4f));
    EXPECT_TRUE(physics.raycast(kAlongZ, 4.6f));
    EXPECT_TRUE(physics.raycast(kAlongZ));  // no limit
    EXPECT_FALSE(physics.raycast(kAlongZ, 0.0f));
    EXPECT_FALSE(physics.raycast({{0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, -1.0f}}, 100.0f));
}

TEST_F(PhysicsTest, RaysSeeTriggersUnlessAskedNotTo) {
    GameObject& volume = wall("Volume", {0.0f, 5.0f, 3.0f}, Vec3(1.0f), true);
    GameObject& solid = wall("Solid", {0.0f, 5.0f, 6.0f}, Vec3(1.0f));
    steps(1);
    const auto seen = physics.raycast(kAlongZ, 20.0f);
    ASSERT_TRUE(seen);
    EXPECT_EQ(&seen->collider->gameObject(), &volume);
    const auto through = physics.raycast(kAlongZ, 20.0f, true);
    ASSERT_TRUE(through);
    EXPECT_EQ(&through->collider->gameObject(), &solid);
}

TEST_F(PhysicsTest, ARayStartingInsideAColliderMissesIt) {
    // The grounded test of a character: a short ray down from its centre must find the ground, not itself.
    GameObject& hero = world().object("Hero").at({0.0f, 1.0f, 0.0f});
    hero.addComponent<CapsuleCollider>(0.4f, 2.0f);
    hero.addComponent<Rigidbody>().setConstraints(RigidbodyConstraints::FreezeAll);
    steps(1);
    const auto hit = physics.raycast({{0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 1.1f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, groundCollider);
    EXPECT_NEAR(hit->distance, 1.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    // Shorter than the way to the ground: nothing, not the capsule around the start.
    EXPECT_FALSE(physics.raycast({{0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 0.9f));

    // The same from inside a static box and a sphere: the ray goes on to what lies beyond.
    wall("Crate", {0.0f, 5.0f, 0.0f}, Vec3(2.0f));
    world().object("Bubble").at({0.0f, 5.0f, 2.5f}).add<SphereCollider>(0.5f);
    GameObject& beyond = wall("Beyond", {0.0f, 5.0f, 6.0f}, Vec3(1.0f));
    steps(1);
    const auto out = physics.raycast(kAlongZ, 20.0f);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->collider->gameObject().name(), "Bubble");
    const auto fromBubble = physics.raycast({{0.0f, 5.0f, 2.5f}, kForward}, 20.0f);
    ASSERT_TRUE(fromBubble);
    EXPECT_EQ(&fromBubble->collider->gameObject(), &beyond);
    EXPECT_NEAR(fromBubble->distance, 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, ARayNamesThePartOfABodyItHit) {
    GameObject& truck = world().object("Truck").at({0.0f, 5.0f, 10.0f});
    Rigidbody& rb = truck.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    truck.addComponent<BoxCollider>(Vec3(2.0f, 1.0f, 4.0f));
    GameObject& cab = world().object("Cab", &truck.transform()).at({3.0f, 0.0f, 0.0f});
    auto& cabCollider = cab.addComponent<BoxCollider>();
    steps(1);
    const auto hit = physics.raycast({{3.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &cabCollider);
    EXPECT_EQ(hit->rigidbody(), &rb);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsTest, RaysMissWhatIsOutOfTheWorldAndFindWhatMoved) {
    GameObject& door = wall("Door", {0.0f, 5.0f, 5.0f}, Vec3(1.0f));
    steps(1);
    door.getComponent<Collider>()->setEnabled(false);
    EXPECT_FALSE(physics.raycast(kAlongZ, 20.0f));
    door.getComponent<Collider>()->setEnabled(true);
    door.setActive(false);
    EXPECT_FALSE(physics.raycast(kAlongZ, 20.0f));
    door.setActive(true);
    ASSERT_TRUE(physics.raycast(kAlongZ, 20.0f));

    // Moved by level code: seen at the new place after the next step.
    door.transform().setPosition({0.0f, 5.0f, 8.0f});
    steps(1);
    const auto hit = physics.raycast(kAlongZ, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
    // Resized: the new face at once.
    door.getComponent<BoxCollider>()->setSize(Vec3(3.0f));
    EXPECT_NEAR(physics.raycast(kAlongZ, 20.0f)->distance, 6.5f, 1e-3f);
}

TEST(ScreenPointToRay, GoesThroughThePixelAtTheCamerasFieldOfView) {
    const Vec2 screen{800.0f, 600.0f};
    const float fov = 60.0f;
    // Straight ahead through the centre.
    const Ray centre = screenPointToRay({1.0f, 2.0f, 3.0f}, kIdentity, fov, screen, {400.0f, 300.0f});
    EXPECT_NEAR(glm::length(centre.direction - kForward), 0.0f, 1e-6f);
    EXPECT_EQ(centre.origin, Vec3(1.0f, 2.0f, 3.0f));
    // The top edge is half the field of view up; the right edge follows the aspect ratio.
    const Ray top = screenPointToRay({}, kIdentity, fov, screen, {400.0f, 600.0f});
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 30.0f, 1e-3f);
    const Ray right = screenPointToRay({}, kIdentity, fov, screen, {800.0f, 300.0f});
    EXPECT_NEAR(right.direction.x / right.direction.z, std::tan(glm::radians(30.0f)) * 800.0f / 600.0f,
                1e-5f);
    // Bottom-left pixel origin: low x is left, low y is down.
    const Ray corner = screenPointToRay({}, kIdentity, fov, screen, {0.0f, 0.0f});
    EXPECT_LT(corner.direction.x, 0.0f);
    EXPECT_LT(corner.direction.y, 0.0f);
    // The camera's turn applies; the start moves onto the near plane.
    const Quat right90 = angleAxis(90.0f, kUp);
    const Ray turned = screenPointToRay({}, right90, fov, screen, {400.0f, 300.0f}, 0.5f);
    EXPECT_NEAR(turned.direction.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.origin.x, 0.5f, 1e-5f);
}

TEST_F(PhysicsTest, ACameraRayThroughTheCentreHitsWhatTheCameraFaces) {
    GameObject& target = wall("Target", {0.0f, 1.0f, 20.0f}, Vec3(2.0f));
    steps(1);
    const Vec3 eye{0.0f, 11.0f, 0.0f};
    const Quat look = lookRotation(Vec3(0.0f, 1.0f, 20.0f) - eye);
    const auto hit = physics.raycast(screenPointToRay(eye, look, 60.0f, {1280, 720}, {640, 360}), 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &target);
}

TEST_F(PhysicsTest, BoundsFollowShapeScaleAndTurn) {
    GameObject& o = world()
                        .object("Shape")
                        .at({1.0f, 2.0f, 3.0f})
                        .scaled({2.0f, 1.0f, 1.0f})
                        .rotated({0.0f, 90.0f, 0.0f});
    auto& boxShape = o.addComponent<BoxCollider>(Vec3(1.0f, 2.0f, 3.0f));
    boxShape.setCenter({0.5f, 0.0f, 0.0f});
    auto& sphere = o.addComponent<SphereCollider>(0.5f);
    auto& capsule = o.addComponent<CapsuleCollider>(0.25f, 2.0f, Axis::X);

    // Scaled 2 along local x, then turned so local x points along world -z.
    const Bounds b = boxShape.bounds();
    EXPECT_NEAR(glm::length(b.center - Vec3(1.0f, 2.0f, 2.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(b.extents - Vec3(1.5f, 1.0f, 1.0f)), 0.0f, 1e-5f);
    EXPECT_TRUE(b.contains({2.4f, 2.9f, 1.1f}));
    EXPECT_FALSE(b.contains({2.6f, 2.0f, 2.0f}));
    EXPECT_NEAR(glm::length(sphere.bounds().extents - Vec3(1.0f)), 0.0f, 1e-5f);  // radius × largest scale
    // A capsule 4 long (2 × scale 2) along world z, radius 0.25.
    EXPECT_NEAR(glm::length(capsule.bounds().extents - Vec3(0.25f, 0.25f, 2.0f)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace steelshift::testing
