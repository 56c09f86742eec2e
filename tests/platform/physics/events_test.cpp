// Collision and trigger calls: who gets them, when, with what, and what ends them.

#include "physics_fixture.hpp"

namespace steelshift::testing {
namespace {

using Strings = std::vector<std::string>;

TEST_F(PhysicsTest, ABodyPassingThroughATriggerGivesOneEnterAndOneExitToBothSides) {
    GameObject& gate = wall("Gate", {0.0f, 5.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, true);
    auto& gateLog = gate.addComponent<ContactLog>();
    GameObject& runner = ball("Runner", {-5.0f, 5.0f, 0.0f}, 0.3f);
    auto& runnerLog = runner.addComponent<ContactLog>();
    body(runner).setUseGravity(false);
    body(runner).setVelocity({5.0f, 0.0f, 0.0f});
    seconds(2.5f);

    EXPECT_EQ(gateLog.changes(), (Strings{"triggerEnter Runner", "triggerExit Runner"}));
    EXPECT_EQ(runnerLog.changes(), (Strings{"triggerEnter Gate", "triggerExit Gate"}));
    // About 2.6 m of overlap at 5 m/s: some twenty stays in between, none outside.
    EXPECT_GT(gateLog.count("triggerStay"), 15);
    EXPECT_EQ(gateLog.entries.front().call, "triggerEnter");
    EXPECT_EQ(gateLog.entries.back().call, "triggerExit");
    // A trigger never pushes.
    EXPECT_FLOAT_EQ(body(runner).velocity().x, 5.0f);
}

TEST_F(PhysicsTest, OnlyPairsWithARigidBodyReport) {
    // Each case overlaps a trigger volume or a solid box with something at rest, for a few steps.
    enum Kind { StaticSolid, StaticTrigger, KinematicSolid, KinematicTrigger, DynamicSolid };
    struct Case {
        Kind a, b;
        const char* expected;  // the first call the first side gets, or "" for none
    };
    const Case cases[] = {
        {StaticTrigger, StaticSolid, ""},
        {StaticSolid, StaticSolid, ""},
        {StaticTrigger, StaticTrigger, ""},
        {StaticTrigger, KinematicSolid, "triggerEnter"},
        {StaticSolid, KinematicTrigger, "triggerEnter"},
        {StaticSolid, KinematicSolid, ""},  // kinematic bodies do not collide with the static world
        {KinematicSolid, KinematicSolid, ""},
        {KinematicTrigger, KinematicSolid, "triggerEnter"},
        {StaticTrigger, DynamicSolid, "triggerEnter"},
        {KinematicSolid, DynamicSolid, "collisionEnter"},
        {StaticSolid, DynamicSolid, "collisionEnter"},
    };
    const auto make = [&](Kind kind, std::string name, Vec3 at) -> GameObject& {
        GameObject& o = world().object(name).at(at);
        o.addComponent<BoxCollider>().setTrigger(kind == StaticTrigger || kind == KinematicTrigger);
        if (kind >= KinematicSolid) {
            Rigidbody& rb = o.addComponent<Rigidbody>();
            rb.setKinematic(kind != DynamicSolid);
            rb.setUseGravity(false);
        }
        o.addComponent<ContactLog>();
        return o;
    };
    std::vector<std::pair<GameObject*, GameObject*>> made;
    float x = 0.0f;
    for (const Case& c : cases) {
        made.emplace_back(&make(c.a, "A", {x, 10.0f, 0.0f}), &make(c.b, "B", {x + 0.5f, 10.0f, 0.0f}));
        x += 10.0f;
    }
    steps(5);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const auto& logA = *made[i].first->getComponent<ContactLog>();
        const auto& logB = *made[i].second->getComponent<ContactLog>();
        if (*cases[i].expected == '\0') {
            EXPECT_TRUE(logA.entries.empty());
            EXPECT_TRUE(logB.entries.empty());
        } else {
            ASSERT_FALSE(logA.entries.empty());
            ASSERT_FALSE(logB.entries.empty());
            EXPECT_EQ(logA.entries.front().call, cases[i].expected);
            EXPECT_EQ(logB.entries.front().call, cases[i].expected);
            EXPECT_EQ(logA.entries.front().other, "B");
        }
    }
}

TEST_F(PhysicsTest, CollisionContactsCarryTheOtherColliderPointsAndNormals) {
    GameObject& drop = ball("Drop", {2.0f, 3.0f, -1.0f}, 0.5f);
    auto& dropLog = drop.addComponent<ContactLog>();
    auto& groundLog = groundCollider->gameObject().addComponent<ContactLog>();
    seconds(1.5f);

    const ContactLog::Entry* hit = dropLog.first("collisionEnter");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->otherCollider, groundCollider);
    EXPECT_EQ(hit->otherBody, nullptr);  // the ground is static
    ASSERT_FALSE(hit->contacts.empty());
    for (const ContactPoint& p : hit->contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
        EXPECT_NEAR(p.point.x, 2.0f, 0.05f);
        EXPECT_NEAR(p.point.z, -1.0f, 0.05f);
        EXPECT_NEAR(p.point.y, 0.0f, 0.12f);  // half the landing step's overlap at most (5.4 m/s × 0.02 s)
        EXPECT_EQ(p.otherCollider, groundCollider);
        EXPECT_EQ(p.thisCollider, drop.getComponent<Collider>());
    }
    EXPECT_GT(hit->impulse.y, 0.0f);  // the ground pushed the ball up

