// The runner prefab and the obstacle prefabs of the runner courses.

#include "content/runner_prefab.hpp"

#include "content/kit.hpp"
#include "content/level_frame.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/renderer.hpp"
#include "player/cameras.hpp"
#include "runner/obstacles.hpp"
#include "runner/pickups.hpp"
#include "runner/run_end.hpp"
#include "runner/runner_controller.hpp"
#include "shell/healthbar.hpp"
#include "shell/mission_roles.hpp"

namespace steelshift::content {

namespace {

constexpr Vec4 kSkin{0.95f, 0.75f, 0.55f, 1.0f};
constexpr Vec4 kSuit{0.15f, 0.35f, 0.85f, 1.0f};
constexpr Vec4 kTrousers{0.12f, 0.14f, 0.2f, 1.0f};
constexpr Vec4 kChaserSuit{0.25f, 0.08f, 0.08f, 1.0f};

GameObject& part(World& w, GameObject& parent, std::string_view name, PrimitiveMesh mesh, const Vec3& at,
                 const Vec3& size, const Vec4& colour) {
    GameObject& o = w.object(name, &parent.transform()).at(at).scaled(size);
    o.addComponent<MeshRenderer>(mesh).material().colour = colour;
    return o;
}

// A figure about 1.3 model units tall standing on its origin: hips carry the legs, the torso the head and
// the arms, so the clips turn a few joints.
void figure(World& w, GameObject& root, const Vec4& suit) {
    GameObject& hips = w.object("Hips", &root.transform()).at({0.0f, 0.55f, 0.0f});
    for (auto [name, x] : {std::pair{"LegL", -0.1f}, std::pair{"LegR", 0.1f}}) {
        GameObject& leg = w.object(name, &hips.transform()).at({x, 0.0f, 0.0f});
        part(w, leg, "Shin", PrimitiveMesh::Box, {0.0f, -0.27f, 0.0f}, {0.14f, 0.55f, 0.16f}, kTrousers);
    }
    GameObject& torso = w.object("Torso", &hips.transform()).at({0.0f, 0.0f, 0.0f});
    part(w, torso, "Chest", PrimitiveMesh::Box, {0.0f, 0.27f, 0.0f}, {0.38f, 0.5f, 0.22f}, suit);
    GameObject& head = w.object("Head", &torso.transform()).at({0.0f, 0.62f, 0.0f});
    part(w, head, "Face", PrimitiveMesh::Sphere, {0.0f, 0.0f, 0.0f}, {0.22f, 0.24f, 0.22f}, kSkin);
    part(w, head, "Cap", PrimitiveMesh::Box, {0.0f, 0.1f, 0.06f}, {0.24f, 0.06f, 0.26f}, suit);
    for (auto [name, x] : {std::pair{"ArmL", -0.25f}, std::pair{"ArmR", 0.25f}}) {
        GameObject& arm = w.object(name, &torso.transform()).at({x, 0.48f, 0.0f});
        part(w, arm, "Sleeve", PrimitiveMesh::Box, {0.0f, -0.22f, 0.0f}, {0.1f, 0.46f, 0.12f}, suit);
    }
}

// Keys of one stride: legs and arms swing against each other.
AnimationClip stride(std::string_view name, float length, const std::string& prefix, float swing) {
    AnimationClip clip(std::string(name), length, WrapMode::Loop);
    const float h = length / 2.0f;
    for (float t : {0.0f, h, length}) {
        const float s = (t == h) ? -swing : swing;
        clip.rotation(prefix + "Hips/LegL", t, {s, 0.0f, 0.0f})
            .rotation(prefix + "Hips/LegR", t, {-s, 0.0f, 0.0f})
            .rotation(prefix + "Hips/Torso/ArmL", t, {-s, 0.0f, 0.0f})
            .rotation(prefix + "Hips/Torso/ArmR", t, {s, 0.0f, 0.0f});
    }
    return clip;
}

// The run model's own pose is reset by every run clip, so that whatever the action model left (lying,
// fallen) is undone as soon as the run animator takes over.
AnimationClip upright(AnimationClip clip) {
    clip.position("", 0.0f, {0.0f, 0.0f, 0.0f}).rotation("", 0.0f, {0.0f, 0.0f, 0.0f});
    clip.rotation("Hips/Torso/Head", 0.0f, {0.0f, 0.0f, 0.0f});
    return clip;
}

AnimationClip still(std::string_view name, const std::string& prefix, const Vec3& bodyTurn,
                    const Vec3& bodyShift, float legs = 0.0f, bool loop = false) {
    AnimationClip clip(std::string(name), 0.5f, loop ? WrapMode::Loop : WrapMode::ClampForever);
    const std::string self = prefix.empty() ? "" : prefix.substr(0, prefix.size() - 1);
    clip.rotation(self, 0.0f, bodyTurn).position(self, 0.0f, bodyShift);
    clip.rotation(prefix + "Hips/LegL", 0.0f, {legs, 0.0f, 0.0f})
        .rotation(prefix + "Hips/LegR", 0.0f, {legs, 0.0f, 0.0f});
    clip.rotation(prefix + "Hips/Torso/ArmL", 0.0f, {0.0f, 0.0f, -20.0f})
        .rotation(prefix + "Hips/Torso/ArmR", 0.0f, {0.0f, 0.0f, 20.0f});
    return clip;
}

// The run animator, on the run model: running in place, standing, the crash pose.
AnimatorControllerRef runController() {
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>("RunnerRun");
        c->addState("walking_inPlace", upright(stride("walking_inPlace", 0.5f, "", 40.0f)));
        c->addState("idle", upright(stride("idle", 1.0f, "", 3.0f)));
        c->addState("Running", upright(stride("Running", 0.5f, "", 40.0f)));
        c->addState("standard_run_inPlace", upright(stride("standard_run_inPlace", 0.5f, "", 40.0f)));
        // The milk stop: sitting with the legs forward; the swim: flat on the front, legs kicking.
        c->addState("Start Enjoy Seating",
                    still("Start Enjoy Seating", "", {0.0f, 0.0f, 0.0f}, {0.0f, -0.3f, 0.0f}, -90.0f, true));
        AnimationClip swim = stride("Swimming", 0.6f, "", 25.0f);
        swim.rotation("", 0.0f, {80.0f, 0.0f, 0.0f}).position("", 0.0f, {0.0f, 0.2f, 0.0f});
        c->addState("Swimming", swim);
        c->addState("Rest", still("Rest", "", {-90.0f, 0.0f, 0.0f}, {0.0f, 0.12f, 0.0f}));
        return c;
    }();
    return controller;
}

// The action animator, on the action model (the run model is its child "Robot1"): every action pose turns
// the whole figure or its joints.
AnimatorControllerRef actionController() {
    static const AnimatorControllerRef controller = [] {
        const std::string m = "Robot1/";
        auto c = std::make_shared<AnimatorController>("RunnerAction");
        c->addState("Jumping", still("Jumping", m, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, -60.0f));
        c->addState("jumping", still("jumping", m, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, -60.0f));
        // Sliding: flat on the back, feet first.
        c->addState("Lie Down", still("Lie Down", m, {-80.0f, 0.0f, 0.0f}, {0.0f, 0.15f, 1.0f}));
        c->addState("fall_flat", still("fall_flat", m, {90.0f, 0.0f, 0.0f}, {0.0f, 0.12f, 0.0f}));
        c->addState("Rest", still("Rest", m, {-90.0f, 0.0f, 0.0f}, {0.0f, 0.12f, 0.0f}));
        AnimationClip look = stride("look_behind_run_inPlace", 0.5f, m, 40.0f);
        look.rotation(m + "Hips/Torso/Head", 0.0f, {0.0f, 150.0f, 0.0f});
        c->addState("look_behind_run_inPlace", look);
        c->addState("falling_idle",
                    still("falling_idle", m, {20.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 30.0f, true));
        c->addState("falling_to_landing",
                    still("falling_to_landing", m, {0.0f, 0.0f, 0.0f}, {0.0f, -0.1f, 0.0f}, -40.0f));
        return c;
    }();
    return controller;
}

// The chaser's model (Crouchwalk and falldown play on it).
AnimatorControllerRef chaserController() {
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>("Chaser");
        c->addState("running_inPlace", stride("running_inPlace", 0.45f, "", 45.0f));
        c->addState("crouched_walking_inPlace", stride("crouched_walking_inPlace", 0.8f, "", 20.0f));
        return c;
    }();
    return controller;
}

AudioClipRef thud() {
    static const AudioClipRef clip = AudioClip::synthesise("hit", {.wave = Waveform::Noise,
                                                                   .frequency = 120.0f,
                                                                   .endFrequency = 60.0f,
                                                                   .duration = 0.25f,
                                                                   .volume = 0.7f});
    return clip;
}

GameObject& laneTrigger(World& w, GameObject& laneLine, std::string_view name, float x, float length) {
    // Narrow (1 unit): between two lanes the runner is in no trigger, and a lane change is refused there.
    // Tall, so a jump never leaves the lane.
    GameObject& t = w.object(name, &laneLine.transform()).at({x, 15.0f, length / 2.0f});
    BoxCollider& box = t.addComponent<BoxCollider>(Vec3{1.0f, 30.0f, length});
    box.setTrigger(true);
    t.addComponent<PlayerPosDetecter>();
    return t;
}

// A canvas of the run's own buttons: the arrows and W/A/S/D change lanes, so they move no focus over them.
Canvas& controlsCanvas(World& w, std::string_view name) {
    Canvas& c = kit::canvas(w, name);
    c.keyboardNavigation = false;
    return c;
}

// The runner's on-screen controls: a swipe area under four buttons named after their handlers, each with
// its keys on it.
GameObject& runnerPanel(World& w, SwatControllertest& control, GameObject* under) {
    GameObject& host = under ? *under : controlsCanvas(w, "RunnerCanvas").gameObject();
    GameObject& panel = kit::group(host, kRunPanelName).gameObject();
    panel.setTag("Player_Panel");
    kit::panel(panel, "SwipeArea", RectLayout::stretched(), Colour{0.0f, 0.0f, 0.0f, 0.0f}, false);
    struct Control {
        std::string_view name;
        Vec2 at;
        std::string_view caption;
        void (SwatControllertest::*handler)();
    };
    const Control controls[] = {
        {"MoveLeft1", {-560.0f, -290.0f}, "< A", &SwatControllertest::MoveLeft1},
        {"MoveRight1", {-420.0f, -290.0f}, "D >", &SwatControllertest::MoveRight1},
        {"jump", {560.0f, -220.0f}, "Jump W", &SwatControllertest::jump},
        {"Crouchdown", {560.0f, -310.0f}, "Slide S", &SwatControllertest::Crouchdown},
    };
    for (const Control& k : controls)
        kit::button(panel, k.name, k.at, {130.0f, 76.0f}, std::string(k.caption), kit::on(control, k.handler),
                    {Colour{0.1f, 0.1f, 0.12f, 0.55f}, 24});
    return panel;
}

// The desktop test buttons: the actions the editor bound (corner turns and side stumbles, the stand-up and
// the chaser's poses). SwatControllertest shows them on the desktop only.
GameObject& testButtons(World& w, SwatControllertest& control) {
    Canvas& c = controlsCanvas(w, "SubwayCanvas");
    GameObject& panel = kit::group(c, "subwayui").gameObject();
    struct Action {
        std::string_view name;
        void (SwatControllertest::*handler)();
    };
    const Action actions[] = {
        {"MoveLeft", &SwatControllertest::MoveLeft},     {"MoveRight", &SwatControllertest::MoveRight},
        {"MoveleftUp", &SwatControllertest::MoveleftUp}, {"Crouchup", &SwatControllertest::Crouchup},
        {"Crouchwalk", &SwatControllertest::Crouchwalk}, {"falldown", &SwatControllertest::falldown}};
    float y = 200.0f;
    for (const Action& a : actions) {
        kit::button(panel, a.name, {-560.0f, y}, {130.0f, 44.0f}, std::string(a.name),
                    kit::on(control, a.handler), {Colour{0.2f, 0.2f, 0.25f, 0.6f}, 18});
        y -= 52.0f;
    }
    return panel;
}

AudioClipRef chime() {
    static const AudioClipRef clip = AudioClip::synthesise("prize", {.wave = Waveform::Triangle,
                                                                     .frequency = 880.0f,
                                                                     .endFrequency = 1320.0f,
                                                                     .duration = 0.18f,
                                                                     .volume = 0.5f});
    return clip;
}

// A power-up bar on the heads-up canvas: its name and the countdown dial that says how long it lasts.
template <class Dial>
GameObject& powerUpBar(GameObject& parent, std::string_view name, std::string caption, float y, float seconds,
                       Ref<Image>& dialOut) {
    GameObject& bar =
        kit::panel(parent, name, RectLayout::anchored({0.0f, 1.0f}, {110.0f, y}, {190.0f, 80.0f}),
                   kit::kPanel, false)
            .gameObject();
    kit::label(bar, std::string(name) + "_Text",
               RectLayout::anchored({0.0f, 0.5f}, {60.0f, 0.0f}, {110.0f, 40.0f}), std::move(caption), 26,
               kit::kCoinGold);
    Dial& dial = kit::dial<Dial>(bar, std::string(name) + "_Dial", {55.0f, 0.0f}, 60.0f, seconds);
    dial.setEnabled(false);
    dialOut = dial.circularSilder;
    bar.setActive(false);
    return bar;
}

// The score object: the continue offer's bar (with its save-me button and countdown dial) and the power-up
// bars. The chest panel sits in the course's failure dialog.
GameObject& scoreObject(World& w, RunnerParts& parts) {
    Canvas& c = kit::canvas(w, "ScoreCanvas");
    GameObject& score = kit::group(c, kScoreName).gameObject();
    score.setTag(kScoreTag);

    GameObject& bar =
        kit::panel(score, "Keybar", RectLayout::anchored({0.5f, 0.5f}, {0.0f, 120.0f}, {520.0f, 220.0f}),
                   kit::kPanel)
            .gameObject();
    kit::label(bar, "KeybarText", RectLayout::anchored({0.5f, 1.0f}, {0.0f, -36.0f}, {480.0f, 60.0f}),
               "Save me!", 40, kit::kAccent);
    Healthbar& filling =
        kit::dial<Healthbar>(bar, "keyhealth", {-150.0f, -20.0f}, 90.0f, KeysControl::kCountdownSeconds);
    filling.setEnabled(false);

    KeysControl& keys = score.addComponent<KeysControl>();
    keyedButton(bar, "savemebtn", {70.0f, -20.0f}, {260.0f, 80.0f}, "1 key", Key::K,
                kit::on(keys, &KeysControl::savemebtn), kit::kPrimary);
    bar.setActive(false);

    CoinsCounter& counter = score.addComponent<CoinsCounter>();
    counter.setEnabled(false);
    keys.Keybar = bar;
    keys.keyhealth = filling.gameObject();
    keys.setEnabled(false);
    parts.keybar = bar;

    parts.magbar = powerUpBar<magnetbar>(score, "magbar", "Magnet", -150.0f, kMagnetSeconds, parts.magDial);
    parts.jetbar = powerUpBar<magnetbar>(score, "jetbar", "Boost", -240.0f, kJetSeconds, parts.jetDial);
    parts.towxbar =
        powerUpBar<scoremultiplier>(score, "towxbar", "Score x", -330.0f, kScoreBonusSeconds, parts.towxDial);

    GameObject& prize = w.object("PrizeSound").tag(kPrizeSoundTag);
    prize.addComponent<AudioSource>(chime());
    return score;
}

// What the pickups put on the runner: the backpack or the jetpack with its flames, the magnet and its zone,
// the parachute of a save me, and a second collider for flight (a box, off until the flight holds height).
void pickupParts(World& w, RunnerParts& parts, GameObject& body, GameObject& robot1) {
    BoxCollider& flightBox = body.addComponent<BoxCollider>(Vec3{0.6f, 1.4f, 0.6f});
    flightBox.setCenter({-0.18f, 0.7f, 0.05f});
    flightBox.setEnabled(false);

    GameObject& pack = part(w, robot1, "Player_WithoutJet", PrimitiveMesh::Box, {0.0f, 0.85f, -0.17f},
                            {0.3f, 0.34f, 0.12f}, {0.2f, 0.6f, 0.3f, 1.0f});
    parts.withoutJet = pack;
    GameObject& jet =
        w.object("JetPlayer", &robot1.transform()).at({0.0f, 0.85f, -0.2f}).tag("OnlyFireplayer");
    for (float x : {-0.09f, 0.09f})
        part(w, jet, "Tank", PrimitiveMesh::Cylinder, {x, 0.0f, 0.0f}, {0.13f, 0.2f, 0.13f},
             {0.75f, 0.75f, 0.8f, 1.0f});
    JetSmoke& smoke = jet.addComponent<JetSmoke>();
    smoke.Timee = 0.08f;
    Ref<GameObject>* flames[] = {&smoke.L1, &smoke.L2, &smoke.L3, &smoke.R1, &smoke.R2, &smoke.R3};
    for (int i = 0; i < 6; ++i) {
        const float x = i < 3 ? -0.09f : 0.09f;
        const float length = 0.12f + 0.06f * static_cast<float>(i % 3);
        *flames[i] =
            part(w, jet, "Flame", PrimitiveMesh::Sphere, {x, -0.22f - length / 2.0f, 0.0f},
                 {0.09f, length, 0.09f}, {1.0f, 0.5f + 0.15f * static_cast<float>(i % 3), 0.1f, 1.0f});
    }
    jet.setActive(false);
    parts.jetModel = jet;

    GameObject& magnetShown = part(w, body, "playermagnet", PrimitiveMesh::Box, {0.35f, 1.1f, 0.1f},
                                   {0.12f, 0.3f, 0.12f}, {0.9f, 0.1f, 0.15f, 1.0f});
    magnetShown.addComponent<MagnetRoter>().speed = 0.0f;
    magnetShown.setActive(false);
    parts.playerMagnet = magnetShown;
    // The zone reaches 15 units round the runner: the coins of all three lanes come in.
    GameObject& zone = w.object(kMagnetZoneName, &body.transform()).at({0.0f, 0.6f, 0.0f});
    zone.addComponent<SphereCollider>(5.0f).setTrigger(true);
    zone.setActive(false);
    parts.magnetZone = zone;

    GameObject& chute = w.object("parachute", &body.transform()).at({0.0f, 2.2f, 0.0f});
    part(w, chute, "Canopy", PrimitiveMesh::Sphere, {0.0f, 0.0f, 0.0f}, {1.6f, 0.5f, 1.6f},
         {0.95f, 0.3f, 0.3f, 1.0f});
    chute.setActive(false);
    parts.parachuteModel = chute;
    GameObject& keyShown = part(w, body, "keyparticle", PrimitiveMesh::Box, {0.0f, 1.9f, 0.0f},
                                {0.3f, 0.12f, 0.05f}, {1.0f, 0.85f, 0.2f, 1.0f});
    keyShown.setActive(false);
    parts.keyEffect = keyShown;

    // Where a fixed camera stands when it should keep following: behind and above the runner (model units),
    // looking down over the chaser's head at the runner and the road ahead.
    parts.followCam =
        w.object("followcam", &body.transform()).at({0.0f, 4.0f, -4.7f}).rotated({20.0f, 0.0f, 0.0f}).get();
    parts.highCam = w.object("highcam", &body.transform()).at({0.0f, 5.0f, -6.0f}).get();
    // What a camera standing at one of those points looks at: the road a little ahead of the runner.
    parts.lookAhead = w.object("camlook", &body.transform()).at({0.0f, 1.3f, 4.0f}).get();
}

}  // namespace

