// "CombatArena": the yard of the on-foot fights. The player stands in the middle; round it, each in its own
// quarter, a stick man and an axe man on patrol, a fist fighter waiting behind its run band, a gunman, the
// swat man, an enemy robot, the sentry and a driver (docs/content.md).

#include "content/combat_arena.hpp"

#include <string>

#include "content/kit.hpp"
#include "content/level_frame.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/navigation/nav_sources.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "player/cameras.hpp"
#include "world/minimap.hpp"

namespace steelshift::content {

namespace {

// Half the side of the square yard: the ground is 100 units wide and the walls are centred on ±50,
// so a wall's inner face lies at 49.5 and its outer face at 50.5.
constexpr float kHalfSize = 50.0f;

// `size` goes into the object's scale, and the mesh and collider are added without dimensions of
// their own, so the solid part follows the visible one. `centre` is the middle of the box:
// something that stands on the ground must be lifted by half its height.
GameObject& block(World& w, std::string_view name, const Vec3& centre, const Vec3& size, const Vec4& colour) {
    GameObject& o = w.object(name).at(centre).scaled(size);
    o.addComponent<MeshRenderer>(PrimitiveMesh::Box).material().colour = colour;
    o.addComponent<BoxCollider>();
    return o;
}

// Unlike `block`, this adds no collider, and `at` counts from the parent. The fighting clips find
// their pieces by name, so a name given here must match the one used in `fightController`.
GameObject& piece(World& w, Transform& parent, std::string_view name, const Vec3& at, const Vec3& scale,
                  const Vec4& colour) {
    GameObject& o = w.object(name, &parent).at(at).scaled(scale);
    o.addComponent<MeshRenderer>(PrimitiveMesh::Box).material().colour = colour;
    return o;
}

constexpr Vec4 kGauntlet{1.0f, 0.55f, 0.1f, 1.0f};
constexpr Vec4 kBlaster{0.15f, 0.85f, 0.9f, 1.0f};
// Pieces vanish by shrinking to this scale, not by deactivation, so a clip can show and hide them
// with scale keys alone.
constexpr Vec3 kHidden{0.001f};

// The fighting rig's clips: gauntlets jab out of the robot's fists, the blaster rises for the gun.
AnimatorControllerRef fightController() {
    // Built at the first call and then shared by every rig, so a change to the controller reaches
    // them all.
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>("FightRig");
        const Vec3 fist{0.42f, 0.42f, 0.5f};
        const Vec3 gun{0.22f, 0.22f, 0.9f};
        // Makes a half-second punch clip. Both gauntlets get keys even when only the right one
        // strikes: with `both` false the left is written as hidden at every key.
        const auto jab = [&](std::string name, bool both) {
            AnimationClip clip(std::move(name), 0.5f, WrapMode::ClampForever);
            for (std::string_view side : {"GauntletR", "GauntletL"}) {
                const bool moves = side == "GauntletR" || both;
                // A striking gauntlet keeps its full size until 0.45 s and has shrunk away at 0.5
                // s, the clip's end. ClampForever then holds that last, hidden pose.
                clip.scale(side, 0.0f, moves ? fist : kHidden)
                    .scale(side, 0.45f, moves ? fist : kHidden)
                    .scale(side, 0.5f, kHidden);
                // The fist shoots out from z 0.3 to 1.3 within 0.15 s and is drawn back to 0.5 by
                // 0.4 s, before it starts to shrink.
                const float x = side == "GauntletR" ? 0.45f : -0.45f;
                clip.position(side, 0.0f, {x, 0.35f, 0.3f})
                    .position(side, 0.15f, {x, 0.35f, 1.3f})
                    .position(side, 0.4f, {x, 0.35f, 0.5f});
            }
            // A punch can follow while "Aim" still shows the blaster, so the punch clips write its
            // size as well.
            clip.scale("Blaster", 0.0f, kHidden);
            return clip;
        };
        // The blaster grows between 0.15 and 0.3 s, stays at full size until 1.45 s and is hidden
        // again at 1.5 s, which spans the 1.3 s for which `shootgun` fires.
        c->addState("Aim", [&] {
            AnimationClip aim("Aim", 1.6f, WrapMode::ClampForever);
            aim.scale("Blaster", 0.0f, kHidden)
                .scale("Blaster", 0.15f, kHidden)
                .scale("Blaster", 0.3f, gun)
                .scale("Blaster", 1.45f, gun)
                .scale("Blaster", 1.5f, kHidden);
            // The lift uses the same two key times as the growth, so the blaster rises from y 0.1
            // to 0.45 while it appears.
            aim.position("Blaster", 0.15f, {0.5f, 0.1f, 0.6f}).position("Blaster", 0.3f, {0.5f, 0.45f, 0.9f});
            aim.scale("GauntletR", 0.0f, kHidden).scale("GauntletL", 0.0f, kHidden);
            return aim;
        }());
        c->addState("melle1", jab("melle1", true));
        c->addState("melle2", jab("melle2", false));
        c->setDefaultState("Aim");
        // After a punch the rig settles into the gun's state, so the next shot raises the blaster.
        c->addTransition("melle1", "Aim").afterExitTime(1.0f);
        c->addTransition("melle2", "Aim").afterExitTime(1.0f);
        return c;
    }();
    return controller;
}

AudioClipRef tone(std::string_view name, Waveform wave, float from, float to, float seconds) {
    SoundRecipe r;
    r.wave = wave;
    r.frequency = from;
    r.endFrequency = to;
    r.duration = seconds;
    r.volume = 0.5f;
    return AudioClip::synthesise(std::string(name), r);
}

}  // namespace

