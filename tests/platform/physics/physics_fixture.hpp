#pragma once
// A test world with the physics service, a ground slab whose top is y = 0, makers of simple bodies, and a
// behaviour that records every collision and trigger call it gets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/physics.hpp"
#include "support/test_game.hpp"

namespace steelshift::testing {

/// Records collision and trigger calls as "<call> <other object>", with the contact points of each.
class ContactLog : public Behaviour {
public:
    struct Entry {
        std::string call;
        std::string other;
        Collider* otherCollider = nullptr;
        Rigidbody* otherBody = nullptr;
        std::vector<ContactPoint> contacts;
        Vec3 impulse{0.0f};
    };

    void onCollisionEnter(const Collision& c) override { note("collisionEnter", c); }
    void onCollisionStay(const Collision& c) override { note("collisionStay", c); }
    void onCollisionExit(const Collision& c) override { note("collisionExit", c); }
    void onTriggerEnter(Collider& other) override { note("triggerEnter", other); }
    void onTriggerStay(Collider& other) override { note("triggerStay", other); }
    void onTriggerExit(Collider& other) override { note("triggerExit", other); }

    /// Calls named `call` (any other object when `other` is empty).
    int count(std::string_view call, std::string_view other = {}) const {
        int n = 0;
        for (const Entry& e : entries)
            if (e.call == call && (other.empty() || e.other == other)) ++n;
        return n;
    }
    /// The first entry named `call`, or null.
    const Entry* first(std::string_view call) const {
        for (const Entry& e : entries)
            if (e.call == call) return &e;
        return nullptr;
    }
    /// Call names in order, without the stays (which depend on how many steps a contact lasts).
    std::vector<std::string> changes() const {
        std::vector<std::string> out;
        for (const Entry& e : entries)
            if (e.call.find("Stay") == std::string::npos) out.push_back(e.call + " " + e.other);
        return out;
    }

    std::vector<Entry> entries;

private:
    void note(std::string call, const Collision& c) {
        entries.push_back({std::move(call),
                           c.gameObject().name(),
                           c.collider,
                           c.rigidbody,
                           {c.contacts.begin(), c.contacts.end()},
                           c.impulse});
    }
    void note(std::string call, Collider& other) {
        entries.push_back(
            {std::move(call), other.gameObject().name(), &other, other.attachedRigidbody(), {}, {}});
    }
};

/// A headless engine with physics installed and a ground slab (100 × 1 × 100, top face at y = 0).
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : physics(game.engine().addService<Physics>(game.engine())) {
        GameObject& g = world().object("Ground").at({0.0f, -0.5f, 0.0f}).scaled({100.0f, 1.0f, 100.0f});
        groundCollider = &g.addComponent<BoxCollider>();
    }

    World& world() { return game.world(); }

    /// A dynamic box of `size` and `mass` at `position`.
    GameObject& box(std::string_view name, const Vec3& position, const Vec3& size = Vec3(1.0f),
                    float mass = 1.0f) {
        GameObject& o = world().object(name).at(position);
        o.addComponent<BoxCollider>(size);
        o.addComponent<Rigidbody>().setMass(mass);
        return o;
    }
    /// A dynamic ball of `radius` at `position`.
    GameObject& ball(std::string_view name, const Vec3& position, float radius = 0.5f, float mass = 1.0f) {
        GameObject& o = world().object(name).at(position);
        o.addComponent<SphereCollider>(radius);
        o.addComponent<Rigidbody>().setMass(mass);
        return o;
    }
    /// A collider without a body (static), a trigger when asked.
    GameObject& wall(std::string_view name, const Vec3& position, const Vec3& size, bool trigger = false) {
        GameObject& o = world().object(name).at(position);
        o.addComponent<BoxCollider>(size).setTrigger(trigger);
        return o;
    }

    /// Runs `n` physics steps, one per frame.
    void steps(int n) {
        for (int i = 0; i < n; ++i) game.engine().tick(game.time().fixedStep());
    }
    /// Runs physics steps worth `seconds` of game time.
    void seconds(float s) { steps(static_cast<int>(s / game.time().fixedStep() + 0.5f)); }

    TestGame game;
    Physics& physics;
    BoxCollider* groundCollider = nullptr;
};

inline Rigidbody& body(GameObject& o) {
    return *o.getComponent<Rigidbody>();
}

}  // namespace steelshift::testing
