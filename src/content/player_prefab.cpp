/*
 * Builds the player object and its on-screen controls. A root with the body, a capsule, the
 * movement controller and root motion carries "Char", which holds a robot and a car standing on
 * the same ground, with the car switched off at first. Three animator controllers, each made once
 * and shared, move different joints or properties of this hierarchy, so clip paths and object
 * names have to agree. The player comes first: its builders fill a PlayerRobot with references,
 * the controller is wired from those, and the panels then bind their buttons to that controller.
 */
#include "content/player_prefab.hpp"

#include <array>
#include <memory>
#include <string>

#include "content/kit.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/particle_burst.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/controls.hpp"
#include "player/desktop_controls.hpp"

namespace steelshift::content {

namespace {

// Flat colours that read at a glance: a steel-blue robot with an orange chest, a red car.
constexpr Vec4 kSteel{0.32f, 0.42f, 0.62f, 1.0f};
constexpr Vec4 kDarkSteel{0.20f, 0.24f, 0.32f, 1.0f};
constexpr Vec4 kLight{0.80f, 0.83f, 0.88f, 1.0f};
constexpr Vec4 kVisor{0.25f, 0.95f, 1.00f, 1.0f};
constexpr Vec4 kEmblem{1.00f, 0.55f, 0.10f, 1.0f};
constexpr Vec4 kCarRed{0.85f, 0.16f, 0.12f, 1.0f};
constexpr Vec4 kGlass{0.12f, 0.16f, 0.22f, 1.0f};
constexpr Vec4 kTyre{0.08f, 0.08f, 0.08f, 1.0f};
constexpr Vec4 kLamp{1.00f, 0.92f, 0.45f, 1.0f};

// The bools the robot's action layer follows.
constexpr std::array<std::string_view, 4> kActionBools{"trans", "Kick", "Transformation",
                                                       "ReverseTransformation"};

// A visible piece: a primitive of `scale` at `at` under `parent` (leaves only, so scale never reaches
// joints).
GameObject& piece(World& w, Transform& parent, std::string_view name, PrimitiveMesh mesh, const Vec3& at,
                  const Vec3& scale, const Vec4& colour, const Vec3& turned = Vec3(0.0f)) {
    GameObject& o = w.object(name, &parent).at(at).scaled(scale).rotated(turned);
    o.addComponent<MeshRenderer>(mesh).material().colour = colour;
    return o;
}

// An unscaled pivot the clips turn.
GameObject& joint(World& w, Transform& parent, std::string_view name, const Vec3& at) {
    return w.object(name, &parent).at(at);
}

// A capsule hit volume, off until an attack switches it on.
GameObject& hitVolume(World& w, Transform& parent, std::string_view name, const Vec3& at) {
    // The object stays active and the collider alone is disabled, so an attack has to enable the
    // component; activating the object would change nothing. As a trigger it reports overlaps
    // without pushing what it touches.
    GameObject& o = w.object(name, &parent).tag(kPunchTag).at(at);
    auto& capsule = o.addComponent<CapsuleCollider>(0.3f, 0.9f);
    capsule.setTrigger(true);
    capsule.setEnabled(false);
    return o;
}

// Makes one tone that slides from `from` to `to` over its length: 180 to 900 in 1.2 s rises, 120
// to 60 in 0.18 s drops.
AudioClipRef sound(std::string_view name, Waveform wave, float from, float to, float seconds) {
    SoundRecipe r;
    r.wave = wave;
    r.frequency = from;
    r.endFrequency = to;
    r.duration = seconds;
    r.volume = 0.6f;
    return AudioClip::synthesise(std::string(name), r);
}

// The robot hangs 1 below its parent because the player's root sits 1 above the feet, so y = 0 in
// here is the ground. Two animators are stacked, one on "Robot" and one on "Rig" below it. The
// outer one turns shoulders, hips and the head and bobs the rig; the inner one turns elbows and
// knees, scales the rig and moves the head. No property is written by both, which is what lets a
// punch play during a run.
void buildRobot(World& w, Transform& parent, PlayerRobot& out) {
    GameObject& robot = w.object("Robot", &parent).at({0.0f, -1.0f, 0.0f});
    out.robot = robot;
    out.robotAnimator = robot.addComponent<Animator>(robotController());
    Transform& r = robot.transform();

    GameObject& rig = w.object("Rig", &r);
    rig.addComponent<Animator>(robotActionsController());
    // The layer needs the robot's animator as its source, so that one is created first. Both
    // controllers declare their bools from kActionBools, which keeps the names in step; "walk" is
    // left out because the actions have no use for it.
    auto& layer = rig.addComponent<AnimatorLayer>();
    layer.source = out.robotAnimator;
    layer.parameters.assign(kActionBools.begin(), kActionBools.end());
    Transform& body = rig.transform();

    piece(w, body, "Torso", PrimitiveMesh::Box, {0.0f, 1.45f, 0.0f}, {0.9f, 0.95f, 0.5f}, kSteel);
    piece(w, body, "Chest", PrimitiveMesh::Box, {0.0f, 1.55f, 0.26f}, {0.42f, 0.3f, 0.05f}, kEmblem);
    piece(w, body, "Hips", PrimitiveMesh::Box, {0.0f, 0.95f, 0.0f}, {0.75f, 0.2f, 0.42f}, kDarkSteel);
    Transform& head = joint(w, body, "Head", {0.0f, 1.95f, 0.0f}).transform();
    // The skull sits 0.25 above the joint, so a turn of "Head" nods from the neck and not around
    // the skull's middle.
    piece(w, head, "Skull", PrimitiveMesh::Box, {0.0f, 0.25f, 0.0f}, {0.5f, 0.45f, 0.45f}, kLight);
    piece(w, head, "Visor", PrimitiveMesh::Box, {0.0f, 0.3f, 0.23f}, {0.38f, 0.1f, 0.03f}, kVisor);

    // Arms: the shoulder swings with the run (robot layer), the inner joint punches (action layer).
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.6f : 0.6f;
        const std::string arm = side == 0 ? "ArmL" : "ArmR";
        Transform& shoulder = joint(w, body, arm, {x, 1.85f, 0.0f}).transform();
        // The elbow has no offset from the shoulder, so both turn the whole arm about the same
        // point and their x angles add up: a run at -30 with a jab at -95 gives -125.
        Transform& punch = joint(w, shoulder, "Elbow", {0.0f, 0.0f, 0.0f}).transform();
        piece(w, punch, arm + "_Upper", PrimitiveMesh::Box, {0.0f, -0.42f, 0.0f}, {0.24f, 0.85f, 0.24f},
              kDarkSteel);
        piece(w, punch, arm + "_Fist", PrimitiveMesh::Box, {0.0f, -0.92f, 0.0f}, {0.3f, 0.3f, 0.3f}, kLight);
        // Hanging from the punching joint, the volume travels with the fist, whose centre is 0.02
        // below it. Side 0, the left arm, is RobotAttack1.
        GameObject& volume =
            hitVolume(w, punch, side == 0 ? "RobotAttack1" : "RobotAttack2", {0.0f, -0.9f, 0.0f});
        (side == 0 ? out.robotAttack1 : out.robotAttack2) = volume;
    }
    // Legs: the hip swings with the run, the inner joint kicks (the right one, "shin_R", carries the kick).
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.24f : 0.24f;
        // The hip is 0.9 up and the shin is 0.9 long, centred 0.45 below it, so the leg ends at y
        // = 0. A change to one of these numbers needs the others changed too, or the robot floats
        // or sinks.
        Transform& hip = joint(w, body, side == 0 ? "LegL" : "LegR", {x, 0.9f, 0.0f}).transform();
        Transform& kick = joint(w, hip, "Knee", {0.0f, 0.0f, 0.0f}).transform();
        piece(w, kick, side == 0 ? "shin_L" : "shin_R", PrimitiveMesh::Box, {0.0f, -0.45f, 0.0f},
              {0.3f, 0.9f, 0.3f}, kSteel);
        piece(w, kick, side == 0 ? "Foot_L" : "Foot_R", PrimitiveMesh::Box, {0.0f, -0.86f, 0.08f},
              {0.34f, 0.12f, 0.5f}, kDarkSteel);
        // The Kick clip swings "LegR/Knee" and leaves the left knee alone, so the right leg alone
        // gets a volume.
        if (side == 1) out.robotKick = hitVolume(w, kick, "RobotKick", {0.0f, -0.75f, 0.1f});
    }
}

