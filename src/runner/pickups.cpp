/*
 * Runs the course pickups and special stretches: coins, the magnet, keys, chests, flights, score
 * bonuses, shoes, the milk stop and swimming, plus a looping exhaust effect. A contact applies its
 * effect at once; what ends by time is undone by a named sequence, while some flights end at
 * further zones on the course. Timed power-ups take their length from the dial on their bar, so
 * the display and the effect share one duration. The runner and its controller are found anew
 * through the world, and static flags on SwatControllertest and CoinsUpdate carry the state
 * between objects.
 */
#include "runner/pickups.hpp"

#include <glm/geometric.hpp>

#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/renderer.hpp"
#include "platform/store/store_service.hpp"
#include "platform/ui/graphics.hpp"
#include "platform/vehicles/vehicle_camera.hpp"
#include "player/cameras.hpp"
#include "progress/progress_keys.hpp"
#include "runner/runner_controller.hpp"
#include "shell/score.hpp"

namespace steelshift {

namespace {

template <class T>
T* componentOf(GameObject* object) {
    return object ? object->getComponent<T>() : nullptr;
}

// Overload for scene references, so fields can be passed without get(); an empty reference gives
// null.
template <class T>
T* componentOf(const Ref<GameObject>& object) {
    return object ? object->getComponent<T>() : nullptr;
}

// Scene references are optional throughout; an empty one makes the call do nothing.
void setOn(const Ref<GameObject>& object, bool on) {
    if (object) object->setActive(on);
}

void fill(const Ref<Image>& dial, float amount) {
    if (dial) dial->setFillAmount(amount);
}

CoinsUpdate* readOut(const World& w) {
    return componentOf<CoinsUpdate>(w.findWithTag(kScoreUpdateTag));
}

// Prefers the controller linked in the scene and falls back to the tag when the link is empty or
// has no controller.
SwatControllertest* controllerOf(const World& w, const Ref<GameObject>& control) {
    if (auto* c = componentOf<SwatControllertest>(control)) return c;
    return componentOf<SwatControllertest>(w.findWithTag(kRunnerControlTag));
}

// Rewinds and plays `state` on the animator of the first object tagged `tag`, enabling it.
void runAnimatorOn(const World& w, std::string_view tag, std::string_view state) {
    if (auto* a = componentOf<Animator>(w.findWithTag(tag))) {
        a->setEnabled(true);
        a->play(state, 0.0f);
    }
}

// The end of a pickup's flash.
Sequence flashOff(Ref<GameObject> effect) {
    // The reference is a by-value parameter, so the sequence keeps its own copy across the wait
    // and does not depend on the caller's variable.
    co_await seconds(kFlashSeconds);
    setOn(effect, false);
}

void animatorOff(const World& w, std::string_view tag) {
    if (auto* a = componentOf<Animator>(w.findWithTag(tag))) a->setEnabled(false);
}

}  // namespace

// Plays on a shared tagged object, so the sound does not depend on an audio source on the pickup
// itself.
void playPrizeSound(const Behaviour& self) {
    if (auto* source = componentOf<AudioSource>(self.world().findWithTag(kPrizeSoundTag))) source->play();
}

// Without a VehicleCamera nothing changes and the orbit camera stays in charge. A found rig also
// proves that camera is not null, which the last line relies on. An empty point still sets fixed
// mode, with a null target.
void fixCameraAt(GameObject* camera, GameObject* at) {
    auto* rig = componentOf<VehicleCamera>(camera);
    if (!rig) return;
    rig->setMode(VehicleCamera::Mode::Fixed, at ? &at->transform() : nullptr);
    rig->setEnabled(true);
    // A camera point takes the camera from the orbit that follows the runner; a point that should follow
    // stands under the runner.
    if (auto* orbit = camera->getComponent<ThirdPersonOrbitCam>()) orbit->setEnabled(false);
}

// --- countdown dials ---------------------------------------------------------------------------------------

template <int Variant>
void CountdownDial<Variant>::start() {
    fill(circularSilder, 1.0f);
}

// Drains a full dial in `time` seconds whatever the frame rate: with time 10 and a frame of 0.02 s
// each update takes 0.002, so 500 frames empty it. The clock is written Behaviour::time() because
// the member `time` hides the function.
template <int Variant>
void CountdownDial<Variant>::update() {
    if (Image* dial = circularSilder.get())
        dial->setFillAmount(dial->fillAmount() - Behaviour::time().frameTime() / time);
}

// The member definitions live in this source file, so each variant used elsewhere has to be
// instantiated here; a new one would not link without its own line.
template class CountdownDial<0>;
template class CountdownDial<1>;

// Looks for a magnetbar first and a scoremultiplier second. barSeconds searches in the same order,
// so the dial that is switched on is also the one whose time is used; keep the two in step.
Behaviour* barDial(GameObject* bar) {
    if (!bar) return nullptr;
    if (auto* d = bar->getComponentInChildren<magnetbar>(true)) return d;
    return bar->getComponentInChildren<scoremultiplier>(true);
}

// Returns 0 for a missing bar or dial, which leaves the end sequence with no time to wait.
float barSeconds(GameObject* bar) {
    if (!bar) return 0.0f;
    if (auto* d = bar->getComponentInChildren<magnetbar>(true)) return d->time;
    if (auto* d = bar->getComponentInChildren<scoremultiplier>(true)) return d->time;
    return 0.0f;
}

namespace {

void dialOn(GameObject* bar, bool on) {
    if (Behaviour* dial = barDial(bar)) dial->setEnabled(on);
}

}  // namespace

// --- coins -------------------------------------------------------------------------------------------------

void CoinsGet::start() {
    // The magnet can move the coin, so its starting position is kept for collected() to restore.
    CoinPos = transform().position();
    if (auto* mesh = gameObject().getComponentInChildren<Renderer>(true)) mesh_ = *mesh;
}

void CoinsGet::showMesh(bool on) {
    if (Renderer* mesh = mesh_.get()) mesh->setEnabled(on);
}

// Runs each frame and overrides what other methods did to the mesh: beyond Pdistance the coin is
// hidden, within it shown unless Getcoin is set. That flag is what keeps a collected coin near the
// runner invisible. Without a runner the mesh stays as it is.
void CoinsGet::update() {
    GameObject* runner = findPlayer(world());
    if (!runner) return;
    if (glm::distance(transform().position(), runner->transform().position()) <= Pdistance) {
        if (!Getcoin) showMesh(true);
    } else {
        showMesh(false);
    }
}

void CoinsGet::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (isPlayer(o)) {
        collected();
    } else if (o.name() == kMagnetZoneName) {
        pulled();
    }
}

