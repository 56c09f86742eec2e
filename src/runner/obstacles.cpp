/*
 * Decides what a contact with the runner does to the run: a stumble, a death, a removal, a ramp or
 * a change of animation. Playerhit looks up its own object's name through obstacleKind and
 * branches on the result, while the zone classes further down each have one fixed reaction. A
 * fatal contact acts on the runner at once and leaves the rest to a timed sequence: keydelay
 * offers a continue, delay1 closes the run. FirstStumble and IsDeath are static, so a stumble on
 * one obstacle makes a hit on another fatal.
 */
#include "runner/obstacles.hpp"

#include <charconv>
#include <cmath>

#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/graphics.hpp"
#include "runner/run_end.hpp"
#include "runner/runner_controller.hpp"
#include "shell/healthbar.hpp"

namespace steelshift {

namespace {

// Passes null through, so a lookup such as findWithTag can be handed in directly and callers test
// only the final pointer.
template <class T>
T* componentOf(GameObject* object) {
    return object ? object->getComponent<T>() : nullptr;
}

Animator* animatorOf(const Ref<GameObject>& model) {
    return model ? model->getComponent<Animator>() : nullptr;
}

void playOn(GameObject* object) {
    if (auto* source = componentOf<AudioSource>(object)) source->play();
}

// "Failed collider (10)" .. "Failed collider (22)".
bool isNumberedRemoval(std::string_view name) {
    constexpr std::string_view prefix = "Failed collider (";
    if (!name.starts_with(prefix) || !name.ends_with(")")) return false;
    // The prefix ends in "(", so a name that passes both tests has at least one more character and
    // the subtraction cannot wrap. "Failed collider (10)" has 20 characters: 20 - 17 - 1 leaves
    // the two digits.
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - 1);
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The end check rejects trailing characters such as "1x", and the size check rejects padded
    // numbers such as "010", which would parse as 10. Empty brackets fail in ec.
    return ec == std::errc{} && end == digits.data() + digits.size() && n >= 10 && n <= 22 &&
           digits.size() == 2;
}

}  // namespace

// Matches are exact and case-sensitive. A number outside the range, as in "Failed collider (9)",
// ends as Other: its collisions do nothing and its triggers cause a stumble in place.
ObstacleKind obstacleKind(std::string_view name) {
    if (name == "Stumble_Center_Right Collider") return ObstacleKind::StumbleToRight;
    if (name == "Stumble_Center_Left Collider") return ObstacleKind::StumbleToLeft;
    if (name == "Stumble_RightLeft Collider") return ObstacleKind::StumbleToCenter;
    if (name == "Failed collider") return ObstacleKind::Crash;
    if (name == "Failed collider_Run") return ObstacleKind::ThrownBack;
    if (name.empty()) return ObstacleKind::RemovalTwice;
    if (name == "WaterCollider") return ObstacleKind::Water;
    if (isNumberedRemoval(name)) return ObstacleKind::Removal;
    return ObstacleKind::Other;
}

// Accepts null and skips components the runner lacks. It leaves IsDeath and the controller alone;
// callers that need those stopped also call stopControls.
void stopRunner(GameObject* runner) {
    if (!runner) return;
    if (auto* capsule = runner->getComponent<CapsuleCollider>()) capsule->setEnabled(false);
    if (auto* body = runner->getComponent<Rigidbody>()) {
        body->setVelocity(Vec3(0.0f));
        body->setConstraints(RigidbodyConstraints::FreezeAll);
    }
    if (auto* mover = runner->getComponent<PlayerMover>()) mover->setEnabled(false);
}

// IsDeath is set even when neither the controller nor the runner is found, so code that reads the
// flag still sees the end of the run.
void stopControls(const World& world) {
    if (auto* control = componentOf<SwatControllertest>(world.findWithTag(kRunnerControlTag))) {
        control->setEnabled(false);
        control->stopAllSequences();
    }
    if (auto* up = componentOf<RobotUP>(findPlayer(world))) up->setEnabled(false);
    Playerhit::IsDeath = true;
}

// --- Playerhit -------------------------------------------------------------------------------------------

void Playerhit::start() {
    // The flag is static, so the start of any obstacle clears it for all of them; coincount
    // belongs to this obstacle alone.
    IsDeath = false;
    coincount = 0;
}

void Playerhit::onCollisionEnter(const Collision& collision) {
    if (!isPlayer(collision.gameObject())) return;
    switch (obstacleKind(gameObject().name())) {
        case ObstacleKind::StumbleToRight:
        case ObstacleKind::StumbleToLeft:
        case ObstacleKind::StumbleToCenter:
            stumbleOrFatal(false);
            break;
        case ObstacleKind::Crash:
            crash();
            break;
        case ObstacleKind::ThrownBack:
            thrownBack();
            break;
        case ObstacleKind::Removal:
            removal(false);
            break;
        case ObstacleKind::RemovalTwice:
            removal(true);
            break;
        default:
            break;  // water and the other names act on trigger contacts only
    }
}

