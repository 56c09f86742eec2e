#pragma once
// The player's on-foot attacks and the shot machinery enemies reuse: the attack buttons (two punches and a
// gun), the shot spawners, the movers and impact behaviours on shot templates, and the small launchers of
// single scenes (rocket keys and buttons, the turret, the muzzle-flash gun, the automatic bolt gun).
//
// A gun is switched on and off by enabling and disabling its spawner (Mover, playerfiremover).

#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/engine.hpp"

namespace steelshift {

class AudioSource;
class Light;
class LineRenderer;
class Rigidbody;
class Text;

/// The on-foot attack buttons: Attack1 and Attack2 punch, shootgun fires the "Fireplayer" gun for 1.3 s.
/// Each swaps the "char_shadow_child" animator for the "OnlyFireplayer" fighting animator for a while.
class Shoot : public Behaviour {
public:
    Ref<GameObject> firebutton;   ///< the gun button
    Ref<GameObject> firebutton2;  ///< its "busy" stand-in while the gun works
    Ref<GameObject> punch1;       ///< hit volume (capsule collider, audio source)
    Ref<GameObject> punch2;
    Ref<GameObject> punchButton1;  ///< the punch button
    Ref<GameObject> punchButton2;  ///< its follow-up replacement for 0.6 s
    AudioClipRef shootsound;

    void Attack1();
    void Attack2();
    void shootgun();
    void shootgunRelease();

private:
    void punch(std::string_view state, bool both);
    Sequence Attack1off();
    Sequence shotDelay();
    Sequence fireanimoffdelay();
    Sequence fireoffDelay();
};

/// Creates a copy of `shot` at `shotspawn` every `firerate` seconds of game time while enabled. `Mover`
/// also flashes `fireparticle` for 0.2 s per shot; `playerfiremover` shows no flash.
template <bool Flash>
class ShotSpawner : public Behaviour {
public:
    Prefab shot;
    Ref<Transform> shotspawn;
    Ref<GameObject> fireparticle;
    float firerate = 0.5f;
    double nextfire = 0.0;

    void update() override;

private:
    Sequence flashOff();
};
using playerfiremover = ShotSpawner<false>;
using Mover = ShotSpawner<true>;
extern template class ShotSpawner<false>;
extern template class ShotSpawner<true>;

/// Moves 0.8 × frame time along its forward axis; gone in the first frame 2 s of real time after its first.
class Bullet : public Behaviour {
public:
    double startTime = 0.0;
    void start() override;
    void update() override;
};

/// Moves `speed` × frame time along its forward axis; gone 6 s after its first frame.
class Newfiremover : public Behaviour {
public:
    float speed = 40.0f;
    void start() override;
    void update() override;
};

/// Moves `speed` × frame time along its own x axis; gone 4 s after its first frame.
class Mover2 : public Behaviour {
public:
    float speed = 40.0f;
    void start() override;
    void update() override;
};

/// Gives its rigid body the velocity forward × `Speed` when created.
class Mover1 : public Behaviour {
public:
    float Speed = 40.0f;
    Ref<Rigidbody> rb;
    void awake() override;
};

/// Gone at its first collision (the template's physics moves it).
class Boltdestroy : public Behaviour {
public:
    void onCollisionEnter(const Collision& collision) override;
};

/// The impact of a shot: blood on the player and the first two gunmen, an explosion on "Car1_fire" and on
/// untagged objects (BulletDestroy only); the shot goes.
template <bool Explodes>
class ShotImpact : public Behaviour {
public:
    Prefab explosion;
    Prefab blood;
    void onCollisionEnter(const Collision& collision) override;
};
using player_bulletdestroy = ShotImpact<false>;
using BulletDestroy = ShotImpact<true>;
extern template class ShotImpact<false>;
extern template class ShotImpact<true>;

/// Rockets on the Space key, fired in the physics step: one per press while `rocketNo` lasts (100).
class FireTry : public Behaviour {
public:
    Prefab bulletPrefab;
    Ref<AudioSource> FireAudio;
    int rocketNo = 100;
    Ref<Text> RocketNoText;
    /// Notes a press: a frame without a physics step would lose it, so the next step fires it.
    void update() override;
    void fixedUpdate() override;

private:
    void notePress();
    bool pressed_ = false;
    std::int64_t seenFrame_ = -1;  // the frame whose press is noted
};

/// Big missiles on a button: `Fire` works like FireTry's shot while `BigMisleno` lasts (2).
class BigMussileFire : public Behaviour {
public:
    Prefab BigMissilePrefab;
    Ref<AudioSource> FireAudio;
    int BigMisleno = 2;
    Ref<Text> BulletNoText;
    void Fire();
};

/// Fires a rocket at most once per `delay` seconds while the primary pointer button is held, walking its 16
/// spawn points in a cycle.
class TurretController : public Behaviour {
public:
    static constexpr int kSpawnPoints = 16;
    Prefab rocket;
    std::vector<Ref<Transform>> rocketSpawn;
    float rocketSpeed = 2000.0f;
    float delay = 1.0f;
    float nextFire = 0.0f;
    int rocketIndex = 0;
    void update() override;
};

/// Turns `enemygun` to face `target` every frame.
class GunLookattarget : public Behaviour {
public:
    Ref<Transform> enemygun;
    Ref<Transform> target;
    void update() override;
};

/// The muzzle-flash gun: while the primary pointer button is held, a shot sound and a flash every `delay`
/// seconds, the flash shown for `delay` × `effectsDisplayTime`.
class GunController : public Behaviour {
public:
    Ref<AudioSource> audio;
    AudioClipRef shoot;
    Ref<GameObject> FireParticle;
    Ref<Light> fireLight;
    float delay = 0.2f;
    float fireTime = 0.0f;
    float effectsDisplayTime = 0.2f;
    void update() override;
};

/// The automatic bolt gun: a bolt (tagged "bolt") from `gunend` every `firerate` seconds while enabled.
class RayCasthit : public Behaviour {
public:
    float firerate = 0.25f;
    Ref<Transform> gunend;
    Prefab bolt;
    Ref<AudioSource> gunaudio;
    Ref<LineRenderer> laserline;
    float shotduration = 0.07f;
    double nextfire = 0.0;
    void update() override;

private:
    Sequence shotEffect();
};

}  // namespace steelshift
