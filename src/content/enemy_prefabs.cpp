/*
 * Builds enemies in code from simple meshes and scripted components, with one public function per
 * kind. Each takes a World and an EnemyPlace, builds on humanoid or robotBody, adds a weapon or
 * gun, a map marker and trigger volumes, and returns an Enemy holding handles to what was made.
 * Order matters: later steps copy handles such as e.marker out of the Enemy, so a part must exist
 * before the component that refers to it. Shots, effects and the two main animator controllers are
 * built once and shared; their clips find joints by path, so joint names must match the clip
 * paths.
 */
#include "content/enemy_prefabs.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "combat/enemy_movement.hpp"
#include "content/kit.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/particle_burst.hpp"
#include "platform/render/renderer.hpp"
#include "player/cameras.hpp"
#include "world/minimap.hpp"

namespace steelshift::content {

namespace {

// Puts the number between two pieces of text: numbered("Gangster", 4, "_Fight") gives
// "Gangster4_Fight". With `after` left empty the number ends the name, as in "Punch4".
std::string numbered(std::string_view before, int n, std::string_view after = {}) {
    return std::string(before) + std::to_string(n) + std::string(after);
}

// Flat colours that tell the kinds apart at a glance.
struct Look {
    Vec4 shirt;
    Vec4 trousers;
    Vec4 skin{0.85f, 0.66f, 0.52f, 1.0f};
    // Colours the picture on the map, not a part of the body; mapMarker takes its red, green and
    // blue and sets alpha to 1 itself.
    Vec4 marker;
};
constexpr Look kStickLook{{0.75f, 0.20f, 0.18f, 1.0f},
                          {0.18f, 0.18f, 0.22f, 1.0f},
                          {0.85f, 0.66f, 0.52f, 1.0f},
                          {0.95f, 0.25f, 0.2f, 1.0f}};
constexpr Look kAxeLook{{0.35f, 0.30f, 0.25f, 1.0f},
                        {0.12f, 0.12f, 0.12f, 1.0f},
                        {0.75f, 0.55f, 0.42f, 1.0f},
                        {0.95f, 0.45f, 0.1f, 1.0f}};
constexpr Look kFighterLook{{0.95f, 0.85f, 0.2f, 1.0f},
                            {0.2f, 0.25f, 0.55f, 1.0f},
                            {0.6f, 0.42f, 0.3f, 1.0f},
                            {1.0f, 0.85f, 0.1f, 1.0f}};
constexpr Look kGunmanLook{{0.12f, 0.12f, 0.14f, 1.0f},
                           {0.28f, 0.28f, 0.3f, 1.0f},
                           {0.85f, 0.66f, 0.52f, 1.0f},
                           {0.8f, 0.2f, 0.9f, 1.0f}};
constexpr Look kDriverLook{{0.3f, 0.55f, 0.75f, 1.0f},
                           {0.2f, 0.2f, 0.2f, 1.0f},
                           {0.85f, 0.66f, 0.52f, 1.0f},
                           {0.95f, 0.25f, 0.2f, 1.0f}};
constexpr Vec4 kRobotRed{0.62f, 0.16f, 0.14f, 1.0f};
constexpr Vec4 kRobotDark{0.18f, 0.18f, 0.2f, 1.0f};
constexpr Vec4 kEyeRed{1.0f, 0.15f, 0.1f, 1.0f};
constexpr Vec4 kSwatBlue{0.1f, 0.14f, 0.3f, 1.0f};
constexpr Vec4 kWood{0.55f, 0.36f, 0.18f, 1.0f};
constexpr Vec4 kSteelGrey{0.72f, 0.74f, 0.78f, 1.0f};

// Half the body's height: the body's origin stands this high above its feet.
constexpr float kHip = 0.95f;

// The scale sits on the piece itself, so a child of a piece would be stretched with it. Parts that
// must turn or carry something therefore hang from unscaled joints. The object is returned so that
// a caller can turn or hide it, as is done with the club and the muzzle flash.
GameObject& piece(World& w, Transform& parent, std::string_view name, PrimitiveMesh mesh, const Vec3& at,
                  const Vec3& scale, const Vec4& colour) {
    GameObject& o = w.object(name, &parent).at(at).scaled(scale);
    o.addComponent<MeshRenderer>(mesh).material().colour = colour;
    return o;
}

// A pivot without a mesh or a scale of its own: turning "ArmR" swings the sleeve and the hand
// below it about the shoulder. Renaming a joint breaks the clips and the find() calls that reach
// it by path.
GameObject& joint(World& w, Transform& parent, std::string_view name, const Vec3& at) {
    return w.object(name, &parent).at(at);
}

// A trigger volume reaching half of `size` across (x and z) round `at`; static where it stands unless it is
// under a body. A sphere: an enemy stands inside its own volumes all the time, and a sphere's overlap with
// the body's capsule is a cheap distance test where a box's is a full penetration search every step.
GameObject& volume(World& w, std::string_view name, Transform* parent, const Vec3& at, const Vec3& size,
                   bool on = true) {
    // `at` is local when there is a parent. A volume under a body travels with it, while one
    // without a parent stays where the enemy was first placed, even after the enemy has walked
    // off.
    GameObject& o = w.object(name, parent).at(at).active(on);
    // size.y has no effect: {8, 3, 8} makes a sphere of radius 4, which also reaches 4 up and
    // down.
    o.addComponent<SphereCollider>(std::max(size.x, size.z) * 0.5f).setTrigger(true);
    return o;
}

// A hand weapon: a trigger capsule with its hit effect (an overlap stands for its collision).
GameObject& handWeapon(World& w, Transform& hand, std::string_view name, float length) {
    GameObject& o = w.object(name, &hand).at({0.0f, -0.1f, 0.0f});
    // The capsule starts centred on the weapon's origin with its default axis. axeKit turns and
    // shifts it to lie along the club or axe; the punches keep it as it is.
    auto& capsule = o.addComponent<CapsuleCollider>(0.18f, length);
    capsule.setTrigger(true);
    auto& effect = o.addComponent<Bloodeffect>();
    effect.blood = bloodEffect();
    effect.Explosion = sparkEffect();
    return o;
}

// Keys of a joint's turn about x, one per `step` seconds, cycling through `angles`.
void swing(AnimationClip& clip, std::string_view path, std::initializer_list<float> angles, float step) {
    // The last key lands at (count - 1) * step, which should equal the clip's length: three angles
    // with a step of 0.5 give keys at 0, 0.5 and 1.0 for a clip of 1 s. In a looping clip the
    // first and last angles should be equal, or the joint jumps at the seam. A single angle gives
    // one key at 0 that holds the joint still.
    float t = 0.0f;
    for (float a : angles) {
        clip.rotation(path, t, {a, 0.0f, 0.0f});
        t += step;
    }
}

// The marker object under `body`: its MakeMapobject registers the picture (an inactive child) with the map.
GameObject& mapMarker(World& w, Transform& body, const Vec4& colour, bool revealed) {
    GameObject& marker = w.object("MapIcon", &body);
    GameObject& picture = w.object("MarkerPicture", &marker.transform()).active(false);
    picture.addComponent<UiRect>(RectLayout::anchored({0.0f, 0.0f}, {0.0f, 0.0f}, {14.0f, 14.0f}));
    Image& image = picture.addComponent<Image>(Colour{colour.x, colour.y, colour.z, 1.0f});
    auto& make = marker.addComponent<MakeMapobject>();
    make.image = image;
    // With `revealed` false the marker starts with this component off, and something holding
    // e.marker has to switch it on. Gangsters start this way; the robots, the swat man and the
    // sentry pass true.
    make.setEnabled(revealed);
    return marker;
}

// A humanoid: the body with its movement kit and a rig of boxes whose joints the gangster clips turn.
Enemy humanoid(World& w, std::string_view name, std::string_view tag, const EnemyPlace& place,
               const Look& look) {
    Enemy e;
    GameObject& root =
        w.object(name).tag(tag).at(place.at + Vec3(0.0f, kHip, 0.0f)).rotated({0.0f, place.facing, 0.0f});
    e.root = root;
    Rigidbody& body = root.addComponent<Rigidbody>();
    body.setMass(70.0f);
    // Keeps collisions from tipping the upright capsule over. The falls seen at death are turns of
    // the "Rig" child made by clips, not of this body.
    body.setConstraints(RigidbodyConstraints::FreezeRotation);
    e.body = body;
    root.addComponent<CapsuleCollider>(0.42f, 1.9f);
    Animator& animator = root.addComponent<Animator>(gangsterController());
    e.animator = animator;
    NavAgent& agent = root.addComponent<NavAgent>();
    // The agent works from the ground while the body's origin is at hip height; without this
    // offset the body would be sunk by 0.95.
    agent.setBaseOffset(kHip);
    agent.setSpeed(3.2f);
    agent.setStoppingDistance(0.5f);  // close enough to touch: contact starts the fight
    agent.setAngularSpeed(360.0f);
    auto& walker = root.addComponent<CharterScript>();
    walker.speed = 1.6f;
    walker.pathsGiven = place.patrol;
    // Without a patrol path there is nothing to walk, so the walker is off and the body starts in
    // "idle" further down instead of "walking_inPlace".
    walker.setEnabled(static_cast<bool>(place.patrol));
    auto& chase = root.addComponent<thegoal>();
    chase.goal = place.player;
    // The chase and the two facing components are fully wired but off, so that whatever starts the
    // fight has just to enable them. Left on from the start, they would compete with the patrol
    // for the body's position and heading.
    chase.setEnabled(false);
    auto& face = root.addComponent<lookatplayer>();
    face.target = place.player;
    face.setEnabled(false);
    auto& faceEnemy = root.addComponent<lookatenemy>();
    faceEnemy.enemy = root.transform();
    faceEnemy.setEnabled(false);

    // Moves the rig's origin down from the hip to the feet, so the heights below are measured from
    // the ground: the head joint at 1.62 is 0.67 above the body's origin. Turning "Rig" therefore
    // tips the whole figure about its feet.
    Transform& rig = joint(w, root.transform(), "Rig", {0.0f, -kHip, 0.0f}).transform();
    piece(w, rig, "Torso", PrimitiveMesh::Box, {0.0f, 1.25f, 0.0f}, {0.62f, 0.7f, 0.34f}, look.shirt);
    piece(w, rig, "Hips", PrimitiveMesh::Box, {0.0f, 0.85f, 0.0f}, {0.55f, 0.18f, 0.3f}, look.trousers);
    Transform& head = joint(w, rig, "Head", {0.0f, 1.62f, 0.0f}).transform();
    piece(w, head, "Skull", PrimitiveMesh::Sphere, {0.0f, 0.14f, 0.0f}, {0.34f, 0.36f, 0.34f}, look.skin);
    for (int side = 0; side < 2; ++side) {
        // The shoulder distance just clears the torso: the sleeve's inner face is at 0.41 - 0.09 =
        // 0.32 and the torso's side at 0.31. The legs reuse x at 0.4 of its value, which puts them
        // 0.164 from the middle.
        const float x = side == 0 ? -0.41f : 0.41f;
        Transform& arm = joint(w, rig, side == 0 ? "ArmL" : "ArmR", {x, 1.55f, 0.0f}).transform();
        piece(w, arm, "Sleeve", PrimitiveMesh::Box, {0.0f, -0.3f, 0.0f}, {0.18f, 0.62f, 0.18f}, look.shirt);
        piece(w, arm, "Hand", PrimitiveMesh::Box, {0.0f, -0.66f, 0.0f}, {0.16f, 0.14f, 0.16f}, look.skin);
        // An empty joint just past the hand, unscaled and below the arm, so a weapon hung here
        // swings with the arm without taking on the hand's squashed shape.
        joint(w, arm, "HandEnd", {0.0f, -0.7f, 0.0f});
        Transform& leg = joint(w, rig, side == 0 ? "LegL" : "LegR", {x * 0.4f, 0.8f, 0.0f}).transform();
        piece(w, leg, "Trouser", PrimitiveMesh::Box, {0.0f, -0.4f, 0.0f}, {0.2f, 0.8f, 0.22f}, look.trousers);
    }
    animator.play(place.patrol ? "walking_inPlace" : "idle", 0.0f);
    return e;
}

Transform& rightHand(const Enemy& e) {
    // Needs an Enemy made by humanoid: robotBody's arms have no "HandEnd", so the search would
    // find nothing to dereference.
    return *e.root->transform().find("Rig/ArmR/HandEnd");
}

// The hit counter every gangster body carries.
EnemyHitcounter& hitCounter(Enemy& e) {
    // Wires just what is common to the gangsters. The caller fills in the weapon, marker and
    // volumes on the returned counter once it has built them.
    auto& counter = e.root->addComponent<EnemyHitcounter>();
    counter.blood = bloodEffect();
    e.counter = counter;
    return counter;
}

// The reveal volume: the player entering shows the marker on the map.
GameObject& revealVolume(World& w, std::string_view name, const EnemyPlace& place, const Enemy& e,
                         float grow = 1.7f) {
    // volume halves this again, so the sphere's radius is wakeRadius * grow. With a wakeRadius of
    // 5 and the default 1.7 the side is 17 and the radius 8.5, wider than a wake volume of radius
    // 5, so a player walking in is shown the marker first.
    const float side = 2.0f * place.wakeRadius * grow;
    GameObject& v = volume(w, name, nullptr, place.at + Vec3(0.0f, 1.5f, 0.0f), {side, 3.0f, side});
    auto& hit = v.addComponent<Gangster_hit>();
    // Copies the handle as it stands now, so e.marker has to be set before this function is
    // called.
    hit.minimapicon = e.marker;
    return v;
}

// Stick men and axe men share the axe-man kit; the weapon differs.
Enemy axeKit(World& w, std::string_view kind, std::string_view weaponName, const EnemyPlace& place,
             const Look& look, bool runs) {
    const std::string name = numbered(kind, place.number);
    Enemy e = humanoid(w, name, "Untagged", place, look);
    Transform& hand = rightHand(e);
    GameObject& weapon = handWeapon(w, hand, numbered(weaponName, place.number), 1.2f);
    // The choice hangs on the exact text "Axe"; another weapon name gets the club. The axe starts
    // hidden and with its capsule off, so showing the object is not enough to make it hit: the
    // capsule has to be enabled too. The club is visible and live from the start.
    if (weaponName == "Axe") {
        piece(w, weapon.transform(), "Haft", PrimitiveMesh::Box, {0.0f, 0.0f, 0.35f}, {0.07f, 0.07f, 0.9f},
              kWood);
        piece(w, weapon.transform(), "Blade", PrimitiveMesh::Box, {0.0f, 0.12f, 0.78f}, {0.05f, 0.36f, 0.26f},
              kSteelGrey);
        weapon.getComponent<CapsuleCollider>()->setEnabled(false);
        weapon.setActive(false);
    } else {
        // The cylinder stands along y, so it is turned 90 degrees about x to lie along z, the way
        // the weapon points out of the hand.
        piece(w, weapon.transform(), "Club", PrimitiveMesh::Cylinder, {0.0f, 0.0f, 0.45f}, {0.1f, 0.5f, 0.1f},
              kWood)
            .transform()
            .setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    }
    // Set after the branch because both weapons need it: the capsule runs along z, centred 0.5
    // ahead of the hand, over the drawn club or axe. Setting it on the disabled axe capsule is
    // fine, since the values are kept for when it is enabled.
    weapon.getComponent<CapsuleCollider>()->setDirection(Axis::Z);
    weapon.getComponent<CapsuleCollider>()->setCenter({0.0f, 0.0f, 0.5f});
    e.weapon = weapon;
    e.marker = mapMarker(w, e.root->transform(), look.marker, false);

    // Walk-away volume under the body: on while fighting; the player leaving it ends the fight.
    GameObject& walk = volume(w, numbered("Walk active_gangster", place.number, "_axeman"),
                              &e.root->transform(), {0.0f, 0.0f, 0.0f}, {8.0f, 3.0f, 8.0f}, false);
    // The same weapon, walk volume and marker handles go to several components on purpose: each
    // switches them during its own part of the fight. A replaced weapon or volume has to be
    // replaced in all of these places.
    auto& run = walk.addComponent<Axeman_run>();
    run.Axe = weapon;
    run.Gangster = e.root;
    e.walkVolume = walk;

    auto& axe = e.root->addComponent<AxeManController>();
    axe.walkactive = walk;
    axe.minimapicon = e.marker;
    axe.Axe = weapon;
    axe.Gangster = e.root;
    auto& again = e.root->addComponent<AgainFight>();
    again.walkactive = walk;
    again.Axe = weapon;

    EnemyHitcounter& counter = hitCounter(e);
    counter.Axe = weapon;
    counter.minimap_icon = e.marker;

    // The volume's name spells the kind differently from the body's: "StickMan3" goes with
    // "Gangster_Stickman3_hit" and "AxeMan3" with "Gangster_axeman3_hit".
    const std::string kindName = kind == "StickMan" ? "Stickman" : "axeman";
    e.hitVolume = revealVolume(w, numbered("Gangster_" + kindName, place.number, "_hit"), place, e);
    const float side = 2.0f * place.wakeRadius;
    GameObject& wake = volume(w, numbered(std::string(kind) + "Wake", place.number), nullptr,
                              place.at + Vec3(0.0f, 1.5f, 0.0f), {side, 3.0f, side});
    // Sticks and axes part here: the axe man gets the response that is also told whom to go for,
    // preferring the player's model and falling back to the player when no model was given.
    if (runs) {
        auto& response = wake.addComponent<FighterEnemyResponse>();
        response.Gangster = e.root;
        response.CharshadowT = place.playerModel ? place.playerModel : place.player;
    } else {
        wake.addComponent<EnemyResponse>().Gangster = e.root;
    }
    e.wakeVolume = wake;
    // The counter was added before these volumes existed, so they are handed over at the end.
    counter.fighter_hit = e.hitVolume;
    counter.Fighter_run = wake;
    counter.fighter_exit = walk;
    return e;
}

// A gun at chest height in front of the right shoulder, pointing the body's way, with its muzzle flash.
GameObject& gunOn(World& w, Enemy& e, std::string_view tag, const Prefab& shot, float firerate, bool aims) {
    // The gun hangs from the body and not from the arm, so arm clips never move it; the arms are
    // merely posed to meet it. Shots keep to the gun's heading through the recoil.
    GameObject& gun = w.object("Gun", &e.root->transform()).tag(tag).at({0.3f, 0.35f, 0.45f});
    piece(w, gun.transform(), "Barrel", PrimitiveMesh::Box, {0.0f, 0.0f, 0.2f}, {0.1f, 0.12f, 0.55f},
          kRobotDark);
    GameObject& muzzle = w.object("Muzzle", &gun.transform()).at({0.0f, 0.0f, 0.6f});
    GameObject& flash = piece(w, muzzle.transform(), "Flash", PrimitiveMesh::Sphere, {0.0f, 0.0f, 0.1f},
                              {0.25f, 0.25f, 0.35f}, {1.0f, 0.85f, 0.3f, 1.0f});
    flash.setActive(false);
    // Shots start from the muzzle, 0.6 ahead of the gun's origin. The component is off and the
    // flash hidden, so a new enemy stays silent until something enables e.mover.
    Mover& mover = gun.addComponent<Mover>();
    mover.shot = shot;
    mover.shotspawn = muzzle.transform();
    mover.fireparticle = flash;
    mover.firerate = firerate;
    mover.setEnabled(false);
    e.gun = gun;
    e.mover = mover;
    // The gun turns to the player on its own, apart from the body's turning. The target is read
    // from the body's lookatplayer, which must therefore be there already; humanoid and robotBody
    // both add it.
    if (aims) {
        auto& aim = gun.addComponent<lookatplayer>();
        aim.target = e.root->getComponent<lookatplayer>()->target;
        aim.setEnabled(false);
    }
    return gun;
}

// A boxy robot body for the swat man, the enemy robots and the sentry.
Enemy robotBody(World& w, std::string_view name, std::string_view tag, const EnemyPlace& place,
                const Vec4& colour, float size) {
    Enemy e;
    GameObject& root = w.object(name)
                           .tag(tag)
                           .at(place.at + Vec3(0.0f, kHip * size, 0.0f))
                           .rotated({0.0f, place.facing, 0.0f});
    e.root = root;
    Rigidbody& body = root.addComponent<Rigidbody>();
    body.setMass(150.0f);
    body.setConstraints(RigidbodyConstraints::FreezeRotation);
    e.body = body;
    root.addComponent<CapsuleCollider>(0.55f * size, 1.9f * size);
    // A hull box beside the capsule: bolts still reach a robot whose capsule has gone with its death.
    GameObject& hull = w.object("Hull", &root.transform()).at({0.0f, 0.3f * size, 0.0f});
    hull.addComponent<BoxCollider>(Vec3(0.9f, 0.7f, 0.6f) * size);
    e.animator = root.addComponent<Animator>(enemyRobotController());
    auto& walker = root.addComponent<CharterScript>();
    walker.speed = 1.4f;
    walker.pathsGiven = place.patrol;
    walker.setEnabled(static_cast<bool>(place.patrol));
    auto& face = root.addComponent<lookatplayer>();
    face.target = place.player;
    face.setEnabled(false);
    // Faces the same player handle as lookatplayer does, as a separate component that can be
    // switched on its own. There is no NavAgent on these bodies: patrol movement comes from
    // CharterScript.
    auto& faceCar = root.addComponent<lookatcar>();
    faceCar.enemy = root.transform();
    faceCar.playercar = place.player;
    faceCar.setEnabled(false);

    Transform& rig = joint(w, root.transform(), "Rig", {0.0f, -kHip * size, 0.0f}).transform();
    // One uniform scale on the rig lets the pieces below use the same measures for each size. The
    // rig's own offset is not affected by it, which is why that is multiplied by size separately.
    rig.setLocalScale(Vec3(size));
    piece(w, rig, "Chassis", PrimitiveMesh::Box, {0.0f, 1.25f, 0.0f}, {0.95f, 0.8f, 0.55f}, colour);
    piece(w, rig, "Pelvis", PrimitiveMesh::Box, {0.0f, 0.8f, 0.0f}, {0.7f, 0.2f, 0.4f}, kRobotDark);
    Transform& head = joint(w, rig, "Head", {0.0f, 1.7f, 0.0f}).transform();
    piece(w, head, "Dome", PrimitiveMesh::Box, {0.0f, 0.15f, 0.0f}, {0.45f, 0.32f, 0.42f}, kRobotDark);
    piece(w, head, "Eye", PrimitiveMesh::Box, {0.0f, 0.17f, 0.22f}, {0.32f, 0.07f, 0.03f}, kEyeRed);
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.6f : 0.6f;
        Transform& arm = joint(w, rig, side == 0 ? "ArmL" : "ArmR", {x, 1.55f, 0.0f}).transform();
        piece(w, arm, "Arm", PrimitiveMesh::Box, {0.0f, -0.35f, 0.0f}, {0.24f, 0.75f, 0.24f}, kRobotDark);
        Transform& leg = joint(w, rig, side == 0 ? "LegL" : "LegR", {x * 0.4f, 0.75f, 0.0f}).transform();
        piece(w, leg, "Leg", PrimitiveMesh::Box, {0.0f, -0.38f, 0.0f}, {0.28f, 0.75f, 0.3f}, colour);
    }
    return e;
}

// The robot's health bar on the heads-up canvas, off until its fire volume is entered.
void robotHealthbar(Enemy& e, const EnemyPlace& place) {
    // Without a heads-up canvas both healthbar handles in the Enemy stay empty, and enemyRobot
    // passes them on like that.
    if (!place.hud) return;
    // Stacks the bars downwards by number: robot 1 sits at -104 and robot 2 at -138. The step of
    // 34 leaves a gap of 10 between bars 24 high.
    const float y = -70.0f - 34.0f * static_cast<float>(place.number);
    Image& frame = kit::panel(*place.hud, numbered("EnemyHealth", place.number),
                              RectLayout::anchored({0.5f, 1.0f}, {0.0f, y}, {300.0f, 24.0f}),
                              {0.1f, 0.1f, 0.1f, 0.8f}, false);
    Image& fill = kit::panel(frame, "Fill", RectLayout::stretched(), {0.9f, 0.15f, 0.12f, 1.0f}, false);
    // A filled image can be cut off from one side by a fraction, so the bar shortens without its
    // rectangle being resized.
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    frame.gameObject().setActive(false);
    e.healthbarObject = frame.gameObject();
    e.healthbar = fill;
}

}  // namespace