// The trigger goes off at once, so one coin cannot count twice before cointrue switches it on
// again.
void CoinsGet::collected() {
    ++CoinsUpdate::NumberOfcoins;
    Getcoin = true;
    if (auto* trigger = gameObject().getComponent<Collider>()) trigger->setEnabled(false);
    setOn(PlayerCoinparticle, true);
    showMesh(false);
    if (auto* sound = gameObject().getComponent<AudioSource>()) sound->play();
    startSequence("coinFalse", coinFalse());
    startSequence("cointrue", cointrue());
    startSequence("PlaerCoinFalse", PlaerCoinFalse());
    // Undoes pulled(): the coin returns to its starting place, spins again, and no longer turns or
    // flies.
    transform().setPosition(CoinPos);
    if (auto* spin = gameObject().getComponent<Animator>()) spin->setEnabled(true);
    if (auto* look = gameObject().getComponent<Lookat>()) look->setEnabled(false);
    if (auto* fly = gameObject().getComponent<PlayerMover>()) fly->setEnabled(false);
    traceRunner(*this, "pickup", "pickup", "coin");
}

// The coin is not counted here and its trigger stays on, so it is collected when it reaches the
// runner.
void CoinsGet::pulled() {
    if (auto* spin = gameObject().getComponent<Animator>()) spin->setEnabled(false);
    if (auto* look = gameObject().getComponent<Lookat>()) look->setEnabled(true);
    if (auto* fly = gameObject().getComponent<PlayerMover>()) fly->setEnabled(true);
    startSequence("magnetcoinfalse", magnetcoinfalse());
}

