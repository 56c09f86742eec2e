#include "platform/physics/physics.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/physics/bullet_access.hpp"

namespace steelshift {

using namespace bullet;

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// Who meets whom. Static and kinematic colliders never meet each other unless one is a trigger, and two
// static ones never do; dynamic bodies meet everything. The masks are symmetric by construction.
constexpr int kDynamic = kDynamicSolid | kDynamicTrigger;
constexpr int kAllGroups =
    kQueryGroup | kStaticSolid | kStaticTrigger | kKinematicSolid | kKinematicTrigger | kDynamic;

int maskOf(int group) {
    switch (group) {
        case kStaticSolid:
            return kQueryGroup | kDynamic | kKinematicTrigger;
        case kStaticTrigger:
            return kQueryGroup | kDynamic | kKinematicSolid | kKinematicTrigger;
        case kKinematicSolid:
            return kQueryGroup | kDynamic | kStaticTrigger | kKinematicTrigger;
        default:
            return kAllGroups;
    }
}

int triggerGroup(const Rigidbody* body) {
    if (!body) return kStaticTrigger;
    return body->isKinematic() ? kKinematicTrigger : kDynamicTrigger;
}

int bodyGroup(const Rigidbody& body) {
    return body.isKinematic() ? kKinematicSolid : kDynamicSolid;
}

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return (std::uint64_t{a} << 32) | b;
}

std::uint32_t hashKey(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return static_cast<std::uint32_t>(k);
}

bool samePose(const Vec3& p, const Quat& r, const Vec3& lastP, const Quat& lastR) {
    return p == lastP && r.x == lastR.x && r.y == lastR.y && r.z == lastR.z && r.w == lastR.w;
}

// Pairs whose both sides are static or asleep keep their state without being looked at: a sleeping body's
// contacts cannot change until something wakes it.
bool asleep(const btCollisionObject* object) {
    switch (object->getUserIndex()) {
        case kStaticObject:
            return true;
        case kBodyObject:
            return object->getActivationState() == ISLAND_SLEEPING;
        default: {
            const auto* c = static_cast<const Collider*>(object->getUserPointer());
            const Rigidbody* body = c->attachedRigidbody();
            return body && body->isSleeping();
        }
    }
}

}  // namespace

struct Physics::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

btDiscreteDynamicsWorld& bulletWorld(Physics& physics) {
    return physics.bt_->world;
}

Collider* colliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    switch (object->getUserIndex()) {
        case kStaticObject:
        case kBodyTrigger:
            return static_cast<Collider*>(object->getUserPointer());
        case kBodyObject: {
            const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
            const auto& parts = body->parts();
            const std::size_t i = childIndex < 0 ? 0 : static_cast<std::size_t>(childIndex);
            return i < parts.size() ? parts[i] : nullptr;
        }
        default:
            return nullptr;
    }
}

Ray screenPointToRay(const Vec3& cameraPosition, const Quat& cameraRotation, float verticalFovDegrees,
                     const Vec2& screenSize, const Vec2& screenPoint, float nearClip) {
    const float width = screenSize.x > 0.0f ? screenSize.x : 1.0f;
    const float height = screenSize.y > 0.0f ? screenSize.y : 1.0f;
    const float tanHalf = std::tan(glm::radians(verticalFovDegrees) * 0.5f);
    const float x = (2.0f * screenPoint.x / width - 1.0f) * tanHalf * (width / height);
    const float y = (2.0f * screenPoint.y / height - 1.0f) * tanHalf;
    const Vec3 local{x, y, 1.0f};
    Ray ray;
    ray.direction = glm::normalize(cameraRotation * local);
    // The near plane is `nearClip` along forward, so the start moves further out towards the corners.
    ray.origin = cameraPosition + cameraRotation * (local * nearClip);
    return ray;
}

// --- the service -------------------------------------------------------------------

