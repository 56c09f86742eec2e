/*
 * Small, mostly independent behaviours that bring a level's props to life: choosing the course's
 * scenery, moving trains, swapping bridge parts, spinning, hiding distant props and removing spent
 * ones. Most work from a trigger or from start and update, and act on objects assigned in the
 * scene. The bridge pieces share no state in code; their progress is simply which objects are
 * active, changed through one helper that switches parts on and off. Triggers recognise what
 * touched them by exact object name or by a player test, so renaming a scene object breaks its
 * step.
 */
#include "world/scenery.hpp"

#include <glm/geometric.hpp>
#include <initializer_list>
#include <utility>

#include "platform/animation/legacy_animation.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/graphics.hpp"
#include "runner/runner_controller.hpp"

namespace steelshift {

namespace {

using Switch = std::pair<const Ref<GameObject>*, bool>;

// A step list of the set pieces: these on, those off; a part the scene lacks is skipped.
void switchAll(std::initializer_list<Switch> switches) {
    // The pairs hold addresses of the behaviour's own Ref fields, so the emptiness test sees their
    // current state. They are applied from left to right.
    for (auto [object, on] : switches)
        if (*object) (*object)->setActive(on);
}

}  // namespace

// --- the course's scenery group ----------------------------------------------------------------------------

void SkyCont::start() {
    const Ref<GameObject>* groups[] = {&L1contents, &L2contents, &L3contents, &L4contents};
    if (loadlevelno < 1 || loadlevelno > 4) return;  // no such variant: leave the groups as they stand
    // Variants count from 1 and the array from 0: loadlevelno 3 turns on index 2, L3contents, and
    // turns the other three off.
    for (int i = 0; i < 4; ++i)
        if (*groups[i]) (*groups[i])->setActive(i == loadlevelno - 1);
}

// --- trains ------------------------------------------------------------------------------------------------

void TrainMovers::update() {
    // RunSpeed is in units per second along the train's own z axis; multiplying by the frame time
    // keeps the pace independent of the frame rate.
    transform().translate({0.0f, 0.0f, RunSpeed * time().frameTime()}, Space::Self);
}

void TrainController::onTriggerEnter(Collider& other) {
    if (!isPlayer(other.gameObject())) return;
    // The trains stand still because their movers are disabled; the player's entry enables them.
    // Empty entries and objects without a mover are passed over.
    for (const Ref<GameObject>& train : tr)
        if (auto* mover = train ? train->getComponent<TrainMovers>() : nullptr) mover->setEnabled(true);
}

void EndTrain::onTriggerEnter(Collider& other) {
    if (!isPlayer(other.gameObject())) return;
    GameObject* runner = findPlayer(world());
    // VelocityChange ignores the body's mass, so the player gains 12 units per second at once,
    // along this trigger's own down direction rather than the world's.
    if (auto* body = runner ? runner->getComponent<Rigidbody>() : nullptr)
        body->addForce(-12.0f * transform().up(), ForceMode::VelocityChange);
    startSequence("downoff", downoff());
}

Sequence EndTrain::downoff() {
    co_await seconds(0.4f);
    // The player is looked up again because it may have been destroyed during the wait.
    GameObject* runner = findPlayer(world());
    if (auto* up = runner ? runner->getComponent<RobotUP>() : nullptr) {
        up->setEnabled(false);
        up->speed = 20.0f;
    }
}

// --- bridge set pieces -------------------------------------------------------------------------------------

void BridgeColl::onTriggerEnter(Collider& other) {
    // Each name moves one bridge from the carrier to the truck by showing one object and hiding
    // the other. BridgeColliderUnload makes the opposite swap for the same three pairs of parts.
    const std::string& name = other.gameObject().name();
    if (name == "Box002 (1)") switchAll({{&BridgeOnTruck, true}, {&carriedBridge, false}});
    if (name == "Box001") switchAll({{&Bridge2OnTruck, true}, {&carriedBridge2, false}});
    // The third bridge also switches on the four direction objects, which the first two leave
    // alone.
    if (name == "Box003")
        switchAll({{&Bridge3OnTruck, true},
                   {&carriedBridge3, false},
                   {&Up, true},
                   {&Down, true},
                   {&Left, true},
                   {&Right, true}});
}

void BridgeColliderUnload::onTriggerEnter(Collider& other) {
    // The soldier's name selects the bridge: 1, 3 and 5 stand for the first, second and third.
    const std::string& name = other.gameObject().name();
    if (name == "Soldier1") switchAll({{&BridgeOnTruck, false}, {&carriedBridge, true}});
    if (name == "Soldier3") switchAll({{&Bridge2OnTruck, false}, {&carriedBridge2, true}});
    if (name == "Soldier5") switchAll({{&Bridge3OnTruck, false}, {&carriedBridge3, true}});
}

void BridgeBuilding::onTriggerEnter(Collider& other) {
    const std::string& name = other.gameObject().name();
    if (name == "Soldier1") switchAll({{&BridgeOnHead, false}, {&ConstructedBridge1, true}});
    // These two soldiers are only switched off, so they could be activated again; the pair of the
    // third bridge is destroyed for good.
    if (name == "Soldier3")
        switchAll(
            {{&Bridge2OnHead, false}, {&ConstructedBridge2, true}, {&Soldier3, false}, {&Soldier4, false}});
    if (name == "Soldier5") {
        switchAll({{&Bridge3OnHead, false}, {&ConstructedBridge3, true}});
        for (const Ref<GameObject>* soldier : {&Soldier5, &Soldier6})
            if (*soldier) world().destroy(**soldier);
        switchAll({{&BridgeBuilder1, true},
                   {&BridgeBuilder2, true},
                   {&BridgeBuilder3, true},
                   {&CESoldierObject, true}});
    }
    // This name builds nothing; it only switches on the four control objects.
    if (name == "SoldierEnable")
        switchAll({{&ControllEnableLeft, true},
                   {&ControllEnableRight, true},
                   {&ControllEnableForward, true},
                   {&ControllEnableBack, true}});
}

// Differs from LoadCollider2 in the name it accepts and the carried part it shows; both hide their
// BridgeOnGround.
void LoadCollider::onTriggerEnter(Collider& other) {
    if (other.gameObject().name() == "Bridge Black")
        switchAll({{&BridgeOnHead, true}, {&BridgeOnGround, false}});
}

void LoadCollider2::onTriggerEnter(Collider& other) {
    if (other.gameObject().name() == "SecondLoaderW")
        switchAll({{&BridgeOnHeadW, true}, {&BridgeOnGround, false}});
}

void BridgeLoader::onTriggerEnter(Collider&) {
    // There is no name or player test: whatever enters switches the part on.
    switchAll({{&br1, true}});
}

// --- spinning props ----------------------------------------------------------------------------------------

void ObjectRotation::start() {
    // The object's name overrides the speed set in the scene, so a different value on an object
    // called "Bullet" has no effect.
    if (gameObject().name() == "Bullet") speed = 500.0f;
}

void ObjectRotation::update() {
    // At 500 degrees per second and a frame of 0.02 s this is 10 degrees. The turns are applied
    // one after another about the object's own axes, so with several flags set each later axis is
    // already tilted by the earlier turn.
    const float degrees = speed * time().frameTime();
    if (x) transform().rotate({1.0f, 0.0f, 0.0f}, degrees, Space::Self);
    if (y) transform().rotate({0.0f, 1.0f, 0.0f}, degrees, Space::Self);
    if (z) transform().rotate({0.0f, 0.0f, 1.0f}, degrees, Space::Self);
}

void ObjectRotate::update() {
    transform().rotate({xRotation, yRotation, zRotation}, Space::Self);
}

void BottleRotate::update() {
    transform().rotate({0.0f, 1.0f, 0.0f}, 200.0f * time().frameTime(), Space::Self);
}

void SpinnerScript::start() {
    // Puts the game back to normal speed in case an earlier scene left it slowed or paused. The
    // call is qualified because this class has a field named time that hides the inherited
    // function.
    Behaviour::time().setScale(1.0f);
    if (circularSilder) circularSilder->setFillAmount(0.0f);
}

void SpinnerScript::update() {
    Image* face = circularSilder.get();
    if (!face) return;
    // One round takes `time` seconds: with 2 and a frame of 0.02 s the fill grows by 0.01. On
    // reaching 1 it restarts at 0 and any excess is dropped.
    const float fill = face->fillAmount() + Behaviour::time().frameTime() / time;
    face->setFillAmount(fill >= 1.0f ? 0.0f : fill);
}

// --- near-only props ---------------------------------------------------------------------------------------

template <int Distance>
void NearOnly<Distance>::start() {
    // The template argument replaces any distance set in the scene. The renderer starts off, so
    // the prop stays unseen until update() has measured the player's distance.
    Pdistance = static_cast<float>(Distance);
    if (auto* renderer = gameObject().getComponent<Renderer>()) {
        renderer->setEnabled(false);
        renderer_ = *renderer;
    }
}

template <int Distance>
void NearOnly<Distance>::update() {
    Renderer* renderer = renderer_.get();
    GameObject* runner = findPlayer(world());
    // With no player the renderer keeps its last state.
    if (!renderer || !runner) return;
    const float d = glm::distance(transform().position(), runner->transform().position());
    // The limit is inclusive and the distance counts all three axes: at exactly 120 units the 120
    // variant is still drawn.
    renderer->setEnabled(d <= Pdistance);
}

// The member bodies live in this source file, so each distance used elsewhere has to be
// instantiated here or it will not link.
template class NearOnly<120>;
template class NearOnly<350>;

// --- props that go by themselves ---------------------------------------------------------------------------

void DestroyByTime::start() {
    world().destroy(gameObject(), LifeTime);
}

void DestroyObject::start() {
    world().destroy(gameObject(), lifeTime);
}

void DestroyByBoundary::onTriggerExit(Collider& other) {
    // Whatever leaves the volume is destroyed, without a test of its tag or name.
    world().destroy(other.gameObject());
}

void DestroyByContact::onTriggerEnter(Collider& other) {
    GameObject& hit = other.gameObject();
    // These objects live inside the boundary's trigger, so without this test touching it would
    // blow them up.
    if (hit.compareTag(kBoundaryTag)) return;
    world().instantiate(Explosions, transform().position(), transform().rotation());
    // A player hit adds a second explosion at the player's own place and removes the player too;
    // other objects that are hit stay, and only this one goes.
    if (isPlayer(hit)) {
        world().instantiate(PlayerExplosions, hit.transform().position(), hit.transform().rotation());
        world().destroy(hit);
    }
    world().destroy(gameObject());
}

template <int Variant>
void PlayDefaultClip<Variant>::play() {
    if (auto* clips = gameObject().getComponent<Animation>()) clips->play();
}

// As with NearOnly, a further variant needs its own line here to link.
template class PlayDefaultClip<0>;
template class PlayDefaultClip<1>;
template class PlayDefaultClip<2>;

}  // namespace steelshift