// Starts inactive because the player begins as a robot. It has the same -1 offset as the robot, so
// a change of form keeps the ground level.
void buildCar(World& w, Transform& parent, PlayerRobot& out) {
    GameObject& car = w.object("Car", &parent).at({0.0f, -1.0f, 0.0f}).active(false);
    out.car = car;
    Transform& c = car.transform();
    // A chunky muscle car, big enough to read from the 20 m the camera keeps behind it.
    piece(w, c, "CarBody", PrimitiveMesh::Box, {0.0f, 0.75f, 0.0f}, {2.3f, 0.75f, 4.8f}, kCarRed);
    piece(w, c, "Cabin", PrimitiveMesh::Box, {0.0f, 1.4f, -0.35f}, {1.9f, 0.6f, 2.3f}, kGlass);
    piece(w, c, "Stripe", PrimitiveMesh::Box, {0.0f, 1.13f, 1.2f}, {0.45f, 0.02f, 2.3f}, kEmblem);
    piece(w, c, "Spoiler", PrimitiveMesh::Box, {0.0f, 1.35f, -2.3f}, {2.1f, 0.08f, 0.35f}, kDarkSteel);
    for (float x : {-0.75f, 0.75f})
        piece(w, c, x < 0.0f ? "LampL" : "LampR", PrimitiveMesh::Box, {x, 0.8f, 2.41f}, {0.45f, 0.18f, 0.04f},
              kLamp);
    constexpr std::array<std::string_view, 4> kWheels{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (std::size_t i = 0; i < kWheels.size(); ++i) {
        // Even indices are left and the first two are front: i = 2 gives x = -1.2 and z = -1.6,
        // the rear left wheel. The names are also the last part of the paths in the locomotion
        // controller's "Run" clip, so the two lists have to match.
        const float x = i % 2 == 0 ? -1.2f : 1.2f;
        const float z = i < 2 ? 1.6f : -1.6f;
        Transform& wheel = joint(w, c, kWheels[i], {x, 0.45f, z}).transform();
        // The cylinder is laid on its side by turning the tyre, not the wheel joint: the clip
        // writes the joint's whole rotation as (angle, 0, 0) and would wipe out a 90 degree turn
        // stored there.
        piece(w, wheel, "Tyre", PrimitiveMesh::Cylinder, {0.0f, 0.0f, 0.0f}, {0.9f, 0.16f, 0.9f}, kTyre,
              {0.0f, 0.0f, 90.0f});
        piece(w, wheel, "Hub", PrimitiveMesh::Box, {0.0f, 0.0f, 0.0f}, {0.34f, 0.34f, 0.34f}, kLight);
    }
}

// Keys of a joint's turn about x, one per `step` seconds, cycling through `angles`.
void swing(AnimationClip& clip, std::string_view path, std::initializer_list<float> angles, float step) {
    // The last key falls at (count - 1) * step, and callers choose the step to suit the clip's
    // length: four angles at 0.4 / 3 s land on 0, 0.133, 0.267 and 0.4 s. A single angle gives one
    // key at 0, which pins the joint to that pose.
    float t = 0.0f;
    for (float a : angles) {
        clip.rotation(path, t, {a, 0.0f, 0.0f});
        t += step;
    }
}

}  // namespace