Physics::Physics(Engine& engine) : engine_(&engine), bt_(std::make_unique<Bullet>()) {
    bt_->world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
}

Physics::~Physics() {
    // The engine destroys its objects before its services, so this only runs with objects left when a
    // test drops the service early: take them out so their components never point at a dead world.
    while (!bodies_.empty()) removeBody(*bodies_.back());
    while (!statics_.empty()) removeCollider(*statics_.back());
}

Vec3 Physics::gravity() const {
    return toVec3(bt_->world.getGravity());
}

void Physics::setGravity(const Vec3& gravity) {
    bt_->world.setGravity(toBullet(gravity));
    // Bullet only tells awake bodies; sleeping ones must hear it too.
    for (Rigidbody* b : bodies_) {
        if (b->useGravity_ && !b->kinematic_) {
            b->body_->setGravity(toBullet(gravity));
            b->body_->activate(true);
        }
    }
}

void Physics::fixedStep(float step) {
    if (!(step > 0.0f)) return;
    syncIn();
    forgetOverlaps();
    bt_->world.stepSimulation(step, 0, step);
    writeOut();
    collectEvents();
    deliverEvents();
}

void Physics::syncTransforms() {
    syncIn();
}

// --- ray casts -----------------------------------------------------------------------

namespace {

struct NearestHit final : btCollisionWorld::RayResultCallback {
    explicit NearestHit(bool ignoreTriggers) : ignoreTriggers_(ignoreTriggers) {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kAllGroups;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !(ignoreTriggers_ &&
                 (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    bool ignoreTriggers_;
    int child = -1;
    btVector3 normal{0.0f, 1.0f, 0.0f};
};

}  // namespace

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, bool ignoreTriggers) const {
    if (!(maxDistance > 0.0f)) return std::nullopt;
    const float length = std::min(maxDistance, kMaxRayDistance);
    const float dirLength = glm::length(ray.direction);
    if (!(dirLength > 1e-12f)) return std::nullopt;
    const Vec3 direction = ray.direction / dirLength;
    const btVector3 from = toBullet(ray.origin);
    const btVector3 to = toBullet(ray.origin + direction * length);
    NearestHit result(ignoreTriggers);
    bt_->world.rayTest(from, to, result);
    if (!result.hasHit()) return std::nullopt;
    Collider* collider = colliderOf(result.m_collisionObject, result.child);
    if (!collider) return std::nullopt;
    RaycastHit hit;
    hit.collider = collider;
    hit.distance = result.m_closestHitFraction * length;
    hit.point = ray.origin + direction * hit.distance;
    hit.normal = glm::normalize(toVec3(result.normal));
    return hit;
}

// --- joining and leaving the world ------------------------------------------------------

Rigidbody* Physics::nearestBody(const Collider& collider) const {
    return collider.gameObject().getComponentInParent<Rigidbody>();
}

void Physics::addCollider(Collider& c) {
    assert(!c.physics_);
    if (!freeSerials_.empty()) {
        c.serial_ = freeSerials_.back();
        freeSerials_.pop_back();
        colliders_[c.serial_] = &c;
    } else {
        c.serial_ = static_cast<std::uint32_t>(colliders_.size());
        colliders_.push_back(&c);
    }
    c.physics_ = this;
    Rigidbody* body = nearestBody(c);
    if (body && body->simulated()) {
        attachPart(*body, c);
        if (!c.trigger_) rebuildBody(*body);
    } else {
        addStatic(c);
    }
}

void Physics::removeCollider(Collider& c) {
    if (!c.physics_) return;
    if (Rigidbody* body = c.body_) {
        if (c.trigger_) {
            bt_->world.removeCollisionObject(c.object_.get());
            std::erase(body->triggers_, &c);
        } else {
            std::erase(body->parts_, &c);
            rebuildBody(*body);
        }
    } else {
        removeStatic(c);
    }
    leave(c);
}

void Physics::leave(Collider& c) {
    purgePairs(c);
    colliders_[c.serial_] = nullptr;
    freeSerials_.push_back(c.serial_);
    c.serial_ = kNone;
    ++c.epoch_;
    c.physics_ = nullptr;
    c.body_ = nullptr;
    c.object_.reset();
}

void Physics::addStatic(Collider& c) {
    c.body_ = nullptr;
    const Vec3 scale = c.transform().lossyScale();
    if (!c.shape_ || scale != c.shapeScale_) {
        c.shape_ = c.makeShape(scale);
        c.shapeScale_ = scale;
    }
    c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                        (c.trigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    o.setUserIndex(kStaticObject);
    o.setUserPointer(&c);
    placeStatic(c);
    const int group = c.trigger_ ? kStaticTrigger : kStaticSolid;
    bt_->world.addCollisionObject(&o, group, maskOf(group));
    c.trackIndex_ = static_cast<std::uint32_t>(statics_.size());
    statics_.push_back(&c);
}

void Physics::removeStatic(Collider& c) {
    bt_->world.removeCollisionObject(c.object_.get());
    const std::uint32_t i = c.trackIndex_;
    statics_[i] = statics_.back();
    statics_[i]->trackIndex_ = i;
    statics_.pop_back();
    c.trackIndex_ = kNone;
    c.object_.reset();
}

void Physics::placeStatic(Collider& c) {
    const Transform& t = c.transform();
    c.lastPosition_ = t.position();
    c.lastRotation_ = t.rotation();
    c.object_->setWorldTransform(toBullet(t.transformPoint(c.center_), c.lastRotation_));
}

void Physics::attachPart(Rigidbody& body, Collider& c) {
    c.body_ = &body;
    const Transform& t = c.transform();
    const Vec3 scale = t.lossyScale();
    if (!c.shape_ || scale != c.shapeScale_) {
        c.shape_ = c.makeShape(scale);
        c.shapeScale_ = scale;
    }
    const Quat bodyRotation = body.transform().rotation();
    const Quat inverse = glm::inverse(bodyRotation);
    c.partPosition_ = inverse * (t.transformPoint(c.center_) - body.transform().position());
    c.partRotation_ = glm::normalize(inverse * t.rotation());
    if (!c.trigger_) {
        body.parts_.push_back(&c);
        return;
    }
    // A trigger cannot share the body's compound (contact response is per Bullet object), so it gets an
    // object of its own that follows the body and never meets the body's own colliders.
    c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.setActivationState(DISABLE_DEACTIVATION);
    o.setUserIndex(kBodyTrigger);
    o.setUserPointer(&c);
    o.setIgnoreCollisionCheck(body.body_.get(), true);
    for (Collider* other : body.triggers_) o.setIgnoreCollisionCheck(other->object_.get(), true);
    o.setWorldTransform(body.body_->getWorldTransform() * toBullet(c.partPosition_, c.partRotation_));
    body.triggers_.push_back(&c);
    const int group = triggerGroup(&body);
    bt_->world.addCollisionObject(&o, group, maskOf(group));
}

void Physics::placeTriggers(Rigidbody& body) {
    const btTransform& pose = body.body_->getWorldTransform();
    for (Collider* c : body.triggers_) {
        c->object_->setWorldTransform(pose * toBullet(c->partPosition_, c->partRotation_));
        bt_->world.updateSingleAabb(c->object_.get());
    }
}

void Physics::rebuildCollider(Collider& c) {
    if (!c.physics_) return;
    const Vec3 scale = c.transform().lossyScale();
    std::unique_ptr<btCollisionShape> old = std::move(c.shape_);
    c.shape_ = c.makeShape(scale);
    c.shapeScale_ = scale;
    if (!c.body_) {
        const int group = c.trigger_ ? kStaticTrigger : kStaticSolid;
        bt_->world.removeCollisionObject(c.object_.get());
        c.object_->setCollisionShape(c.shape_.get());
        placeStatic(c);
        bt_->world.addCollisionObject(c.object_.get(), group, maskOf(group));
        return;
    }
    Rigidbody& body = *c.body_;
    const Quat inverse = glm::inverse(body.transform().rotation());
    c.partPosition_ = inverse * (c.transform().transformPoint(c.center_) - body.transform().position());
    c.partRotation_ = glm::normalize(inverse * c.transform().rotation());
    if (c.trigger_) {
        const int group = triggerGroup(&body);
        bt_->world.removeCollisionObject(c.object_.get());
        c.object_->setCollisionShape(c.shape_.get());
        bt_->world.addCollisionObject(c.object_.get(), group, maskOf(group));
        placeTriggers(body);
    } else {
        rebuildBody(body);  // before `old` goes: the body's shape may still point at it
    }
}

void Physics::addBody(Rigidbody& body) {
    assert(!body.physics_);
    const Transform& t = body.transform();
    body.lastPosition_ = t.position();
    body.lastRotation_ = t.rotation();
    const btTransform pose = toBullet(body.lastPosition_, body.lastRotation_);
    body.body_->setWorldTransform(pose);
    body.body_->setInterpolationWorldTransform(pose);
    body.movePending_ = false;

    // Colliders already in the world that now belong to this body: static ones, or parts of a body further
    // up.
    std::vector<Collider*> found;
    body.gameObject().getComponentsInChildren<Collider>(found);
    for (Collider* c : found) {
        if (!c->simulated() || nearestBody(*c) != &body) continue;
        if (Rigidbody* previous = c->body_) {
            if (c->trigger_) {
                bt_->world.removeCollisionObject(c->object_.get());
                c->object_.reset();
                std::erase(previous->triggers_, c);
            } else {
                std::erase(previous->parts_, c);
                rebuildBody(*previous);
            }
        } else {
            removeStatic(*c);
        }
        if (!c->trigger_) attachPart(body, *c);
    }
    rebuildBody(body);  // still out of the world here, so this only builds the shape
    body.physics_ = this;
    body.trackIndex_ = static_cast<std::uint32_t>(bodies_.size());
    bodies_.push_back(&body);
    bt_->world.addRigidBody(body.body_.get(), bodyGroup(body), maskOf(bodyGroup(body)));
    if (!body.useGravity_) body.body_->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    if (!body.kinematic_) body.body_->activate(true);
    // Triggers join after the body so they can be told to ignore it.
    for (Collider* c : found) {
        if (c->simulated() && c->trigger_ && nearestBody(*c) == &body && c->body_ == nullptr)
            attachPart(body, *c);
    }
}

void Physics::removeBody(Rigidbody& body) {
    if (!body.physics_) return;
    bt_->world.removeRigidBody(body.body_.get());
    const std::uint32_t i = body.trackIndex_;
    bodies_[i] = bodies_.back();
    bodies_[i]->trackIndex_ = i;
    bodies_.pop_back();
    body.trackIndex_ = kNone;
    body.physics_ = nullptr;

    std::vector<Collider*> members = std::move(body.parts_);
    members.insert(members.end(), body.triggers_.begin(), body.triggers_.end());
    body.parts_.clear();
    body.triggers_.clear();
    body.body_->setCollisionShape(body.empty_.get());
    body.compound_.reset();

    // Destroying just the body leaves its colliders in the world as static ones; when its object goes
    // inactive or away, they go with it.
    const GameObject& o = body.gameObject();
    const bool keep = o.activeInHierarchy() && !o.destroying();
    for (Collider* c : members) {
        if (c->trigger_) bt_->world.removeCollisionObject(c->object_.get());
        c->object_.reset();
        c->body_ = nullptr;
        if (keep && c->active_ && c->enabled_) {
            addStatic(*c);
        } else {
            leave(*c);
        }
    }
}

void Physics::rebuildBody(Rigidbody& body) {
    const bool inWorld = body.simulated();
    if (inWorld) bt_->world.removeRigidBody(body.body_.get());
    std::unique_ptr<btCollisionShape> old = std::move(body.compound_);
    btCollisionShape* shape = body.empty_.get();
    if (body.parts_.size() == 1 && body.parts_[0]->partPosition_ == Vec3(0.0f) &&
        body.parts_[0]->partRotation_ == Quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        // One collider at the body's origin: Bullet's direct shape is faster than a compound of one.
        shape = body.parts_[0]->shape_.get();
    } else if (!body.parts_.empty()) {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.parts_.size()));
        for (Collider* part : body.parts_) {
            compound->addChildShape(toBullet(part->partPosition_, part->partRotation_), part->shape_.get());
        }
        shape = compound.get();
        body.compound_ = std::move(compound);
    }
    body.body_->setCollisionShape(shape);
    body.applyMassProperties();
    // Re-adding refreshes the broadphase proxy and drops collision algorithms cached for the old shape.
    if (inWorld) {
        bt_->world.addRigidBody(body.body_.get(), bodyGroup(body), maskOf(bodyGroup(body)));
        if (!body.useGravity_) body.body_->setGravity(btVector3(0.0f, 0.0f, 0.0f));
        if (!body.kinematic_) body.body_->activate(true);
    }
}

void Physics::readdBody(Rigidbody& body) {
    if (!body.simulated()) return;
    bt_->world.removeRigidBody(body.body_.get());
    bt_->world.addRigidBody(body.body_.get(), bodyGroup(body), maskOf(bodyGroup(body)));
    if (!body.useGravity_) body.body_->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    const int group = triggerGroup(&body);
    for (Collider* c : body.triggers_) {
        bt_->world.removeCollisionObject(c->object_.get());
        bt_->world.addCollisionObject(c->object_.get(), group, maskOf(group));
    }
}

// --- the step ----------------------------------------------------------------------------

void Physics::syncIn() {
    for (Collider* c : statics_) {
        const Transform& t = c->transform();
        const Vec3 p = t.position();
        const Quat r = t.rotation();
        if (t.lossyScale() != c->shapeScale_) {
            rebuildCollider(*c);
        } else if (!samePose(p, r, c->lastPosition_, c->lastRotation_)) {
            placeStatic(*c);
            bt_->world.updateSingleAabb(c->object_.get());
        }
    }
    for (Rigidbody* b : bodies_) {
        const Transform& t = b->transform();
        Vec3 p = t.position();
        Quat r = t.rotation();
        if (b->kinematic_) {
            if (b->movePending_) {
                p = b->movePosition_;
                r = b->moveRotation_;
            } else if (samePose(p, r, b->lastPosition_, b->lastRotation_)) {
                continue;
            } else {
                b->lastPosition_ = p;
                b->lastRotation_ = r;
            }
            // Only the world transform moves: Bullet takes the body's velocity from the distance to the
            // previous step's pose, and that velocity is what pushes dynamic bodies.
            b->body_->setWorldTransform(toBullet(p, r));
        } else {
            if (samePose(p, r, b->lastPosition_, b->lastRotation_)) continue;
            // Level code moved a dynamic body's transform: a teleport.
            const btTransform pose = toBullet(p, r);
            b->body_->setWorldTransform(pose);
            b->body_->setInterpolationWorldTransform(pose);
            b->body_->activate(true);
            b->lastPosition_ = p;
            b->lastRotation_ = r;
        }
        if (!b->triggers_.empty()) placeTriggers(*b);
    }
}

void Physics::writeOut() {
    for (Rigidbody* b : bodies_) {
        Transform& t = b->transform();
        if (b->kinematic_) {
            if (!b->movePending_) continue;
            b->movePending_ = false;
            t.setPosition(b->movePosition_);
            t.setRotation(b->moveRotation_);
        } else {
            // The step in which a body falls asleep still moved it a little; write that one too.
            const bool awake = b->body_->getActivationState() != ISLAND_SLEEPING;
            if (!awake && !b->wasAwake_) continue;
            b->wasAwake_ = awake;
            const btTransform& pose = b->body_->getWorldTransform();
            t.setPosition(toVec3(pose.getOrigin()));
            t.setRotation(toQuat(pose.getRotation()));
            if (!b->triggers_.empty()) placeTriggers(*b);
        }
        // Read back what the transform holds, so rounding through parents never looks like a move.
        b->lastPosition_ = t.position();
        b->lastRotation_ = t.rotation();
    }
}

void Physics::forgetOverlaps() {
    // Bullet keeps a manifold's points from step to step and drops one only when the two shapes drift apart
    // along its normal or sideways. A collider that jumps through a volume (a teleport, a fast kinematic move)
    // goes the other way along the normal: its point stays, ever deeper "inside", and the broadphase lets go of
    // a pair whose boxes no longer meet only a few pairs per step, and only in steps in which something moved.
    // Such a pair would never end. Contacts need the memory for the solver; overlaps do not, so a trigger's
    // manifold starts every step empty and holds only what this step's narrowphase found. Pairs that are all
    // asleep are left as they are: Bullet does not look at them again, and neither does collectEvents.
    btCollisionDispatcher& dispatcher = bt_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a->hasContactResponse() && b->hasContactResponse()) continue;
        if (asleep(a) && asleep(b)) continue;
        m->clearManifold();
    }
}

