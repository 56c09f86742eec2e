/*
 * Turns key presses and swipes into jumps, slides, lane changes and corner turns, carried out by
 * small movers that are switched on and off. Input reaches SwatControllertest from its own
 * update() or from SwipeScript; a jump or slide swaps the animated model, reshapes a capsule and
 * starts timed sequences that end the move. A lane change ends at a lane trigger instead, which
 * stops the sideways mover and sets the flag that decides which change is allowed next. Static
 * flags such as Corner::AtCorner and Playerhit::FirstStumble are shared by several components. A
 * second side stumble while FirstStumble is set freezes the runner and leads to the failure
 * dialog.
 */
#include "runner/runner_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "runner/obstacles.hpp"
#include "runner/run_end.hpp"
#include "shell/selection.hpp"

namespace steelshift {

namespace {

Animator* animatorOf(const Ref<GameObject>& model) {
    return model ? model->getComponent<Animator>() : nullptr;
}

// Accepts a null object and passes the null on, so a lookup such as findPlayer() can be handed in
// directly and only the resulting component needs a check.
template <class T>
T* componentOf(GameObject* object) {
    return object ? object->getComponent<T>() : nullptr;
}

// Does nothing when the object or the component is absent, so callers can switch parts off without
// knowing whether they exist.
template <class T>
void enableOn(GameObject* object, bool on) {
    if (T* b = componentOf<T>(object)) b->setEnabled(on);
}

// Standing and lying shapes of the body capsule.
constexpr Vec3 kStandCenter{-0.18f, 0.55f, 0.05f};
constexpr Vec3 kLieCenter{-0.18f, 0.21f, 0.05f};
constexpr Vec3 kCrouchUpCenter{-0.18f, 0.61f, 0.05f};
// Along Y around the standing centre this spans 0.55 - 0.685 = -0.135 up to 0.55 + 0.685 = 1.235.
constexpr float kStandHeight = 1.37f;
constexpr float kLieHeight = 0.72f;
// The jump and landing heights go to the capsule found from Robot1, while the standing and lying
// shapes go to the one on Charshadow.
constexpr float kJumpHeight = 0.61f;
constexpr float kLandHeight = 0.7744414f;
// Where a side stumble puts the chaser: right behind the runner.
constexpr Vec3 kChaserClose{-0.1630489f, -0.03396473f, -0.87f};

}  // namespace

bool isPlayer(const GameObject& object) {
    return object.compareTag(kPlayerTag);
}

GameObject* findPlayer(const World& world) {
    return world.findWithTag(kPlayerTag);
}

void traceRunner(const Behaviour& self, std::string_view op, std::string_view key, std::string_view value) {
    Trace& t = self.trace();
    // Leaves before any event is built, so calls in the input paths cost little while tracing is
    // off.
    if (!t.enabled()) return;
    if (key.empty())
        t.emit("runner", {{"op", op}});
    else
        t.emit("runner", {{"op", op}, {key, value}});
}

// --- SwatControllertest ----------------------------------------------------------------------------------

void SwatControllertest::start() {
    // The flag is static and would otherwise carry a stumble into a new run, where the first side
    // stumble would then be fatal.
    Playerhit::FirstStumble = false;
    IsFlyjet = Islaydown = Isjump = IsShoes = IsatRamp = FiveHcoins = TenHcoins = false;
    // The test buttons are a desktop aid; the phone build hides them.
    if (subwayui) subwayui->setActive(!runsAsAndroid(*this));
}

void SwatControllertest::update() {
    // The downward pull rests while another state governs the height. Isjump covers only the rise,
    // so the pull is back after 0.24 s (0.4 s with shoes) although the jump pose lasts longer.
    // Each frame adds 0.3 to the speed: about 18 units per second gained in one second at 60
    // frames, 9 at 30.
    if (!(IsFlyjet || Islaydown || Isjump || Playerhit::IsDeath || IsatRamp)) {
        // Once per frame, not per physics step: the pull is part of the runner's feel at the frame rate.
        if (auto* body = componentOf<Rigidbody>(findPlayer(world())))
            body->addForce(-transform().up() * 0.3f, ForceMode::VelocityChange);
    }
    const Input& in = input();
    if (in.key(Key::Up) || in.key(Key::W)) jump();
    if (in.key(Key::Down) || in.key(Key::S)) Crouchdown();
    // In a corner zone the side keys turn the corner (there is no lane to change to there).
    if (in.key(Key::Left) || in.key(Key::A)) Corner::AtCorner ? MoveLeft() : MoveLeft1();
    if (in.key(Key::Right) || in.key(Key::D)) Corner::AtCorner ? MoveRight() : MoveRight1();
}

Animator* SwatControllertest::runAnimator() const {
    return animatorOf(Robot1);
}

Animator* SwatControllertest::actionAnimator() const {
    return animatorOf(Robot2);
}

// Robot1 carries the running animation and Robot2 the one-off actions. Only one of the two
// animators is meant to be enabled; runPose() is the way back, so each action needs something that
// calls it later, unless the run ends in that pose.
void SwatControllertest::actionPose(std::string_view state) {
    if (Animator* run = runAnimator()) run->setEnabled(false);
    if (Animator* action = actionAnimator()) {
        action->setEnabled(true);
        action->play(state, 0.0f);
    }
}

void SwatControllertest::runPose() {
    if (Animator* run = runAnimator()) run->setEnabled(true);
    if (Animator* action = actionAnimator()) action->setEnabled(false);
}

CapsuleCollider* SwatControllertest::bodyCapsule() const {
    return Charshadow ? Charshadow->getComponent<CapsuleCollider>() : nullptr;
}

CapsuleCollider* SwatControllertest::robotCapsule() const {
    return Robot1 ? Robot1->getComponentInParent<CapsuleCollider>() : nullptr;
}

void SwatControllertest::jump() {
    if (IsFlyjet || Playerhit::IsDeath) return;
    Isjump = true;
    actionPose("Jumping");
    // The rise is switched on through Robot1's parents, but its speed and its end go through the
    // player tag. Both routes have to reach the same RobotUP, or the rise would not be stopped by
    // riseEnd().
    if (auto* up = Robot1 ? Robot1->getComponentInParent<RobotUP>() : nullptr) up->setEnabled(true);
    if (auto* up = componentOf<RobotUP>(findPlayer(world()))) up->speed = 20.0f;
    if (CapsuleCollider* c = robotCapsule()) c->setHeight(kJumpHeight);
    // Shoes make the rise last longer (8 units instead of 4.8 at 20 units per second).
    if (IsShoes)
        startSequence("Robot_jumpscriptoff2", Robot_jumpscriptoff(0.4f));
    else
        startSequence("Robot_jumpscriptoff", Robot_jumpscriptoff(0.24f));
    if (PlayerCoin) PlayerCoin->setActive(false);
    if (IsShoes)
        startSequence("Jumpend2", Jumpend(0.9f));
    else
        startSequence("Jumpend", Jumpend(0.75f));
    traceRunner(*this, "jump");
}

Sequence SwatControllertest::Robot_jumpscriptoff(float delay) {
    co_await seconds(delay);
    riseEnd();
}

// Ends the upward movement only. The jump pose and the lowered capsule stay until land(), so a
// false Isjump does not mean that the runner is back on the road.
void SwatControllertest::riseEnd() {
    enableOn<RobotUP>(findPlayer(world()), false);
    startSequence("downoff", downoff());
    Isjump = false;
}

Sequence SwatControllertest::downoff() {
    co_await seconds(0.27f);
    // Switches the rise off a second time, 0.27 s after riseEnd(), and puts the speed back to the
    // 20 that jump() uses.
    if (auto* up = componentOf<RobotUP>(findPlayer(world()))) {
        up->setEnabled(false);
        up->speed = 20.0f;
    }
}

Sequence SwatControllertest::Jumpend(float delay) {
    co_await seconds(delay);
    land();
}

void SwatControllertest::land() {
    runPose();
    if (CapsuleCollider* c = robotCapsule()) c->setHeight(kLandHeight);
}

// Allowed in mid-air: a slide replaces the jump pose and lasts 0.53 s, after which layDownEnd()
// restores the standing shape.
void SwatControllertest::Crouchdown() {
    if (IsFlyjet || Playerhit::IsDeath) return;
    Islaydown = true;
    // A pending landing would call runPose() in the middle of the slide. With a jump at 0 s and a
    // slide at 0.5 s, the slide lasts until 1.03 s, but the landing would come at 0.75 s.
    stopSequence("Jumpend");  // the shoes' landing (Jumpend2) is left to run
    actionPose("Lie Down");
    if (CapsuleCollider* c = bodyCapsule()) {
        c->setCenter(kLieCenter);
        // Lays the capsule's long axis along the road; lowering the centre and height alone would
        // leave it upright. standUp() has to turn it back to Y.
        c->setDirection(Axis::Z);
        c->setHeight(kLieHeight);
    }
    // The pull in update() is paused while Islaydown is set, so the slide brings its own single
    // push downwards.
    if (auto* body = componentOf<Rigidbody>(findPlayer(world())))
        body->addForce(-transform().up() * 1000.0f, ForceMode::Force);
    if (PlayerCoin) PlayerCoin->setActive(false);
    startSequence("layDownEnd", layDownEnd());
    traceRunner(*this, "slide");
}

Sequence SwatControllertest::layDownEnd() {
    co_await seconds(0.53f);
    Islaydown = false;
    standUp();
}

void SwatControllertest::standUp() {
    runPose();
    if (CapsuleCollider* c = bodyCapsule()) {
        c->setCenter(kStandCenter);
        c->setHeight(kStandHeight);
        c->setDirection(Axis::Y);
    }
}

void SwatControllertest::MoveLeft1() {
    // Ignored in the left lane, and also between lanes, where leaving a trigger has cleared its
    // flag. A change under way therefore can't be reversed before the next lane trigger is
    // reached.
    if (!(PlayerPosDetecter::P_AtCenter || PlayerPosDetecter::P_AtRight)) return;
    auto* mover = componentOf<PlayerLeftRight>(Charshadow.get());
    if (!mover) {
        log().debug(gameObject().name(), ": MoveLeft1 without a runner body");
        return;
    }
    mover->setEnabled(true);
    // Only starts the movement, at 25 units per second to the runner's own left. No timer ends it:
    // PlayerPosDetecter switches the mover off when the runner enters a lane trigger.
    mover->TurnSpeed = -25.0f;
    traceRunner(*this, "lane_change", "lane", PlayerPosDetecter::P_AtCenter ? "left" : "center");
}

void SwatControllertest::MoveRight1() {
    if (!(PlayerPosDetecter::P_AtLeft || PlayerPosDetecter::P_AtCenter)) return;
    auto* mover = componentOf<PlayerLeftRight>(Charshadow.get());
    if (!mover) {
        log().debug(gameObject().name(), ": MoveRight1 without a runner body");
        return;
    }
    mover->setEnabled(true);
    mover->TurnSpeed = 25.0f;
    traceRunner(*this, "lane_change", "lane", PlayerPosDetecter::P_AtCenter ? "right" : "center");
}

namespace {

// The headings of the corner turns: the n-th turn one way, and what the other way's counter becomes so
// that turning back retraces them.
struct CornerStep {
    // Degrees about the vertical axis, as an absolute heading and not an amount to add to the
    // current one.
    float heading;
    float otherCount;
};
// One left turn from 0 gives heading -90 and sets the right counter to 3. A right turn then makes
// that counter 4, which picks the fourth right entry: heading 0, with both counters back at 0.
// After two left turns (180, right counter 2), a right turn picks the third entry, -90, and sets
// the left counter to 1.
constexpr CornerStep kLeftTurns[] = {{-90.0f, 3.0f}, {180.0f, 2.0f}, {90.0f, 1.0f}, {0.0f, 0.0f}};
constexpr CornerStep kRightTurns[] = {{90.0f, 3.0f}, {180.0f, 2.0f}, {-90.0f, 1.0f}, {0.0f, 0.0f}};

}  // namespace

// Has two meanings: in a corner zone it turns the runner by the table, anywhere else it is a side
// stumble, fatal if the grace of an earlier one is still running.
void SwatControllertest::MoveLeft() {
    log().debug("MoveLeft ", moveLeftcount);
    if (Corner::AtCorner) {
        moveLeftcount += 1.0f;
        const int n = static_cast<int>(moveLeftcount);
        if (n >= 1 && n <= 4) {
            yRotation = kLeftTurns[n - 1].heading;
            moveRightcount = kLeftTurns[n - 1].otherCount;
            // The fourth turn closes the circle; without the reset the next count would be 5,
            // outside the table, and the turn would be ignored.
            if (n == 4) moveLeftcount = 0.0f;
            // Turns the body at once. yRotation has to be set as well, because CharshadowRotation
            // writes the rotation from it every frame and would undo a turn made only here.
            if (Charshadow) Charshadow->transform().setRotation(eulerToQuat({0.0f, yRotation, 0.0f}));
            traceRunner(*this, "turn", "lane", "left");
        }
        return;
    }
    if (Playerhit::FirstStumble) {
        fatalSideStumble();
        return;
    }
    sideStumble(-5.0f, true);
}

void SwatControllertest::MoveRight() {
    log().debug("MoveRight ", moveRightcount);
    if (Corner::AtCorner) {
        moveRightcount += 1.0f;
        const int n = static_cast<int>(moveRightcount);
        if (n >= 1 && n <= 4) {
            yRotation = kRightTurns[n - 1].heading;
            moveLeftcount = kRightTurns[n - 1].otherCount;
            if (n == 4) moveRightcount = 0.0f;
            if (Charshadow) Charshadow->transform().setRotation(eulerToQuat({0.0f, yRotation, 0.0f}));
            traceRunner(*this, "turn", "lane", "right");
        }
        return;
    }
    if (Playerhit::FirstStumble) {
        fatalSideStumble();
        return;
    }
    // A right stumble does not clear its grace by itself: the flag stays until another sequence clears it.
    sideStumble(5.0f, false);
}

// The sign of turnSpeed gives the side. The sideways drift runs for at most 1 s before
// LeftRightOff() stops it, so 5 units per second moves the runner up to 5 units; a lane trigger
// can stop it earlier.
void SwatControllertest::sideStumble(float turnSpeed, bool clearsAfter8s) {
    if (auto* mover = componentOf<PlayerLeftRight>(Charshadow.get())) {
        mover->setEnabled(true);
        mover->TurnSpeed = turnSpeed;
    }
    if (Enemy) Enemy->transform().setLocalPosition(kChaserClose);
    startSequence("LeftRightOff", LeftRightOff());
    Playerhit::FirstStumble = true;
    // For 8 s a further side stumble is fatal. After a left stumble at 0 s, one at 6 s ends the
    // run, while one at 9 s counts as a first stumble again.
    if (clearsAfter8s) startSequence("Enemynearfalse", Enemynearfalse());
    traceRunner(*this, "stumble", "obstacle", turnSpeed < 0.0f ? "side left" : "side right");
}

void SwatControllertest::fatalSideStumble() {
    stopScore(*this);
    // The forward run is a transform move and the body has a velocity of its own, so both have to
    // be stopped for the runner to stay where it fell.
    enableOn<PlayerMover>(Charshadow.get(), false);
    if (auto* body = componentOf<Rigidbody>(Charshadow.get())) {
        body->setVelocity(Vec3(0.0f));
        body->setConstraints(RigidbodyConstraints::FreezeAll);
    }
    actionPose("fall_flat");
    startSequence("MissionFailed", MissionFailed());
    traceRunner(*this, "death", "obstacle", "side");
}

Sequence SwatControllertest::LeftRightOff() {
    co_await seconds(1.0f);
    MoveleftUp();
}

void SwatControllertest::MoveleftUp() {
    enableOn<PlayerLeftRight>(Charshadow.get(), false);
}

Sequence SwatControllertest::Enemynearfalse() {
    co_await seconds(8.0f);
    Playerhit::FirstStumble = false;
}

Sequence SwatControllertest::MissionFailed() {
    co_await seconds(1.0f);
    log().info("runner: mission failed");
    if (robotPanel) robotPanel->setActive(false);
    openFailureDialog(*this, MainCam.get());
    stopScore(*this);
    openFailureDialog(*this, world().findWithTag("MainCamera"));
    // Comes after the score has been stopped, so the value compared with the stored high score is
    // the final one. The false leaves the read-out's high-score text alone.
    recordHighScore(*this, false);
    Playerhit::FirstStumble = false;
    traceRunner(*this, "failed");
}

void SwatControllertest::Crouchup() {
    runPose();
    // runPose() only swaps the animators; the clip is chosen here, by whether the player is
    // running.
    if (Animator* run = runAnimator()) run->play(playerIsRunning() ? "walking_inPlace" : "idle");
    if (CapsuleCollider* c = bodyCapsule()) {
        c->setCenter(kCrouchUpCenter);
        c->setHeight(kStandHeight);
    }
}

void SwatControllertest::Crouchwalk() {
    if (Animator* a = animatorOf(Swat)) a->play("crouched_walking_inPlace");
}

void SwatControllertest::falldown() {
    if (Animator* a = animatorOf(Swat)) a->play("running_inPlace");
}

// --- SwipeScript -----------------------------------------------------------------------------------------

void SwipeScript::update() {
    // One start time and position serve all touches, so with two fingers down the later one to
    // begin sets the values that any ending touch is measured against.
    for (const Touch& t : input().touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                isSwipe = true;
                fingerStartTime = static_cast<float>(time().now());
                fingerStartPos = t.position;
                break;
            case TouchPhase::Canceled:
                isSwipe = false;
                break;
            case TouchPhase::Ended: {
                const float lasted = static_cast<float>(time().now()) - fingerStartTime;
                const Vec2 travel = t.position - fingerStartPos;
                // A swipe has to be both quick and long enough; a touch exactly at either limit
                // does not count.
                if (isSwipe && lasted < maxSwipeTime && glm::length(travel) > minSwipeDist) swiped(travel);
                break;
            }
            default:
                break;
        }
    }
}

