/*
 * Starts and stops enemy gunfire as objects enter and leave trigger volumes, and deals with what
 * bolts and hand weapons do on contact. Many volumes read a number out of their own name and build
 * from it the tags of a body and its gun, so names and tags in the levels must fit these patterns
 * exactly. The body is switched between walking its path and turning to a target, while the gun is
 * switched separately through its Mover. Bolts drain a robot's health bar until it is shut down,
 * and a hand weapon's capsule goes off after a hit that counts.
 */
#include "combat/gangster_gunfire.hpp"

#include <array>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "combat/enemy_movement.hpp"
#include "combat/shots.hpp"
#include "platform/animation/animator.hpp"
#include "platform/physics/physics.hpp"
#include "platform/ui/graphics.hpp"
#include "player/cameras.hpp"
#include "player/robot_car_controller.hpp"
#include "world/minimap.hpp"

namespace steelshift {

namespace {

std::string numbered(std::string_view before, int n, std::string_view after) {
    return std::string(before) + std::to_string(n) + std::string(after);
}

// N when `name` is before + N + after for N in 1 .. last, else 0.
int numberIn(std::string_view name, std::string_view before, std::string_view after, int last = 4) {
    // Compares whole names, so nothing is parsed: "Gangster3_firehit" with "Gangster" and
    // "_firehit" gives 3, while "Gangster5_firehit" gives 0 under the default last of 4. Numbers
    // start at 1, which lets callers use the result as a condition.
    for (int n = 1; n <= last; ++n)
        if (name == numbered(before, n, after)) return n;
    return 0;
}

// Body and gun are separate tagged objects: for gunman 3 the tags are "Gangster3_Fire" and
// "Gangster3_shot".
std::string gunmanBody(int n) {
    return numbered("Gangster", n, "_Fire");
}
std::string gunmanGun(int n) {
    return numbered("Gangster", n, "_shot");
}

void enableMover(GameObject* gun, bool on) {
    combat::enable<Mover>(gun, on);
}

// A gunman standing where it is, facing the player and firing.
void firesInPlace(const Ref<GameObject>& body, const Ref<GameObject>& gun) {
    if (GameObject* b = body.get()) {
        combat::enable<lookatplayer>(b, true);
        // Frozen so that physics cannot push the gunman off its spot while it shoots.
        combat::freezeBody(*b, true);
        combat::play(b, "gunplay");
    }
    // Outside the body check: the gun is switched on even when the body is missing.
    enableMover(gun.get(), true);
}

void setAnimator(GameObject* object, bool on) {
    if (Animator* a = combat::animatorOf(object)) a->setEnabled(on);
}

}  // namespace

namespace combat {

void gunmanFires(World& world, int n, bool atEnemy) {
    GameObject* body = world.findWithTag(gunmanBody(n));
    // Without a body the gun is left as it is, unlike in firesInPlace.
    if (!body) return;
    // The walker has to go off first: CharterScript turns the body toward its waypoint every frame
    // and would fight the look-at enabled next.
    enable<CharterScript>(body, false);
    if (atEnemy)
        enable<lookatenemy>(body, true);
    else
        enable<lookatplayer>(body, true);
    setBool(body, "g_fire", true);
    enableMover(world.findWithTag(gunmanGun(n)), true);
}

void gunmanStops(World& world, int n, bool keepFire) {
    GameObject* body = world.findWithTag(gunmanBody(n));
    if (!body) return;
    enable<CharterScript>(body, true);
    enable<lookatenemy>(body, false);
    // Writes keepFire straight into the animator, so true puts the firing pose on rather than
    // leaving it as it was. The gun's Mover goes off either way.
    setBool(body, "g_fire", keepFire);
    enableMover(world.findWithTag(gunmanGun(n)), false);
}

}  // namespace combat

// --- range exit
// ------------------------------------------------------------------------------------------------

void ExitPlayer_EnemyRange::onTriggerExit(Collider& other) {
    if (!combat::isPlayer(other.gameObject())) return;
    if (GameObject* body = Gangster.get()) {
        // Disabling thegoal also resets the agent's path through onDisable, so the gangster stops
        // instead of going on to its last destination.
        combat::enable<thegoal>(body, false);
        combat::enable<lookatplayer>(body, false);
        combat::play(body, "idle");
    }
    enableMover(shotSpawn.get(), false);
}

// --- Gangster_hit
// ----------------------------------------------------------------------------------------------

void Gangster_hit::Gangster3_Fire_player() {
    combat::gunmanFires(world(), 3, false);
}
void Gangster_hit::Gangster4_Fire_Player() {
    combat::gunmanFires(world(), 4, false);
}
void Gangster_hit::Gangster3_Fire_Gangster() {
    combat::gunmanFires(world(), 3, true);
}
void Gangster_hit::Gangster4_Fire_Gangster() {
    combat::gunmanFires(world(), 4, true);
}

// Shows the marker and the exit volume, then takes this volume out of play. The callers go on to
// switch their gunman or fighter after it returns.
void Gangster_hit::reveal() {
    combat::enable<MakeMapobject>(minimapicon, true);
    combat::setActive(Exitplayer, true);
    startSequence("minimapdeactive", minimapdeactive());
    // Going off ends minimapdeactive before it runs: the marker stays on the map.
    gameObject().setActive(false);
}

Sequence Gangster_hit::minimapdeactive() {
    co_await seconds(0.1f);
    combat::setActive(minimapicon, false);
    combat::enable<MakeMapobject>(minimapicon, false);
}

// Makes two independent checks in turn. The first needs the player and goes by this object's own
// name; the second goes by the name of whatever entered and sets gunmen on each other.
void Gangster_hit::onTriggerEnter(Collider& other) {
    const GameObject& entering = other.gameObject();
    const std::string own = gameObject().name();  // a copy: reveal() may switch us off
    if (combat::isPlayer(entering)) {
        // For these names, as for the axemen and stickmen, only the marker and the exit volume
        // appear; no fighter is started here.
        static constexpr std::array<std::string_view, 4> kRevealOnly{
            "Driver1_firehit", "Driver1_fighthit", "Driver1_Axemanhit", "Driver1_Stickmanhit"};
        // "Gangster2_firehit" gives 2, so the body tagged "Gangster2_Fire" turns to the player and
        // the gun tagged "Gangster2_shot" goes on.
        if (const int n = numberIn(own, "Gangster", "_firehit")) {
            reveal();
            combat::gunmanFires(world(), n, false);
        } else if (const int f = numberIn(own, "Gangster", "_fight_hit")) {
            reveal();
            // A fighter has no gun to switch. It leaves its path and closes in through thegoal;
            // the walker goes off so that only the agent moves it.
            if (GameObject* body = world().findWithTag(numbered("Gangster", f, "_Fight"))) {
                combat::enable<lookatplayer>(body, true);
                combat::enable<CharterScript>(body, false);
                combat::enable<thegoal>(body, true);
            }
        } else if (numberIn(own, "Gangster_axeman", "_hit") || numberIn(own, "Gangster_Stickman", "_hit") ||
                   std::find(kRevealOnly.begin(), kRevealOnly.end(), own) != kRevealOnly.end()) {
            reveal();
        }
    }
    const std::string& name = entering.name();
    // Gunmen act in pairs, 1 with 2 and 3 with 4: meeting either volume of a pair sets both firing
    // at the enemy.
    if (name == "Gangster1_firehit" || name == "Gangster2_firehit") {
        combat::gunmanFires(world(), 1, true);
        combat::gunmanFires(world(), 2, true);
    } else if (name == "Gangster3_firehit" || name == "Gangster4_firehit") {
        Gangster3_Fire_Gangster();
        Gangster4_Fire_Gangster();
    }
}

void Gangster_hit::onTriggerExit(Collider& other) {
    const std::string& name = other.gameObject().name();
    if (name == "Gangster1_firehit" || name == "Gangster2_firehit") {
        combat::gunmanStops(world(), 1, false);
        combat::gunmanStops(world(), 2, false);
    } else if (name == "Gangster3_firehit" || name == "Gangster4_firehit") {
        // Gunmen 3 and 4 keep their firing pose while their guns fall silent.
        combat::gunmanStops(world(), 3, true);
        combat::gunmanStops(world(), 4, true);
    }
}

// --- group, single and re-fire volumes
// -------------------------------------------------------------------------

void Droup_hitfire::onTriggerEnter(Collider& other) {
    if (!combat::isPlayer(other.gameObject())) return;
    const std::string& own = gameObject().name();
    // Called inside each matching branch rather than up front, so a volume with an unknown name
    // leaves the group's marker on the map.
    const auto dropGroupMarker = [this] {
        if (GameObject* icon = Group_mapicon.get()) world().destroy(*icon);
    };
    // The volume's name decides the group's behaviour: groups 1 and 2 shoot from where they stand,
    // group 3 walks after its goal, and the rest only get their markers. The checkpoint goes off
    // for groups 1, 2, 3 and 11 alone.
    if (own == "Group1_hit") {
        dropGroupMarker();
        combat::setActive(mapicon1, true);
        firesInPlace(Gangster1, Shotspawn1);
        combat::setActive(checkpoint, false);
    } else if (own == "Group2_hit") {
        dropGroupMarker();
        firesInPlace(Gangster1, Shotspawn1);
        combat::setActive(mapicon1, true);
        firesInPlace(Gangster2, Shotspawn2);
        combat::setActive(mapicon2, true);
        combat::setActive(checkpoint, false);
    } else if (own == "Group3_hit") {
        dropGroupMarker();
        for (auto [body, icon] : {std::pair{&Gangster1, &mapicon1}, std::pair{&Gangster2, &mapicon2}}) {
            if (GameObject* b = body->get()) {
                combat::enable<lookatplayer>(b, true);
                // Unfrozen, unlike the shooters, because these two have to move.
                combat::freezeBody(*b, false);
                combat::enable<thegoal>(b, true);
                combat::play(b, "walking_inPlace");
            }
            // Outside the body check, so the marker shows even when its gangster is missing.
            combat::setActive(*icon, true);
        }
        combat::setActive(checkpoint, false);
    } else if (own == "Group4_hit" || own == "Group5_hit") {
        dropGroupMarker();
        combat::setActive(mapicon1, true);
        combat::setActive(mapicon2, true);
    } else if (own == "Group8_hit" || own == "Group9_hit" || own.empty()) {
        dropGroupMarker();
        for (auto* icon : {&mapicon1, &mapicon2, &mapicon3}) combat::setActive(*icon, true);
    } else if (own == "Group11_hit") {
        dropGroupMarker();
        for (auto* icon : {&mapicon1, &mapicon2, &mapicon3, &mapicon4}) combat::setActive(*icon, true);
        combat::setActive(checkpoint, false);
    } else {
        // An unknown name returns before the switch-off below, so that volume stays active.
        return;
    }
    gameObject().setActive(false);
}

void Fire_Gangster::onTriggerEnter(Collider& other) {
    if (!combat::isPlayer(other.gameObject())) return;
    firesInPlace(Gangster1, Shotspawn1);
    // Switching itself off makes this a single-use volume.
    gameObject().setActive(false);
}

void Againfire_firegangsters::onTriggerEnter(Collider& other) {
    if (!combat::isPlayer(other.gameObject())) return;
    // "Gangster2_fireagain" gives 2. The volume stays active, so each entry by the player sets
    // that gunman firing again.
    const int n = numberIn(gameObject().name(), "Gangster", "_fireagain");
    if (n == 0) return;
    GameObject* body = world().findWithTag(gunmanBody(n));
    if (!body) return;
    combat::freezeBody(*body, true);
    combat::setBool(body, "g_fire", true);
    enableMover(world().findWithTag(gunmanGun(n)), true);
}

// --- robot-mission shooters
// ------------------------------------------------------------------------------------

void Enemyhitfire::onTriggerEnter(Collider& other) {
    if (!combat::isPlayer(other.gameObject())) return;
    World& w = world();
    const std::string& own = gameObject().name();
    // This shooter has two animators: the one on "enemy1" stops and the one on "fire_swat1" takes
    // over until the player leaves.
    if (own == "enemyhitfireswat1") {
        GameObject* swat = w.findWithTag("enemy1");
        setAnimator(swat, false);
        setAnimator(w.findWithTag("fire_swat1"), true);
        combat::enable<lookatplayer>(swat, true);
        startSequence("shotDelay1", gunOnAfter("Enemy1_hit_fire", 0.5f));
        return;
    }
    const int n = numberIn(own, "enemyhitfire", "", 6);
    // Turns away both 0, for no match, and 1, so only robots 2 to 6 are handled below.
    if (n < 2) return;
    combat::setActive(Enemyhealthbar, true);
    GameObject* body = w.findWithTag(numbered("enemyRobot", n, ""));
    if (!body) return;
    GameObject* gun = w.findWithTag(numbered("Enemy", n, "_hit_fire"));
    combat::setBool(body, "shot", true);
    combat::enable<CharterScript>(body, false);
    combat::enable<lookatplayer>(body, true);
    // Against the car the body turns; against the robot on foot the gun aims.
    combat::enable<lookatcar>(body, PlayerPosition::isCar);
    combat::enable<lookatplayer>(gun, !PlayerPosition::isCar);
    // The gun waits 1.8 s after the shot pose is set. The sequence name carries the robot's
    // number, such as "shotDelay3".
    startSequence(numbered("shotDelay", n, ""), gunOnAfter(numbered("Enemy", n, "_hit_fire"), 1.8f));
}

Sequence Enemyhitfire::gunOnAfter(std::string_view gunTag, float wait) {
    const std::string tag(gunTag);  // the frame outlives the caller's string
    co_await seconds(wait);
    // The gun is looked up after the wait, not before, so one that was destroyed in the meantime
    // is simply not found.
    enableMover(world().findWithTag(tag), true);
}

void Enemyhitfire::onTriggerExit(Collider& other) {
    if (!combat::isPlayer(other.gameObject())) return;
    World& w = world();
    // Every shooter is reset, each step on its own: a robot missing from this level skips only its switches.
    GameObject* swat = w.findWithTag("enemy1");
    setAnimator(swat, true);
    setAnimator(w.findWithTag("fire_swat1"), false);
    combat::enable<lookatplayer>(swat, false);
    enableMover(w.findWithTag("Enemy1_hit_fire"), false);
    for (int n = 2; n <= 6; ++n) {
        GameObject* body = w.findWithTag(numbered("enemyRobot", n, ""));
        GameObject* gun = w.findWithTag(numbered("Enemy", n, "_hit_fire"));
        combat::setBool(body, "shot", false);
        combat::enable<CharterScript>(body, true);
        // onTriggerEnter leaves the robots' animators alone, but Enemyhitfire2 switches off the
        // one on "enemyRobot2", and this puts it back.
        setAnimator(body, true);
        combat::enable<lookatplayer>(body, false);
        enableMover(gun, false);
        combat::enable<lookatcar>(body, false);
        combat::enable<lookatplayer>(gun, false);
        combat::setActive(Enemyhealthbar, false);
    }
    // The helicopter goes back to its path as well, with look-at off for it and its gun. The
    // helilocalrotation enabled last then holds its local rotation at identity every frame.
    GameObject* heli = w.findWithTag("Heli_1");
    combat::enable<CharterScript>(heli, true);
    combat::enable<lookatplayer>(heli, false);
    combat::enable<lookatplayer>(w.findWithTag("Heli1_hitfire"), false);
    combat::enable<helilocalrotation>(helicopter, true);
}

void Enemyhitfire2::onTriggerEnter(Collider& other) {
    // Accepts only the body's tag, not the "char_shadow_child" that isPlayer also takes.
    if (!other.gameObject().compareTag("Player")) return;
    GameObject* robot = world().findWithTag("enemyRobot2");
    if (!robot) return;
    combat::enable<CharterScript>(robot, false);
    setAnimator(robot, false);
    combat::enable<lookatplayer>(robot, true);
    enableMover(world().findWithTag("Fire Enemy2"), true);
}

void EnemyFireoff::onTriggerEnter(Collider&) {
    // Whatever enters sets this off, since the collider is not looked at. Each robot is paired
    // with its gun, and a missing robot skips its gun too.
    for (auto [robotTag, gunTag] :
         {std::pair{"enemyRobot", "Fire Enemy"}, std::pair{"enemyRobot2", "Fire Enemy2"}}) {
        GameObject* robot = world().findWithTag(robotTag);
        if (!robot) continue;
        combat::enable<CharterScript>(robot, true);
        setAnimator(robot, true);
        combat::enable<lookatplayer>(robot, false);
        enableMover(world().findWithTag(gunTag), false);
    }
}

// --- the sentry
// ------------------------------------------------------------------------------------------------

void Enemyraycast::awake() {
    myTransform = transform();
}

void Enemyraycast::start() {
    // Looked up once. When there is no player yet, target stays empty and update falls back on the
    // position of the object its ray hit.
    if (GameObject* player = world().findWithTag("Player")) target = player->transform();
}

void Enemyraycast::update() {
    Transform& self = transform();
    const Vec3 origin = self.position();
    // Forward and back reach raydistance, the two sides a fixed 10 units. The directions are taken
    // before the loop, so a turn made for one ray does not bend the rays after it.
    const std::array<std::pair<Vec3, float>, 4> rays{{{self.forward(), raydistance},
                                                      {self.right(), 10.0f},
                                                      {-self.right(), 10.0f},
                                                      {-self.forward(), raydistance}}};
    Physics& space = physics(*this);
    for (const auto& [direction, length] : rays) {
        auto seen = space.raycast({origin, direction}, length);
        if (!seen) continue;
        GameObject& hit = combat::hitObject(*seen->collider);
        if (!hit.compareTag("Player")) continue;
        // Losing sight of the player does not undo this; for the robot tagged "enemyRobot",
        // EnemyFireoff puts the walker and animator back.
        combat::enable<CharterScript>(&gameObject(), false);
        setAnimator(&gameObject(), false);
        const Vec3 at = target ? target->position() : hit.transform().position();
        const Vec3 toward = at - self.position();
        if (glm::length(toward) > 1e-4f) {
            // Turns by a share of the remaining angle, so it eases in: a rotationSpeed of 5 over a
            // 0.02 s frame covers a tenth of it. The clamp keeps a long frame from turning past
            // the player.
            const float t = std::clamp(time().frameTime() * static_cast<float>(rotationSpeed), 0.0f, 1.0f);
            self.setRotation(glm::slerp(self.rotation(), lookRotation(glm::normalize(toward)), t));
        }
        enableMover(world().findWithTag("Fire Enemy"), true);
    }
}

// --- enemy robot health
// ----------------------------------------------------------------------------------------

void Enemyrobothealthbar::onCollisionEnter(const Collision& collision) {
    if (!combat::hitObject(collision).compareTag("bolt")) return;
    Image* bar = healthbar.get();
    if (!bar) return;
    bar->setFillAmount(bar->fillAmount() - 0.25f);
    // From a full bar three bolts leave 0.25, which is still enough to live; the fourth brings it
    // to 0 and the robot dies.
    if (bar->fillAmount() >= 0.2f) return;
    World& w = world();
    const std::string& own = gameObject().tag();
    // The bare tag "enemyRobot" counts as number 1, so its gun is "Enemy1_hit_fire"; "enemyRobot4"
    // gives 4.
    const int n = own == "enemyRobot" ? 1 : numberIn(own, "enemyRobot", "", 6);
    if (n >= 1) {
        if (GameObject* body = w.findWithTag(own)) {
            // With the capsule off, later bolts no longer strike it and run the death again.
            combat::setCapsule(*body, false);
            // Goes with the capsule: without a collider to rest on, gravity would pull the robot
            // through the ground.
            combat::setGravity(*body, false);
            combat::setActive(Enemyhealthbar, false);
            enableMover(w.findWithTag(numbered("Enemy", n, "_hit_fire")), false);
            combat::setActive(firecollider, false);
            if (GameObject* spawn = shotspwan.get()) w.destroy(*spawn);
            if (GameObject* icon = enemyicon.get()) w.destroy(*icon);
            combat::enable<CharterScript>(body, false);
            combat::setBool(body, "shot", false);
            combat::setBool(body, "death", true);
            // Enemyraycast may have switched the animator off, and the death pose needs it
            // running.
            setAnimator(body, true);
        }
    }
    // Outside the tag check, so an emptied bar is traced and counted even when the tag belongs to
    // no numbered robot.
    combat::traceEnemy(*this, "die");
    Destroycounter::count += 1;
}

void helilocalrotation::update() {
    transform().setLocalRotation(kIdentity);
}

// --- hand-weapon effects
// ---------------------------------------------------------------------------------------

template <bool Enemy>
void WeaponEffect<Enemy>::onCollisionEnter(const Collision& collision) {
    struck(combat::hitObject(collision), combat::firstContact(collision));
}

template <bool Enemy>
void WeaponEffect<Enemy>::onTriggerEnter(Collider& other) {
    // A trigger overlap brings no contact points, so the place and normal are worked out from the
    // two positions instead.
    struck(combat::hitObject(other), combat::overlapPoint(other, transform()));
}

template <bool Enemy>
void WeaponEffect<Enemy>::struck(const GameObject& other, const combat::HitPoint& at) {
    // An untagged object gets both effects, a tagged car only sparks, and a tagged victim only
    // blood. Who counts as a victim depends on Enemy: the player for an enemy's weapon, gangsters
    // 1 and 2 for the other.
    const bool untagged = other.tag().empty();
    const bool car = other.name() == "Car1_Stickman" || other.name() == "Car1_Axemann";
    bool bleeds = untagged;
    if constexpr (Enemy) {
        bleeds = bleeds || combat::isPlayer(other);
    } else {
        bleeds = bleeds || other.compareTag("Gangster1_Fire") || other.compareTag("Gangster2_Fire") ||
                 other.name() == "Gangster1_fire" || other.name() == "Gangster2_fire";
    }
    const bool sparks = car || untagged;
    // Returns before the capsule is touched, so brushing against something else leaves the weapon
    // ready to strike.
    if (!bleeds && !sparks) return;
    if (bleeds) combat::spawnAt(world(), blood, at);
    if (sparks) combat::spawnAt(world(), Explosion, at);
    // The enemy's weapon gets its capsule back after 2.5 s; for the other kind nothing in this
    // class enables it again. Only the collider goes off below, not the object, so the sequence
    // keeps running.
    if constexpr (Enemy) startSequence("Reactivestick", Reactivestick());
    combat::enable<CapsuleCollider>(&gameObject(), false);
}

template <bool Enemy>
Sequence WeaponEffect<Enemy>::Reactivestick() {
    co_await seconds(2.5f);
    combat::enable<CapsuleCollider>(&gameObject(), true);
}

// The member bodies exist only in this file, so both kinds have to be instantiated here for other
// files to link.
template class WeaponEffect<true>;
template class WeaponEffect<false>;

}  // namespace steelshift