std::uint32_t Physics::touch(Collider& a, Collider& b) {
    const std::uint64_t key = pairKey(a.serial_, b.serial_);
    std::uint32_t index = findPair(key);
    EventType type = EventType::Stay;
    if (index == kNone) {
        index = insertPair(key, Pair{a.serial_, b.serial_, step_, kNone, a.trigger_ || b.trigger_});
        ++a.pairCount_;
        ++b.pairCount_;
        type = EventType::Enter;
    } else {
        Pair& p = pairs_[index];
        if (p.lastStep == step_) return p.event;  // a second manifold of the same pair (compound shapes)
        p.lastStep = step_;
    }
    Pair& p = pairs_[index];
    p.event = static_cast<std::uint32_t>(events_.size());
    events_.push_back(Event{a.componentId(), b.componentId(), a.epoch_, b.epoch_, kNone, kNone, 0, Vec3(0.0f),
                            type, p.trigger});
    return p.event;
}

void Physics::collectEvents() {
    ++step_;
    events_.clear();
    contacts_.clear();
    btCollisionDispatcher& dispatcher = bt_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* objectA = m->getBody0();
        const btCollisionObject* objectB = m->getBody1();
        if (asleep(objectA) && asleep(objectB)) continue;
        const Collider* lastA = nullptr;
        const Collider* lastB = nullptr;
        Collider* a = nullptr;
        Collider* b = nullptr;
        int lastIndex0 = 0;
        int lastIndex1 = 0;
        std::uint32_t event = kNone;
        bool swapped = false;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& point = m->getContactPoint(k);
            // Points of one manifold nearly always come from the same two shapes.
            if (point.m_index0 != lastIndex0 || point.m_index1 != lastIndex1 || k == 0) {
                lastIndex0 = point.m_index0;
                lastIndex1 = point.m_index1;
                a = colliderOf(objectA, point.m_index0);
                b = colliderOf(objectB, point.m_index1);
            }
            if (!a || !b || a == b) continue;
            if (a != lastA || b != lastB) {
                lastA = a;
                lastB = b;
                swapped = a->serial_ > b->serial_;
                event = swapped ? touch(*b, *a) : touch(*a, *b);
            }
            // Bullet's normal points from B to A; each event stores it as seen from its lower-serial side.
            const btVector3 normal = swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            Event& e = events_[event];
            const auto index = static_cast<std::uint32_t>(contacts_.size());
            contacts_.push_back(
                Contact{toVec3((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                        toVec3(normal), point.getDistance(), kNone});
            if (e.firstContact == kNone) {
                e.firstContact = index;
            } else {
                contacts_[e.lastContact].next = index;
            }
            e.lastContact = index;
            ++e.contactCount;
            e.impulse += toVec3(normal * point.getAppliedImpulse());
        }
    }
    collectExits();
}