void SwipeScript::swiped(const Vec2& travel) {
    GameObject* control = PlayerAnimCont ? PlayerAnimCont.get() : world().findWithTag(kRunnerControlTag);
    auto* runner = control ? control->getComponent<SwatControllertest>() : nullptr;
    if (!runner) {
        log().debug(gameObject().name(), ": a swipe, but no runner control object");
        return;
    }
    // The larger movement decides; a tie counts as vertical.
    if (std::abs(travel.x) > std::abs(travel.y)) {
        // In a corner zone a side swipe turns the corner: the phone has no other way round it.
        if (travel.x > 0.0f)
            Corner::AtCorner ? runner->MoveRight() : runner->MoveRight1();
        else
            Corner::AtCorner ? runner->MoveLeft() : runner->MoveLeft1();
    } else if (travel.y > 0.0f) {
        runner->jump();
    } else {
        // Reached for a downward swipe, ties included: a travel of (30, -30) is not more sideways
        // than vertical, and its y is negative, so the runner slides.
        runner->Crouchdown();
    }
}

// Steers by tilt with the same mover as the lane changes, at 5 units per second instead of 25.
// Readings from -0.07 to 0.07, both ends included, are a dead zone that switches the mover off.
void SwipeScript::AcceleroMeterMove() {
    auto* mover = gameObject().getComponent<PlayerLeftRight>();
    if (!mover) return;
    const float x = input().acceleration().x;
    if (x < -0.07f) {
        mover->setEnabled(true);
        mover->TurnSpeed = -5.0f;
    } else if (x > 0.07f) {
        mover->setEnabled(true);
        mover->TurnSpeed = 5.0f;
    } else {
        mover->setEnabled(false);
    }
}