    const ContactLog::Entry* seen = groundLog.first("collisionEnter");
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->other, "Drop");
    EXPECT_EQ(seen->otherBody, drop.getComponent<Rigidbody>());
    ASSERT_FALSE(seen->contacts.empty());
    EXPECT_NEAR(seen->contacts[0].normal.y, -1.0f, 1e-3f);  // from the ball towards the ground
    EXPECT_LT(seen->impulse.y, 0.0f);

    // Lifting the ball away ends the contact with one exit on each side.
    drop.transform().setPosition({2.0f, 10.0f, -1.0f});
    body(drop).setUseGravity(false);
    steps(2);
    EXPECT_EQ(dropLog.changes(), (Strings{"collisionEnter Ground", "collisionExit Ground"}));
    EXPECT_EQ(groundLog.changes(), (Strings{"collisionEnter Drop", "collisionExit Drop"}));
    const ContactLog::Entry* left = dropLog.first("collisionExit");
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->contacts.empty());
}

TEST_F(PhysicsTest, CallsReachDisabledBehavioursAndTheBodysObject) {
    // The collider sits on a child of the body: both objects hear, disabled behaviours included.
    GameObject& cart = world().object("Cart").at({0.0f, 2.0f, 0.0f});
    cart.addComponent<Rigidbody>();
    auto& cartLog = cart.addComponent<ContactLog>();
    cartLog.setEnabled(false);
    GameObject& hull = world().object("Hull", &cart.transform());
    hull.addComponent<BoxCollider>();
    auto& hullLog = hull.addComponent<ContactLog>();
    seconds(1.5f);

    EXPECT_EQ(cartLog.count("collisionEnter", "Ground"), 1);
    EXPECT_EQ(hullLog.count("collisionEnter", "Ground"), 1);
}

TEST_F(PhysicsTest, ADeactivatedBodyInsideATriggerStopsReportingAndSendsNoExit) {
    GameObject& zone = wall("Zone", {0.0f, 5.0f, 0.0f}, Vec3(4.0f), true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    // A kinematic body never sleeps, so it would report a stay every step for as long as it is inside.
    GameObject& guard = box("Guard", {0.0f, 5.0f, 0.0f});
    body(guard).setKinematic(true);
    steps(10);
    EXPECT_EQ(zoneLog.count("triggerEnter"), 1);
    EXPECT_EQ(zoneLog.count("triggerStay"), 9);

    guard.setActive(false);
    zoneLog.entries.clear();
    steps(10);
    EXPECT_TRUE(zoneLog.entries.empty());
    EXPECT_EQ(physics.pairCount(), 0u);

    // Back on: a fresh enter.
    guard.setActive(true);
    steps(1);
    EXPECT_EQ(zoneLog.changes(), (Strings{"triggerEnter Guard"}));
}

// Destroys whatever enters its trigger, and counts what it hears afterwards.
class Shredder : public ContactLog {
public:
    void onTriggerEnter(Collider& other) override {
        ContactLog::onTriggerEnter(other);
        world().destroy(other.gameObject());
    }
};

TEST_F(PhysicsTest, AnObjectDestroyedInACallbackIsHeardNoMore) {
    GameObject& shredder = wall("Shredder", {0.0f, 5.0f, 0.0f}, Vec3(2.0f), true);
    auto& log = shredder.addComponent<Shredder>();
    GameObject& a = box("A", {0.0f, 5.0f, 0.0f});
    auto& aLog = a.addComponent<ContactLog>();
    body(a).setKinematic(true);
    GameObject& b = box("B", {0.5f, 5.0f, 0.0f});
    body(b).setKinematic(true);
    steps(1);
    // Both were inside at the first step; each enter destroyed its object before the next call.
    EXPECT_EQ(log.count("triggerEnter"), 2);
    EXPECT_EQ(aLog.entries.size(), 0u);  // A's own enter came after it was marked: not delivered
    steps(5);
    EXPECT_EQ(log.entries.size(), 2u);       // no stay, no exit for the destroyed ones
    EXPECT_EQ(physics.colliderCount(), 2u);  // the ground and the shredder
}

TEST_F(PhysicsTest, ADisabledColliderLeavesItsPairsSilently) {
    GameObject& zone = wall("Zone", {0.0f, 5.0f, 0.0f}, Vec3(4.0f), true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    GameObject& guard = box("Guard", {0.0f, 5.0f, 0.0f});
    body(guard).setKinematic(true);
    steps(2);
    guard.getComponent<Collider>()->setEnabled(false);
    steps(3);
    EXPECT_EQ(zoneLog.changes(), (Strings{"triggerEnter Guard"}));
    guard.getComponent<Collider>()->setEnabled(true);
    steps(1);
    EXPECT_EQ(zoneLog.changes(), (Strings{"triggerEnter Guard", "triggerEnter Guard"}));
}

TEST_F(PhysicsTest, SleepingBodiesSendNoStaysUntilWoken) {
    GameObject& crate = box("Crate", {0.0f, 0.6f, 0.0f});
    auto& log = crate.addComponent<ContactLog>();
    ASSERT_TRUE(game.runUntil([&] { return body(crate).isSleeping(); }, 10.0));
    log.entries.clear();
    seconds(1.0f);
    EXPECT_TRUE(log.entries.empty());
    // Woken by a push, it reports its contact as ongoing (a stay, not a new enter).
    body(crate).addForce({0.0f, 0.0f, 1.0f}, ForceMode::VelocityChange);
    steps(1);
    EXPECT_GE(log.count("collisionStay", "Ground"), 1);
    EXPECT_EQ(log.count("collisionEnter"), 0);
}

}  // namespace
}  // namespace steelshift::testing