// Rig, punch volumes and gun hang on the player's root and move with it, while the Shoot component
// sits on an object of its own. Shoot is made before the buttons because their handlers bind to
// it, and it gets its button references last, once those exist.
OnFootAttacks onFootAttacks(World& w, const PlayerRobot& player, Canvas& canvas) {
    OnFootAttacks out;
    Transform& root = player.root->transform();
    GameObject& rig = w.object("FightRig", &root).tag("OnlyFireplayer");
    piece(w, rig.transform(), "GauntletR", {0.45f, 0.35f, 0.3f}, kHidden, kGauntlet);
    piece(w, rig.transform(), "GauntletL", {-0.45f, 0.35f, 0.3f}, kHidden, kGauntlet);
    piece(w, rig.transform(), "Blaster", {0.5f, 0.1f, 0.6f}, kHidden, kBlaster);
    // The animator starts switched off, and the pieces were created at the hidden scale, so
    // nothing shows until Shoot turns to this rig.
    rig.addComponent<Animator>(fightController()).setEnabled(false);
    out.fightRig = rig;

    // Both sounds are synthesised once and reused by later calls.
    static const AudioClipRef punchSound = tone("PunchSound", Waveform::Noise, 200.0f, 80.0f, 0.15f);
    static const AudioClipRef gunSound = tone("BoltSound", Waveform::Square, 900.0f, 300.0f, 0.2f);
    for (int i = 0; i < 2; ++i) {
        GameObject& volume = w.object(i == 0 ? "punch1" : "punch2", &root)
                                 .tag(kPunchTag)
                                 .at({i == 0 ? 0.45f : -0.45f, 0.35f, 1.0f});
        // The capsule lies along z, the direction of the jab, in front of the fist on its side: x
        // 0.45 for punch1, -0.45 for punch2.
        auto& capsule = volume.addComponent<CapsuleCollider>(0.45f, 1.4f, Axis::Z);
        // As a trigger it reports overlaps without pushing bodies away. It starts disabled, since
        // an enabled volume would register whatever the robot merely walks into.
        capsule.setTrigger(true);
        capsule.setEnabled(false);
        volume.addComponent<AudioSource>().setClip(punchSound);
        auto& effect = volume.addComponent<Bloodeffectf_Player>();
        effect.blood = bloodEffect();
        effect.Explosion = sparkEffect();
        (i == 0 ? out.punch1 : out.punch2) = volume;
    }
    // The spawn point shares x 0.5 and y 0.45 with the raised blaster. That box is 0.9 long round
    // z 0.9 and so ends at 1.35; bolts appear just beyond it, at 1.5.
    GameObject& gun = w.object("Fireplayer", &root).tag("Fireplayer").at({0.5f, 0.45f, 1.5f});
    auto& spawner = gun.addComponent<playerfiremover>();
    spawner.shot = boltShot();
    spawner.shotspawn = gun.transform();
    // Four bolts a second, so one 1.3 s burst yields six at most.
    spawner.firerate = 0.25f;
    // The spawner fires whenever it is enabled, so without this line the gun would shoot from the
    // start.
    spawner.setEnabled(false);
    gun.addComponent<AudioSource>().setEnabled(false);
    out.gun = gun;

    GameObject& controls = w.object("OnFootControls");
    Shoot& shoot = controls.addComponent<Shoot>();
    shoot.punch1 = out.punch1;
    shoot.punch2 = out.punch2;
    shoot.shootsound = gunSound;
    out.shoot = shoot;
    const kit::ButtonStyle red{{0.85f, 0.25f, 0.2f, 0.9f}, 26};
    const kit::ButtonStyle cyan{{0.1f, 0.6f, 0.7f, 0.9f}, 26};
    const kit::ButtonStyle grey{{0.35f, 0.35f, 0.38f, 0.8f}, 26};
    // Both punch buttons share one place and the F key, which works because only one is meant to
    // be active at a time: "Jab" first, then "Combo" as its follow-up.
    Button& punch1 = keyedButton(canvas, "Attack1", {370.0f, -145.0f}, {170.0f, 100.0f}, "Jab", Key::F,
                                 kit::on(shoot, &Shoot::Attack1), red);
    Button& punch2 = keyedButton(canvas, "Attack2", {370.0f, -145.0f}, {170.0f, 100.0f}, "Combo", Key::F,
                                 kit::on(shoot, &Shoot::Attack2), red);
    Button& fire = keyedButton(canvas, "shootgun", {190.0f, -265.0f}, {170.0f, 110.0f}, "Bolts", Key::G,
                               kit::on(shoot, &Shoot::shootgun), cyan);
    // It covers the gun button's place with an empty handler and no key, so pressing it during a
    // burst does nothing.
    Button& busy =
        kit::button(canvas, "firebutton2", {190.0f, -265.0f}, {170.0f, 110.0f}, "Firing", {}, grey);
    keyedButton(canvas, "shootgunRelease", {190.0f, -145.0f}, {170.0f, 100.0f}, "Cease", Key::H,
                kit::on(shoot, &Shoot::shootgunRelease), grey);
    // The follow-up and busy buttons start hidden; otherwise they would lie over the buttons they
    // replace.
    punch2.gameObject().setActive(false);
    busy.gameObject().setActive(false);
    shoot.punchButton1 = out.punchButton1 = punch1.gameObject();
    shoot.punchButton2 = out.punchButton2 = punch2.gameObject();
    shoot.firebutton = out.firebutton = fire.gameObject();
    shoot.firebutton2 = out.firebutton2 = busy.gameObject();
    return out;
}