// --- movers ----------------------------------------------------------------------------------------------

void PlayerLeftRight::update() {
    if (Playerhit::IsDeath) return;
    // Moves along the runner's own x axis, so left and right stay correct after a corner turn.
    // Scaling by the frame time keeps the speed independent of the frame rate.
    transform().translate({TurnSpeed * time().frameTime(), 0.0f, 0.0f}, Space::Self);
}

// The lane is chosen by the exact object name, so renaming a trigger object in the scene
// disconnects it from its flag. Under another name the trigger still stops the sideways mover, but
// neither sets a lane nor centres the runner.
bool* PlayerPosDetecter::flag() const {
    const std::string& name = gameObject().name();
    if (name == "Center Collider") return &P_AtCenter;
    if (name == "Left Collider") return &P_AtLeft;
    if (name == "Right Collider") return &P_AtRight;
    return nullptr;
}

void PlayerPosDetecter::onTriggerEnter(Collider& other) {
    GameObject& runner = other.gameObject();
    if (!isPlayer(runner)) return;
    if (auto* mover = runner.getComponent<PlayerLeftRight>()) mover->setEnabled(false);
    bool* lane = flag();
    if (!lane) return;
    *lane = true;
    // Onto the trigger's own centre line, across the road it lies along: past a corner the road runs in a
    // turned frame, and the runner's own x is no longer across it.
    Transform& t = runner.transform();
    const Vec3 p = transform().inverseTransformPoint(t.position());
    // Only the offset across the lane is dropped: a runner at (0.8, 1, 3) in the trigger's frame
    // is put at (0, 1, 3).
    t.setPosition(transform().transformPoint({0.0f, p.y, p.z}));
    traceRunner(*this, "lane", "lane", gameObject().name());
}