Sequence CoinsGet::coinFalse() {
    co_await seconds(kCoinReturnSeconds);
    showMesh(false);
    setOn(PlayerCoinparticle, false);
}

// Makes the coin available again. Clearing Getcoin hands the mesh back to the distance rule in
// update(), which hides it on the next frame if the runner is far away.
Sequence CoinsGet::cointrue() {
    co_await seconds(kCoinReturnSeconds);
    showMesh(true);
    if (auto* trigger = gameObject().getComponent<Collider>()) trigger->setEnabled(true);
    Getcoin = false;
}

// Ends the particle effect early; coinFalse switches it off once more when its longer-lived
// companion timers end.
Sequence CoinsGet::PlaerCoinFalse() {
    co_await seconds(0.1f);
    setOn(PlayerCoinparticle, false);
}

Sequence CoinsGet::magnetcoinfalse() {
    co_await seconds(1.4f);
    // Hidden for a frame only: the coin is not taken, so the visibility rule shows it again while it flies.
    showMesh(false);
    startSequence("cointrue", cointrue());
}

// Scales by frame time, so the turn per second does not depend on the frame rate.
void CoinRotation::update() {
    transform().rotate({0.0f, 1.0f, 0.0f}, speed * time().frameTime(), Space::Self);
}

// --- the magnet
// ----------------------------------------------------------------------------------------------

void magnet::update() {
    transform().rotate({0.0f, 1.0f, 0.0f}, speed, Space::Self);  // per frame, as the scenes tuned it
}

void magnet::onTriggerEnter(Collider& other) {
    if (!isPlayer(other.gameObject())) return;
    playPrizeSound(*this);
    setOn(playermagnet, true);
    setOn(magnetcollider, true);
    // The bar is activated before its dial is enabled, and the end sequence takes its wait from
    // that same bar.
    setOn(magbar, true);
    dialOn(magbar.get(), true);
    startSequence("magcolliderfalse", magcolliderfalse());
    setOn(GetParticles, true);
    startSequence("getParticletrue", flashOff(GetParticles));
    traceRunner(*this, "powerup_start", "powerup", "magnet");
}

Sequence magnet::magcolliderfalse() {
    co_await seconds(barSeconds(magbar.get()));
    setOn(magbar, false);
    setOn(playermagnet, false);
    setOn(magnetcollider, false);
    dialOn(magbar.get(), false);
    // update() has drained the dial by now, so it is refilled for the next pickup.
    fill(circularSilder, 1.0f);
    traceRunner(*this, "powerup_end", "powerup", "magnet");
}

// The object's name picks the axis: "magnet" turns about x and "OutMagnet" about y, while other
// names stay still.
void MagnetRoter::update() {
    const std::string& name = gameObject().name();
    const float degrees = speed * time().frameTime();
    if (name == "magnet") transform().rotate({1.0f, 0.0f, 0.0f}, degrees, Space::Self);
    if (name == "OutMagnet") transform().rotate({0.0f, 1.0f, 0.0f}, degrees, Space::Self);
}

// --- keys and chests
// -----------------------------------------------------------------------------------------