// --- animator controllers ----------------------------------------------------------------------------------

AnimatorControllerRef playerLocomotionController() {
    // Built on the first call and returned again on each later one, so all players share this
    // object and a change to it reaches every one of them.
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>("PlayerLocomotion");
        c->addFloat("Speed").addFloat("H").addFloat("V");
        c->addBool("Fly").addBool("Grounded", true).addBool("Jump").addBool("Aim");
        c->addState("Idle", 1.0f);
        // The car's wheels turn while the player moves (they sit under Char/Car).
        AnimationClip run("Run", 0.4f, WrapMode::Loop);
        // Paths start at the player's root, where this animator sits. Steps of 120 degrees stay
        // under a half turn, so the direction of spin is clear from key to key, and 360 meets 0
        // where the loop closes.
        for (std::string_view wheel :
             {"Char/Car/WheelFL", "Char/Car/WheelFR", "Char/Car/WheelRL", "Char/Car/WheelRR"})
            swing(run, wheel, {0.0f, 120.0f, 240.0f, 360.0f}, 0.4f / 3.0f);
        c->addState("Run", std::move(run));
        c->addState("Jump", 0.8f, false);
        // The two tests leave out 0.1 itself, so at exactly that speed the current state is kept.
        c->addTransition("Idle", "Run").whenGreater("Speed", 0.1f);
        c->addTransition("Run", "Idle").whenLess("Speed", 0.1f);
        c->addAnyStateTransition("Jump").when("Jump", true);
        // A jump ends in "Run" even when the player stands still; the speed test above then passes
        // it on to "Idle".
        c->addTransition("Jump", "Run").when("Jump", false);
        return c;
    }();
    return controller;
}