float laneX(Lane lane) {
    switch (lane) {
        case Lane::Left:
            return kLeftLaneX;
        case Lane::Right:
            return kRightLaneX;
        default:
            return 0.0f;
    }
}

void laneTriggers(World& w, GameObject& frame, float length) {
    laneTrigger(w, frame, "Left Collider", kLeftLaneX, length);
    laneTrigger(w, frame, "Center Collider", 0.0f, length);
    laneTrigger(w, frame, "Right Collider", kRightLaneX, length);
}

RunnerParts runnerPrefab(World& w, const Vec3& start, float length, float speed, GameObject* controls) {
    RunnerParts parts;
    GameObject& laneLine = w.object(kLaneLineName).at(start);
    parts.laneLine = laneLine;
    laneTriggers(w, laneLine, length);

    // The body stands in the centre lane, a little above the ground so that it settles onto it.
    GameObject& body = w.object(kRunnerBodyName, &laneLine.transform())
                           .tag(kPlayerTag)
                           .at({0.0f, 1.3f, 0.0f})
                           .scaled(Vec3(kRunnerScale));
    parts.body = body;
    Rigidbody& rb = body.addComponent<Rigidbody>();
    rb.setConstraints(RigidbodyConstraints::FreezeRotation);
    CapsuleCollider& capsule = body.addComponent<CapsuleCollider>(0.3f, 1.37f, Axis::Y);
    capsule.setCenter({-0.18f, 0.55f, 0.05f});
    PlayerMover& mover = body.addComponent<PlayerMover>();
    mover.speed = speed;
    parts.mover = mover;
    PlayerLeftRight& sideways = body.addComponent<PlayerLeftRight>();
    sideways.setEnabled(false);
    body.addComponent<RobotUP>().setEnabled(false);
    SwipeScript& swipes = body.addComponent<SwipeScript>();
    parts.swipes = swipes;
    // The shell's pause and mission start switch these by their role.
    body.addComponent<MissionRoleLink>(MissionRole::forwardMover, mover);
    body.addComponent<MissionRoleLink>(MissionRole::sidewaysMover, sideways);
    body.addComponent<MissionRoleLink>(MissionRole::swipeReader, swipes);
    body.addComponent<CharshadowRotation>();

    // The action model holds the run model, so whichever animator is enabled poses the one visible figure.
    GameObject& robot2 = w.object("Robot2", &body.transform()).at({-0.18f, -0.13f, 0.05f});
    robot2.addComponent<Animator>(actionController()).setEnabled(false);
    robot2.addComponent<AudioSource>(thud());
    GameObject& robot1 = w.object("Robot1", &robot2.transform()).tag("char_shadow_child");
    figure(w, robot1, kSuit);
    robot1.addComponent<Animator>(runController());
    // The model's own capsule, the runner's second collider: a trigger for the pickups (tagged as the
    // visible model), which the jump tucks in and the landing lets out. Obstacles answer the body only.
    CapsuleCollider& modelCapsule = robot1.addComponent<CapsuleCollider>(0.3f, 0.7744414f, Axis::Y);
    modelCapsule.setCenter({0.0f, 0.75f, 0.0f});
    modelCapsule.setTrigger(true);
    parts.robot1 = robot1;
    parts.robot2 = robot2;

    GameObject& chaser = w.object("Enemy", &body.transform()).at({0.0f, -0.13f, -2.6f});
    figure(w, chaser, kChaserSuit);
    chaser.addComponent<Animator>(chaserController());
    chaser.addComponent<ChaserFollow>().rest = chaser.transform().localPosition();
    parts.chaser = chaser;

    GameObject& coinEffect = w.object("PlayerCoin", &body.transform()).at({0.0f, 1.6f, 0.0f});
    coinEffect.setActive(false);

    GameObject& control = w.object(kControlName).tag(kRunnerControlTag);
    parts.control = control;
    SwatControllertest& c = control.addComponent<SwatControllertest>();
    parts.controller = c;
    c.Charshadow = body;
    c.Robot1 = robot1;
    c.Robot2 = robot2;
    c.Swat = chaser;
    c.Enemy = chaser;
    c.PlayerCoin = coinEffect;
    parts.swipes->PlayerAnimCont = control;

    GameObject& panel = runnerPanel(w, c, controls);
    c.robotPanel = panel;
    c.subwayui = testButtons(w, c);
    parts.panel = panel;
    parts.score = scoreObject(w, parts);
    pickupParts(w, parts, body, robot1);

    KeysControl& keys = *parts.score->getComponent<KeysControl>();
    keys.charshadow = body;
    keys.parachute = parts.parachuteModel;
    keys.robot1 = robot1;
    keys.robot2 = robot2;
    keys.robotPanel = panel;
    keys.keyparticle = parts.keyEffect;
    keys.AJ1 = chaser;  // the chaser stays out of the drop
    return parts;
}