void Keys::onTriggerEnter(Collider& other) {
    if (!isPlayer(other.gameObject())) return;
    playPrizeSound(*this);
    ProgressStore& s = store();
    // The stored total is the base, and the static count serves only as the default when nothing
    // is stored. With 4 stored, both the static and the store become 5.
    CoinsUpdate::numberofkeys = s.GetInt(progress::kTotalKeys, CoinsUpdate::numberofkeys) + 1;
    s.SetInt(progress::kTotalKeys, CoinsUpdate::numberofkeys);
    if (CoinsUpdate* score = readOut(world())) {
        const std::string keys = std::to_string(s.GetInt(progress::kTotalKeys, CoinsUpdate::numberofkeys));
        if (score->totalkeystxt) score->totalkeystxt->text = keys;
        if (score->totalkeystxt2) score->totalkeystxt2->text = keys;
    }
    setOn(GetParticles, true);
    setOn(key, false);
    startSequence("getParticletrue", getParticletrue());
    traceRunner(*this, "pickup", "pickup", "key");
}

// Has its own sequence in place of flashOff because the key model must come back together with the
// end of the flash.
Sequence Keys::getParticletrue() {
    co_await seconds(kFlashSeconds);
    setOn(GetParticles, false);
    setOn(key, true);
}

void Magicbox::onTriggerEnter(Collider& other) {
    if (!isPlayer(other.gameObject())) return;
    playPrizeSound(*this);
    setOn(GetParticles, true);
    setOn(magicbutton, true);
    setOn(magicboxx, false);
    startSequence("getParticletrue", flashOff(GetParticles));
    startSequence("magicboxtrue", magicboxtrue());
    // Only the chest with this exact name sets the flag; the others just show the button.
    if (gameObject().name() == "500magicbox") SwatControllertest::FiveHcoins = true;
    traceRunner(*this, "pickup", "pickup", gameObject().name());
}

Sequence Magicbox::magicboxtrue() {
    co_await seconds(kCoinReturnSeconds);
    setOn(magicboxx, true);
}

// --- the power-ups
// -------------------------------------------------------------------------------------------

void JetPack::onTriggerEnter(Collider& other) {
    // One class serves many zones, told apart by the object's name; an unlisted name does nothing.
    // Starting and ending zones are separate objects with their own fields, so they cooperate only
    // through the runner and the static flags.
    if (!isPlayer(other.gameObject())) return;
    const std::string& name = gameObject().name();
    if (name == "Jetpack") {
        jetpack();
    } else if (name == "JetUpoff") {
        holdHeight();
        // The box collider stands in for the capsule during level flight; JetOff swaps them back.
        if (auto* capsule = componentOf<CapsuleCollider>(findPlayer(world()))) capsule->setEnabled(false);
        if (auto* box = componentOf<BoxCollider>(findPlayer(world()))) box->setEnabled(true);
    } else if (name == "Parachute") {
        parachuteOn();
    } else if (name == "Parachuteoff") {
        holdHeight();
        // Gravity comes back while holdHeight still freezes the height, so the runner does not
        // sink until a "Parachuteoff1" zone lifts the constraint.
        if (auto* body = componentOf<Rigidbody>(findPlayer(world()))) body->setUseGravity(true);
    } else if (name == "Parachuteoff1") {
        parachuteoff1();
    } else if (name == "JumpSpring") {
        playPrizeSound(*this);
        // The spring has no timer: a "springjumpoff" zone ends the flight, which is why that
        // branch reports the end under the name JumpSpring.
        takeOff(5.0f, 35.0f);
        setOn(Coinsjet, true);
        flash();
        traceRunner(*this, "powerup_start", "powerup", name);
    } else if (name == "springjumpoff") {
        if (auto* up = componentOf<RobotUP>(findPlayer(world()))) {
            up->setEnabled(false);
            up->speed = 20.0f;
        }
        SwatControllertest::IsFlyjet = false;
        controllerOn(true);
        traceRunner(*this, "powerup_end", "powerup", "JumpSpring");
    } else if (name == "TwoX") {
        scoreBonus(2.0f);
    } else if (name == "FiveX") {
        scoreBonus(5.0f);
    } else if (name == "Shoes") {
        shoes();
    }
}