// Sits on "Robot", so its paths begin with "Rig/". It is the base motion, on top of which the
// action layer poses the inner joints.
AnimatorControllerRef robotController() {
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>("Robot");
        // No transition here tests these four. They are declared so that the robot's animator
        // holds values for the layer on the rig to follow.
        for (std::string_view b : kActionBools) c->addBool(b);
        c->addBool("walk");
        AnimationClip idle("idle", 2.0f, WrapMode::Loop);
        for (std::string_view limb : {"Rig/ArmL", "Rig/ArmR", "Rig/LegL", "Rig/LegR"})
            swing(idle, limb, {0.0f}, 1.0f);
        swing(idle, "Rig/Head", {0.0f, 4.0f, 0.0f}, 1.0f);
        c->addState("idle", std::move(idle));
        // Legs and arms swing against each other, two strides in 0.6 s.
        AnimationClip running("running_inPlace", 0.6f, WrapMode::Loop);
        // Keys fall at 0, 0.3 and 0.6 s, and the first and last are equal, so the loop closes
        // without a jerk.
        swing(running, "Rig/LegL", {35.0f, -35.0f, 35.0f}, 0.3f);
        swing(running, "Rig/LegR", {-35.0f, 35.0f, -35.0f}, 0.3f);
        swing(running, "Rig/ArmL", {-30.0f, 30.0f, -30.0f}, 0.3f);
        swing(running, "Rig/ArmR", {30.0f, -30.0f, 30.0f}, 0.3f);
        // The body is highest at 0.15 and 0.45 s, halfway between the leg extremes, when the legs
        // pass under it. This writes the rig's position and the action layer writes its scale, so
        // the two do not clash.
        running.position("Rig", 0.0f, {0.0f, 0.0f, 0.0f})
            .position("Rig", 0.15f, {0.0f, 0.08f, 0.0f})
            .position("Rig", 0.3f, {0.0f, 0.0f, 0.0f})
            .position("Rig", 0.45f, {0.0f, 0.08f, 0.0f})
            .position("Rig", 0.6f, {0.0f, 0.0f, 0.0f});
        c->addState("running_inPlace", std::move(running));
        c->addTransition("idle", "running_inPlace").when("walk", true);
        return c;
    }();
    return controller;
}