void Physics::collectExits() {
    for (std::uint32_t i = static_cast<std::uint32_t>(pairs_.size()); i-- > 0;) {
        const Pair& p = pairs_[i];
        if (p.lastStep == step_) continue;
        Collider* a = colliders_[p.a];
        Collider* b = colliders_[p.b];
        const auto sleeping = [](const Collider* c) {
            if (!c->body_) return true;
            return c->body_->isSleeping();
        };
        if (sleeping(a) && sleeping(b)) continue;
        events_.push_back(Event{a->componentId(), b->componentId(), a->epoch_, b->epoch_, kNone, kNone, 0,
                                Vec3(0.0f), EventType::Exit, p.trigger});
        --a->pairCount_;
        --b->pairCount_;
        erasePair(i);
    }
}

Collider* Physics::live(ComponentId id, std::uint32_t epoch) const {
    auto* c = static_cast<Collider*>(engine_->world().component(id));
    return c && stillLive(*c, epoch) ? c : nullptr;
}

bool Physics::stillLive(const Collider& c, std::uint32_t epoch) {
    return c.epoch_ == epoch && c.physics_ && !c.destroying() && !c.gameObject().destroying();
}

void Physics::deliverEvents() {
    // Callbacks may switch objects off or mark them for destruction, never free them: objects and
    // components are swept at the end of the frame, so the pointers resolved here stay valid for the
    // whole delivery, and each call is preceded by a check that both colliders are still in the world.
    for (const Event& e : events_) {
        Collider* a = live(e.a, e.epochA);
        Collider* b = live(e.b, e.epochB);
        if (!a || !b) continue;
        if (deliver(e, *a, *b, true) && !(stillLive(*a, e.epochA) && stillLive(*b, e.epochB))) continue;
        deliver(e, *b, *a, false);
    }
}

