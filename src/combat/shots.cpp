/*
 * Produces the player's punches and gunfire, spawns shots, moves them and ends them. Shoot finds
 * its animators and gun by scene tag, hands the body from the ordinary animator to the fight
 * animator, and relies on its timed sequences to hand it back and disarm the volumes. The spawners
 * and launchers create prefabs at a point, each with its own timer or count. The movers carry an
 * object along, some with a fixed lifetime, while the impact behaviours remove it on its first
 * collision.
 */
#include "combat/shots.hpp"

#include <string>

#include "combat/enemy_movement.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/graphics.hpp"

namespace steelshift {

namespace {

Animator* taggedAnimator(World& w, std::string_view tag) {
    return combat::animatorOf(w.findWithTag(tag));
}

// A missing object or animator is skipped silently, so the punch and shot methods still run in a
// scene that lacks one of the tags.
void enableAnimator(World& w, std::string_view tag, bool on) {
    if (Animator* a = taggedAnimator(w, tag)) a->setEnabled(on);
}

void setPunchCapsule(const Ref<GameObject>& volume, bool on) {
    combat::enable<CapsuleCollider>(volume, on);
}

// The "Fireplayer" gun's spawner and audio source.
void setPlayerGun(World& w, bool on) {
    GameObject* gun = w.findWithTag("Fireplayer");
    combat::enable<playerfiremover>(gun, on);
    combat::enable<AudioSource>(gun, on);
}

}  // namespace

// --- Shoot
// ---------------------------------------------------------------------------------------------------

void Shoot::punch(std::string_view state, bool both) {
    World& w = world();
    // The two animators take turns: the ordinary one goes off before the fight one comes on, and
    // Attack1off swaps them back.
    enableAnimator(w, "char_shadow_child", false);
    if (Animator* fight = taggedAnimator(w, "OnlyFireplayer")) {
        fight->play(state, 0.0f);
        fight->setEnabled(true);
        // Rewinds to the first frame, so a punch starts from its beginning even if the last one
        // was cut off part-way.
        fight->setNormalisedTime(0.0f);
    }
    if (both) setPunchCapsule(punch2, true);
    setPunchCapsule(punch1, true);
    if (both) {
        // A double punch sounds only from the second volume; a single one uses the first, whose
        // source is enabled before it plays.
        if (AudioSource* s = punch2 ? punch2->getComponent<AudioSource>() : nullptr) s->play();
    } else if (AudioSource* s = punch1 ? punch1->getComponent<AudioSource>() : nullptr) {
        s->setEnabled(true);
        s->play();
    }
    combat::setActive(punchButton1, false);
    combat::setActive(punchButton2, true);
    startSequence("Attack1off", Attack1off());
}

void Shoot::Attack1() {
    // The state numbers run opposite to the method numbers: this single punch plays "melle2" and
    // the double one "melle1".
    punch("melle2", false);
}

void Shoot::Attack2() {
    punch("melle1", true);
}

// The volumes can hit for 0.6 s. Both are switched off whichever attack armed them, so one
// sequence serves Attack1 and Attack2.
Sequence Shoot::Attack1off() {
    co_await seconds(0.6f);
    World& w = world();
    enableAnimator(w, "char_shadow_child", true);
    enableAnimator(w, "OnlyFireplayer", false);
    setPunchCapsule(punch1, false);
    setPunchCapsule(punch2, false);
    combat::setActive(punchButton1, true);
    combat::setActive(punchButton2, false);
}

// Starts a chain of three sequences: the gun comes on at 0.4 s, the ordinary animator returns at
// 1.6 s, and the gun goes off and the first button returns at 1.7 s. Unlike punch, it names no
// state and rewinds the one the fight animator is in.
void Shoot::shootgun() {
    World& w = world();
    enableAnimator(w, "char_shadow_child", false);
    if (Animator* fight = taggedAnimator(w, "OnlyFireplayer")) {
        fight->setEnabled(true);
        fight->setNormalisedTime(0.0f);
    }
    combat::setActive(firebutton, false);
    combat::setActive(firebutton2, true);
    startSequence("shotDelay", shotDelay());
}

Sequence Shoot::shotDelay() {
    co_await seconds(0.4f);
    if (GameObject* gun = world().findWithTag("Fireplayer")) {
        combat::enable<playerfiremover>(gun, true);
        if (AudioSource* source = gun->getComponent<AudioSource>()) {
            // fireoffDelay leaves the source disabled after every shot, so it has to be enabled
            // before the sound can play.
            source->setEnabled(true);
            if (shootsound) source->playOneShot(shootsound);
        }
    }
    startSequence("fireanimoffdelay", fireanimoffdelay());
}

Sequence Shoot::fireanimoffdelay() {
    co_await seconds(1.2f);
    enableAnimator(world(), "char_shadow_child", true);
    enableAnimator(world(), "OnlyFireplayer", false);
    startSequence("fireoffDelay", fireoffDelay());
}

Sequence Shoot::fireoffDelay() {
    co_await seconds(0.1f);
    setPlayerGun(world(), false);
    combat::setActive(firebutton, true);
    combat::setActive(firebutton2, false);
}

// Stops only the spawner. The running sequences are not cancelled and still restore the animators
// and the buttons.
void Shoot::shootgunRelease() {
    combat::enable<playerfiremover>(world().findWithTag("Fireplayer"), false);
}

// --- shot spawners
// ---------------------------------------------------------------------------------------------

template <bool Flash>
void ShotSpawner<Flash>::update() {
    if (time().now() <= nextfire) return;
    // firerate is the pause between shots in seconds, so a larger value fires more slowly: at 0.5,
    // a shot at 10.0 allows the next one after 10.5. The time advances even when no spawn point is
    // set.
    nextfire = time().now() + firerate;
    if (Transform* at = shotspawn.get()) world().instantiate(shot, at->position(), at->rotation());
    if constexpr (Flash) {
        if (fireparticle) {
            fireparticle->setActive(true);
            startSequence("flashOff", flashOff());
        }
    }
}

template <bool Flash>
Sequence ShotSpawner<Flash>::flashOff() {
    co_await seconds(0.2f);
    combat::setActive(fireparticle, false);
}

// The template bodies are in a source file, so other files can link only the variants instantiated
// here.
template class ShotSpawner<false>;
template class ShotSpawner<true>;

// --- shot movers
// -----------------------------------------------------------------------------------------------

void Bullet::start() {
    // Taken from the same clock that update reads; using now() in one of the two places would
    // compare different clocks.
    startTime = time().realNow();
}

void Bullet::update() {
    if (time().realNow() - startTime >= 2.0) {
        world().destroy(gameObject());
        return;
    }
    // Scaled by frame time, so the speed is 0.8 units per second at any frame rate: a frame of
    // 0.02 s moves it 0.016.
    transform().translate(kForward * (0.8f * time().frameTime()));
}

void Newfiremover::start() {
    // Sets the longest lifetime in advance, so a shot that hits nothing still disappears; Mover2
    // does the same with 4 s.
    world().destroy(gameObject(), 6.0f);
}

void Newfiremover::update() {
    transform().translate(kForward * (speed * time().frameTime()));
}

void Mover2::start() {
    world().destroy(gameObject(), 4.0f);
}

void Mover2::update() {
    // Travels along kRight, not kForward as the movers above do, so a prefab needs an orientation
    // that suits this mover.
    transform().translate(kRight * (speed * time().frameTime()));
}

void Mover1::awake() {
    // An assigned body takes precedence over the object's own. The velocity is set once, so
    // changing Speed after awake has no effect, and physics carries the shot from there.
    if (!rb) rb = gameObject().getComponent<Rigidbody>();
    if (Rigidbody* body = rb.get()) body->setVelocity(transform().forward() * Speed);
}

void Boltdestroy::onCollisionEnter(const Collision&) {
    world().destroy(gameObject());
}

template <bool Explodes>
void ShotImpact<Explodes>::onCollisionEnter(const Collision& collision) {
    // Blood and explosion are decided separately, and blood goes by tag for gangsters. Whatever
    // was hit, the shot is destroyed at the end, after the effects have used the contact.
    const GameObject& other = combat::hitObject(collision);
    if (combat::isPlayer(other) || other.compareTag("Gangster1_Fire") || other.compareTag("Gangster2_Fire"))
        combat::spawnAtContact(world(), blood, collision);
    if constexpr (Explodes) {
        if (other.name() == "Car1_fire" || other.tag().empty())
            combat::spawnAtContact(world(), explosion, collision);
    }
    world().destroy(gameObject());
}

template class ShotImpact<false>;
template class ShotImpact<true>;

// --- launchers
// -------------------------------------------------------------------------------------------------

namespace {

// One rocket off the count: shown while the count lasts, nothing below zero.
void launch(Behaviour& from, const Prefab& rocket, const Ref<AudioSource>& sound, int& count,
            const Ref<Text>& readout) {
    // Lowered before the test, so a count of 2 gives two launches, with readouts 1 and 0; the
    // third call reaches -1 and returns. The reference changes the caller's own field.
    --count;
    if (count < 0) return;
    if (Text* text = readout.get()) text->text = std::to_string(count);
    if (AudioSource* s = sound.get())
        if (s->clip()) s->playOneShot(s->clip());
    const Transform& at = from.transform();
    from.world().instantiate(rocket, at.position(), at.rotation());
}

}  // namespace

void FireTry::notePress() {
    // Both update and fixedUpdate call this, and one frame may hold several fixed steps that all
    // see the same key press. Remembering the frame number makes it count once.
    if (!input().keyDown(Key::Space) || seenFrame_ == time().frame()) return;
    seenFrame_ = time().frame();
    pressed_ = true;
}

void FireTry::update() {
    // Catches presses in frames that have no fixed step; pressed_ keeps them until the next one.
    notePress();
}

void FireTry::fixedUpdate() {
    notePress();
    if (!pressed_) return;
    // Cleared before launching, so later fixed steps don't repeat the rocket. Two presses between
    // fixed steps still give one.
    pressed_ = false;
    launch(*this, bulletPrefab, FireAudio, rocketNo, RocketNoText);
}

void BigMussileFire::Fire() {
    launch(*this, BigMissilePrefab, FireAudio, BigMisleno, BulletNoText);
}

void TurretController::update() {
    // Despite its name, nextFire holds the time since the last shot, so holding the button fires
    // once it exceeds delay.
    nextFire += time().frameTime();
    if (!input().pointerButton(0) || nextFire <= delay) return;
    // Wraps at the fixed limit or at the list's real size, whichever is smaller, so the index
    // stays inside the list. An empty list is caught just below.
    if (rocketIndex >= kSpawnPoints || rocketIndex >= static_cast<int>(rocketSpawn.size())) rocketIndex = 0;
    nextFire = 0.0f;
    Transform* at = rocketSpawn.empty() ? nullptr : rocketSpawn[static_cast<std::size_t>(rocketIndex)].get();
    if (at) {
        GameObject& copy = world().instantiate(rocket);
        copy.transform().setPosition(at->position());
        if (Rigidbody* body = copy.getComponent<Rigidbody>())
            body->addForce(Vec3(-1.0f, 0.0f, 0.0f) * rocketSpeed * time().frameTime());
    }
    // Advances even if the slot was unset, so an empty slot costs one shot but doesn't block the
    // points after it.
    ++rocketIndex;
}

void GunLookattarget::update() {
    Transform* gun = enemygun.get();
    Transform* at = target.get();
    // Skipped when the two points nearly coincide, because there is no direction to look in at
    // zero distance.
    if (gun && at && glm::length(at->position() - gun->position()) > 1e-4f) gun->lookAt(*at);
}

void GunController::update() {
    fireTime += time().frameTime();
    if (!input().pointerButton(0)) return;
    // Plays sound, particles and light only; no projectile is created here.
    if (fireTime > delay) {
        fireTime = 0.0f;
        if (AudioSource* s = audio.get())
            if (shoot) s->playOneShot(shoot);
        combat::setActive(FireParticle, true);
        if (Light* l = fireLight.get()) l->setEnabled(true);
    }
    // effectsDisplayTime is a fraction of delay: with delay 0.5 and a fraction of 0.2, the effects
    // of a held button end 0.1 s after each shot.
    if (fireTime >= delay * effectsDisplayTime) {
        combat::setActive(FireParticle, false);
        if (Light* l = fireLight.get()) l->setEnabled(false);
    }
}

void RayCasthit::update() {
    if (time().now() <= nextfire) return;
    nextfire = time().now() + firerate;
    Transform* end = gunend.get();
    if (!end) return;
    world().instantiate(bolt, end->position(), end->rotation());
    startSequence("shotEffect", shotEffect());
    if (LineRenderer* line = laserline.get()) {
        // A line without positions has no index 0 to set, so it gets two first. Only the start
        // follows the gun's end; the other point is left as it is.
        if (line->positionCount() < 1) line->setPositionCount(2);
        line->setPosition(0, end->position());
    }
}

Sequence RayCasthit::shotEffect() {
    if (AudioSource* s = gunaudio.get()) s->play();
    co_await seconds(shotduration);
}

}  // namespace steelshift