// The stumble comes first for every name, so water also counts as a stumble: a first fall sets
// FirstStumble and starts the stumble timers before water() stops the runner.
void Playerhit::onTriggerEnter(Collider& other) {
    if (!isPlayer(other.gameObject())) return;
    stumbleOrFatal(true);
    if (obstacleKind(gameObject().name()) == ObstacleKind::Water) water();
}

// The grace flag is tested before the name, so during the grace period the kind of obstacle no
// longer matters. Otherwise the name picks the lane, and names without one leave the runner's
// position untouched.
void Playerhit::stumbleOrFatal(bool byTrigger) {
    if (FirstStumble) {
        fatalHit();
        return;
    }
    float laneX = 0.0f;
    bool moves = true;
    switch (obstacleKind(gameObject().name())) {
        case ObstacleKind::StumbleToRight:
            laneX = kRightLaneX;
            break;
        case ObstacleKind::StumbleToLeft:
            laneX = kLeftLaneX;
            break;
        case ObstacleKind::StumbleToCenter:
            laneX = 0.0f;
            break;
        default:
            moves = false;  // a stumble where the runner is
            break;
    }
    if (byTrigger)
        stumbleByTrigger(laneX, moves);
    else
        stumbleByCollision(laneX, moves);
    traceRunner(*this, "stumble", "obstacle", gameObject().name());
}

void Playerhit::fatalHit() {
    IsDeath = true;
    stopScore(*this);
    stopControls(world());
    GameObject* runner = findPlayer(world());
    stopRunner(runner);
    if (auto* mover = componentOf<PlayerLeftRight>(runner)) mover->setEnabled(false);
    actionPose("Rest");
    if (robotPanel) robotPanel->setActive(false);
    if (auto* box = gameObject().getComponent<BoxCollider>()) box->setEnabled(false);
    // A StumbleEnd still waiting would switch the run animator back on and the action animator
    // off, which would end the "Rest" pose set above.
    stopSequence("StumbleEnd");
    startSequence("keydelay", keydelay());
    traceRunner(*this, "death", "obstacle", gameObject().name());
}

// Replaces only the local x and carries y and z over, so the runner keeps its height and its place
// along the course. PlayerLeftRight is left disabled on return.
void Playerhit::putInLane(float laneX) {
    GameObject* runner = findPlayer(world());
    if (!runner) return;
    if (auto* mover = runner->getComponent<PlayerLeftRight>()) mover->setEnabled(false);
    Transform& t = runner->transform();
    const Vec3 p = t.localPosition();
    t.setLocalPosition({laneX, p.y, p.z});
}

// Unlike the trigger version this sets no action pose; StumbleEnd then merely confirms that the
// run animator is on and the action animator off.
void Playerhit::stumbleByCollision(float laneX, bool moves) {
    startStumbleSequences();
    FirstStumble = true;
    if (moves) putInLane(laneX);
}

void Playerhit::stumbleByTrigger(float laneX, bool moves) {
    if (moves) putInLane(laneX);
    actionPose("look_behind_run_inPlace");
    startStumbleSequences();
    FirstStumble = true;
}

// Three independent timers run on this obstacle: the models swap back after 0.5 s, the box
// collider is on after 1 s, and the shared grace flag clears after 8 s.
void Playerhit::startStumbleSequences() {
    startSequence("BoxCollidertrue", BoxCollidertrue());
    startSequence("StumbleEnd", StumbleEnd());
    startSequence("StumbleFalse", StumbleFalse());
}

Sequence Playerhit::BoxCollidertrue() {
    co_await seconds(1.0f);
    if (auto* box = gameObject().getComponent<BoxCollider>()) box->setEnabled(true);
}

// Reverses actionPose, handing the display back from the action model to the run model.
Sequence Playerhit::StumbleEnd() {
    co_await seconds(0.5f);
    if (Animator* run = animatorOf(robot1)) run->setEnabled(true);
    if (Animator* action = animatorOf(Robot2)) action->setEnabled(false);
}

Sequence Playerhit::StumbleFalse() {
    co_await seconds(8.0f);
    FirstStumble = false;
}

// Only one of the two animators should run at a time, so the run animator goes off before the
// action animator comes on. The action animator is enabled before play and starts the state from
// its beginning.
void Playerhit::actionPose(std::string_view state) {
    if (Animator* run = animatorOf(robot1)) run->setEnabled(false);
    if (Animator* action = animatorOf(Robot2)) {
        action->setEnabled(true);
        action->play(state, 0.0f);
    }
}