// --- effects and shots
// ----------------------------------------------------------------------------------------

namespace {
Prefab burst(std::string name, Vec4 colour, int count, float speed) {
    // The settings are captured by copy because the builder runs later, long after this call's
    // arguments are gone.
    return Prefab(std::move(name), [=](GameObject& root) {
        auto& b = root.addComponent<ParticleBurst>();
        b.setColour(colour);
        b.setCount(count);
        b.setSpeed(speed);
        b.setSize(0.12f);
        b.setDuration(0.8f);
    });
}

Prefab shot(std::string name, std::string tag, Vec4 colour, float radius, float speed, bool bolt) {
    return Prefab(std::move(name), [=](GameObject& root) {
        World& w = root.world();
        root.setTag(tag);
        // The scale is the diameter, so the collider's local radius of 0.5 becomes the radius
        // asked for: 0.14 gives a scale of 0.28 and a collider of 0.5 * 0.28 = 0.14. Changing just
        // one of the two would part the drawn ball from the one that hits.
        root.transform().setLocalScale(Vec3(radius * 2.0f));
        root.addComponent<MeshRenderer>(PrimitiveMesh::Sphere).material().colour = colour;
        Rigidbody& body = root.addComponent<Rigidbody>();
        body.setMass(0.02f);
        body.setUseGravity(false);
        root.addComponent<SphereCollider>(0.5f);
        root.addComponent<Mover1>().Speed = speed;
        // The two shots differ in what handles their impact: a bolt's component is given no
        // effects here, while a bullet is handed the blood and spark prefabs.
        if (bolt) {
            root.addComponent<Boltdestroy>();
        } else {
            auto& impact = root.addComponent<BulletDestroy>();
            impact.blood = bloodEffect();
            impact.explosion = sparkEffect();
        }
        w.destroy(root, 3.0f);  // a miss does not fly for ever
    });
}
}  // namespace