void PlayerPosDetecter::onTriggerExit(Collider& other) {
    if (!isPlayer(other.gameObject())) return;
    if (bool* lane = flag()) *lane = false;
}

void PlayerMover::start() {
    startSequence("firststIncreament", firststIncreament());
}

void PlayerMover::update() {
    // Has no check for death, so whatever ends the run must disable this component, as
    // fatalSideStumble() does.
    transform().translate({0.0f, 0.0f, speed * time().frameTime()}, Space::Self);
}

void PlayerMover::speedUp() {
    // The cap is tested before the step, so a speed exactly at the cap still gets one more step
    // and can end above it by up to kSpeedStep.
    if (!(speed > kSpeedCap)) speed += kSpeedStep;
}

Sequence PlayerMover::firststIncreament() {
    co_await seconds(kStepSeconds);
    speedUp();
    // The two sequences start each other in turn, giving one speedUp() every kStepSeconds. They go
    // on after the cap is reached, where the calls change nothing.
    startSequence("secondIncreament", secondIncreament());
}

Sequence PlayerMover::secondIncreament() {
    co_await seconds(kStepSeconds);
    speedUp();
    startSequence("firststIncreament", firststIncreament());
}

void RobotUP::update() {
    transform().translate({0.0f, speed * time().frameTime(), 0.0f}, Space::Self);
}