// Sequences are stopped only when switching off, so none goes on steering the runner while the
// controller is disabled.
void JetPack::controllerOn(bool on) {
    if (SwatControllertest* c = controllerOf(world(), playeranimCon)) {
        if (!on) c->stopAllSequences();
        c->setEnabled(on);
    }
}

// VelocityChange ignores mass: push(5) adds 5 units per second along this object's own up axis,
// and a negative amount pushes down.
void JetPack::push(float amount) {
    if (auto* body = componentOf<Rigidbody>(findPlayer(world())))
        body->addForce(transform().up() * amount, ForceMode::VelocityChange);
}

void JetPack::flash() {
    setOn(GetParticles, true);
    startSequence("getParticletrue", flashOff(GetParticles));
}

void JetPack::barOn(const Ref<GameObject>& bar) {
    setOn(bar, true);
    dialOn(bar.get(), true);
}

void JetPack::barOff(const Ref<GameObject>& bar) {
    setOn(bar, false);
    dialOn(bar.get(), false);
}

void JetPack::fixCamera(const Ref<GameObject>& at) {
    fixCameraAt(MainCam.get(), at.get());
}

// Every flight starts alike: the controls off, flying, the standing height, the body launched upward.
void JetPack::takeOff(float rise, float upSpeed) {
    controllerOn(false);
    SwatControllertest::IsFlyjet = true;
    SwatControllertest::Islaydown = false;
    SwatControllertest::Isjump = false;
    GameObject* runner = findPlayer(world());
    if (auto* capsule = componentOf<CapsuleCollider>(runner)) capsule->setHeight(1.37f);
    // The old velocity is cleared first, so the launch speed is just `rise` and not added to a
    // jump or fall in progress.
    if (auto* body = componentOf<Rigidbody>(runner)) body->setVelocity(Vec3(0.0f));
    push(rise);
    // Saved before the caller changes the speed; jetpack() sets 33 only after takeOff returns,
    // otherwise JetOff would restore 33.
    if (auto* mover = componentOf<PlayerMover>(runner)) PlayerSpeed = mover->speed;
    if (auto* up = componentOf<RobotUP>(runner)) {
        up->setEnabled(true);
        up->speed = upSpeed;
    }
}

void JetPack::jetpack() {
    playPrizeSound(*this);
    if (SwatControllertest* c = controllerOf(world(), playeranimCon)) c->stopAllSequences();
    takeOff(5.0f, 35.0f);
    if (auto* mover = componentOf<PlayerMover>(findPlayer(world()))) mover->speed = 33.0f;
    setOn(Enemy, false);
    setOn(Player_WithoutJet, false);
    setOn(JetPlayer, true);
    barOn(jetbar);
    setOn(Coinsjet, true);
    flash();
    startSequence("JetOff", JetOff());
    traceRunner(*this, "powerup_start", "powerup", "Jetpack");
}

// At flight height: no more rise, and the height is held.
void JetPack::holdHeight() {
    // Zones that call this level out a climb: the body's height is frozen and RobotUP goes off,
    // with its speed set back to 20.
    GameObject* runner = findPlayer(world());
    if (auto* body = componentOf<Rigidbody>(runner))
        body->setConstraints(RigidbodyConstraints::FreezePositionY);
    if (auto* up = componentOf<RobotUP>(runner)) {
        up->setEnabled(false);
        up->speed = 20.0f;
    }
}

// Back on the ground's terms: the controller, the run pose, the models.
void JetPack::runAgain() {
    // Restores only the flag, the controller and the animators. Constraints, colliders and forward
    // speed are left to the callers.
    SwatControllertest::IsFlyjet = false;
    controllerOn(true);
    animatorOff(world(), "OnlyFireplayer");
    runAnimatorOn(world(), "char_shadow_child", "standard_run_inPlace");
}