const Prefab& bloodEffect() {
    // Made at the first call and kept until the program ends, so callers may hold on to the
    // returned reference. The other effect and shot functions below work the same way.
    static const Prefab p = burst("Blood", {0.75f, 0.02f, 0.02f, 1.0f}, 40, 3.0f);
    return p;
}
const Prefab& sparkEffect() {
    static const Prefab p = burst("Sparks", {1.0f, 0.85f, 0.2f, 1.0f}, 30, 6.0f);
    return p;
}
const Prefab& boltShot() {
    static const Prefab p = shot("Bolt", std::string(kBoltTag), {0.3f, 1.0f, 1.0f, 1.0f}, 0.14f, 45.0f, true);
    return p;
}
const Prefab& swatShot() {
    static const Prefab p =
        shot("SwatBullet", std::string(kSwatShotTag), {1.0f, 0.75f, 0.15f, 1.0f}, 0.11f, 28.0f, false);
    return p;
}

// --- animator controllers
// --------------------------------------------------------------------------------------

AnimatorControllerRef gangsterController() {
    // Built at the first call and shared by the gangsters, so a changed clip or transition changes
    // them all.
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>("Gangster");
        c->addBool("run_player").addBool("g_fight").addBool("g_fire");
        AnimationClip idle("idle", 2.0f, WrapMode::Loop);
        for (std::string_view limb : {"Rig/ArmL", "Rig/ArmR", "Rig/LegL", "Rig/LegR"})
            swing(idle, limb, {0.0f}, 1.0f);
        // The gangster clips key the rig's position at -kHip, the offset humanoid gives it. The
        // falls move the rig, and these keys bring it back to the feet when another clip takes
        // over.
        idle.rotation("Rig", 0.0f, Vec3(0.0f)).position("Rig", 0.0f, {0.0f, -kHip, 0.0f});
        swing(idle, "Rig/Head", {0.0f, 6.0f, 0.0f}, 1.0f);
        c->addState("idle", std::move(idle));
        // Legs swing against each other and each arm against the leg on its own side, as in a
        // natural walk. For running, an angle of 45 and a period of 0.5 give the left leg 45 at 0,
        // -45 at 0.25 and 45 at 0.5, so the loop closes smoothly.
        const auto gait = [](std::string name, float angle, float period) {
            AnimationClip clip(std::move(name), period, WrapMode::Loop);
            const float half = period * 0.5f;
            swing(clip, "Rig/LegL", {angle, -angle, angle}, half);
            swing(clip, "Rig/LegR", {-angle, angle, -angle}, half);
            swing(clip, "Rig/ArmL", {-angle, angle, -angle}, half);
            swing(clip, "Rig/ArmR", {angle, -angle, angle}, half);
            clip.rotation("Rig", 0.0f, Vec3(0.0f)).position("Rig", 0.0f, {0.0f, -kHip, 0.0f});
            return clip;
        };
        c->addState("walking_inPlace", gait("walking_inPlace", 25.0f, 1.0f));
        c->addState("running_inPlace", gait("running_inPlace", 45.0f, 0.5f));
        // Falls flat on its back from the feet, arms thrown up, and lies there.
        AnimationClip fall("falling_down", 0.7f, WrapMode::ClampForever);
        fall.rotation("Rig", 0.0f, Vec3(0.0f)).rotation("Rig", 0.7f, {-88.0f, 0.0f, 0.0f});
        // The rig turns about its feet, so a body lying flat has its middle line at ground level.
        // The lift of 0.15, nearly half the torso's depth of 0.34, keeps it from sinking halfway
        // into the floor.
        fall.position("Rig", 0.0f, {0.0f, -kHip, 0.0f}).position("Rig", 0.7f, {0.0f, -kHip + 0.15f, 0.0f});
        swing(fall, "Rig/ArmL", {0.0f, -150.0f}, 0.7f);
        swing(fall, "Rig/ArmR", {0.0f, -150.0f}, 0.7f);
        c->addState("falling_down", std::move(fall));
        // Sinks to its knees, then pitches forward on its face.
        AnimationClip death("sword_and_shield_death", 1.4f, WrapMode::ClampForever);
        // The rig has keys at 0, 0.5 and 1.4 while the legs below have theirs at 0, 0.7 and 1.4,
        // so a new length means retiming both. ClampForever holds the last pose, leaving the body
        // on the ground.
        death.rotation("Rig", 0.0f, Vec3(0.0f))
            .rotation("Rig", 0.5f, {15.0f, 0.0f, 8.0f})
            .rotation("Rig", 1.4f, {88.0f, 0.0f, 12.0f});
        death.position("Rig", 0.0f, {0.0f, -kHip, 0.0f})
            .position("Rig", 0.5f, {0.0f, -kHip - 0.3f, 0.0f})
            .position("Rig", 1.4f, {0.0f, -kHip + 0.15f, 0.0f});
        swing(death, "Rig/LegL", {0.0f, -80.0f, 0.0f}, 0.7f);
        swing(death, "Rig/LegR", {0.0f, -80.0f, 0.0f}, 0.7f);
        c->addState("sword_and_shield_death", std::move(death));
        // The axe (or stick) goes up over the head and comes down hard.
        AnimationClip chop("standing_melee_attack_downward", 0.9f, WrapMode::Loop);
        // The arm peaks at -175 at 0.45 s and is down to -40 by 0.675 s. The body's lean is timed
        // to it: back 8 degrees at 0.45 and forward 14 at 0.7.
        swing(chop, "Rig/ArmR", {-20.0f, -170.0f, -175.0f, -40.0f, -20.0f}, 0.225f);
        swing(chop, "Rig/ArmL", {0.0f, -60.0f, -60.0f, -10.0f, 0.0f}, 0.225f);
        chop.rotation("Rig", 0.0f, Vec3(0.0f))
            .rotation("Rig", 0.45f, {-8.0f, 0.0f, 0.0f})
            .rotation("Rig", 0.7f, {14.0f, 0.0f, 0.0f})
            .rotation("Rig", 0.9f, Vec3(0.0f));
        chop.position("Rig", 0.0f, {0.0f, -kHip, 0.0f});
        c->addState("standing_melee_attack_downward", std::move(chop));
        // Left and right jabs straight at the player.
        AnimationClip fists("fist_fight_A", 0.6f, WrapMode::Loop);
        // The arms share one rhythm half a clip apart: the right jabs to -95 at 0.15 s and the
        // left at 0.45 s, each resting at -60 while the other strikes.
        swing(fists, "Rig/ArmR", {-60.0f, -95.0f, -60.0f, -60.0f, -60.0f}, 0.15f);
        swing(fists, "Rig/ArmL", {-60.0f, -60.0f, -60.0f, -95.0f, -60.0f}, 0.15f);
        fists.rotation("Rig", 0.0f, Vec3(0.0f)).position("Rig", 0.0f, {0.0f, -kHip, 0.0f});
        c->addState("fist_fight_A", std::move(fists));
        // Both arms up along the gun, a small recoil.
        AnimationClip aim("gunplay", 0.5f, WrapMode::Loop);
        swing(aim, "Rig/ArmR", {-88.0f, -100.0f, -88.0f}, 0.25f);
        swing(aim, "Rig/ArmL", {-80.0f, -80.0f}, 0.5f);
        aim.rotation("Rig", 0.0f, Vec3(0.0f)).position("Rig", 0.0f, {0.0f, -kHip, 0.0f});
        c->addState("gunplay", std::move(aim));
        c->setDefaultState("idle");
        // Just running, gunplay, the fist fight and the return to idle are reached through bools.
        // No transition leads into the falls or the downward chop, so those have to be started by
        // state name. Clearing run_player or g_fight does not end the state it began.
        for (std::string_view from : {"idle", "walking_inPlace"}) {
            c->addTransition(from, "running_inPlace").when("run_player", true);
            c->addTransition(from, "gunplay").when("g_fire", true);
        }
        // "idle" is left out here, so a gangster standing idle with g_fight set has to walk or run
        // first.
        for (std::string_view from : {"walking_inPlace", "running_inPlace"})
            c->addTransition(from, "fist_fight_A").when("g_fight", true);
        c->addTransition("gunplay", "idle").when("g_fire", false);
        return c;
    }();
    return controller;
}

