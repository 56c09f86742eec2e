/*
 * Turns hits and deaths into mission endings. Collisions and trigger overlaps wear down health
 * bars; a gangster whose bar runs low adds to the static Destroycounter::count, and
 * Destroycounter::update compares that count each frame with the target of the active build index.
 * Victory and defeat then run as timed sequences: the camera circles the player first, and the
 * result or rate-us dialog comes seconds later. The count outlives a scene, so the endings that
 * lead to a result dialog through these sequences set it back to zero. EnemyConnter, EnemyHealth
 * and ResultDialogOpener work without the count.
 */
#include "combat/kill_counting.hpp"

#include <array>

#include "combat/enemy_movement.hpp"
#include "combat/gangster_melee.hpp"
#include "combat/shots.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/graphics.hpp"
#include "platform/vehicles/vehicle_camera.hpp"
#include "player/cameras.hpp"
#include "player/robot_car_controller.hpp"
#include "shell/game_dialogs.hpp"
#include "shell/helpers.hpp"
#include "shell/main_menu.hpp"

namespace steelshift {

namespace {

// The rate-us level: both of its endings go through the rate-us dialog.
constexpr int kRateUsScene = 4;

// Both ends of a range are inclusive. The rows don't overlap and together cover 3 to 14, so their
// order doesn't affect the result; overlapping rows would make the first one win.
struct KillRow {
    int from, to;
    KillTarget target;
};
// clang-format off
constexpr std::array kKillTargets{
    KillRow{3, 3, {2, false}},
    KillRow{4, 4, {10, true}},
    KillRow{5, 8, {2, false}},
    KillRow{9, 9, {6, false}},
    KillRow{10, 12, {3, false}},
    KillRow{13, 13, {4, false}},
    KillRow{14, 14, {3, false}},
};
// clang-format on

template <std::size_t N>
bool oneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    // The whole name must match, case included: "Axe1" matches but "axe1" or "Axe10" does not.
    // Renaming an object in a scene therefore changes how it reacts here.
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

constexpr std::array<std::string_view, 12> kHandWeapons{"Stick1", "Stick2", "Stick3", "Stick4", "Axe1",   "Axe2",
                                                        "Axe3",   "Axe4",   "Punch1", "Punch2", "Punch3", "Punch4"};
// Names in this list and in kMeleeDeaths select the way of dying in GangstersHit_counter::struck.
// A name in neither list loses bar there but reaches no death branch and adds no kill.
constexpr std::array<std::string_view, 3> kMortalGunmen{"Gangster1_fire", "Gangster2_fire", "Gangster3_fire"};
constexpr std::array<std::string_view, 8> kMeleeDeaths{
    "Gangster1_Axeman",  "Gangster2_Axeman",  "Gangster1_AxemanG4", "Gangster2_AxemanG4",
    "Gangster1_Fighter", "Gangster2_Fighter", "Gangster3_Fighter",  "Gangster4_Fighter"};
// A subset of the fighters in kMeleeDeaths: the third and fourth fighter can touch a civilian
// without ending the mission.
constexpr std::array<std::string_view, 2> kCivilianKillers{"Gangster1_Fighter", "Gangster2_Fighter"};

// Gives null both for an unset camera and for one without GameDialogs, so callers need a single
// check.
GameDialogs* dialogsOn(const Ref<GameObject>& camera) {
    return camera ? camera->getComponent<GameDialogs>() : nullptr;
}

// The end of a fight seen from outside: the robot's camera off, the main camera standing at the point that
// circles the player, the controls gone.
void orbitThePlayer(const Ref<GameObject>& robotCam, const Ref<GameObject>& mainCamera, const Ref<GameObject>& panel,
                    const Ref<GameObject>& rotateCam, const Ref<GameObject>& camrotator) {
    setActiveIfThere(robotCam, false);
    setActiveIfThere(mainCamera, true);
    setActiveIfThere(panel, false);
    if (mainCamera) {
        // The mode is set before the camera is enabled, so a camera that was off starts already
        // fixed to the circling point. Without a rotateCam it gets a null target.
        if (auto* camera = mainCamera->getComponent<VehicleCamera>()) {
            camera->setMode(VehicleCamera::Mode::Fixed, rotateCam ? &rotateCam->transform() : nullptr);
            camera->setEnabled(true);
        }
    }
    combat::enable<CamRotater>(camrotator, true);
}

// The player's controls and robot model off while the result dialog opens, as the level scripts do, and
// the robot back on behind it.
template <class Open>
void openWithRobotHidden(Behaviour& self, const Ref<GameObject>& mainCamera, Open open) {
    // The control stays null when no "char_shadow" object is found or it lacks the component; the
    // dialog still opens then, just without hiding anything.
    ThirdPersonPlayerControl* control = nullptr;
    if (GameObject* player = self.world().find("char_shadow")) control = player->getComponent<ThirdPersonPlayerControl>();
    if (control) {
        setActiveIfThere(control->RobotPanel, false);
        setActiveIfThere(control->Robot, false);
    }
    // The dialogs are looked up on this camera, so it is switched on before they are asked to
    // open.
    setActiveIfThere(mainCamera, true);
    if (GameDialogs* dialogs = dialogsOn(mainCamera)) {
        open(*dialogs);
    } else {
        self.log().debug(self.gameObject().name(), ": no GameDialogs on the main camera; no result dialog");
    }
    // Only the robot model comes back; RobotPanel stays off, so the controls don't return behind
    // the dialog.
    if (control) setActiveIfThere(control->Robot, true);
}

}  // namespace

// Index 7 falls in the row 5 to 8 and needs 2 kills; index 2 or 15 falls in no row and yields
// nullopt, which makes Destroycounter::update return at once.
std::optional<KillTarget> killTargetAt(int buildIndex) {
    for (const KillRow& row : kKillTargets)
        if (buildIndex >= row.from && buildIndex <= row.to) return row.target;
    return std::nullopt;
}

// --- Destroycounter ----------------------------------------------------------------------------------------

void Destroycounter::update() {
    const auto target = killTargetAt(scenes().activeIndex());
    // An equality: two kills in one frame that carry the count past the target never end the mission.
    if (!target || count != target->kills) return;
    // Cleared before the sequences start, so the equality fails on the next frame. If the count
    // stayed at, say, 2 of 2, every following frame would start the ending again.
    count = 0;
    if (target->rateUs) {
        // Set at once, while the rate-us dialog opens 2 s later in delay4level2, so the flag is
        // already there when the dialog appears.
        Rateus::missionSuccess = true;
        startSequence("Rateusdelay", Rateusdelay());
        startSequence("delay4level2", delay4level2());
    } else {
        startSequence("delay1", delay1());
    }
}

// First half of the normal victory: 2 s of play after the last kill, then the circling camera.
// delay2 adds 10 s, so the success dialog comes about 12 s after the target is met.
Sequence Destroycounter::delay1() {
    co_await seconds(2.0f);
    orbitThePlayer(RobotCam, MainCamera, Robotpanel, RotateCam, camrotator);
    startSequence("delay2", delay2());
}

Sequence Destroycounter::delay2() {
    co_await seconds(10.0f);
    showGameplayEndAd(*this);
    openWithRobotHidden(*this, MainCamera, [](GameDialogs& d) { d.Dia_Success(); });
    // The count was already cleared in update; this drops the kills made while the ending was
    // running, which would otherwise carry over into the next mission.
    count = 0;
}

Sequence Destroycounter::Rateusdelay() {
    co_await seconds(5.0f);
}

// The ending for the rate-us level: the same camera move as delay1, but RateusDia is switched on
// directly, with no further wait and no call to GameDialogs.
Sequence Destroycounter::delay4level2() {
    co_await seconds(2.0f);
    orbitThePlayer(RobotCam, MainCamera, Robotpanel, RotateCam, camrotator);
    setActiveIfThere(RateusDia, true);
}

// --- RobotHealth -------------------------------------------------------------------------------------------

void RobotHealth::onCollisionEnter(const Collision& collision) {
    // Solid hits go straight to struck; the trigger filter below applies to overlaps only.
    struck(combat::hitObject(collision));
}

void RobotHealth::onTriggerEnter(Collider& other) {
    // The body's own trigger volumes (its punches) overlap it all the time; only others' count.
    if (!other.isTrigger()) return;
    struck(other.gameObject());
}

// Both contact paths meet here. Anything that is neither a tagged shot nor a listed hand weapon is
// ignored, and so is every hit after defeat or without a health bar.
void RobotHealth::struck(const GameObject& other) {
    const bool hurts = other.compareTag("bolt") || other.compareTag("Bullet_swat") || oneOf(other.name(), kHandWeapons);
    if (!hurts || down_ || !healthbar) return;
    Image& bar = *healthbar;
    log().debug("RobotHealth: hit by ", other.name());
    // From a full bar of 1.0, eight hits leave about 0.2, under the smoke mark of 0.3. Nine leave
    // about 0.1, still above 0.09, and the tenth brings defeat. The limit of 0.09 rather than 0.1
    // keeps rounding from deciding whether the ninth hit ends it.
    bar.setFillAmount(bar.fillAmount() - 0.1f);
    if (bar.fillAmount() < 0.3f) {
        setActiveIfThere(playersmoke, true);
        setActiveIfThere(carsmoke, true);
    }
    if (bar.fillAmount() < 0.09f) defeated();
}

void RobotHealth::defeated() {
    // Once: the capsule goes off below, but the model's own collider would still bring hits.
    down_ = true;
    orbitThePlayer(RobotCam, MainCamera, robotcontrol, RotateCam, camrotator);
    if (GameObject* model = world().findWithTag("char_shadow_child")) {
        if (Animator* a = model->getComponentInChildren<Animator>()) a->setBool("Transformation", true);
    }
    // Lifting the constraints lets physics move and tip the body freely, instead of holding it
    // upright.
    if (auto* body = gameObject().getComponent<Rigidbody>()) body->setConstraints(RigidbodyConstraints::None);
    if (auto* capsule = gameObject().getComponent<CapsuleCollider>()) capsule->setEnabled(false);
    // Indices 3 and 5 to 14 lead to the failure dialog, index 4 to the rate-us dialog. In other
    // scenes the robot still goes down and the camera circles, but no dialog follows.
    const int index = scenes().activeIndex();
    if (index == kRateUsScene) {
        startSequence("delay4level2", delay4level2());
    } else if (index == 3 || (index >= 5 && index <= 14)) {
        startSequence("delay1", delay1());
    }
}

// The camera already circles, started by defeated(), so this only waits before the dialog.
// Clearing the static count makes the next attempt start from zero kills.
Sequence RobotHealth::delay1() {
    co_await seconds(10.0f);
    showGameplayEndAd(*this);
    if (GameDialogs* dialogs = dialogsOn(MainCamera)) dialogs->Dia_Failed();
    Destroycounter::count = 0;
}

Sequence RobotHealth::delay4level2() {
    co_await seconds(5.0f);
    setActiveIfThere(RateusDia, true);
    setEnabled(false);
}

// --- GangstersHit_counter ----------------------------------------------------------------------------------

void GangstersHit_counter::onCollisionEnter(const Collision& collision) {
    struck(combat::hitObject(collision));
}

// Only punch volumes count as overlaps. A bolt has to arrive as a collision, although struck
// itself would accept its tag from either path.
void GangstersHit_counter::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("player_punch1") || other.gameObject().compareTag("player_punch2"))
        struck(other.gameObject());
}