namespace {

// A pulled coin flies faster than the fastest runner (33 on a jetpack).
constexpr float kCoinPullSpeed = 45.0f;

AnimatorControllerRef coinSpin() {
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>("CoinSpin");
        AnimationClip spin("spin", 1.2f, WrapMode::Loop);
        for (int i = 0; i <= 4; ++i)
            spin.rotation("Disc", 0.3f * static_cast<float>(i), {0.0f, 90.0f * static_cast<float>(i), 90.0f});
        c->addState("spin", spin);
        return c;
    }();
    return controller;
}

AudioClipRef coinSound() {
    static const AudioClipRef clip = AudioClip::synthesise("coin", {.wave = Waveform::Square,
                                                                    .frequency = 1200.0f,
                                                                    .endFrequency = 1800.0f,
                                                                    .duration = 0.08f,
                                                                    .volume = 0.3f});
    return clip;
}

struct PieceLook {
    std::string_view name;  // what the obstacle table compares
    Vec3 size;              // of the collider and the look, world units
    float bottom;           // height of its underside above the ground
    bool trigger;
    Vec4 colour;
};

PieceLook lookOf(Piece piece, Lane lane) {
    // A block hit head-on puts the runner into a free lane: from the centre to the right, from the sides
    // to the centre.
    const std::string_view blockName =
        lane == Lane::Center ? "Stumble_Center_Right Collider" : "Stumble_RightLeft Collider";
    switch (piece) {
        case Piece::Barrier:
            return {"Barrier", {4.6f, 1.4f, 0.5f}, 0.0f, true, {0.95f, 0.85f, 0.1f, 1.0f}};
        case Piece::Bar:
            return {"Bar", {4.6f, 1.2f, 0.6f}, 2.3f, true, {0.95f, 0.45f, 0.1f, 1.0f}};
        case Piece::Block:
            return {blockName, {4.4f, 3.2f, 14.0f}, 0.0f, false, {0.45f, 0.5f, 0.58f, 1.0f}};
        case Piece::DeadlyWall:
            return {"Failed collider", {5.4f, 7.0f, 1.0f}, 0.0f, false, {0.8f, 0.1f, 0.1f, 1.0f}};
        case Piece::Throwback:
            return {"Failed collider_Run", {5.4f, 7.0f, 1.0f}, 0.0f, false, {0.6f, 0.1f, 0.6f, 1.0f}};
        case Piece::Removal:
            return {"Failed collider (10)", {5.4f, 7.0f, 1.0f}, 0.0f, false, {0.15f, 0.15f, 0.15f, 1.0f}};
        case Piece::Water:
            return {"WaterCollider", {18.2f, 0.4f, 3.0f}, -0.1f, true, {0.1f, 0.4f, 0.9f, 0.85f}};
    }
    return {"Barrier", {1.0f, 1.0f, 1.0f}, 0.0f, true, {1.0f, 1.0f, 1.0f, 1.0f}};
}