MinimapParts minimap(World& w, Transform& player, const Vec3& centre, float halfSize) {
    MinimapParts out;
    // Pitched by 90 degrees, the camera looks straight down from 150 units up, well within the far
    // plane of 400.
    GameObject& eye =
        w.object("MapCamera").at(centre + Vec3(0.0f, 150.0f, 0.0f)).rotated({90.0f, 0.0f, 0.0f});
    Camera& camera = eye.addComponent<Camera>();
    camera.setOrthographic(true);
    // An orthographic size is half the view's height: 54 shows 108 units from top to bottom.
    camera.setOrthographicSize(halfSize);
    camera.setFarClipPlane(400.0f);
    camera.setDepth(1.0f);  // over the main view
    camera.setBackgroundColour({0.08f, 0.12f, 0.1f, 1.0f});
    // Fractions of the screen, ending 0.02 from the right edge and 0.03 from the top. On a 16:9
    // screen the area is nearly square: 256 by 252 pixels at 1280 by 720.
    camera.setViewportRect({0.78f, 0.62f, 0.2f, 0.35f});
    out.camera = camera;

    // One pixel per unit: the markers' arithmetic adds the panel's own size to its screen corners.
    GameObject& mapRoot = w.object("MapCanvas");
    mapRoot.addComponent<Minimap>();
    Canvas& canvas = mapRoot.addComponent<Canvas>();
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas.sortOrder = 5;
    mapRoot.addComponent<UiRect>();
    GameObject& panel = w.object("MapPanel", &canvas.transform());
    panel.addComponent<UiRect>(
        RectLayout::anchored({1.0f, 1.0f}, {-16.0f, -16.0f}, {240.0f, 240.0f}, {1.0f, 1.0f}));
    auto& frame = kit::panel(panel, "MapFrame", RectLayout::stretched(), {0.9f, 0.9f, 0.9f, 0.25f}, false);
    (void)frame;
    auto& controller = panel.addComponent<MiniMapController>();
    controller.playerpos = player;
    // The controller and the viewport must be given the same camera, or markers and map picture
    // would disagree.
    controller.mapcamera = camera;
    panel.addComponent<MinimapViewport>().mapcamera = camera;
    out.panel = panel;
    out.controller = controller;

    // The player's own marker, shown from the start.
    GameObject& marker = w.object("PlayerMapIcon", &player);
    GameObject& picture = w.object("MarkerPicture", &marker.transform()).active(false);
    picture.addComponent<UiRect>(RectLayout::anchored({0.0f, 0.0f}, {0.0f, 0.0f}, {18.0f, 18.0f}));
    // The right side of an assignment is evaluated first, so the Image exists before MakeMapobject
    // is added.
    marker.addComponent<MakeMapobject>().image = picture.addComponent<Image>(Colour{0.2f, 0.9f, 1.0f, 1.0f});
    return out;
}