AnimatorControllerRef enemyRobotController() {
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>("EnemyRobot");
        c->addBool("shot").addBool("death");
        AnimationClip walk("walk", 1.2f, WrapMode::Loop);
        swing(walk, "Rig/LegL", {20.0f, -20.0f, 20.0f}, 0.6f);
        swing(walk, "Rig/LegR", {-20.0f, 20.0f, -20.0f}, 0.6f);
        swing(walk, "Rig/ArmL", {-10.0f, 10.0f, -10.0f}, 0.6f);
        swing(walk, "Rig/ArmR", {10.0f, -10.0f, 10.0f}, 0.6f);
        // The rig's position is not keyed in these clips, unlike the gangster ones. Its offset is
        // -kHip * size, which differs between bodies of size 0.9, 1.0 and 1.25, so one shared key
        // would lift or sink some of them.
        walk.rotation("Rig", 0.0f, Vec3(0.0f));
        c->addState("walk", std::move(walk));
        AnimationClip shoot("shoot", 0.4f, WrapMode::Loop);
        swing(shoot, "Rig/ArmR", {-90.0f, -98.0f, -90.0f}, 0.2f);
        swing(shoot, "Rig/ArmL", {-90.0f, -90.0f}, 0.4f);
        swing(shoot, "Rig/LegL", {0.0f}, 0.4f);
        swing(shoot, "Rig/LegR", {0.0f}, 0.4f);
        c->addState("shoot", std::move(shoot));
        // Topples sideways, the head sagging.
        AnimationClip death("death", 1.2f, WrapMode::ClampForever);
        death.rotation("Rig", 0.0f, Vec3(0.0f)).rotation("Rig", 1.2f, {0.0f, 0.0f, 85.0f});
        swing(death, "Rig/Head", {0.0f, 40.0f}, 1.2f);
        c->addState("death", std::move(death));
        c->setDefaultState("walk");
        // Both ordinary transitions also ask for death to be false, so a change of "shot" in the
        // same moment cannot compete with dying. No transition is defined from "death" back to
        // walking, so clearing the bool alone does not revive the robot.
        c->addTransition("walk", "shoot").when("shot", true).when("death", false);
        c->addTransition("shoot", "walk").when("shot", false).when("death", false);
        c->addAnyStateTransition("death").when("death", true);
        return c;
    }();
    return controller;
}