Sequence JetPack::JetOff() {
    co_await seconds(barSeconds(jetbar.get()));
    runAgain();
    GameObject* runner = findPlayer(world());
    // Lifts the height freeze set by holdHeight; without this the downward push further on could
    // not move the runner. Rotation stays frozen so the body does not tip over.
    if (auto* body = componentOf<Rigidbody>(runner)) {
        body->setConstraints(RigidbodyConstraints::None);
        body->setConstraints(RigidbodyConstraints::FreezeRotation);
    }
    if (auto* mover = componentOf<PlayerMover>(runner)) mover->speed = PlayerSpeed;
    // Sets the capsule upright again and enables it only after the box is off, so the two shapes
    // are not active together at the handover.
    if (auto* capsule = componentOf<CapsuleCollider>(runner)) {
        capsule->setDirection(Axis::Y);
        capsule->setRadius(0.2f);
    }
    if (auto* box = componentOf<BoxCollider>(runner)) box->setEnabled(false);
    if (auto* capsule = componentOf<CapsuleCollider>(runner)) capsule->setEnabled(true);
    push(-3.0f);
    startSequence("downoff", downoff());
    setOn(Enemy, true);
    setOn(Coinsjet, false);
    setOn(Player_WithoutJet, true);
    setOn(JetPlayer, false);
    barOff(jetbar);
    fill(circularSilder, 1.0f);
    traceRunner(*this, "powerup_end", "powerup", "Jetpack");
}

// Runs one second after a flight ends and makes sure RobotUP is off, with its speed back at 20.
Sequence JetPack::downoff() {
    co_await seconds(1.0f);
    if (auto* up = componentOf<RobotUP>(findPlayer(world()))) {
        up->setEnabled(false);
        up->speed = 20.0f;
    }
    setOn(Coinsjet, false);
}

void JetPack::parachuteOn() {
    // Follows takeOff with gentler values: a push of 1 and a RobotUP speed of 25, with gravity
    // off. The forward speed is not changed. No timer ends the glide; later zones do.
    playPrizeSound(*this);
    setOn(parachute, false);
    startSequence("meshtrue", meshtrue());
    controllerOn(false);
    SwatControllertest::IsFlyjet = true;
    SwatControllertest::Islaydown = false;
    SwatControllertest::Isjump = false;
    GameObject* runner = findPlayer(world());
    if (auto* capsule = componentOf<CapsuleCollider>(runner)) capsule->setHeight(1.37f);
    if (auto* body = componentOf<Rigidbody>(runner)) {
        body->setVelocity(Vec3(0.0f));
        body->setUseGravity(false);
    }
    push(1.0f);
    if (auto* mover = componentOf<PlayerMover>(runner)) PlayerSpeed = mover->speed;
    if (auto* up = componentOf<RobotUP>(runner)) {
        up->setEnabled(true);
        up->speed = 25.0f;
    }
    fixCamera(parachutecam2);
    setOn(Player_WithoutJet, false);
    setOn(JetPlayer, true);
    setOn(Coinsjet, true);
    flash();
    traceRunner(*this, "powerup_start", "powerup", "Parachute");
}

// Brings the pickup's model back five seconds after it was taken, independent of the glide.
Sequence JetPack::meshtrue() {
    co_await seconds(5.0f);
    setOn(parachute, true);
}

// Gravity and the released height let the runner sink for 3.5 s before parachuteOff returns the
// controls and the run model. That sequence runs on this zone, so it uses this zone's own camera
// and model references.
void JetPack::parachuteoff1() {
    if (auto* body = componentOf<Rigidbody>(findPlayer(world()))) {
        body->setUseGravity(true);
        body->setConstraints(RigidbodyConstraints::None);
        body->setConstraints(RigidbodyConstraints::FreezeRotation);
    }
    startSequence("parachuteOff", parachuteOff());
}