bool Physics::deliver(const Event& e, Collider& self, Collider& other, bool fromA) {
    const std::uint32_t selfEpoch = fromA ? e.epochA : e.epochB;
    const std::uint32_t otherEpoch = fromA ? e.epochB : e.epochA;
    const std::uint16_t bit = e.trigger ? kCallTrigger : kCallCollision;
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (const Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != targets[0]) {
        targets[1] = &body->gameObject();
    }
    Collision collision;
    bool called = false;
    for (GameObject* o : targets) {
        if (!o) continue;
        // By index, re-reading the size: a callback may add components.
        for (std::size_t k = 0; k < o->components().size(); ++k) {
            if (!o->activeInHierarchy() || o->destroying()) break;
            Component* c = o->components()[k].get();
            if (!c->isBehaviour()) continue;
            auto* behaviour = static_cast<Behaviour*>(c);
            if (!(behaviour->callbacks() & bit) || behaviour->destroying()) continue;
            if (called && !(stillLive(self, selfEpoch) && stillLive(other, otherEpoch))) return true;
            if (!e.trigger && !collision.collider) collision = makeCollision(e, self, other, fromA);
            called = true;
            if (e.trigger) {
                switch (e.type) {
                    case EventType::Enter:
                        behaviour->onTriggerEnter(other);
                        break;
                    case EventType::Stay:
                        behaviour->onTriggerStay(other);
                        break;
                    case EventType::Exit:
                        behaviour->onTriggerExit(other);
                        break;
                }
            } else {
                switch (e.type) {
                    case EventType::Enter:
                        behaviour->onCollisionEnter(collision);
                        break;
                    case EventType::Stay:
                        behaviour->onCollisionStay(collision);
                        break;
                    case EventType::Exit:
                        behaviour->onCollisionExit(collision);
                        break;
                }
            }
        }
    }
    return called;
}