// Stands `look` at `x` across and `z` along the course, under the lane line's parent frame, wired to the runner.
Playerhit& place(World& w, const RunnerParts& runner, const PieceLook& look, float x, float z) {
    Transform* frame = runner.laneLine ? runner.laneLine->transform().parent() : nullptr;
    const Vec3 origin = runner.laneLine ? runner.laneLine->transform().localPosition() : Vec3(0.0f);
    GameObject& o = w.object(look.name, frame)
                        .at(origin + Vec3{x, look.bottom + look.size.y / 2.0f, z + look.size.z / 2.0f})
                        .get();
    BoxCollider& box = o.addComponent<BoxCollider>(look.size);
    box.setTrigger(look.trigger);
    GameObject& shape = w.object("Look", &o.transform()).scaled(look.size);
    shape.addComponent<MeshRenderer>(PrimitiveMesh::Box).material().colour = look.colour;
    o.addComponent<AudioSource>(thud());
    Playerhit& hit = o.addComponent<Playerhit>();
    hit.charshadow = runner.body;
    hit.robot1 = runner.robot1;
    hit.Robot2 = runner.robot2;
    hit.robotPanel = runner.panel;
    return hit;
}

}  // namespace

Playerhit& obstacle(World& w, const RunnerParts& runner, Piece piece, Lane lane, float z) {
    // Water spans the course; everything else stands in its lane.
    return place(w, runner, lookOf(piece, lane), piece == Piece::Water ? 0.0f : laneX(lane), z);
}