// --- the kinds
// --------------------------------------------------------------------------------------------------

Enemy stickMan(World& w, const EnemyPlace& place) {
    return axeKit(w, "StickMan", "Stick", place, kStickLook, false);
}

Enemy axeMan(World& w, const EnemyPlace& place) {
    return axeKit(w, "AxeMan", "Axe", place, kAxeLook, true);
}

Enemy fistFighter(World& w, const EnemyPlace& place) {
    const std::string name = numbered("Gangster", place.number, "_Fight");
    // The name doubles as the tag, so fighter 2 is found either way as "Gangster2_Fight".
    Enemy e = humanoid(w, name, name, place, kFighterLook);
    GameObject& punch = handWeapon(w, rightHand(e), numbered("Punch", place.number), 0.5f);
    // Fighters 1 and 4 put their punch on 2 s into the fight; the others always have it.
    punch.setActive(place.number != 1 && place.number != 4);
    e.weapon = punch;
    e.marker = mapMarker(w, e.root->transform(), kFighterLook.marker, false);
    e.root->addComponent<Gangster_fight>().punch = punch;
    EnemyHitcounter& counter = hitCounter(e);
    counter.punch = punch;
    counter.minimap_icon = e.marker;

    GameObject& again = volume(w, numbered("Gangster", place.number, "_fightagain"), &e.root->transform(),
                               {0.0f, 0.0f, 0.0f}, {7.0f, 3.0f, 7.0f}, false);
    again.addComponent<Axeman_Walk>().Gangster = e.root;
    e.walkVolume = again;
    auto& fighter = e.root->addComponent<FighterController>();
    fighter.Gangster = e.root;
    fighter.walkagain = again;

    // The run volume is a band across the fighter's front: passing through it (leaving it) sets it running.
    const float side = 2.0f * place.wakeRadius;
    // Puts a sphere of radius wakeRadius that same distance ahead, so its near edge passes over
    // the fighter's starting place. With a wakeRadius of 6 it reaches from the fighter to 12 in
    // front. The heading is read once, here; turning the fighter later does not move the volume.
    const Vec3 front = e.root->transform().forward() * place.wakeRadius;
    GameObject& runVolume = volume(w, numbered("Gangster", place.number, "_fight_Run"), nullptr,
                                   place.at + front + Vec3(0.0f, 1.5f, 0.0f), {side, 3.0f, side});
    runVolume.addComponent<GangsterRun>();
    e.wakeVolume = runVolume;
    e.hitVolume = revealVolume(w, numbered("Gangster", place.number, "_fight_hit"), place, e, 2.1f);
    counter.fighter_hit = e.hitVolume;
    counter.Fighter_run = runVolume;
    counter.fighter_exit = again;
    // Replaces the goal humanoid set: the fighter runs for the player's model when there is one.
    e.root->getComponent<thegoal>()->goal = place.playerModel ? place.playerModel : place.player;
    return e;
}

