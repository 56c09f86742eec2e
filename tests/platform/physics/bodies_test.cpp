// Rigid bodies: gravity, rest, constraints, kinematic pushing, force modes, and the transform kept in step
// with the body both ways.

#include <cmath>

#include "physics_fixture.hpp"

namespace steelshift::testing {
namespace {

constexpr float kStep = 0.02f;

TEST_F(PhysicsTest, ABodyFallsAndComesToRestOnTheGround) {
    GameObject& crate = box("Crate", {0.0f, 5.0f, 0.0f});
    seconds(0.5f);
    // Free fall for half a second: y = 5 - g t² / 2 ≈ 3.8, written to the transform by the step.
    EXPECT_NEAR(crate.transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_LT(body(crate).velocity().y, -4.0f);

    seconds(4.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);  // half its size above the ground
    EXPECT_LT(glm::length(body(crate).velocity()), 0.05f);
    EXPECT_NEAR(crate.transform().position().x, 0.0f, 0.01f);
}

TEST_F(PhysicsTest, WithoutGravityABodyFloatsAndKeepsItsVelocity) {
    GameObject& floater = ball("Floater", {0.0f, 5.0f, 0.0f});
    body(floater).setUseGravity(false);
    seconds(2.0f);
    EXPECT_NEAR(floater.transform().position().y, 5.0f, 1e-4f);

    body(floater).setVelocity({1.0f, 0.0f, 0.0f});
    seconds(1.0f);
    EXPECT_NEAR(floater.transform().position().x, 1.0f, 1e-3f);

    // Gravity back on: it falls again.
    body(floater).setUseGravity(true);
    seconds(0.5f);
    EXPECT_LT(floater.transform().position().y, 4.0f);
}

TEST_F(PhysicsTest, FreezingRotationKeepsAPostUprightWhenABallHitsItHigh) {
    struct Case {
        RigidbodyConstraints constraints;
        bool upright;
    };
    const Case cases[] = {{RigidbodyConstraints::FreezeRotation, true}, {RigidbodyConstraints::None, false}};
    GameObject* posts[2];
    for (int i = 0; i < 2; ++i) {
        const float z = 10.0f * static_cast<float>(i);
        GameObject& post = world().object("Post").at({0.0f, 1.5f, z});
        post.addComponent<BoxCollider>(Vec3(0.4f, 3.0f, 0.4f));
        post.addComponent<Rigidbody>().setConstraints(cases[i].constraints);
        posts[i] = &post;
        GameObject& shot = ball("Shot", {-3.0f, 2.6f, z}, 0.2f, 5.0f);
        body(shot).setUseGravity(false);
        body(shot).setVelocity({15.0f, 0.0f, 0.0f});
    }
    seconds(2.0f);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].upright ? "frozen" : "free");
        const Transform& t = posts[i]->transform();
        EXPECT_GT(t.position().x, 0.2f);  // the hit moved it either way
        if (cases[i].upright) {
            EXPECT_NEAR(t.up().y, 1.0f, 1e-4f);
        } else {
            EXPECT_LT(t.up().y, 0.9f);  // the same hit tips a free post
        }
    }
}

TEST_F(PhysicsTest, ConstraintsFreezeTheirAxes) {
    // Every case starts with the same velocity under gravity; frozen axes must not move at all.
    struct Case {
        const char* name;
        RigidbodyConstraints constraints;
        bool movesX, movesY;
    };
    const Case cases[] = {
        {"none", RigidbodyConstraints::None, true, true},
        {"freeze all", RigidbodyConstraints::FreezeAll, false, false},
        {"freeze vertical", RigidbodyConstraints::FreezePositionY, true, false},
        {"freeze x", RigidbodyConstraints::FreezePositionX, false, true},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = ball(std::string("Ball ") + c.name, {20.0f * static_cast<float>(i++), 10.0f, 20.0f});
        Rigidbody& rb = body(o);
        rb.setVelocity({4.0f, 3.0f, 0.0f});
        rb.setConstraints(c.constraints);
        const Vec3 start = o.transform().position();
        seconds(0.5f);
        const Vec3 moved = o.transform().position() - start;
        if (c.movesX) {
            EXPECT_GT(std::abs(moved.x), 1.0f);
        } else {
            EXPECT_EQ(moved.x, 0.0f);
        }
        if (c.movesY) {
            EXPECT_GT(std::abs(moved.y), 0.1f);
        } else {
            EXPECT_EQ(moved.y, 0.0f);
        }
        if (!c.movesX && !c.movesY) {
            EXPECT_EQ(glm::length(rb.velocity()), 0.0f);
        }
    }
}

