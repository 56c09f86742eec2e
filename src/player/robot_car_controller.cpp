/*
 * Drives the robot-car player and its helpers. Every frame the controller presses forward again
 * and records input; each physics step turns that state into animator parameters, gravity,
 * turning, forces and jumps, and a root-motion helper on the same object can turn the Speed
 * parameter into velocity. Transforming, punching and kicking are timed sequences that hand over
 * from the root animator to the robot model's own and back, switching models, hit volumes and
 * sounds on the way. They share the model's animator, looked up every frame, and a static car
 * flag. The small helpers mostly copy poses or react to buttons, collisions and triggers.
 */
#include "player/robot_car_controller.hpp"

#include <cmath>

#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/physics.hpp"
#include "player/cameras.hpp"

namespace steelshift {

namespace {

constexpr std::uint32_t kRunningInPlace = Animator::stringToHash("running_inPlace");
constexpr std::uint32_t kIdle = Animator::stringToHash("idle");
constexpr float kRunUpDelay = 1.5f;

// The movement buttons store 0.1 in single precision, a hair above the threshold: that counts as moving.
bool beyond(float value, double threshold) {
    // Widening to double is what lets 0.1f pass a threshold of 0.1: compared in single precision
    // the two would be equal and the player would count as standing.
    return std::abs(static_cast<double>(value)) > threshold;
}

Quat slerpToward(const Quat& from, const Quat& to, float t) {
    // glm::slerp extrapolates outside 0 .. 1, so a long frame would overshoot the target: a
    // smoothing of 3 over 0.5 s gives 1.5, which is cut to 1.
    return glm::slerp(from, to, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
}

void setActive(const Ref<GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

// --- ThirdPersonPlayerControl: set-up and the per-frame work ---------------------------------------------

void ThirdPersonPlayerControl::awake() {
    anim = gameObject().getComponent<Animator>();
    body_ = gameObject().getComponent<Rigidbody>();
    // Looked up once, so steering stays with this camera, while setCameraDistance searches for the
    // tagged camera on each call.
    if (GameObject* main = world().findWithTag("MainCamera")) cameraTransform = main->transform();
    speedFloat = Animator::stringToHash("Speed");
    jumpBool = Animator::stringToHash("Jump");
    hFloat = Animator::stringToHash("H");
    vFloat = Animator::stringToHash("V");
    aimBool = Animator::stringToHash("Aim");
    flyBool = Animator::stringToHash("Fly");
    groundedBool = Animator::stringToHash("Grounded");
    // Half the collider's height as it stands now; a collider resized later does not change the
    // ground test. Without a collider it stays 0 and the ray is only 0.1 long.
    if (const auto* collider = gameObject().getComponent<Collider>())
        distToGround = collider->bounds().extents.y;
    // Worked out once (2.0 / 1.0 = 2), so later changes to either speed do not reach flight;
    // runSpeed must not be 0.
    sprintFactor = sprintSpeed / runSpeed;
    // Since update presses forward every frame, about 1.5 s worth of frames are pending at once:
    // 90 timers at 60 frames per second. 256 slots last up to roughly 170 frames per second before
    // the ring has to grow.
    runUpDue_.resize(256);
}

void ThirdPersonPlayerControl::onEnable() {
    // The run-up timers outlive a disabled behaviour, as timed sequences do; an inactive object stops them.
    if (!isSequenceRunning("runUpTimers")) startSequence("runUpTimers", runUpTimers());
}

void ThirdPersonPlayerControl::update() {
    Child = Robot ? Robot->getComponent<Animator>() : nullptr;
    // Runs every frame, not only on a press, so v is 0.1 again whatever a release or backward
    // handler stored, and isMoving below comes out true. It must follow the Child lookup, whose
    // animator it plays on.
    moveForward_Down();
    if (input().buttonDown("Fly")) fly = !fly;
    aim = input().button("Aim");
    isMoving = beyond(h, 0.1) || beyond(v, 0.1);
    // A press in a frame without a physics step waits for the next step instead of being lost.
    if (input().buttonDown("Jump") && jumpSeenFrame_ != time().frame()) jumpPressed_ = true;
}

void ThirdPersonPlayerControl::fixedUpdate() {
    if (anim) {
        anim->setBool(aimBool, false);
        anim->setFloat(hFloat, h);
        anim->setFloat(vFloat, v);
        anim->setBool(flyBool, fly);
    }
    // Written every physics step, so a gravity setting made elsewhere on this body lasts only
    // until the next step.
    if (body_) body_->setUseGravity(!fly);
    if (anim) anim->setBool(groundedBool, IsGrounded());
    if (fly) {
        FlyManagement(h, v);
    } else {
        MovementManagement(h, v, run, sprint);
        JumpManagement();
    }
}

bool ThirdPersonPlayerControl::IsGrounded() const {
    const Physics* physics = engine().findService<Physics>();
    // Without a physics service the player counts as airborne, which also keeps AnimatorRootMotion
    // from moving the body.
    if (!physics) return false;
    return physics->raycast({transform().position(), -kUp}, distToGround + 0.1f).has_value();
}

// --- forward and backward buttons
// ----------------------------------------------------------------------------

void ThirdPersonPlayerControl::moveForward_Down() {
    v = 0.1f;
    if (Child) Child->play(kRunningInPlace);
    walkSpeed = 0.35f;
    // One timer per press, as a sequence per press would be: each sets walkSpeed to 0.5 when it falls due.
    if (runUpCount_ == runUpDue_.size()) {
        // Slot numbers depend on the size, so the entries are unrolled oldest first before the
        // head returns to 0. With 4 slots and head 3, slots 3, 0, 1, 2 move to 0, 1, 2, 3.
        std::vector<double> grown(runUpDue_.size() * 2);
        for (std::size_t i = 0; i < runUpCount_; ++i)
            grown[i] = runUpDue_[(runUpHead_ + i) % runUpDue_.size()];
        runUpDue_ = std::move(grown);
        runUpHead_ = 0;
    }
    // The ring is empty until awake has sized it, and doubling 0 leaves it empty; this check
    // avoids a modulo by zero.
    if (!runUpDue_.empty()) {
        // The delay is the same for every press, so appending keeps the due times in ascending
        // order and the head is the earliest.
        runUpDue_[(runUpHead_ + runUpCount_) % runUpDue_.size()] = time().now() + kRunUpDelay;
        ++runUpCount_;
    }
    IsRunning = true;
}

Sequence ThirdPersonPlayerControl::runUpTimers() {
    for (;;) {
        co_await nextFrame();
        // The small allowance keeps rounding in the stored sum from delaying a timer by a whole
        // frame.
        const double now = time().now() + 1e-6;
        // Looking at the head is enough because the ring is sorted; the loop takes all timers that
        // fell due during a long frame.
        while (runUpCount_ > 0 && runUpDue_[runUpHead_] <= now) {
            // The forward handlers write walkSpeed too, so a physics step moves with whichever
            // value was written last.
            walkSpeed = 0.5f;
            runUpHead_ = (runUpHead_ + 1) % runUpDue_.size();
            --runUpCount_;
        }
    }
}

// Takes effect only until the next update, which presses forward again.
void ThirdPersonPlayerControl::moveForward_Up() {
    v = 0.0f;
    isMoving = false;
    if (Child) Child->play(kIdle);
    walkSpeed = 0.3f;
    IsRunning = false;
}

void ThirdPersonPlayerControl::moveBackward_Down() {
    v = -0.1f;
}

void ThirdPersonPlayerControl::moveBackward_Up() {
    v = 0.0f;
    isMoving = false;
}

// --- turning, running, flying, jumping ---------------------------------------------------------------------

Vec3 ThirdPersonPlayerControl::Rotating(float horizontal, float vertical) {
    // Returns the wished direction relative to the camera and turns the body toward it. The result
    // keeps the input's length (v = 0.1 gives length 0.1 straight ahead), which FlyManagement
    // relies on for its force.
    Vec3 forward = cameraTransform ? cameraTransform->forward() : kForward;
    if (!fly) forward.y = 0.0f;
    // A camera looking straight down has no level part left on the ground; world forward stands
    // in, as normalizing a zero vector would give NaN.
    forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : kForward;
    // A quarter turn of the level part of forward: (0, 0, 1) gives right (1, 0, 0).
    const Vec3 right{forward.z, 0.0f, -forward.x};
    const Vec3 target = forward * vertical + right * horizontal;
    if (!body_) return target;

    const float t = turnSmoothing * time().frameTime();
    if (isMoving && glm::length(target) > 0.0f) {
        Quat targetRotation = lookRotation(target, kUp);
        if (fly) targetRotation = targetRotation * angleAxis(90.0f, kRight);  // the body lies flat
        body_->setRotation(slerpToward(body_->rotation(), targetRotation, t));
        lastDirection = target;
    }
    // With the buttons' 0.1 this runs in every moving step, and it goes on turning toward the last
    // direction after movement ends. In flight it pulls toward an upright pose while the turn
    // above pulls toward lying flat.
    if (!(beyond(h, 0.9) || beyond(v, 0.9)) && glm::length(lastDirection) > 0.0f) {
        const Vec3 level{lastDirection.x, 0.0f, lastDirection.z};
        if (glm::length(level) > 0.0f)
            body_->setRotation(slerpToward(body_->rotation(), lookRotation(level, kUp), t));
    }
    return target;
}

void ThirdPersonPlayerControl::MovementManagement(float horizontal, float vertical, bool running,
                                                  bool sprinting) {
    // Only the turning matters here; the returned direction is used in flight alone.
    Rotating(horizontal, vertical);
    if (isMoving) {
        speed = sprinting ? sprintSpeed : (running ? runSpeed : walkSpeed);
        // Speed is damped toward its target while moving, whereas standing still sets it to 0 at
        // once.
        if (anim) anim->setFloat(speedFloat, speed, speedDampTime, time().frameTime());
    } else {
        speed = 0.0f;
        if (anim) anim->setFloat(speedFloat, 0.0f);
    }
    if (body_) body_->addForce(kForward * speed);
}

void ThirdPersonPlayerControl::FlyManagement(float horizontal, float vertical) {
    const Vec3 direction = Rotating(horizontal, vertical);
    // With the defaults and v = 0.1 the force is 0.1 x 4 x 100 = 40, or 80 when sprinting.
    if (body_) body_->addForce(direction * flySpeed * 100.0f * (sprint ? sprintFactor : 1.0f));
}

void ThirdPersonPlayerControl::JumpManagement() {
    // Takes a press kept by update or one from this very frame. Noting the frame below stops a
    // second step in the same frame, and the update after it, from using that press again.
    const bool pressed = jumpPressed_ || (input().buttonDown("Jump") && jumpSeenFrame_ != time().frame());
    if (input().buttonDown("Jump")) jumpSeenFrame_ = time().frame();
    jumpPressed_ = false;
    if (!body_) return;
    // jumpHeight is used as a launch speed; at 5 it stays under this limit, so the step after a
    // jump clears the Jump bool and the cooldown already runs in the air.
    if (body_->velocity().y < 10.0f) {
        if (anim) anim->setBool(jumpBool, false);
        if (timeToNextJump > 0.0f) timeToNextJump -= time().frameTime();
    }
    if (!pressed) return;
    if (anim) anim->setBool(jumpBool, true);
    // speed comes from MovementManagement, which therefore has to run earlier in the step. A
    // launch replaces the whole velocity, sideways motion included; a refused one still sets the
    // Jump bool for this step.
    if (speed > 0.0f && timeToNextJump <= 0.0f && !aim) {
        body_->setVelocity({0.0f, jumpHeight, 0.0f});
        timeToNextJump = jumpCooldown;
    }
}

// --- transformations and attacks
// -------------------------------------------------------------------------------

void ThirdPersonPlayerControl::setChildBools(bool trans, bool kick, bool transformation, bool reverse) {
    if (!Child) return;
    Child->setBool("trans", trans);
    Child->setBool("Kick", kick);
    Child->setBool("Transformation", transformation);
    Child->setBool("ReverseTransformation", reverse);
}

// Turning the root off also halts AnimatorRootMotion, which checks that animator, so the running
// motion does not carry the body during a transformation or attack. Turning it back on leaves the
// model's animator enabled.
void ThirdPersonPlayerControl::enableAnimators(bool rootOn) {
    if (rootOn) {
        if (anim) anim->setEnabled(true);
        return;
    }
    if (anim) anim->setEnabled(false);
    if (Child) Child->setEnabled(true);
}

void ThirdPersonPlayerControl::setCharCollider(bool on) const {
    if (!Char) return;
    if (auto* capsule = Char->getComponent<CapsuleCollider>()) capsule->setEnabled(on);
}

void ThirdPersonPlayerControl::setHitVolume(const Ref<GameObject>& volume, bool on) const {
    if (!volume) return;
    if (auto* capsule = volume->getComponent<CapsuleCollider>()) capsule->setEnabled(on);
}

void ThirdPersonPlayerControl::playOnce(const AudioClipRef& clip) const {
    auto* source = gameObject().getComponent<AudioSource>();
    if (!source || !clip) return;
    // All the player's sounds share one source, so a new clip replaces the one set before.
    source->setClip(clip);
    source->setLoop(false);
    source->play();
}

void ThirdPersonPlayerControl::setCameraDistance(float z) const {
    GameObject* main = world().findWithTag("MainCamera");
    auto* orbit = main ? main->getComponent<ThirdPersonOrbitCam>() : nullptr;
    if (!orbit) {
        log().debug("ThirdPersonPlayerControl: no ThirdPersonOrbitCam on the main camera");
        return;
    }
    orbit->camOffset.z = z;
}

void ThirdPersonPlayerControl::FirstChange() {
    startSequence("FirstChange", robotToCar());
}

// Folds the robot first and swaps models only at 4.5 s, under the particles. isCar is already true
// from the start, so its readers see a car while the robot is still visible.
Sequence ThirdPersonPlayerControl::robotToCar() {
    PlayerPosition::isCar = true;
    enableAnimators(false);
    setActive(RobotPanel, false);
    setActive(CarPanel, true);
    if (Child) {
        Child->setBool("trans", false);
        Child->setBool("ReverseTransformation", false);
        Child->setBool("Kick", false);
    }
    setCameraDistance(-20.0f);
    if (Child) Child->setBool("Transformation", true);

    co_await seconds(1.0f);
    playOnce(TransformSound);

    co_await seconds(2.0f);  // 3 s
    setActive(particles, true);

    co_await seconds(1.5f);  // 4.5 s
    enableAnimators(true);
    if (Child) Child->setBool("Transformation", false);
    // No wait separates these switches, so no frame shows both models or neither.
    setActive(Robot, false);
    setActive(Car, true);
    setCharCollider(false);
    setActive(particles, false);
}

void ThirdPersonPlayerControl::SecondChange() {
    startSequence("SecondChange", carToRobot());
}

// Works the other way round: the swap comes at 1.5 s, when isCar turns false, and the unfolding
// then plays on the visible robot for 4 s.
Sequence ThirdPersonPlayerControl::carToRobot() {
    setActive(particles, true);

    co_await seconds(1.5f);
    PlayerPosition::isCar = false;
    enableAnimators(false);
    setActive(Car, false);
    setActive(CarPanel, false);
    setActive(Robot, true);
    setActive(RobotPanel, true);
    setChildBools(false, false, false, true);
    setCharCollider(true);
    playOnce(TransformSound);

    co_await seconds(4.0f);  // 5.5 s
    enableAnimators(true);
    if (Child) Child->setBool("ReverseTransformation", false);
    setCameraDistance(-12.9f);
    setCharCollider(true);
    setActive(particles, false);
}

void ThirdPersonPlayerControl::Attack() {
    startSequence("Attack", punch());
}

// The hit volumes are on only for the 2 s of the punch. Clearing the other bools first leaves
// "trans" as the only one of the four set on the model.
Sequence ThirdPersonPlayerControl::punch() {
    if (Child) {
        Child->setBool("ReverseTransformation", false);
        Child->setBool("Transformation", false);
        Child->setBool("Kick", false);
    }
    enableAnimators(false);
    if (Child) Child->setBool("trans", true);
    setHitVolume(RobotAttack1, true);
    setHitVolume(RobotAttack2, true);
    playOnce(AttackSound);

    co_await seconds(2.0f);
    if (Child) Child->setBool("trans", false);
    setHitVolume(RobotAttack1, false);
    setHitVolume(RobotAttack2, false);
    enableAnimators(true);
    setCharCollider(true);
}

void ThirdPersonPlayerControl::Kick() {
    startSequence("Kick", kick());
}

Sequence ThirdPersonPlayerControl::kick() {
    // Looked up here as well, so a kick works before the first update has filled Child.
    Child = Robot ? Robot->getComponent<Animator>() : nullptr;
    if (Child) {
        Child->setBool("ReverseTransformation", false);
        Child->setBool("Transformation", false);
        Child->setBool("trans", false);
    }
    enableAnimators(false);
    if (Child) Child->setBool("Kick", true);
    setHitVolume(RobotKick, true);
    playOnce(KickSound);

    co_await seconds(0.6f);
    if (Child) Child->setBool("Kick", false);
    setHitVolume(RobotKick, false);
    enableAnimators(true);
    setCharCollider(true);
}

// Starts only the folding pose, with no swap and no timed end; the root animator stays off until
// one of the timed sequences turns it back on.
void ThirdPersonPlayerControl::Transformation() {
    enableAnimators(false);
    if (Child) Child->setBool("Transformation", true);
}

void ThirdPersonPlayerControl::AttackStop() {
    log().debug("AttackStop");
}

void ThirdPersonPlayerControl::KickStop() {
    log().debug("KickStop");
}

void ThirdPersonPlayerControl::TransformationStop() {
    log().debug("TransformationStop");
}

// --- AnimatorRootMotion
// ------------------------------------------------------------------------------------------

void AnimatorRootMotion::awake() {
    speedId_ = Animator::stringToHash("Speed");
    groundedId_ = Animator::stringToHash("Grounded");
    jumpId_ = Animator::stringToHash("Jump");
}

void AnimatorRootMotion::fixedUpdate() {
    auto* animator = gameObject().getComponent<Animator>();
    auto* body = gameObject().getComponent<Rigidbody>();
    if (!animator || !body || !animator->enabled()) return;
    // The running clips carry the body only with its feet on the ground; a jump keeps what it was given.
    if (!animator->getBool(groundedId_) || animator->getBool(jumpId_)) return;
    Vec3 facing = transform().forward();
    facing.y = 0.0f;
    // A body facing straight up or down has no level direction to normalize, so its velocity is
    // left alone.
    if (glm::length(facing) < 1e-5f) return;
    // At the default 12, a Speed of 0.5 gives 6 metres per second.
    const Vec3 along = glm::normalize(facing) * (animator->getFloat(speedId_) * metresPerSpeed);
    body->setVelocity({along.x, body->velocity().y, along.z});
}

// --- companions
// ------------------------------------------------------------------------------------------------

void PlayerPosition::update() {
    // Only the pose is copied here; isCar is written by the controller's two change sequences.
    if (!Car || !RobotPos) return;
    RobotPos->setPosition(Car->position());
    RobotPos->setRotation(Car->rotation());
}

void PlayerPosition_car::update() {
    if (!Car || !RobotPos) return;
    RobotPos->setPosition(Car->position());
    RobotPos->setRotation(Car->rotation());
}

void SetPlayerposition::update() {
    transform().setLocalPosition({0.6f, 0.45f, -9.3f});
    transform().setLocalRotation(kIdentity);
}

void AttackAnimation::awake() {
    anim = gameObject().getComponent<Animator>();
}

// Stays set until AttackStop clears it; unlike the controller's punch there is no timer.
void AttackAnimation::Attack() {
    if (anim) anim->setBool("trans", true);
}

void AttackAnimation::AttackStop() {
    if (anim) anim->setBool("trans", false);
}

void AttackAnimation::Transformation() {
    if (anim) anim->setBool("Transformation", true);
}

void AttackAnimation::TransformationStop() {
    if (anim) anim->setBool("Transformation", false);
}

void RobotControl::update() {
    animator = gameObject().getComponent<Animator>();
    if (animator) animator->setBool("walk", true);
}

namespace {

// Which field each start-button behaviour fills every frame, and which field each StartRobot button drives.
struct StartControlRow {
    std::string_view tag;
    int filled;
    std::array<int, 3> startRobot;
};
// The row number is the template's Variant, so the order must match the aliases. StartControl
// fills animator3 from "Robot3"; in the last row the third button maps to 0 and drives animator,
// as the first does.
constexpr std::array<StartControlRow, 3> kStartControls{{
    {"Robot3", 2, {0, 1, 2}},  // StartControl
    {"Robot2", 1, {0, 1, 2}},  // StartControl1
    {"Robot", 0, {0, 1, 0}},   // StartControl2
}};

template <int V>
Ref<Animator>& field(StartControlOf<V>& c, int i) {
    return i == 0 ? c.animator : (i == 1 ? c.animator2 : c.animator3);
}

template <int V>
void walk(StartControlOf<V>& c, int button) {
    Ref<Animator>& a = field(c, kStartControls[V].startRobot[static_cast<std::size_t>(button)]);
    if (a) a->setBool("walk", true);
}

}  // namespace

template <int Variant>
void StartControlOf<Variant>::update() {
    GameObject* tagged = world().findWithTag(kStartControls[Variant].tag);
    // With no tagged object the field keeps its earlier animator; the other two fields are not
    // filled here at all.
    if (!tagged) return;
    field(*this, kStartControls[Variant].filled) = tagged->getComponent<Animator>();
}

template <int Variant>
void StartControlOf<Variant>::StartRobot1() {
    walk(*this, 0);
}
template <int Variant>
void StartControlOf<Variant>::StartRobot2() {
    walk(*this, 1);
}
template <int Variant>
void StartControlOf<Variant>::StartRobot3() {
    walk(*this, 2);
}

// The member bodies live in this source file and the header declares these instances extern, so a
// new variant needs a table row, an extern declaration and a line here.
template class StartControlOf<0>;
template class StartControlOf<1>;
template class StartControlOf<2>;

void Showrobot::start() {
    // Build index 3 shows the first robot, each index up to 8 one more.
    const int index = scenes().activeIndex();
    // Index 3 gives 1 and 8 gives 6, the size of the array; any other index gives 0 and shows
    // none.
    const int shown = index >= 3 && index <= 8 ? index - 2 : 0;
    for (int i = 0; i < shown; ++i) setActive(enemyrobot[static_cast<std::size_t>(i)], true);
}

void NewForce::onCollisionEnter(const Collision& collision) {
    // Each contact with the shin adds its own push, so two such contacts at the default speed add
    // 80.
    for (const ContactPoint& contact : collision.contacts) {
        if (!contact.otherCollider || contact.otherCollider->gameObject().name() != "shin_R") continue;
        if (!car) continue;
        car->setUseGravity(false);
        car->addForce(kForward * speed);
        startSequence("CarFly", CarFly());
    }
}

Sequence NewForce::CarFly() {
    co_await seconds(9.0f);
    if (car) car->setUseGravity(true);
}

void LoadingZone::onTriggerEnter(Collider& other) {
    const std::string& name = other.gameObject().name();
    // Names must match exactly. The rows point at the zone's own fields, so they act on whatever
    // objects those hold at this moment.
    for (const Row& row : rows()) {
        if (name != row.entering) continue;
        setActive(*row.shown, true);
        setActive(*row.hidden, false);
        if (!row.arrows) continue;
        for (const Ref<GameObject>* arrow : {&Up, &Down, &Left, &Right}) setActive(*arrow, true);
    }
}

// The arrows follow the second ramp's name, not a count of loaded ramps, so they suit a load whose
// second ramp comes last.
std::vector<LoadingZone::Row> RampColl::rows() {
    return {{"rampOnHead", &RampOnTruck, &carriedRamp, false},
            {"rampOnHead2", &Ramp2OnTruck, &carriedRamp2, true}};
}

std::vector<LoadingZone::Row> FenceColl::rows() {
    return {{"FenceOnHead1", &FenceOnTruck, &carriedFence, false},
            {"FenceOnHead2", &Fence2OnTruck, &carriedFence2, false},
            {"FenceOnHead3", &Fence3OnTruck, &carriedFence3, true}};
}

}  // namespace steelshift

namespace steelshift {

void AnimatorLayer::awake() {
    // Emptied first so that a repeated call does not double the ids; parameters must be filled
    // before this runs, as later additions are not hashed.
    ids_.clear();
    for (std::string_view p : parameters) ids_.push_back(Animator::stringToHash(p));
}

// Copying after the updates lets a bool set there reach this layer in the same frame; false is
// copied too, so both animators leave a pose together.
void AnimatorLayer::lateUpdate() {
    auto* layer = gameObject().getComponent<Animator>();
    if (!layer || !source) return;
    for (std::uint32_t id : ids_) layer->setBool(id, source->getBool(id));
}

}  // namespace steelshift