Sequence JetPack::parachuteOff() {
    co_await seconds(3.5f);
    runAgain();
    fixCamera(parachutecam1);
    push(2.0f);
    startSequence("downoff", downoff());
    setOn(Coinsjet, false);
    setOn(Player_WithoutJet, true);
    setOn(JetPlayer, false);
    traceRunner(*this, "powerup_end", "powerup", "Parachute");
}

// Both bonuses write their factor to towxScoreupdate, so TwoX and FiveX replace each other and do
// not multiply.
void JetPack::scoreBonus(float factor) {
    playPrizeSound(*this);
    barOn(towxbar);
    flash();
    startSequence("towxOff", towxOff());
    CoinsUpdate::towxScoreupdate = factor;
    fill(circularSilder, 1.0f);
    traceRunner(*this, "powerup_start", "powerup", gameObject().name());
}

// A factor of 1 leaves the score unscaled; both factors are reset, whichever bonus ran.
Sequence JetPack::towxOff() {
    co_await seconds(barSeconds(towxbar.get()));
    barOff(towxbar);
    CoinsUpdate::towxScoreupdate = 1.0f;
    CoinsUpdate::FivexScoreupdate = 1.0f;
    traceRunner(*this, "powerup_end", "powerup", gameObject().name());
}

// Borrows jetbar as its display, so the length of the effect comes from that bar's dial.
void JetPack::shoes() {
    SwatControllertest::IsShoes = true;
    playPrizeSound(*this);
    barOn(jetbar);
    flash();
    startSequence("Shoesfalse", Shoesfalse());
    fill(circularSilder, 1.0f);
    traceRunner(*this, "powerup_start", "powerup", "Shoes");
}

Sequence JetPack::Shoesfalse() {
    co_await seconds(barSeconds(jetbar.get()));
    SwatControllertest::IsShoes = false;
    barOff(jetbar);
    traceRunner(*this, "powerup_end", "powerup", "Shoes");
}

// --- the exhaust
// ---------------------------------------------------------------------------------------------

template <int Variant>
void ExhaustCycle<Variant>::start() {
    startSequence("smoke", cycle());
}

template <int Variant>
Sequence ExhaustCycle<Variant>::cycle() {
    // The pairs in turn: L1 with R2, L2 with R3, L3 with R1.
    const Ref<GameObject>* left[] = {&L1, &L2, &L3};
    // The right side is shifted by one so that equal indexes form a pair. The pointers refer to
    // members and are read at every turn, so later changes to the references are followed.
    const Ref<GameObject>* right[] = {&R2, &R3, &R1};
    // Never ends by itself; turn runs 0, 1, 2, 0 and so on. At turn 1 only L2 and R3 are on. The
    // wait comes first, so the scene's initial state stays for one period.
    for (int turn = 0;; turn = (turn + 1) % 3) {
        co_await seconds(Timee);
        for (int i = 0; i < 3; ++i) {
            setOn(*left[i], i == turn);
            setOn(*right[i], i == turn);
        }
    }
}

// As with the dials, the template bodies are only here, so each variant needs its own
// instantiation.
template class ExhaustCycle<0>;
template class ExhaustCycle<1>;

// --- the milk stop and the swimming stretch
// ------------------------------------------------------------------

void Milkpoint::play(std::string_view state) {
    if (auto* a = componentOf<Animator>(robot1)) a->play(state);
}