// Sits on "Rig" itself, so "" means the rig and joint paths carry no "Rig/" prefix, unlike those
// of the robot's controller.
AnimatorControllerRef robotActionsController() {
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>("RobotActions");
        for (std::string_view b : kActionBools) c->addBool(b);
        const Vec3 standing{1.0f, 1.0f, 1.0f};
        // Scaling works from the rig's origin at ground level, so the body sinks towards the
        // floor: the torso's top at 1.925 comes down to about 0.81.
        const Vec3 folded{1.3f, 0.42f, 1.75f};  // about the car's proportions

        AnimationClip stand("Stand", 1.0f, WrapMode::Loop);
        // Keys every property the other action clips change (scale, both elbows, both knees, head
        // position), so that coming back here undoes a fold or a kick. A clip that moves something
        // new needs a key for it here as well.
        stand.scale("", 0.0f, standing);
        for (std::string_view j : {"ArmL/Elbow", "ArmR/Elbow", "LegL/Knee", "LegR/Knee"})
            swing(stand, j, {0.0f}, 1.0f);
        stand.position("Head", 0.0f, {0.0f, 1.95f, 0.0f});
        c->addState("Stand", std::move(stand));

        // Left and right jabs, four in the punch's 2 s.
        AnimationClip punch("Punch", 0.5f, WrapMode::Loop);
        // Keys are 0.125 s apart: the right arm strikes at 0.125 s and the left at 0.375 s, each
        // resting at -20 while the other is out. A negative turn brings a hanging limb forward.
        swing(punch, "ArmR/Elbow", {-20.0f, -95.0f, -20.0f, -20.0f, -20.0f}, 0.125f);
        swing(punch, "ArmL/Elbow", {-20.0f, -20.0f, -20.0f, -95.0f, -20.0f}, 0.125f);
        c->addState("Punch", std::move(punch));

        AnimationClip kick("Kick", 0.6f, WrapMode::ClampForever);
        // The leg is up at 0.2 s and held there. ClampForever keeps the final pose for as long as
        // the state lasts, so the leg comes down when another state takes over.
        swing(kick, "LegR/Knee", {0.0f, -85.0f, -85.0f}, 0.2f);
        swing(kick, "ArmL/Elbow", {0.0f, -40.0f, -40.0f}, 0.2f);
        swing(kick, "ArmR/Elbow", {0.0f, 30.0f, 30.0f}, 0.2f);
        c->addState("Kick", std::move(kick));

        // Robot to car: arms fold forward, the head sinks in, the body squats into a long low slab by 4.5 s.
        AnimationClip fold("Fold", 4.5f, WrapMode::ClampForever);
        // The repeated standing key at 1 s delays the squat; without it the body would start to
        // shrink at once. It then takes 3.5 s to reach the folded shape.
        fold.scale("", 0.0f, standing).scale("", 1.0f, standing).scale("", 4.5f, folded);
        // Limbs hold still until 1.5 s and are folded by 3 s, the moment the head arrives too; the
        // last 1.5 s belong to the squat alone.
        swing(fold, "ArmL/Elbow", {0.0f, 0.0f, -90.0f}, 1.5f);
        swing(fold, "ArmR/Elbow", {0.0f, 0.0f, -90.0f}, 1.5f);
        swing(fold, "LegL/Knee", {0.0f, 0.0f, 60.0f}, 1.5f);
        swing(fold, "LegR/Knee", {0.0f, 0.0f, 60.0f}, 1.5f);
        fold.position("Head", 0.0f, {0.0f, 1.95f, 0.0f}).position("Head", 3.0f, {0.0f, 1.45f, 0.2f});
        c->addState("Fold", std::move(fold));

        // Car to robot: the same in reverse, over the 4 s the robot is shown before the change ends.
        AnimationClip unfold("Unfold", 4.0f, WrapMode::ClampForever);
        // Each first key equals the last key of "Fold" (scale, -90 arms, 60 legs, head at 1.45),
        // so the robot appears in the pose it was folded into. Change both clips together.
        // Everything is upright by 3 s, and the last second holds that pose.
        unfold.scale("", 0.0f, folded).scale("", 3.0f, standing);
        swing(unfold, "ArmL/Elbow", {-90.0f, -90.0f, 0.0f}, 1.5f);
        swing(unfold, "ArmR/Elbow", {-90.0f, -90.0f, 0.0f}, 1.5f);
        swing(unfold, "LegL/Knee", {60.0f, 0.0f}, 2.5f);
        swing(unfold, "LegR/Knee", {60.0f, 0.0f}, 2.5f);
        unfold.position("Head", 0.0f, {0.0f, 1.45f, 0.2f}).position("Head", 3.0f, {0.0f, 1.95f, 0.0f});
        c->addState("Unfold", std::move(unfold));

        // Any-state transitions are checked in this order; the changes of form win over the attacks.
        c->addAnyStateTransition("Fold").when("Transformation", true);
        c->addAnyStateTransition("Unfold").when("ReverseTransformation", true);
        c->addAnyStateTransition("Kick")
            .when("Kick", true)
            .when("Transformation", false)
            .when("ReverseTransformation", false);
        // Kick beats punch through the conditions and not just the order: with "trans" and "Kick"
        // both true, this transition fails and the one above holds.
        c->addAnyStateTransition("Punch")
            .when("trans", true)
            .when("Kick", false)
            .when("Transformation", false)
            .when("ReverseTransformation", false);
        // The way back from every action: it needs all four bools false, so a bool left true keeps
        // its action's pose on screen.
        c->addAnyStateTransition("Stand")
            .when("trans", false)
            .when("Kick", false)
            .when("Transformation", false)
            .when("ReverseTransformation", false);
        return c;
    }();
    return controller;
}