Enemy gunman(World& w, const EnemyPlace& place) {
    const int n = place.number;
    Enemy e =
        humanoid(w, numbered("Gangster", n, "_fire"), numbered("Gangster", n, "_Fire"), place, kGunmanLook);
    GameObject& gun = gunOn(w, e, numbered("Gangster", n, "_shot"), swatShot(), 0.6f, false);
    e.marker = mapMarker(w, e.root->transform(), kGunmanLook.marker, false);
    EnemyHitcounter& counter = hitCounter(e);
    counter.shotspawn = gun;
    counter.minimap_icon = e.marker;

    // The range: leaving it silences the gun; entering the hit volume inside it starts the fire, and the
    // re-fire volume around the gunman starts it again at every entry.
    const float side = 2.0f * place.wakeRadius;
    GameObject& range = volume(w, numbered("ExitPlayer_Gunman", n), nullptr,
                               place.at + Vec3(0.0f, 1.5f, 0.0f), {side * 1.6f, 3.0f, side * 1.6f});
    auto& exit = range.addComponent<ExitPlayer_EnemyRange>();
    exit.Gangster = e.root;
    exit.shotSpawn = gun;
    e.rangeVolume = range;
    GameObject& hit = volume(w, numbered("Gangster", n, "_firehit"), nullptr,
                             place.at + Vec3(0.0f, 1.5f, 0.0f), {side, 3.0f, side});
    auto& reveal = hit.addComponent<Gangster_hit>();
    reveal.minimapicon = e.marker;
    e.hitVolume = hit;
    GameObject& refire = volume(w, numbered("Gangster", n, "_fireagain"), nullptr,
                                place.at + Vec3(0.0f, 1.5f, 0.0f), {side * 0.6f, 3.0f, side * 0.6f});
    refire.addComponent<Againfire_firegangsters>();
    e.refireVolume = refire;
    counter.againfire = refire;
    counter.fighter_hit = hit;
    counter.fighter_exit = range;
    return e;
}