Collision Physics::makeCollision(const Event& e, Collider& self, Collider& other, bool fromA) {
    // Stored normals face the event's `a` side; the other side sees them turned round.
    const float sign = fromA ? 1.0f : -1.0f;
    scratch_.clear();
    for (std::uint32_t i = e.firstContact; i != kNone; i = contacts_[i].next) {
        const Contact& c = contacts_[i];
        scratch_.push_back(ContactPoint{c.point, c.normal * sign, c.separation, &self, &other});
    }
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    collision.contacts = scratch_;
    collision.impulse = e.impulse * sign;
    return collision;
}

// --- the pair table ----------------------------------------------------------------------

std::uint32_t Physics::findPair(std::uint64_t key) const {
    if (pairIndex_.empty()) return kNone;
    const std::size_t mask = pairIndex_.size() - 1;
    for (std::size_t i = hashKey(key) & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = pairIndex_[i];
        if (slot == 0) return kNone;
        const Pair& p = pairs_[slot - 1];
        if (pairKey(p.a, p.b) == key) return slot - 1;
    }
}

std::uint32_t Physics::insertPair(std::uint64_t key, const Pair& pair) {
    if ((pairs_.size() + 1) * 2 > pairIndex_.size()) growPairIndex();
    const auto index = static_cast<std::uint32_t>(pairs_.size());
    pairs_.push_back(pair);
    const std::size_t mask = pairIndex_.size() - 1;
    std::size_t i = hashKey(key) & mask;
    while (pairIndex_[i] != 0) i = (i + 1) & mask;
    pairIndex_[i] = index + 1;
    return index;
}

