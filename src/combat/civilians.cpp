/*
 * Switches walking civilians on, off and over to one another when something touches them or enters
 * or leaves their volumes. A bump by the player disables a civilian's CharterScript and shows its
 * walk-on volume; leaving that volume enables the walker again, drops the pending turn and hides
 * the volume until the next bump. The chase works the same way, by enabling components that then
 * run on their own. The doorway and the twin swaps choose what to switch by the exact name of the
 * entering object, so those names have to match the levels.
 */
#include "combat/civilians.hpp"

#include "platform/animation/animator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "player/cameras.hpp"
#include "shell/game_dialogs.hpp"
#include "shell/helpers.hpp"

namespace steelshift {

namespace combat {
bool isPlayerOrShadow(const GameObject& object) {
    return object.compareTag("Player") || object.compareTag("char_shadow_child");
}
}  // namespace combat

namespace {

void setIgnore(Animator* anim, bool on) {
    if (anim) anim->setBool("Ignore", on);
}

}  // namespace

// --- Civiliancontroller, Walkactive, ShowWalkActive ---------------------------------------------------------

void Civiliancontroller::start() {
    if (!anim) anim = combat::animatorOf(&gameObject());
}

void Civiliancontroller::onCollisionEnter(const Collision& collision) {
    // hitObject resolves a collider to its rigid body's object, so a bump by any part of the
    // player's body is judged by the body's tag.
    if (!combat::hitObject(collision).compareTag("Player")) return;
    combat::enable<CharterScript>(&gameObject(), false);
    setIgnore(anim.get(), true);
    setActiveIfThere(walkactive, true);
    // Each bump waits its own 10 s; the player walking out cancels all of them.
    startSequence("stopanim", stopanim());
}

Sequence Civiliancontroller::stopanim() {
    co_await seconds(10.0f);
    // Replaces the whole rotation, so the heading the walker had when it was bumped is lost.
    transform().setRotation(Quat(glm::radians(Vec3(0.0f, 270.0f, 0.0f))));
    // One single step, scaled by the current frame: 5 units a second over a 0.02 s frame is 0.1
    // units.
    transform().translate({5.0f * time().frameTime(), 0.0f, 0.0f});
    // Only the animator is released here. CharterScript stays disabled until
    // Walkactive::onTriggerExit enables it.
    setIgnore(anim.get(), false);
}

void Walkactive::onTriggerExit(Collider& other) {
    if (!combat::isPlayerOrShadow(other.gameObject())) return;
    GameObject& self = gameObject();
    if (auto* walker = self.getComponentInParent<CharterScript>()) walker->setEnabled(true);
    // Without this a stopanim still waiting out its 10 s would turn the civilian to 270° in the
    // middle of its resumed walk.
    if (auto* civilian = self.getComponentInParent<Civiliancontroller>()) civilian->stopAllSequences();
    if (!anim) anim = self.getComponentInParent<Animator>();
    setIgnore(anim.get(), false);
    self.setActive(false);
}

void ShowWalkActive::onTriggerExit(Collider& other) {
    if (combat::isPlayerOrShadow(other.gameObject())) setActiveIfThere(WalkActive, true);
}

// --- RunCivilian ---------------------------------------------------------------------------------------------

void RunCivilian::onTriggerEnter(Collider& other) {
    if (!combat::isPlayerOrShadow(other.gameObject())) return;
    if (GameObject* runner = civilian.get()) {
        // The runner's own goal is not set here; it heads for whatever its thegoal already holds.
        combat::enable<thegoal>(runner, true);
        if (auto* body = runner->getComponent<Rigidbody>()) body->setConstraints(RigidbodyConstraints::None);
        combat::play(runner, "running_inPlace");
    }
    // Each gangster is handled alone, so a missing one does not keep the other from giving chase.
    for (const Ref<GameObject>* chaser : {&gangster1, &gangster2}) {
        GameObject* g = chaser->get();
        if (!g) continue;
        combat::enable<lookatenemy>(g, true);
        if (auto* goal = g->getComponent<thegoal>()) {
            // Set before enabling, so the first update of thegoal already has the civilian to run
            // after.
            goal->goal = civilianT;
            goal->setEnabled(true);
        }
        combat::play(g, "running_inPlace");
    }
    setActiveIfThere(checkpoint, false);
    gameObject().setActive(false);
}

// --- CivilianOnHit -------------------------------------------------------------------------------------------

void CivilianOnHit::start() {
    GameObject* camera = world().findWithTag(kMainCameraTag);
    if (!camera) return;
    if (auto* dialogs = camera->getComponent<GameDialogs>()) dialogs->ClearUI();
}

void CivilianOnHit::onTriggerEnter(Collider& other) {
    const std::string_view name = other.gameObject().name();
    log().debug("collider name222: ", name);
    // Picks one of the four slots by whole name: "Model_M_Salesman3" gives civilian3, other names
    // give null and change nothing. The object switched off is the one in the slot, not the one
    // that entered.
    const Ref<GameObject>* leaving = name == "Model_M_Salesman1"   ? &civilian1
                                     : name == "Model_M_Salesman2" ? &civilian2
                                     : name == "Model_M_Salesman3" ? &civilian3
                                     : name == "Model_M_Salesman4" ? &civilian4
                                                                   : nullptr;
    if (!leaving) return;
    // Compares the addresses of the slots, not the objects in them, so the test holds even when
    // civilian1 is empty.
    if (leaving == &civilian1) setActiveIfThere(Enterbutton, false);
    setActiveIfThere(*leaving, false);
    if (GameObject* camera = world().findWithTag(kMainCameraTag))
        if (auto* dialogs = camera->getComponent<GameDialogs>()) dialogs->ShowUI();
}

// --- twin swaps ----------------------------------------------------------------------------------------------

template <const TwinSwapNames& Names>
void TwinSwap<Names>::onTriggerEnter(Collider& other) {
    // Whole names are compared, so twins may share a prefix: with kMale4Twins, "Civilian40"
    // switches A off and B on, and "Civilian4" does the reverse.
    const std::string_view name = other.gameObject().name();
    if (name == Names.n1) {
        setActiveIfThere(A, false);
        setActiveIfThere(B, true);
    } else if (name == Names.n2) {
        setActiveIfThere(B, false);
        setActiveIfThere(A, true);
    }
}
// The template's body is visible only in this file and the header declares these instantiations
// extern, so a new row of names needs its line here too or it will not link.
template class TwinSwap<kCivilian1Twins>;
template class TwinSwap<kCivilian3Twins>;
template class TwinSwap<kSecurityTwins>;
template class TwinSwap<kSalesmanTwins>;
template class TwinSwap<kMotherTwins>;
template class TwinSwap<kMale4Twins>;

// --- the passers-by who only look about ----------------------------------------------------------------------

void HumanGroup2Script::update() {
    // Cars are what the ray looks for (the levels' layer 8): a hit on anything carrying a vehicle controller.
    const Ray ahead{transform().position(), transform().forward()};
    auto seen = physics(*this).raycast(ahead, 50.0f, true);
    // The lookup goes up through the parents, so a hit on a part of a car counts as the car.
    if (seen && combat::hitObject(*seen->collider).getComponentInParent<VehicleController>()) {
        transform().translate(Vec3(movementSpeed * time().frameTime(), 0.0f, 0.0f), Space::World);
        log().debug("Car Found2");
        // Its own vehicle controller never moves: it always needs a ride.
        log().debug("Need to Ride");
    } else {
        log().debug("Car not found");
    }
}

void LitteGirlScript::update() {
    const Vec3 from = transform().position();
    Physics& p = physics(*this);
    (void)p.raycast({from, kRight}, 100.0f);  // looked at and dropped, as the girl always did
    // The ways are world axes and do not turn with the girl. The first one that hits anything ends
    // the search for this frame, whatever its distance: a hit at 0.3 destroys her, one at 5 only
    // logs.
    for (const Vec3& way : {-kRight, kRight, kUp, -kUp}) {
        if (auto hit = p.raycast({from, way}, 100.0f)) {
            log().debug("There is Passenger", hit->distance);
            if (hit->distance < 0.4f) world().destroy(gameObject());
            return;
        }
    }
}

void HumanScript::start() {
    anim = combat::animatorOf(&gameObject());
}

void ColissionExit::onCollisionExit(const Collision& collision) {
    log().debug("collision exit: ", combat::hitObject(collision).name());
}

void ColissionExit::onTriggerExit(Collider& other) {
    log().debug("trigger exit: ", other.gameObject().name());
}

void testgetcollidername::onCollisionEnter(const Collision& collision) {
    log().debug("collider name: ", combat::hitObject(collision).name());
}

void testgetcollidername::onTriggerEnter(Collider& other) {
    log().debug("collider name: ", other.gameObject().name());
}

}  // namespace steelshift