void Milkpoint::onCollisionEnter(const Collision& collision) {
    GameObject& runner = collision.gameObject();
    // The class also serves the swimming stretch through its trigger events, so the name keeps
    // collisions with other objects from starting the milk stop.
    if (!isPlayer(runner) || gameObject().name() != "milkpoint") return;
    if (auto* body = runner.getComponent<Rigidbody>()) body->setVelocity(Vec3(0.0f));
    // The box goes off so the same contact cannot start the stop again. It returns after 20 s,
    // while the runner is released after 12, which leaves 8 s to move away.
    if (auto* box = gameObject().getComponent<BoxCollider>()) box->setEnabled(false);
    startSequence("colliderrrtrue", colliderrrtrue());
    if (auto* c = componentOf<SwatControllertest>(world().findWithTag(kRunnerControlTag))) {
        c->setEnabled(false);
        c->stopAllSequences();
    }
    if (auto* up = runner.getComponent<RobotUP>()) up->setEnabled(false);
    if (auto* swipes = runner.getComponent<SwipeScript>()) swipes->setEnabled(false);
    setOn(partils, false);
    if (auto* mover = runner.getComponent<PlayerMover>()) {
        // Kept for milkend, which puts this speed back when it enables the mover.
        pspeed = mover->speed;
        mover->setEnabled(false);
    }
    setOn(milkcup, true);
    fixCameraAt(MainCam.get(), milkcam.get());
    play("Start Enjoy Seating");
    // The three sequences run side by side: the first sound at 0.2 s, the change to this object's
    // own sound at 4.2 s, and the release at 12 s.
    startSequence("hawling", hawling());
    startSequence("eatsound", eatsound());
    startSequence("milkend", milkend());
    traceRunner(*this, "powerup_start", "powerup", "milkpoint");
}

Sequence Milkpoint::colliderrrtrue() {
    co_await seconds(20.0f);
    if (auto* box = gameObject().getComponent<BoxCollider>()) box->setEnabled(true);
    setOn(partils, true);
}

Sequence Milkpoint::hawling() {
    co_await seconds(0.2f);
    if (auto* sound = componentOf<AudioSource>(hawlingsound)) {
        sound->setEnabled(true);
        sound->play();
    }
}

Sequence Milkpoint::eatsound() {
    co_await seconds(4.2f);
    if (auto* sound = componentOf<AudioSource>(hawlingsound)) sound->setEnabled(false);
    if (auto* own = gameObject().getComponent<AudioSource>()) own->setEnabled(true);
}

// Looks the runner and controller up again after the wait and skips what is missing. The speed is
// restored before the mover is enabled, so it starts at the right pace.
Sequence Milkpoint::milkend() {
    co_await seconds(12.0f);
    setOn(milkcup, false);
    if (auto* own = gameObject().getComponent<AudioSource>()) own->setEnabled(false);
    GameObject* runner = findPlayer(world());
    if (auto* mover = componentOf<PlayerMover>(runner)) {
        mover->speed = pspeed;
        mover->setEnabled(true);
    }
    if (auto* c = componentOf<SwatControllertest>(world().findWithTag(kRunnerControlTag)))
        c->setEnabled(true);
    if (auto* swipes = componentOf<SwipeScript>(runner)) swipes->setEnabled(true);
    fixCameraAt(MainCam.get(), fxdcam.get());
    play("Running");
    traceRunner(*this, "powerup_end", "powerup", "milkpoint");
}

void Milkpoint::onTriggerEnter(Collider& other) {
    GameObject& runner = other.gameObject();
    if (!isPlayer(runner)) return;
    SwatControllertest::IsFlyjet = true;  // no jumps or slides in the water
    if (auto* mover = runner.getComponent<PlayerMover>()) {
        // The speed is saved before it drops to 10; onTriggerExit restores it, so an enter has to
        // come before each exit.
        pspeed = mover->speed;
        mover->speed = 10.0f;
    }
    play("Swimming");
    setOn(watereffct, true);
    traceRunner(*this, "powerup_start", "powerup", "swim");
}

// Mirrors the enter step by step: jumps and slides allowed, old speed, running animation, water
// effect off.
void Milkpoint::onTriggerExit(Collider& other) {
    GameObject& runner = other.gameObject();
    if (!isPlayer(runner)) return;
    SwatControllertest::IsFlyjet = false;
    if (auto* mover = runner.getComponent<PlayerMover>()) mover->speed = pspeed;
    play("Running");
    setOn(watereffct, false);
    traceRunner(*this, "powerup_end", "powerup", "swim");
}

}  // namespace steelshift