TEST_F(PhysicsTest, AKinematicBodyPushesDynamicOnesAndIsNotPushedBack) {
    GameObject& pusher = box("Pusher", {-3.0f, 0.5f, 0.0f}, Vec3(1.0f), 1.0f);
    Rigidbody& pusherBody = body(pusher);
    pusherBody.setKinematic(true);
    GameObject& crate = box("Crate", {0.0f, 0.5f, 0.0f}, Vec3(1.0f), 50.0f);
    seconds(0.5f);  // settle

    // 2 m/s along +x, through movePosition, for two seconds.
    for (int i = 1; i <= 100; ++i) {
        pusherBody.movePosition({-3.0f + 2.0f * kStep * static_cast<float>(i), 0.5f, 0.0f});
        steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f);  // exactly where it was sent
    EXPECT_GT(crate.transform().position().x, 1.6f);            // the crate went ahead of it

    // A heavy ball thrown at the kinematic box does not move it.
    GameObject& shot = ball("Shot", {pusher.transform().position().x, 0.5f, 4.0f}, 0.3f, 100.0f);
    body(shot).setVelocity({0.0f, 0.0f, -20.0f});
    seconds(1.0f);
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(pusher.transform().position().z, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirRule) {
    // One step of 0.02 s on a 2 kg body without gravity, from rest.
    struct Case {
        ForceMode mode;
        float expected;  // velocity along x after the step
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * kStep},  // F / m × dt
        {ForceMode::Acceleration, 10.0f * kStep},  // a × dt
        {ForceMode::Impulse, 10.0f / 2.0f},        // J / m
        {ForceMode::VelocityChange, 10.0f},        // Δv, exactly
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject& o =
            ball("Ball" + std::to_string(i), {10.0f * static_cast<float>(i), 20.0f, 0.0f}, 0.5f, 2.0f);
        ++i;
        Rigidbody& rb = body(o);
        rb.setUseGravity(false);
        rb.setVelocity({0.0f, 0.0f, 1.0f});
        rb.addForce({10.0f, 0.0f, 0.0f}, c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-5f);
        EXPECT_EQ(rb.velocity().z, 1.0f);  // the other axes keep what they had
    }
}

TEST_F(PhysicsTest, AVelocityChangeIsExactlyThatChangeWhateverTheMass) {
    for (float mass : {0.2f, 1.0f, 1200.0f}) {
        GameObject& o = ball("Ball", {0.0f, 20.0f + mass, 0.0f}, 0.5f, mass);
        Rigidbody& rb = body(o);
        rb.setUseGravity(false);
        rb.setVelocity({1.5f, -2.0f, 0.25f});
        rb.addForce({3.0f, 0.5f, -1.0f}, ForceMode::VelocityChange);
        const Vec3 v = rb.velocity();
        EXPECT_EQ(v, Vec3(4.5f, -1.5f, -0.75f)) << "mass " << mass;
        o.setActive(false);
    }
}

TEST_F(PhysicsTest, MovingATransformTeleportsADynamicBodyAndMovesAStaticCollider) {
    GameObject& crate = box("Crate", {0.0f, 0.5f, 0.0f});
    seconds(0.5f);
    crate.transform().setPosition({10.0f, 5.0f, 0.0f});
    steps(1);
    EXPECT_NEAR(body(crate).position().x, 10.0f, 1e-4f);
    seconds(2.0f);
    EXPECT_NEAR(crate.transform().position().x, 10.0f, 0.01f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);  // fell from its new place

    // A static shelf moved under a falling box catches it there.
    GameObject& shelf = wall("Shelf", {30.0f, 2.0f, 0.0f}, {4.0f, 0.2f, 4.0f});
    GameObject& parcel = box("Parcel", {40.0f, 6.0f, 0.0f});
    steps(1);
    shelf.transform().setPosition({40.0f, 2.0f, 0.0f});
    seconds(3.0f);
    EXPECT_NEAR(parcel.transform().position().y, 2.1f + 0.5f, 0.03f);
}

TEST_F(PhysicsTest, ChildCollidersArePartsOfTheirParentsBody) {
    // A body with its only collider on a child 1 m below the root: it rests on that collider.
    GameObject& root = world().object("Cart").at({0.0f, 5.0f, 0.0f});
    root.addComponent<Rigidbody>();
    GameObject& wheel = world().object("Base", &root.transform()).at({0.0f, -1.0f, 0.0f});
    auto& part = wheel.addComponent<BoxCollider>(Vec3(2.0f, 0.5f, 2.0f));
    seconds(3.0f);
    EXPECT_EQ(part.attachedRigidbody(), root.getComponent<Rigidbody>());
    EXPECT_NEAR(root.transform().position().y, 1.0f + 0.25f, 0.03f);
    EXPECT_NEAR(wheel.transform().position().y, 0.25f, 0.03f);

    // Destroying just the body leaves the collider in the world, static.
    world().destroy(*root.getComponent<Rigidbody>());
    steps(1);
    EXPECT_TRUE(part.simulated());
    EXPECT_EQ(part.attachedRigidbody(), nullptr);
    const auto hit = physics.raycast({{0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &part);
}

TEST_F(PhysicsTest, DeactivatingAnObjectTakesItsBodyOutAndBringsItBack) {
    GameObject& crate = box("Crate", {0.0f, 3.0f, 0.0f});
    EXPECT_EQ(physics.bodyCount(), 1u);
    crate.setActive(false);
    EXPECT_EQ(physics.bodyCount(), 0u);
    EXPECT_FALSE(crate.getComponent<Collider>()->simulated());
    seconds(1.0f);
    EXPECT_EQ(crate.transform().position().y, 3.0f);  // out of the world: nothing moved it

    crate.setActive(true);
    seconds(2.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, SwitchingKinematicStopsTheBodyWhereItIs) {
    GameObject& ballObject = ball("Ball", {0.0f, 10.0f, 0.0f});
    seconds(0.5f);
    Rigidbody& rb = body(ballObject);
    rb.setKinematic(true);
    const float frozenAt = ballObject.transform().position().y;
    seconds(1.0f);
    EXPECT_EQ(ballObject.transform().position().y, frozenAt);
    rb.setKinematic(false);
    seconds(0.3f);
    EXPECT_LT(ballObject.transform().position().y, frozenAt - 0.2f);
}

}  // namespace
}  // namespace steelshift::testing