void Physics::growPairIndex() {
    const std::size_t size = std::max<std::size_t>(64, pairIndex_.size() * 2);
    pairIndex_.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::uint32_t p = 0; p < pairs_.size(); ++p) {
        std::size_t i = hashKey(pairKey(pairs_[p].a, pairs_[p].b)) & mask;
        while (pairIndex_[i] != 0) i = (i + 1) & mask;
        pairIndex_[i] = p + 1;
    }
}

void Physics::erasePair(std::uint32_t index) {
    const std::size_t mask = pairIndex_.size() - 1;
    const auto slotOf = [&](std::uint32_t pair) {
        std::size_t i = hashKey(pairKey(pairs_[pair].a, pairs_[pair].b)) & mask;
        while (pairIndex_[i] != pair + 1) i = (i + 1) & mask;
        return i;
    };
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    std::size_t hole = slotOf(index);
    for (std::size_t j = (hole + 1) & mask; pairIndex_[j] != 0; j = (j + 1) & mask) {
        const Pair& p = pairs_[pairIndex_[j] - 1];
        const std::size_t home = hashKey(pairKey(p.a, p.b)) & mask;
        // Move the entry back unless its home lies cyclically in (hole, j].
        const bool stays = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (stays) continue;
        pairIndex_[hole] = pairIndex_[j];
        hole = j;
    }
    pairIndex_[hole] = 0;
    const auto last = static_cast<std::uint32_t>(pairs_.size() - 1);
    if (index != last) {
        pairIndex_[slotOf(last)] = index + 1;
        pairs_[index] = pairs_[last];
    }
    pairs_.pop_back();
}

void Physics::purgePairs(const Collider& c) {
    if (c.pairCount_ == 0) return;
    for (std::uint32_t i = static_cast<std::uint32_t>(pairs_.size()); i-- > 0;) {
        const Pair& p = pairs_[i];
        if (p.a != c.serial_ && p.b != c.serial_) continue;
        --colliders_[p.a]->pairCount_;
        --colliders_[p.b]->pairCount_;
        erasePair(i);
    }
}

}  // namespace steelshift