void CharshadowRotation::start() {
    // The heading is static and outlives the object; without this the next run would start facing
    // the way the last one ended.
    SwatControllertest::yRotation = 0.0f;
}

void CharshadowRotation::update() {
    transform().setLocalRotation(eulerToQuat({0.0f, SwatControllertest::yRotation, 0.0f}));
}

void ChaserFollow::update() {
    const Vec3 p = transform().localPosition();
    // Covers a share of the remaining distance each frame, so the return is fast at first and then
    // slows. A rate of 2 and a frame of 0.1 s give 0.2 of the way. The limit of 1 keeps a long
    // frame from overshooting the rest position.
    const float f = std::min(1.0f, returnRate * time().frameTime());
    transform().setLocalPosition(p + (rest - p) * f);
}

void Corner::onTriggerEnter(Collider& other) {
    if (isPlayer(other.gameObject())) AtCorner = true;
}

void cornertwo::onTriggerExit(Collider& other) {
    if (!isPlayer(other.gameObject())) return;
    Corner::AtCorner = false;
    startSequence("CornerFalse", CornerFalse());
}

Sequence cornertwo::CornerFalse() {
    co_await seconds(0.5f);
    // Clears the flag a second time, which also drops one that a Corner trigger has set during the
    // half second.
    Corner::AtCorner = false;
}

}  // namespace steelshift