void GangstersHit_counter::struck(GameObject& other) {
    const bool punch1 = other.compareTag("player_punch1");
    if (!punch1 && !other.compareTag("bolt") && !other.compareTag("player_punch2")) return;
    if (!healthbar) return;
    // A full bar goes 1.0, 0.7, 0.4, 0.1; the third hit is the first to fall under 0.3 and reach
    // the death branches. Shoot::punch switches the punch capsule on again for the next swing.
    healthbar->setFillAmount(healthbar->fillAmount() - 0.3f);
    // One swing counts once.
    if (punch1) combat::enable<CapsuleCollider>(&other, false);
    if (healthbar->fillAmount() >= 0.3f) return;

    const std::string_view own = gameObject().name();
    GameObject* body = Gangster.get();
    if (oneOf(own, kMortalGunmen)) {
        combat::enable<lookatplayer>(body, false);
        combat::enable<CapsuleCollider>(body, false);
        combat::play(body, "sword_and_shield_death");
        combat::enable<Mover>(shotspawn, false);
        if (minimapicon) world().destroy(*minimapicon, 2.0f);
        Destroycounter::count += 1;
        combat::traceEnemy(*this, "die");
    } else if (oneOf(own, kMeleeDeaths)) {
        combat::enable<lookatplayer>(body, false);
        combat::enable<thegoal>(body, false);
        combat::enable<CapsuleCollider>(body, false);
        if (body) {
            // The capsule has just gone off, so freezing all axes keeps the body where it stands
            // instead of letting it fall or be pushed.
            if (auto* rb = body->getComponent<Rigidbody>()) rb->setConstraints(RigidbodyConstraints::FreezeAll);
            if (Animator* a = combat::animatorOf(body)) a->setEnabled(false);
        }
        if (Axeman) {
            if (Animator* a = combat::animatorOf(Axeman.get())) a->setEnabled(true);
        }
        if (minimapicon) world().destroy(*minimapicon, 2.0f);
        setActiveIfThere(walkactive2, false);
        if (GameObject* walk = walkactive.get()) {
            combat::enable<BoxCollider>(walk, false);
            // Axeman_Walk sends the gangster after the player again after a delay. Stopping its
            // sequences as well as disabling it keeps a resume that is already waiting from
            // setting the dead body in motion.
            if (auto* away = walk->getComponent<Axeman_Walk>()) {
                away->setEnabled(false);
                away->stopAllSequences();
            }
            walk->setActive(false);
        }
        startSequence("Animoff2", Animoff2());
        Destroycounter::count += 1;
        combat::traceEnemy(*this, "die");
    }
}