Playerhit& riverBed(World& w, const RunnerParts& runner, float z, float length, float depth) {
    // The same name as the water to jump, so a fall into it ends the run the same way; it lies too deep to
    // touch from the road or a bridge over it.
    const PieceLook look{"WaterCollider", {60.0f, 1.0f, length}, -depth - 1.0f, true, {0.1f, 0.35f, 0.75f, 1.0f}};
    return place(w, runner, look, 0.0f, z);
}

GameObject& coin(World& w, Lane lane, float z, const RunnerParts* runner, float height) {
    GameObject& o = w.object("Coin").at({laneX(lane), height, z});
    o.addComponent<CapsuleCollider>(0.7f, 1.4f, Axis::Y).setTrigger(true);
    GameObject& disc =
        w.object("Disc", &o.transform()).rotated({0.0f, 0.0f, 90.0f}).scaled({1.0f, 0.15f, 1.0f});
    disc.addComponent<MeshRenderer>(PrimitiveMesh::Cylinder).material().colour =
        Vec4{1.0f, 0.82f, 0.1f, 1.0f};
    // A coin spins only while it shows: down the road, out of sight, it stands still.
    o.addComponent<Animator>(coinSpin()).cullingMode = AnimatorCulling::CullCompletely;
    o.addComponent<AudioSource>(coinSound());
    Lookat& look = o.addComponent<Lookat>();
    if (runner) look.player = runner->body;
    look.setEnabled(false);
    PlayerMover& fly = o.addComponent<PlayerMover>();
    fly.speed = kCoinPullSpeed;
    fly.setEnabled(false);
    o.addComponent<CoinsGet>();
    return o;
}

}  // namespace steelshift::content
