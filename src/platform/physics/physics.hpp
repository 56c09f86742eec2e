#pragma once
// The physics service: one Bullet world per engine.
//
// Install it before building objects with colliders:  engine.addService<Physics>(engine);
// Each fixed step (engine.cpp runs it right after fixedUpdate), in this order:
//   1. moved static colliders, kinematic bodies and teleported dynamic bodies are read from their transforms;
//   2. Bullet steps once by the step length (trigger overlaps are found afresh every step);
//   3. dynamic bodies that moved write their pose to their transforms;
//   4. contacts and overlaps found by the step become collision and trigger calls, delivered now.
// Nothing changes the Bullet world while it steps; calls made from the deliveries act from the next step.
//
// Who gets a call: every Behaviour that defines one, on the object of each collider of the pair and, when
// the collider is a part of a body on another object, on the body's object too; disabled behaviours
// included, inactive objects never. A pair reports only when one side has a Rigidbody (kinematic counts);
// kinematic bodies report against static or kinematic colliders only when one side is a trigger.
// Leaving the world (object deactivated or destroyed, collider disabled or destroyed, trigger flag
// changed) ends the collider's pairs silently: there is no exit call for them, on either side, and a
// collider marked for destruction sends and receives nothing more. Sleeping bodies send no stay calls.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

class btDiscreteDynamicsWorld;

namespace steelshift {

/// What a ray cast found. Valid for the current call; keep Refs, not its pointers.
struct RaycastHit {
    /// The collider hit (never null in a returned hit).
    Collider* collider = nullptr;
    /// World point where the ray met the surface.
    Vec3 point{0.0f};
    /// Unit surface normal at the point, facing the ray's origin side.
    Vec3 normal{0.0f, 1.0f, 0.0f};
    /// Distance from the ray's origin to the point, in m.
    float distance = 0.0f;

    /// The hit collider's body, or null.
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    /// The hit collider's transform.
    Transform& transform() const { return collider->transform(); }
};

/// Ray casts without a length limit are cut at this distance (m), far beyond any level.
inline constexpr float kMaxRayDistance = 100000.0f;

/// The ray from a camera through a screen point. `screenPoint` is in pixels with the origin at the
/// bottom-left; `verticalFovDegrees` is the camera's full vertical field of view; the ray starts on the near
/// plane `nearClip` metres in front of the camera (0: at the camera).
Ray screenPointToRay(const Vec3& cameraPosition, const Quat& cameraRotation, float verticalFovDegrees,
                     const Vec2& screenSize, const Vec2& screenPoint, float nearClip = 0.0f);

/// The Bullet world of one engine and the bridge to its objects. Owned by the engine (addService); main
/// thread only.
class Physics final : public EngineSystem {
public:
    explicit Physics(Engine& engine);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// One physics step of `step` game seconds (see the order above). Called by the engine.
    void fixedStep(float step) override;

    /// World gravity in m/s² (default (0, -9.81, 0)).
    Vec3 gravity() const;
    /// Sets it for every body, sleeping ones included (they wake).
    void setGravity(const Vec3& gravity);

    /// The nearest collider along `ray` within `maxDistance` metres, or nothing. Triggers count unless
    /// `ignoreTriggers`. A ray that starts inside a collider does not hit that collider. Sees colliders where
    /// the last step (or syncTransforms) put them.
    std::optional<RaycastHit> raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      bool ignoreTriggers = false) const;
    /// Reads moved transforms into the world now, as the step does before it runs (for ray casts right after
    /// a teleport).
    void syncTransforms();

    /// Colliders and bodies in the world now (for tests and the inspector).
    std::size_t colliderCount() const { return colliders_.size() - freeSerials_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    /// Contact and overlap pairs being tracked.
    std::size_t pairCount() const { return pairs_.size(); }
    /// The engine this service belongs to.
    Engine& engine() const { return *engine_; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend btDiscreteDynamicsWorld& bulletWorld(Physics& physics);
    struct Bullet;

    enum class EventType : std::uint8_t { Enter, Stay, Exit };
    // A pair of colliders touching or overlapping; `a` has the lower serial.
    struct Pair {
        std::uint32_t a;
        std::uint32_t b;
        std::uint32_t lastStep;  // the step that last saw them touch
        std::uint32_t event;     // index in events_ for lastStep
        bool trigger;
    };
    // A call to make after the step. Colliders are held by handle and epoch, so one that left the world
    // (or was destroyed) during an earlier call of the same delivery is skipped.
    struct Event {
        ComponentId a;
        ComponentId b;
        std::uint32_t epochA;
        std::uint32_t epochB;
        std::uint32_t firstContact;  // a list through Contact::next
        std::uint32_t lastContact;
        std::uint32_t contactCount;
        Vec3 impulse;  // on a
        EventType type;
        bool trigger;
    };
    // A contact point of an event, seen from its `a` collider.
    struct Contact {
        Vec3 point;
        Vec3 normal;
        float separation;
        std::uint32_t next;
    };

    // Called by colliders and bodies.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void rebuildCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void rebuildBody(Rigidbody& body);
    void readdBody(Rigidbody& body);

    // Collider placement.
    void addStatic(Collider& collider);
    void removeStatic(Collider& collider);
    void attachPart(Rigidbody& body, Collider& collider);
    void placeStatic(Collider& collider);
    void placeTriggers(Rigidbody& body);
    void leave(Collider& collider);
    Rigidbody* nearestBody(const Collider& collider) const;

    // The step.
    void syncIn();
    void writeOut();
    void forgetOverlaps();
    std::uint32_t touch(Collider& a, Collider& b);
    void collectEvents();
    void collectExits();
    void deliverEvents();
    /// Calls the behaviours that hear about `self`; true when at least one was called.
    bool deliver(const Event& e, Collider& self, Collider& other, bool fromA);
    Collision makeCollision(const Event& e, Collider& self, Collider& other, bool fromA);
    Collider* live(ComponentId id, std::uint32_t epoch) const;
    static bool stillLive(const Collider& c, std::uint32_t epoch);

    // Pairs: a dense array with an open-addressing index keyed by the two serials.
    std::uint32_t findPair(std::uint64_t key) const;
    std::uint32_t insertPair(std::uint64_t key, const Pair& pair);
    void erasePair(std::uint32_t index);
    void growPairIndex();
    void purgePairs(const Collider& collider);

    Engine* engine_;
    std::unique_ptr<Bullet> bt_;
    std::vector<Collider*> colliders_;  // by serial; null for free serials
    std::vector<std::uint32_t> freeSerials_;
    std::vector<Collider*> statics_;  // static colliders, polled each step for moves
    std::vector<Rigidbody*> bodies_;  // bodies in the world, polled each step
    std::vector<Pair> pairs_;
    std::vector<std::uint32_t> pairIndex_;  // slot → pairs_ index + 1; 0 is empty
    std::vector<Event> events_;
    std::vector<Contact> contacts_;
    std::vector<ContactPoint> scratch_;  // the contact points of the call being made
    std::uint32_t step_ = 0;
};

/// The physics service of a component's engine (installed by the start-up).
inline Physics& physics(const Component& component) {
    return component.engine().service<Physics>();
}

}  // namespace steelshift