// --- the player
// ----------------------------------------------------------------------------------------------

PlayerRobot playerRobot(World& w, const Vec3& feet) {
    PlayerRobot out;
    // The root sits at the middle of its 2 m capsule: the grounded ray reaches half that plus 0.1 down.
    GameObject& root = w.object(kPlayerName).tag(kPlayerTag).at(feet + Vec3(0.0f, 1.0f, 0.0f));
    out.root = root;
    Rigidbody& body = root.addComponent<Rigidbody>();
    body.setMass(1.0f);
    body.setConstraints(RigidbodyConstraints::FreezeRotation);  // the controller turns it
    out.body = body;
    root.addComponent<CapsuleCollider>(0.5f, 2.0f);
    // This animator is on the root because its clip paths start at "Char", the root's child.
    out.rootAnimator = root.addComponent<Animator>(playerLocomotionController());
    root.addComponent<AudioSource>();

    GameObject& character = w.object("Char", &root.transform()).tag(kPlayerChildTag);
    // Shares the root capsule's centre and height but is 0.05 wider, so it sticks out past it on
    // all sides.
    character.addComponent<CapsuleCollider>(0.55f, 2.0f);
    out.character = character;
    // Both builders write into `out`, and the controller's fields are copied from there further
    // down, so these calls have to come before that.
    buildRobot(w, character.transform(), out);
    buildCar(w, character.transform(), out);

    // Placed beside "Char" and not inside it, so switching the character or one of its forms
    // leaves the effect alone. The burst loops, so it goes on for as long as the object is active.
    GameObject& effect = w.object("TransformEffect", &root.transform()).active(false);
    auto& burst = effect.addComponent<ParticleBurst>();
    burst.setLooping(true);
    burst.setDuration(0.6f);
    burst.setCount(60);
    burst.setSpeed(4.0f);
    burst.setSize(0.15f);
    burst.setColour({0.3f, 0.9f, 1.0f, 1.0f});
    out.particles = effect;

    auto& control = root.addComponent<ThirdPersonPlayerControl>();
    control.Car = out.car;
    control.Robot = out.robot;
    control.Char = out.character;
    control.particles = out.particles;
    control.RobotAttack1 = out.robotAttack1;
    control.RobotAttack2 = out.robotAttack2;
    control.RobotKick = out.robotKick;
    // Static, so each clip is synthesised for the first player and reused for later ones.
    static const AudioClipRef transformSound = sound("TransformSound", Waveform::Saw, 180.0f, 900.0f, 1.2f);
    static const AudioClipRef kickSound = sound("KickSound", Waveform::Noise, 120.0f, 60.0f, 0.18f);
    static const AudioClipRef attackSound = sound("AttackSound", Waveform::Square, 320.0f, 160.0f, 0.12f);
    control.TransformSound = transformSound;
    control.KickSound = kickSound;
    control.AttackSound = attackSound;
    out.control = control;
    // After the controller, so it moves the body by the "Speed" of the same step.
    root.addComponent<AnimatorRootMotion>();
    return out;
}

// --- the panels
// ----------------------------------------------------------------------------------------------