Enemy swatMan(World& w, const EnemyPlace& place) {
    Enemy e = robotBody(w, "SwatMan", "enemy1", place, kSwatBlue, 0.9f);
    // The firing pose is the rig's own animator: arms up along the gun (off until the volume).
    GameObject& rig = e.root->transform().find("Rig")->gameObject();
    // This animator sits on "Rig" itself, so its clip paths start at "ArmR" and not at "Rig/ArmR".
    // It moves the same joints as the animator on the body, and so it is added switched off.
    rig.setTag("fire_swat1");
    auto pose = std::make_shared<AnimatorController>("SwatAim");
    AnimationClip aim("aim", 0.3f, WrapMode::Loop);
    swing(aim, "ArmR", {-90.0f, -96.0f, -90.0f}, 0.15f);
    swing(aim, "ArmL", {-85.0f, -85.0f}, 0.3f);
    swing(aim, "LegL", {0.0f}, 0.3f);
    swing(aim, "LegR", {0.0f}, 0.3f);
    pose->addState("aim", std::move(aim));
    rig.addComponent<Animator>(pose).setEnabled(false);
    gunOn(w, e, "Enemy1_hit_fire", swatShot(), 0.35f, true);
    e.marker = mapMarker(w, e.root->transform(), {0.3f, 0.5f, 1.0f, 1.0f}, true);
    // The radius comes out as 1.45 times wakeRadius, so 10 gives 14.5. enemyRobot uses the same
    // factor.
    const float side = 2.0f * place.wakeRadius * 1.45f;
    GameObject& fire =
        volume(w, "enemyhitfireswat1", nullptr, place.at + Vec3(0.0f, 1.5f, 0.0f), {side, 3.0f, side});
    fire.addComponent<Enemyhitfire>();
    e.fireVolume = fire;
    return e;
}