// A tenth of a second after the death hit, the animator, the facing and the chase are switched off
// once more before the death state is requested, so whatever came back on in between doesn't
// outlast it.
Sequence GangstersHit_counter::Animoff2() {
    co_await seconds(0.1f);
    GameObject* body = Gangster.get();
    if (Animator* a = combat::animatorOf(body)) a->setEnabled(false);
    combat::enable<lookatplayer>(body, false);
    combat::enable<thegoal>(body, false);
    combat::play(body, "sword_and_shield_death");
}

// --- DeathCivilian -----------------------------------------------------------------------------------------

void DeathCivilian::onCollisionEnter(const Collision& collision) {
    reached(combat::hitObject(collision));
}

void DeathCivilian::onTriggerEnter(Collider& other) {
    reached(other.gameObject());
}

// dead_ lets only the first contact through; a fighter that keeps touching the civilian can't
// start EndGame twice.
void DeathCivilian::reached(const GameObject& other) {
    if (dead_ || !oneOf(other.name(), kCivilianKillers)) return;
    dead_ = true;
    combat::play(&gameObject(), "zombie_death");
    combat::enable<thegoal>(&gameObject(), false);
    startSequence("EndGame", EndGame());
}

Sequence DeathCivilian::EndGame() {
    co_await seconds(2.0f);
    // By now the death animation has had 2 s to play; switching the animator off holds its pose.
    if (Animator* a = combat::animatorOf(&gameObject())) a->setEnabled(false);
    openWithRobotHidden(*this, Maincam, [](GameDialogs& d) { d.Dia_Failed(); });
    // The dialog controller lives on Maincam: it goes off behind the open dialog, as the level scripts have
    // it, but the dialog itself is on the heads-up canvas and stays.
    setActiveIfThere(Maincam, false);
    Destroycounter::count = 0;
}