namespace {

// One on-screen button: named after the controller's handler it calls (or the virtual button it holds).
struct PanelButton {
    // Used three times over: as the object's name, as the end of the settings key, and as the
    // virtual button's name. Renaming a row changes all three.
    std::string_view name;
    std::string_view caption;
    Vec2 at;  // from the canvas centre
    Vec2 size;
    Colour colour;
    // Null means that the button calls nothing on a click and gets a VirtualButtonPad instead.
    void (ThirdPersonPlayerControl::*handler)();
};

constexpr Colour kPunchRed{0.78f, 0.20f, 0.16f, 0.9f};
constexpr Colour kKickOrange{0.90f, 0.50f, 0.10f, 0.9f};
constexpr Colour kJumpGreen{0.20f, 0.62f, 0.30f, 0.9f};
constexpr Colour kChangeBlue{0.18f, 0.40f, 0.80f, 0.9f};

// Positions are centres, so spans have to be worked out before moving one: "Attack" covers x 285
// to 455 and "Jump" 465 to 635, which leaves a gap of 10.
constexpr std::array<PanelButton, 4> kRobotButtons{{
    {"Attack", "Punch", {370.0f, -265.0f}, {170.0f, 110.0f}, kPunchRed, &ThirdPersonPlayerControl::Attack},
    {"Kick", "Kick", {550.0f, -145.0f}, {170.0f, 100.0f}, kKickOrange, &ThirdPersonPlayerControl::Kick},
    {"Jump", "Jump", {550.0f, -265.0f}, {170.0f, 110.0f}, kJumpGreen, nullptr},  // holds the "Jump" button
    {"FirstChange",
     "To car",
     {-510.0f, -265.0f},
     {220.0f, 110.0f},
     kChangeBlue,
     &ThirdPersonPlayerControl::FirstChange},
}};
// Has the same place and size as "FirstChange", so the two panels must not be shown together; the
// change button then stays put under the thumb in both forms.
constexpr std::array<PanelButton, 1> kCarButtons{{
    {"SecondChange",
     "To robot",
     {-510.0f, -265.0f},
     {220.0f, 110.0f},
     kChangeBlue,
     &ThirdPersonPlayerControl::SecondChange},
}};

template <std::size_t N>
void addButtons(UiRect& panel, const std::array<PanelButton, N>& rows, ThirdPersonPlayerControl& control) {
    const Settings& settings = panel.engine().settings();
    for (const PanelButton& row : rows) {
        // Looks up, for example, "keys.button.Kick". If the setting holds K the caption reads
        // "Kick" with "[K]" on a second line; an empty setting leaves the plain caption.
        const std::string key = settings.getString("keys.button." + std::string(row.name));
        std::string caption(row.caption);
        if (!key.empty()) caption += "\n[" + key + "]";
        // A row without a handler passes an empty OnClick, since there is no member function to
        // bind.
        const kit::OnClick click = row.handler ? kit::on(control, row.handler) : kit::OnClick{};
        Button& b = kit::button(panel, row.name, row.at, row.size, caption, click, {row.colour, 28});
        if (row.handler) {
            b.gameObject().addComponent<VirtualButtonKey>().virtualButton = std::string(row.name);
        } else {
            b.gameObject().addComponent<VirtualButtonPad>().virtualButton = std::string(row.name);
        }
    }
}

}  // namespace

PlayerPanels playerPanels(Canvas& canvas, const PlayerRobot& player) {
    PlayerPanels out;
    // First, so it lies behind the buttons: a press on a button never reaches it.
    Image& look = kit::panel(canvas, "LookArea", RectLayout::stretched(), kClear);
    // The panel is clear but covers the whole canvas, which gives drags a surface to land on
    // wherever no button lies.
    look.gameObject().addComponent<LookDragArea>();
    out.lookArea = look.gameObject();

    // Groups without an image: only their buttons take presses.
    UiRect& robotPanel = kit::group(canvas, "RobotPanel");
    UiRect& carPanel = kit::group(canvas, "CarPanel");
    // Matches the car, which starts inactive as well; showing both panels would stack the two
    // change buttons.
    carPanel.gameObject().setActive(false);
    out.robotPanel = robotPanel.gameObject();
    out.carPanel = carPanel.gameObject();
    // Without a controller there is nothing to bind, so the caller gets the look area and two
    // empty groups.
    if (!player.control) return out;
    addButtons(robotPanel, kRobotButtons, *player.control);
    addButtons(carPanel, kCarButtons, *player.control);
    // The controller receives the panels here because they do not exist yet when the player is
    // built; until this runs, its two panel fields are not set by this code.
    player.control->RobotPanel = out.robotPanel;
    player.control->CarPanel = out.carPanel;
    return out;
}

}  // namespace steelshift::content