Enemy enemyRobot(World& w, const EnemyPlace& place) {
    const int n = place.number;
    Enemy e = robotBody(w, numbered("EnemyRobot", n), numbered("enemyRobot", n), place, kRobotRed, 1.25f);
    gunOn(w, e, numbered("Enemy", n, "_hit_fire"), swatShot(), 0.5f, true);
    e.marker = mapMarker(w, e.root->transform(), {1.0f, 0.2f, 0.2f, 1.0f}, true);
    // Has to come before the fire volume and the health component, which copy the bar's handles
    // from the Enemy.
    robotHealthbar(e, place);
    const float side = 2.0f * place.wakeRadius * 1.45f;
    GameObject& fire = volume(w, numbered("enemyhitfire", n), nullptr, place.at + Vec3(0.0f, 1.5f, 0.0f),
                              {side, 3.0f, side});
    fire.addComponent<Enemyhitfire>().Enemyhealthbar = e.healthbarObject;
    e.fireVolume = fire;
    auto& health = e.root->addComponent<Enemyrobothealthbar>();
    health.healthbar = e.healthbar;
    health.Enemyhealthbar = e.healthbarObject;
    health.firecollider = fire;
    health.enemyicon = e.marker;
    health.shotspwan = e.gun;
    return e;
}

Enemy sentry(World& w, const EnemyPlace& place) {
    Enemy e = robotBody(w, "Sentry", "enemyRobot", place, {0.45f, 0.45f, 0.5f, 1.0f}, 1.0f);
    gunOn(w, e, "Fire Enemy", swatShot(), 0.4f, false);
    e.marker = mapMarker(w, e.root->transform(), {0.9f, 0.9f, 0.9f, 1.0f}, true);
    auto& eyes = e.root->addComponent<Enemyraycast>();
    eyes.raydistance = 30.0f;  // the yard is small; the sentry sees across its quarter
    eyes.rotationSpeed = 4;
    // Stepping on the reset pad behind it puts the sentry back on its rounds.
    GameObject& reset =
        volume(w, "EnemyFireoff", nullptr, place.at + Vec3(0.0f, 1.5f, -14.0f), {4.0f, 3.0f, 4.0f});
    reset.addComponent<EnemyFireoff>();
    piece(w, reset.transform(), "Pad", PrimitiveMesh::Box, {0.0f, -1.45f, 0.0f}, {4.0f, 0.05f, 4.0f},
          {0.2f, 0.8f, 0.3f, 1.0f});
    // For the sentry this handle holds the reset volume, not one that starts the firing as it does
    // for the other robot bodies.
    e.fireVolume = reset;
    return e;
}

Enemy driverFighter(World& w, const EnemyPlace& place) {
    Enemy e = humanoid(w, "Driver1_Fighter", "Untagged", place, kDriverLook);
    // The driver fights with the same short punch as the fist fighter, but it always starts off,
    // whatever the number; DriverAttack gets the handle.
    GameObject& punch = handWeapon(w, rightHand(e), numbered("Punch", place.number), 0.5f);
    punch.setActive(false);
    e.weapon = punch;
    auto& attack = e.root->addComponent<DriverAttack>();
    attack.cacarter2 = e.root;
    attack.punch = punch;
    e.root->addComponent<DriverGangsterController>();
    EnemyHitcounter& counter = hitCounter(e);
    counter.punch = punch;
    e.marker = mapMarker(w, e.root->transform(), kDriverLook.marker, false);
    counter.minimap_icon = e.marker;
    e.hitVolume = revealVolume(w, "Driver1_fighthit", place, e);
    // Pulled out of a car, the driver waits beside it until the player comes near.
    const float side = 2.0f * place.wakeRadius;
    GameObject& wake =
        volume(w, "Driver1Wake", nullptr, place.at + Vec3(0.0f, 1.5f, 0.0f), {side, 3.0f, side});
    wake.addComponent<EnemyResponse>().Gangster = e.root;
    e.wakeVolume = wake;
    counter.fighter_hit = e.hitVolume;
    return e;
}

// Makes a parent with one child per waypoint, in the order given, numbered from 0: three points
// become "Waypoint0" to "Waypoint2". The result is what EnemyPlace takes as its patrol. Points are
// given at ground level and raised by kHip, to match the height of a humanoid's origin.
Transform& patrolPath(World& w, std::string_view name, std::initializer_list<Vec3> waypoints) {
    GameObject& path = w.object(name);
    int i = 0;
    for (const Vec3& p : waypoints)
        w.object(numbered("Waypoint", i++), &path.transform()).at(p + Vec3(0.0f, kHip, 0.0f));
    return path.transform();
}

}  // namespace steelshift::content