// --- EnemyConnter ------------------------------------------------------------------------------------------

void EnemyConnter::update() {
    if (win) return;
    // Switched-off enemies count as gone, so they needn't be destroyed. A scene without any object
    // tagged "Enemy" succeeds on the first update.
    for (GameObject* enemy : world().findAllWithTag("Enemy"))
        if (enemy->activeInHierarchy()) return;
    if (GameObject* player = world().findWithTag("Player")) combat::enable<AudioSource>(player, false);
    startSequence("Success", Success(2.0f));
    // Set in the same frame in which Success starts, so the next update returns early and the
    // sequence starts once.
    win = true;
}

Sequence EnemyConnter::Success(float t) {
    co_await seconds(t);
    if (GameObject* camera = world().find(kMainCameraName)) {
        if (auto* dialogs = camera->getComponent<GameDialogs>()) dialogs->Dia_Success();
    }
}

// --- EnemyHealth -------------------------------------------------------------------------------------------

void EnemyHealth::start() {
    // Fills the bar only if none was assigned. With no child either it stays null, and giveDamage
    // then does nothing.
    if (!healthBar && transform().childCount() > 0) healthBar = &transform().child(0);
}

void EnemyHealth::giveDamage(float dmg) {
    if (!healthBar) return;
    Transform& bar = *healthBar;
    const Vec3 scale = bar.localScale();
    // Meant to be called every frame: with dmg 10 and Health 50, a frame of 0.02 s takes 0.004,
    // which is 0.2 per second, so a full bar lasts 5 s at any frame rate.
    float x = scale.x - time().frameTime() * dmg / Health;
    if (x <= 0.0f) {
        gameObject().setActive(false);
        if (explosionFabs) world().instantiate(explosionFabs, transform().position(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The object is switched off, not destroyed, so the bar is refilled for the case that it
        // is switched on again.
        x = 1.0f;
    }
    bar.setLocalScale({x, scale.y, 0.0f});
}

// --- ResultDialogOpener ------------------------------------------------------------------------------------

void ResultDialogOpener::onEnable() {
    // Enabling the object is the trigger, so each switch-on opens the dialog again. Without
    // GameDialogs nothing opens.
    GameDialogs* dialogs = findGameDialogs(*this, success ? "Dia_Success" : "Dia_Failed");
    if (!dialogs) return;
    if (success)
        dialogs->Dia_Success();
    else
        dialogs->Dia_Failed();
}

}  // namespace steelshift