void Playerhit::playHitSound() {
    playOn(&gameObject());
}

// Differs from fatalHit in that the "Rest" pose plays on the run model itself and the sound comes
// from Robot2. IsDeath is set inside stopControls.
void Playerhit::crash() {
    stopScore(*this);
    stopControls(world());
    playOn(Robot2.get());
    stopRunner(findPlayer(world()));
    if (Animator* run = animatorOf(robot1)) run->play("Rest");
    if (robotPanel) robotPanel->setActive(false);
    startSequence("keydelay", keydelay());
    traceRunner(*this, "death", "obstacle", gameObject().name());
}

// Avoids stopRunner, because freezing the body's constraints would keep it from flying off. For
// the same reason only the capsule is switched off, and IsDeath is set by hand.
void Playerhit::thrownBack() {
    if (auto* control = componentOf<SwatControllertest>(world().findWithTag(kRunnerControlTag))) {
        control->setEnabled(false);
        control->stopAllSequences();
    }
    GameObject* runner = findPlayer(world());
    if (auto* capsule = componentOf<CapsuleCollider>(runner)) capsule->setEnabled(false);
    IsDeath = true;
    if (auto* body = charshadow ? charshadow->getComponent<Rigidbody>() : nullptr) {
        body->setUseGravity(false);
        // The push of 2e10 on a 1 kg body is 4e8 units per second: one step carries it 8 million units away,
        // where the physics world no longer moves it and positions are coarser than the runner, and each
        // further step is a chance to overflow. The runner still flies off backwards, as fast as the push
        // would start it in one step but never faster than kMaxThrowSpeed.
        const Vec3 push = -transform().forward() * 2.0e10f;
        // Speed gained in one step is force / mass * step. With a mass of 1 and a step of 0.02 s
        // that is 2e10 * 0.02 = 4e8, so the cap of 120 decides; the body would need a mass above
        // about 3.3 million to stay below it.
        const float gained = glm::length(push) / body->mass() * time().fixedStep();
        const Vec3 direction = glm::normalize(push);
        // A mass of zero makes gained infinite. The finite test also catches NaN, which std::min
        // would return unchanged as its first argument.
        const float speed = std::isfinite(gained) ? std::min(gained, kMaxThrowSpeed) : kMaxThrowSpeed;
        body->setVelocity(direction * speed);
    }
    startSequence("keydelay", keydelay());
    traceRunner(*this, "death", "obstacle", gameObject().name());
}

void Playerhit::removal(bool twice) {
    // Looks the runner up on each call, since the empty-name case runs this twice and the second
    // call comes after the runner was switched off. A null result is tolerated both times.
    auto switchOff = [this] {
        GameObject* runner = findPlayer(world());
        stopRunner(runner);
        if (runner) runner->setActive(false);
    };
    // Only the extra round happens here; the common path below then runs in full, which gives the
    // second sound.
    if (twice) {
        playHitSound();
        switchOff();
    }
    stopControls(world());
    stopScore(*this);
    playHitSound();
    switchOff();
    // Nothing used to follow a removal, which left the player on a frozen course; the run now ends as a
    // water fall does: settled (coins banked once, failure dialog) after the same delay.
    startSequence("delay1", delay1());
    traceRunner(*this, "death", "obstacle", gameObject().name());
}

// Freezes the runner without stopControls, so IsDeath is not set on this path. The delay runs on
// the obstacle and not on the runner, which is switched off here.
void Playerhit::water() {
    stopScore(*this);
    playHitSound();
    if (GameObject* runner = findPlayer(world())) {
        if (auto* body = runner->getComponent<Rigidbody>()) {
            body->setVelocity(Vec3(0.0f));
            body->setConstraints(RigidbodyConstraints::FreezeAll);
        }
        if (auto* mover = runner->getComponent<PlayerMover>()) mover->setEnabled(false);
        runner->setActive(false);
    }
    startSequence("delay1", delay1());
    traceRunner(*this, "water", "obstacle", gameObject().name());
}

// Shared by the deaths that can be continued. The score object is looked up after the wait, and
// without KeysControl the sequence ends with only a debug line.
Sequence Playerhit::keydelay() {
    co_await seconds(1.0f);
    GameObject* score = world().findWithTag(kScoreTag);
    auto* keys = componentOf<KeysControl>(score);
    if (!keys) {
        log().debug(gameObject().name(), ": no continue offer (no KeysControl on '", kScoreTag, "')");
        co_return;
    }
    keys->setEnabled(true);
    keys->startCountdown();
    if (keys->Keybar) keys->Keybar->setActive(true);
    if (keys->keyhealth) {
        keys->keyhealth->setActive(true);
        // The dial is emptied before Healthbar is enabled, so the offer starts from zero and not
        // from what an earlier offer left.
        if (auto* dial = keys->keyhealth->getComponent<Image>()) dial->setFillAmount(0.0f);
        if (auto* filling = keys->keyhealth->getComponent<Healthbar>()) filling->setEnabled(true);
    }
    traceRunner(*this, "continue_offer", "obstacle", gameObject().name());
}