// The player and the HUD come before the enemies, whose places point to both. The minimap needs
// only the player's transform.
CombatArena buildCombatArenaParts(World& w) {
    CombatArena arena;
    w.object("Directional Light")
        .rotated({50.0f, -30.0f, 0.0f})
        .get()
        .addComponent<Light>(LightType::Directional);
    // One unit thick and centred at -0.5, the ground has its top at y 0, the height at which the
    // player and enemies are placed.
    GameObject& ground = block(w, "Ground", {0.0f, -0.5f, 0.0f}, {2.0f * kHalfSize, 1.0f, 2.0f * kHalfSize},
                               {0.36f, 0.42f, 0.33f, 1.0f});
    ground.addComponent<NavWalkable>();
    const Vec4 wall{0.45f, 0.40f, 0.38f, 1.0f};
    block(w, "WallNorth", {0.0f, 2.0f, kHalfSize}, {2.0f * kHalfSize, 4.0f, 1.0f}, wall);
    block(w, "WallSouth", {0.0f, 2.0f, -kHalfSize}, {2.0f * kHalfSize, 4.0f, 1.0f}, wall);
    block(w, "WallEast", {kHalfSize, 2.0f, 0.0f}, {1.0f, 4.0f, 2.0f * kHalfSize}, wall);
    block(w, "WallWest", {-kHalfSize, 2.0f, 0.0f}, {1.0f, 4.0f, 2.0f * kHalfSize}, wall);
    // A few crates between the quarters, cover from the guns.
    const std::array<Vec3, 8> crates{{{-10, 0, 10},
                                      {10, 0, 10},
                                      {-10, 0, -10},
                                      {10, 0, -10},
                                      {-30, 0, 30},
                                      {30, 0, 30},
                                      {-30, 0, -30},
                                      {30, 0, -30}}};
    for (std::size_t i = 0; i < crates.size(); ++i) {
        // The crates are listed at ground level; raising them by 1, half their height of 2, sets
        // them on the ground.
        GameObject& c = block(w, "Crate" + std::to_string(i), crates[i] + Vec3(0.0f, 1.0f, 0.0f),
                              Vec3(2.5f, 2.0f, 2.5f), {0.62f, 0.45f, 0.26f, 1.0f});
        c.addComponent<NavObstacle>();
        arena.crates.emplace_back(c);
    }

    arena.player = playerRobot(w, {0.0f, 0.0f, 0.0f});
    Camera& camera = kit::camera(w, {0.55f, 0.70f, 0.86f, 1.0f});
    camera.transform().setPosition({0.0f, 6.0f, -12.9f});
    auto& orbit = camera.gameObject().addComponent<ThirdPersonOrbitCam>();
    orbit.player = arena.player.root->transform();
    // This repeats the z of the camera's starting position, so change the two together.
    orbit.camOffset.z = -12.9f;
    arena.orbit = orbit;
    Canvas& hud = kit::canvas(w);
    arena.panels = playerPanels(hud, arena.player);
    arena.attacks = onFootAttacks(w, arena.player, hud);

    EnemyPlace place;
    place.player = arena.player.root->transform();
    place.playerModel = arena.player.character->transform();
    place.hud = &hud;
    // Each call copies the shared `place`, so one enemy's number, position or path can't carry
    // over to the next. Without a `patrol` argument the path is null, as for the fighter, the swat
    // man and the driver. `facing` is a heading in degrees: 180 looks towards -z, from the north
    // side back to the player.
    const auto at = [&](int number, Vec3 feet, float facing, Ref<Transform> patrol = nullptr) {
        EnemyPlace p = place;
        p.number = number;
        p.at = feet;
        p.facing = facing;
        p.patrol = patrol;
        return p;
    };
    arena.stick = stickMan(
        w, at(1, {-20, 0, 22}, 180.0f,
              patrolPath(w, "StickPatrol", {{-26, 0, 22}, {-14, 0, 22}, {-14, 0, 30}, {-26, 0, 30}})));
    arena.axe =
        axeMan(w, at(1, {22, 0, 24}, 180.0f,
                     patrolPath(w, "AxePatrol", {{16, 0, 24}, {28, 0, 24}, {28, 0, 32}, {16, 0, 32}})));
    arena.fighter =
        fistFighter(w, at(1, {2.5f, 0, 34}, 180.0f));  // a step off the start line: seen beside the robot
    arena.gunman =
        gunman(w, at(2, {-24, 0, -20}, 45.0f, patrolPath(w, "GunmanPatrol", {{-30, 0, -20}, {-18, 0, -20}})));
    arena.swat = swatMan(w, at(1, {24, 0, -22}, -45.0f));
    arena.robot =
        enemyRobot(w, at(2, {38, 0, 0}, -90.0f, patrolPath(w, "RobotPatrol", {{38, 0, -8}, {38, 0, 8}})));
    arena.sentry =
        sentry(w, at(1, {-38, 0, 0}, 90.0f, patrolPath(w, "SentryPatrol", {{-40, 0, -6}, {-40, 0, 6}})));
    arena.driver = driverFighter(w, at(1, {0, 0, -36}, 0.0f));
    // The driver's car, parked where it was pulled out.
    block(w, "Car1_fight", {4.5f, 0.8f, -38.0f}, {2.2f, 1.4f, 4.6f}, {0.2f, 0.35f, 0.75f, 1.0f});

    // The 4 extra units bring the view to ±54, so the walls, which end at 50.5, are on the map
    // too.
    arena.map = minimap(w, arena.player.root->transform(), {0.0f, 0.0f, 0.0f}, kHalfSize + 4.0f);
    return arena;
}

void buildCombatArena(World& w) {
    // The returned references are dropped here; the world keeps the objects.
    buildCombatArenaParts(w);
}

}  // namespace steelshift::content
