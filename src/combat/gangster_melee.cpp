/*
 * Turns player contact, punches and bolts into the reactions of hand-to-hand enemies: falling,
 * getting up, dying, attacking, chasing and waking. Collision and trigger events are first
 * filtered by tag or name, then change the same few parts of a body: its CharterScript, thegoal
 * and lookatplayer components, its capsule, gravity and animator. Delayed steps run as named
 * sequences, so a reaction often ends seconds after the event that began it. EnemyHitcounter keeps
 * the running hit count and picks its reaction by the group that the object's exact name belongs
 * to. The fight and wake-up handlers hold no count; they switch chase, animation and linked
 * objects on or off.
 */
#include "combat/gangster_melee.hpp"

#include <array>
#include <string>

#include "combat/enemy_movement.hpp"
#include "platform/animation/animator.hpp"
#include "platform/physics/physics.hpp"
#include "player/cameras.hpp"

namespace steelshift {

namespace {

constexpr std::array<std::string_view, 8> kStickAndAxeMen{"StickMan1", "StickMan2", "StickMan3", "StickMan4",
                                                          "AxeMan1",   "AxeMan2",   "AxeMan3",   "AxeMan4"};
// These strings serve as object names in gangsterGroupOf and as tags in Gangster_fight and
// GangsterRun, so a fighter's body needs both set alike.
constexpr std::array<std::string_view, 4> kFighters{"Gangster1_Fight", "Gangster2_Fight", "Gangster3_Fight",
                                                    "Gangster4_Fight"};
constexpr std::array<std::string_view, 4> kGunmen{"Gangster1_fire", "Gangster2_fire", "Gangster3_fire",
                                                  "Gangster4_fire"};
// Kept in the same order as kFighters, because GangsterRun uses the index found here to pick the
// body's tag: "Gangster3_fight_Run" gives 2, which is "Gangster3_Fight".
constexpr std::array<std::string_view, 4> kFighterRunVolumes{"Gangster1_fight_Run", "Gangster2_fight_Run",
                                                             "Gangster3_fight_Run", "Gangster4_fight_Run"};

// Returns the position of an exact, case-sensitive match, or -1; callers must test for -1 before
// casting the result to an array index.
template <std::size_t N>
int indexIn(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

bool isPunch(const GameObject& o) {
    return o.compareTag("player_punch1");
}

// The movement kit of a body switched together.
void setMovement(GameObject& body, bool walker, bool chase, bool face) {
    combat::enable<CharterScript>(&body, walker);
    combat::enable<thegoal>(&body, chase);
    combat::enable<lookatplayer>(&body, face);
}

// The Ref is taken by value so the sequence holds its own copy through the wait, whatever becomes
// of the caller's variable.
Sequence enableCapsuleLater(Ref<GameObject> object, float wait) {
    co_await seconds(wait);
    combat::enable<CapsuleCollider>(object, true);
}

}  // namespace

// Sorts by the whole object name: "AxeMan2" is StickOrAxe, while a name outside the three lists,
// such as "AxeMan5", is None. An enemy in None still bleeds and counts hits, but never falls or
// dies through EnemyHitcounter.
GangsterGroup gangsterGroupOf(std::string_view name) {
    if (indexIn(kStickAndAxeMen, name) >= 0) return GangsterGroup::StickOrAxe;
    if (indexIn(kFighters, name) >= 0) return GangsterGroup::Fighter;
    if (indexIn(kGunmen, name) >= 0) return GangsterGroup::Gunman;
    return GangsterGroup::None;
}

namespace combat {
// Stops the body where it stands, facing the player, with "g_fight" set. The axe shows at once but
// its capsule is switched on 2 s later, by a sequence that runs on the calling behaviour, not on
// the axe.
void drawAxe(Behaviour& owner, GameObject& body, const Ref<GameObject>& axe,
             const Ref<GameObject>& walkactive) {
    setActive(axe, true);
    owner.startSequence("Axecollider_true", enableCapsuleLater(axe, 2.0f));
    enable<CharterScript>(&body, false);
    enable<lookatplayer>(&body, true);
    enable<thegoal>(&body, false);
    setBool(&body, "g_fight", true);
    setActive(walkactive, true);
}
}  // namespace combat

// --- EnemyHitcounter
// -------------------------------------------------------------------------------------------

void EnemyHitcounter::onCollisionEnter(const Collision& collision) {
    hit(combat::hitObject(collision), combat::firstContact(collision));
}

// Only punches count as overlaps, and only when punchReaches accepts them; a bolt has to arrive
// through onCollisionEnter.
void EnemyHitcounter::onTriggerEnter(Collider& other) {
    if (isPunch(other.gameObject()) && combat::punchReaches(other, gameObject()))
        hit(other.gameObject(), combat::overlapPoint(other, transform()));
}

// Common end of the collision and trigger paths. Objects that are neither punch nor bolt are
// dropped before anything changes, so they cost no hit and draw no blood.
void EnemyHitcounter::hit(GameObject& other, const combat::HitPoint& at) {
    const bool punchHit = isPunch(other);
    if (!punchHit && !other.compareTag("bolt")) return;
    // One swing counts once: the attack that owns the volume switches it on again for its next swing.
    if (punchHit) combat::enable<CapsuleCollider>(&other, false);
    const GangsterGroup group = gangsterGroupOf(gameObject().name());
    // The thresholds compare the hits taken before this one. Counting from 0, the 4th, 7th and
    // 10th hits knock the enemy down and the 11th kills it; later hits only add to the count and
    // spawn blood.
    const int before = enemy_hitcount;
    if (group != GangsterGroup::None) {
        if (before == 3 || before == 6 || before == 9)
            knockDown(group);
        else if (before == 10)
            die(group);
    }
    enemy_hitcount += 1;
    combat::spawnAt(world(), blood, at);
}

// Lays the body down and starts the sequence that raises it 8 s later. Gravity goes off together
// with the capsule, since without a collider the body has nothing to rest on.
void EnemyHitcounter::knockDown(GangsterGroup group) {
    GameObject& body = gameObject();
    combat::play(&body, "falling_down");
    combat::freezeBody(body, true);
    combat::setCapsule(body, false);
    combat::setGravity(body, false);
    combat::traceEnemy(*this, "down");
    if (group == GangsterGroup::Gunman) {
        combat::enable<CharterScript>(&body, false);
        combat::enable<lookatplayer>(&body, false);
        // A gunman's two linked objects stay inactive while he is down; againhit_fire_gangster
        // activates them again, so the two lists must match.
        combat::setActive(againfire, false);
        combat::setActive(shotspawn, false);
        startSequence("againhit_fire_gangster", againhit_fire_gangster());
    } else {
        setMovement(body, false, false, false);
        if (group == GangsterGroup::StickOrAxe)
            startSequence("againhit", againhit());
        else
            startSequence("againhit_fighter_gangster", againhit_fighter_gangster());
    }
    // Runs after 1 s, well before the 8 s recovery, so it cannot undo the facing that recovery
    // turns back on.
    startSequence("lookatplayeroff", lookatplayeroff());
}

// Same fall as knockDown, but the sequence started here ends with the animator off instead of
// getting up. The enemy's linked objects are switched off too, so its volumes and weapon do not
// outlive it.
void EnemyHitcounter::die(GangsterGroup group) {
    GameObject& body = gameObject();
    combat::play(&body, "sword_and_shield_death");
    combat::freezeBody(body, true);
    combat::setCapsule(body, false);
    combat::setGravity(body, false);
    combat::traceEnemy(*this, "die");
    // The icon stays for 3 s after the death before it is destroyed; an enemy without one is
    // skipped.
    if (GameObject* icon = minimap_icon.get()) world().destroy(*icon, 3.0f);
    if (group == GangsterGroup::Gunman) {
        combat::enable<CharterScript>(&body, false);
        combat::enable<lookatplayer>(&body, false);
        for (const Ref<GameObject>* o : {&againfire, &shotspawn, &fighter_hit, &fighter_exit})
            combat::setActive(*o, false);
        startSequence("Deathenemyfire", Deathenemyfire());
        startSequence("lookatplayeroff", lookatplayeroff());
        // Gunmen leave here because their linked objects are already off; the code below handles
        // the chase, run volume, axe and punch of the other groups.
        return;
    }
    setMovement(body, false, false, false);
    startSequence("Deathenemy", Deathenemy());
    startSequence("lookatplayeroff", lookatplayeroff());
    for (const Ref<GameObject>* o : {&fighter_hit, &Fighter_run, &fighter_exit}) combat::setActive(*o, false);
    if (group == GangsterGroup::StickOrAxe) {
        combat::setActive(againfire, false);
        combat::setActive(Axe, false);
    } else {
        combat::setActive(punch, false);
    }
}

// Undoes knockDown for the groups that chase. Chase and facing always return; `walker` decides
// whether CharterScript does too, which is true for stick and axe men and false for fighters.
Sequence EnemyHitcounter::recover(bool walker) {
    co_await seconds(8.0f);
    GameObject& body = gameObject();
    combat::play(&body, "walking_inPlace");
    combat::freezeBody(body, false);
    combat::setCapsule(body, true);
    combat::setGravity(body, true);
    setMovement(body, walker, true, true);
    combat::traceEnemy(*this, "recover");
}

Sequence EnemyHitcounter::againhit() {
    return recover(true);
}

Sequence EnemyHitcounter::againhit_fighter_gangster() {
    return recover(false);
}

// A gunman gets facing and his two linked objects back, but no chase: knockDown did not touch
// thegoal for him, so there is nothing to restore.
Sequence EnemyHitcounter::againhit_fire_gangster() {
    co_await seconds(8.0f);
    GameObject& body = gameObject();
    combat::play(&body, "walking_inPlace");
    combat::setCapsule(body, true);
    combat::setGravity(body, true);
    combat::enable<lookatplayer>(&body, true);
    combat::setActive(againfire, true);
    combat::setActive(shotspawn, true);
    combat::traceEnemy(*this, "recover");
}

// The wait leaves the death animation time to play; switching the animator off then holds the body
// in the pose it has reached. Capsule and gravity are put off again in case something turned them
// on meanwhile.
Sequence EnemyHitcounter::lieStill(float wait) {
    co_await seconds(wait);
    GameObject& body = gameObject();
    if (Animator* a = combat::animatorOf(&body)) a->setEnabled(false);
    combat::setCapsule(body, false);
    combat::setGravity(body, false);
}

Sequence EnemyHitcounter::Deathenemy() {
    return lieStill(2.5f);
}

// Gunmen get 4 s before the animator stops, against 2.5 s for the other groups.
Sequence EnemyHitcounter::Deathenemyfire() {
    return lieStill(4.0f);
}

Sequence EnemyHitcounter::lookatplayeroff() {
    co_await seconds(1.0f);
    combat::enable<lookatplayer>(&gameObject(), false);
}

// --- fist fighters
// ---------------------------------------------------------------------------------------------

void Gangster_fight::onCollisionEnter(const Collision& collision) {
    if (!combat::hitObject(collision).compareTag("Player")) return;
    // The index comes from this object's own tag, and the body is then looked up in the world by
    // that same tag, so an object tagged otherwise does nothing.
    const int fighter = indexIn(kFighters, gameObject().tag());
    if (fighter < 0) return;
    GameObject* body = world().findWithTag(kFighters[static_cast<std::size_t>(fighter)]);
    if (!body) return;
    combat::enable<thegoal>(body, false);
    combat::setBool(body, "run_player", false);
    combat::setBool(body, "g_fight", true);
    // Indexes 0 and 3 are "Gangster1_Fight" and "Gangster4_Fight"; for the other two fighters this
    // handler never activates `punch`.
    if (fighter == 0 || fighter == 3) startSequence("PunchActive", PunchActive());
}

Sequence Gangster_fight::PunchActive() {
    co_await seconds(2.0f);
    combat::setActive(punch, true);
}

void GangsterRun::onTriggerExit(Collider& other) {
    if (!combat::isPlayer(other.gameObject())) return;
    // The volume is known by its name but the body by its tag; the shared index links the two. The
    // player stepping out thus restarts the chase that Gangster_fight stopped.
    const int fighter = indexIn(kFighterRunVolumes, gameObject().name());
    if (fighter < 0) return;
    GameObject* body = world().findWithTag(kFighters[static_cast<std::size_t>(fighter)]);
    if (!body) return;
    combat::enable<thegoal>(body, true);
    combat::setBool(body, "run_player", true);
}

// --- axe men
// ---------------------------------------------------------------------------------------------------

void AxeManController::onCollisionEnter(const Collision& collision) {
    touched(combat::hitObject(collision));
}

void AxeManController::onTriggerEnter(Collider& other) {
    if (isPunch(other.gameObject()) && combat::punchReaches(other, gameObject())) touched(other.gameObject());
}

// A punch draws the axe and then goes on to the strike below; bumping into the player's body only
// strikes. Any other object is ignored.
void AxeManController::touched(const GameObject& other) {
    GameObject& self = gameObject();
    if (isPunch(other)) combat::drawAxe(*this, self, Axe, walkactive);
    if (!isPunch(other) && !other.compareTag("Player")) return;
    // These two named bodies stop and strike themselves, in addition to the linked Gangster, which
    // is handled for every name.
    if (self.name() == "Gangster1_Axeman" || self.name() == "Gangster2_Axeman") {
        combat::enable<thegoal>(&self, false);
        combat::play(&self, "standing_melee_attack_downward");
    }
    combat::enable<thegoal>(Gangster, false);
    combat::play(Gangster.get(), "standing_melee_attack_downward");
    combat::setActive(walkactive, true);
}

void Axeman_Walk::onTriggerExit(Collider& other) {
    if (!combat::isPlayer(other.gameObject())) return;
    const std::string& name = gameObject().name();
    if (name == "Walk active_gangster2_axeman" || name == "Walk active_gangster1_axeman")
        startSequence("followplayer", followplayer());
    if (name == "Gangster1_fightagain" || name == "Gangster2_fightagain")
        startSequence("followplayer_fighter", followplayer_fighter());
    startSequence("followplayer", followplayer());
}

// The 2 s pause lets the player get some distance before the chase and the walking animation
// resume.
Sequence Axeman_Walk::followplayer() {
    co_await seconds(2.0f);
    combat::enable<thegoal>(Gangster, true);
    combat::play(Gangster.get(), "walking_inPlace");
}

// Differs from followplayer only in the animation: the gangster runs after the player instead of
// walking.
Sequence Axeman_Walk::followplayer_fighter() {
    co_await seconds(2.0f);
    combat::enable<thegoal>(Gangster, true);
    combat::play(Gangster.get(), "running_inPlace");
}

void Axeman_run::onTriggerExit(Collider& other) {
    if (!combat::isPlayer(other.gameObject())) return;
    GameObject& self = gameObject();
    // The search goes up the hierarchy, so this volume is expected to sit under the body whose
    // chase and animator it changes; a missing component is skipped.
    if (thegoal* chase = self.getComponentInParent<thegoal>()) chase->setEnabled(true);
    if (Animator* a = self.getComponentInParent<Animator>()) a->setBool("g_fight", false);
    combat::setActive(Exitplayer, true);
    combat::setActive(Axe, false);
    combat::enable<CapsuleCollider>(Axe, false);
    const bool named =
        self.name() == "Walk active_gangster1_axeman" || self.name() == "Walk active_gangster2_axeman";
    // The volume switches itself off, so it has to be activated again before another exit can
    // count. The name test is taken beforehand and decides whether the linked Gangster also starts
    // walking after the player.
    self.setActive(false);
    if (!named) return;
    combat::enable<thegoal>(Gangster, true);
    combat::play(Gangster.get(), "walking_inPlace");
}

void AgainFight::onCollisionEnter(const Collision& collision) {
    if (combat::hitObject(collision).compareTag("Player"))
        combat::drawAxe(*this, gameObject(), Axe, walkactive);
}

void FightEnemy::onCollisionEnter(const Collision& collision) {
    touched(combat::hitObject(collision));
}

void FightEnemy::onTriggerEnter(Collider& other) {
    if (isPunch(other.gameObject()) && combat::punchReaches(other, gameObject())) touched(other.gameObject());
}

void FightEnemy::touched(const GameObject& other) {
    if (!isPunch(other) && !other.name().empty()) return;
    combat::setActive(HitGangster, true);
    // Hands the object over: this behaviour disables itself and AgainFight takes its place,
    // drawing the axe on contact with the player.
    combat::enable<AgainFight>(&gameObject(), true);
    setEnabled(false);
}

void FighterController::onCollisionEnter(const Collision& collision) {
    touched(combat::hitObject(collision));
}

void FighterController::onTriggerEnter(Collider& other) {
    if (isPunch(other.gameObject()) && combat::punchReaches(other, gameObject())) touched(other.gameObject());
}

// The player's body and a punch have the same effect: the linked gangster stops chasing and starts
// its fist fight, and `walkagain` is activated.
void FighterController::touched(const GameObject& other) {
    if (!other.compareTag("Player") && !isPunch(other)) return;
    combat::enable<thegoal>(Gangster, false);
    combat::play(Gangster.get(), "fist_fight_A");
    combat::setActive(walkagain, true);
}

// --- wake-up volumes
// -------------------------------------------------------------------------------------------

void FighterEnemyResponse::onTriggerEnter(Collider& other) {
    if (!combat::isPlayer(other.gameObject())) return;
    if (GameObject* body = Gangster.get()) {
        // The enemy-facing component goes off before the player-facing one comes on, so the two do
        // not both turn the body.
        combat::enable<lookatenemy>(body, false);
        combat::enable<lookatplayer>(body, true);
        // The chase is off while its goal is replaced by CharshadowT and comes on again
        // afterwards, so it restarts with the new goal in place.
        combat::enable<thegoal>(body, false);
        if (thegoal* chase = body->getComponent<thegoal>()) chase->goal = CharshadowT;
        combat::enable<thegoal>(body, true);
        combat::play(body, "running_inPlace");
        combat::freezeBody(*body, false);
    }
    combat::setActive(ExitPlayer, true);
    combat::setActive(checkpoint, false);
    // Runs even when Gangster is empty, and makes the wake-up happen once per activation of the
    // volume.
    gameObject().setActive(false);
}

// The walking counterpart of FighterEnemyResponse: it leaves the chase goal as already set and
// does not touch a checkpoint.
void EnemyResponse::onTriggerEnter(Collider& other) {
    if (!combat::isPlayer(other.gameObject())) return;
    if (GameObject* body = Gangster.get()) {
        combat::enable<lookatplayer>(body, true);
        combat::enable<thegoal>(body, true);
        combat::play(body, "walking_inPlace");
        combat::freezeBody(*body, false);
    }
    combat::setActive(ExitPlayer, true);
    gameObject().setActive(false);
}

// --- drivers
// ---------------------------------------------------------------------------------------------------

void DriverAttack::onCollisionEnter(const Collision& collision) {
    // Needs both the player as the other object and this exact name on its own; the animation then
    // plays on the linked `cacarter2`, not on this object.
    if (!combat::isPlayer(combat::hitObject(collision)) || gameObject().name() != "Driver1_Fighter") return;
    combat::setActive(punch, true);
    combat::play(cacarter2.get(), "fist_fight_A");
}

// Under the same two conditions as DriverAttack, this one acts on its own object: it plays the
// fist fight and stops the chase.
void DriverGangsterController::onCollisionEnter(const Collision& collision) {
    if (!combat::isPlayer(combat::hitObject(collision)) || gameObject().name() != "Driver1_Fighter") return;
    combat::play(&gameObject(), "fist_fight_A");
    combat::enable<thegoal>(&gameObject(), false);
}

}  // namespace steelshift