Sequence Playerhit::delay1() {
    co_await seconds(kSettlementDelay);
    runSettlement(*this, coincount);
}

// --- zones -----------------------------------------------------------------------------------------------

void WaterAndFire::onTriggerEnter(Collider& other) {
    GameObject& runner = other.gameObject();
    if (!isPlayer(runner)) return;
    if (GameObject* panel = world().findWithTag("Player_Panel")) panel->setActive(false);
    stopScore(*this);
    playOn(&gameObject());
    if (auto* body = runner.getComponent<Rigidbody>()) {
        body->setVelocity(Vec3(0.0f));
        body->setConstraints(RigidbodyConstraints::FreezeAll);
    }
    if (auto* mover = runner.getComponent<PlayerMover>()) mover->setEnabled(false);
    runner.setActive(false);
    startSequence("delay1", delay1());
    traceRunner(*this, "death", "obstacle", gameObject().name());
}

Sequence WaterAndFire::delay1() {
    co_await seconds(kSettlementDelay);
    // These zones end the run without banking its coins.
    openFailureDialog(*this, world().findWithTag("MainCamera"));
    recordHighScore(*this, false);
    // yRotation is static and would otherwise carry its value past the end of this run.
    SwatControllertest::yRotation = 0.0f;
    traceRunner(*this, "failed", "obstacle", gameObject().name());
}

// Trigger and collision events both lead here, so a ramp works with either kind of collider.
// Clearing the velocity drops whatever speed the body brought onto the ramp.
void RampForce::onRamp(GameObject& other) {
    if (!isPlayer(other)) return;
    SwatControllertest::IsatRamp = true;
    if (auto* body = other.getComponent<Rigidbody>()) body->setVelocity(Vec3(0.0f));
}

// IsatRamp is a single static flag and not a count, so the latest enter or exit of any ramp
// decides its value.
void RampForce::offRamp(GameObject& other) {
    if (isPlayer(other)) SwatControllertest::IsatRamp = false;
}

void RampForce::onTriggerEnter(Collider& other) {
    onRamp(other.gameObject());
}

void RampForce::onTriggerExit(Collider& other) {
    offRamp(other.gameObject());
}

void RampForce::onCollisionEnter(const Collision& collision) {
    onRamp(collision.gameObject());
}

void RampForce::onCollisionExit(const Collision& collision) {
    offRamp(collision.gameObject());
}

// There is no player test: whatever enters hides the ramps. Either reference may be empty.
void RampHidescript::onTriggerEnter(Collider&) {
    if (Ramp1) Ramp1->setActive(false);
    if (Ramp2) Ramp2->setActive(false);
    startSequence("delay10seconds", delay10seconds());
}

Sequence RampHidescript::delay10seconds() {
    co_await seconds(5.0f);
    if (Ramp1) Ramp1->setActive(true);
    if (Ramp2) Ramp2->setActive(true);
}

void falldown_water::onTriggerEnter(Collider& other) {
    if (!isPlayer(other.gameObject())) return;
    if (Animator* a = animatorOf(robot)) a->play("falling_idle");
    if (fallingdown_collider) fallingdown_collider->setActive(true);
}

// Switching the zone off makes the landing play once, until something activates the object again.
void falldown_water2::onTriggerEnter(Collider& other) {
    if (!isPlayer(other.gameObject())) return;
    if (Animator* a = animatorOf(robot)) a->play("falling_to_landing");
    gameObject().setActive(false);
}

// Uses the same handover as a stumble pose: run animator off, action animator on from the first
// frame of "jumping". jumpend swaps them back.
void playerjump::onTriggerEnter(Collider& other) {
    if (!isPlayer(other.gameObject())) return;
    if (Animator* run = animatorOf(Robot1)) run->setEnabled(false);
    if (Animator* action = animatorOf(Robot2)) {
        action->setEnabled(true);
        action->play("jumping", 0.0f);
    }
    startSequence("jumpend", jumpend());
}

Sequence playerjump::jumpend() {
    co_await seconds(1.0f);
    if (Animator* run = animatorOf(Robot1)) run->setEnabled(true);
    if (Animator* action = animatorOf(Robot2)) action->setEnabled(false);
}

}  // namespace steelshift
