#pragma once
// What the runner collects on a course and what it does: coins (`CoinsGet`), the coin magnet (`magnet`),
// keys (`Keys`), chest pickups (`Magicbox`), the flight and bonus power-ups (`JetPack`, picked by the name of
// its object), the milk stop and the swimming stretch (`Milkpoint`), and their small companions: the
// countdown dials of the power-up bars, the spinning pickups and the jetpack's exhaust.
//
// Every pickup answers the runner body (tagged "Player") entering its trigger, plays the prize sound (the
// audio source of the object tagged "Get_Prize") and usually flashes its effect: `GetParticles` on, off
// again 0.3 s later.
//
// JetPack by object name:
//   "Jetpack"        take off at speed 33 for the jet bar's time (JetOff lands)
//   "JetUpoff"       a trigger at flight height: the runner holds its height there
//   "Parachute"      a slow rise with the parachute camera; "Parachuteoff" holds the height, "Parachuteoff1"
//                    lets it down and lands 3.5 s later
//   "JumpSpring"     take off; "springjumpoff" ends the rise
//   "TwoX", "FiveX"  the score counts double or fivefold for the score bar's time
//   "Shoes"          the high jump for the jet bar's time
// A power-up lasts the `time` of the countdown dial on its bar object.

#include <string_view>

#include "platform/core/engine.hpp"

namespace steelshift {

class Image;
class Renderer;

/// Tag of the object whose audio source plays the prize sound.
inline constexpr std::string_view kPrizeSoundTag = "Get_Prize";
/// Name of the zone around the runner that pulls coins in while a magnet lasts.
inline constexpr std::string_view kMagnetZoneName = "magnet collider";
/// Seconds a pickup's flash lasts.
inline constexpr float kFlashSeconds = 0.3f;
/// Seconds until a taken coin (or a chest) is back at its place.
inline constexpr float kCoinReturnSeconds = 10.0f;

/// A power-up bar's countdown dial: the fill runs from 1 to 0 in `time` seconds. One class per known name
/// (`magnetbar`, `scoremultiplier`).
template <int Variant>
class CountdownDial : public Behaviour {
public:
    Ref<Image> circularSilder;
    float time = 10.0f;  ///< seconds: how long the power-up of this bar lasts

    void start() override;
    void update() override;
};
using magnetbar = CountdownDial<0>;
using scoremultiplier = CountdownDial<1>;
extern template class CountdownDial<0>;
extern template class CountdownDial<1>;

/// The countdown dial on `bar` (a magnetbar or a scoremultiplier), or null.
Behaviour* barDial(GameObject* bar);
/// How long the power-up of `bar` lasts: its dial's `time` (0 without a dial).
float barSeconds(GameObject* bar);

/// One coin of the course.
class CoinsGet : public Behaviour {
public:
    Vec3 CoinPos{0.0f};                  ///< where it stands, taken before its first frame
    bool Getcoin = false;                ///< taken, and not back yet
    float Pdistance = 120.0f;            ///< drawn only this near the runner
    Ref<GameObject> PlayerCoinparticle;  ///< the pick-up sparkle

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    void collected();
    void pulled();
    void showMesh(bool on);
    Sequence coinFalse();
    Sequence cointrue();
    Sequence PlaerCoinFalse();
    Sequence magnetcoinfalse();

    Ref<Renderer> mesh_;  // the coin's look, found once
};

/// Spins its object about its up axis at `speed` degrees per second.
class CoinRotation : public Behaviour {
public:
    float speed = 180.0f;
    void update() override;
};

/// The coin magnet pickup: while its bar lasts, the zone around the runner pulls the coins in.
class magnet : public Behaviour {
public:
    float speed = 3.0f;            ///< degrees per frame
    Ref<GameObject> playermagnet;  ///< the magnet shown on the runner
    Ref<GameObject> magnetcollider;
    Ref<GameObject> magbar;  ///< the magnet's bar (its magnetbar dial sets how long it lasts)
    Ref<GameObject> GetParticles;
    Ref<Image> circularSilder;

    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    Sequence magcolliderfalse();
};

/// Spins a magnet model: about x when named "magnet", about y when named "OutMagnet".
class MagnetRoter : public Behaviour {
public:
    float speed = 180.0f;
    void update() override;
};

/// A key: one more stored key.
class Keys : public Behaviour {
public:
    Ref<GameObject> GetParticles;
    Ref<GameObject> key;  ///< the key model
    void onTriggerEnter(Collider& other) override;

private:
    Sequence getParticletrue();
};

/// A chest on the course: its button comes on; "500magicbox" earns the chest bonus at the end.
class Magicbox : public Behaviour {
public:
    Ref<GameObject> GetParticles;
    Ref<GameObject> magicbutton;
    Ref<GameObject> magicboxx;  ///< the chest model
    void onTriggerEnter(Collider& other) override;

private:
    Sequence magicboxtrue();
};

/// The flight and bonus power-ups (see the top of this file).
class JetPack : public Behaviour {
public:
    Ref<GameObject> Player_WithoutJet;  ///< the runner model without the jetpack
    Ref<GameObject> JetPlayer;          ///< the runner model with it
    Ref<GameObject> jetbar;             ///< bar of the jetpack and the shoes
    Ref<GameObject> towxbar;            ///< bar of the score multipliers
    Ref<GameObject> Coinsjet;           ///< a trail of coins in the air
    Ref<GameObject> Enemy;              ///< the chaser
    Ref<GameObject> playeranimCon;      ///< the control object (SwatControllertest)
    Ref<GameObject> GetParticles;
    Ref<GameObject> MainCam;  ///< camera with the vehicle camera controller
    Ref<GameObject> parachutecam1;
    Ref<GameObject> parachutecam2;
    Ref<GameObject> parachute;  ///< the parachute pickup's model
    Ref<Image> circularSilder;  ///< the bar's dial, reset to full
    float PlayerSpeed = 0.0f;   ///< the runner's forward speed at take-off

    void onTriggerEnter(Collider& other) override;

private:
    void jetpack();
    void takeOff(float rise, float upSpeed);
    void holdHeight();
    void parachuteOn();
    void parachuteoff1();
    void scoreBonus(float factor);
    void shoes();
    void barOn(const Ref<GameObject>& bar);
    void barOff(const Ref<GameObject>& bar);
    void flash();
    void fixCamera(const Ref<GameObject>& at);
    void runAgain();
    void controllerOn(bool on);
    void push(float amount);

    Sequence JetOff();
    Sequence downoff();
    Sequence meshtrue();
    Sequence parachuteOff();
    Sequence towxOff();
    Sequence Shoesfalse();
};

/// The jetpack's exhaust: three pairs of flames take turns, `Timee` seconds each. One class per known name
/// (`JetSmoke`, `SmokeJet`).
template <int Variant>
class ExhaustCycle : public Behaviour {
public:
    Ref<GameObject> L1, L2, L3, R1, R2, R3;
    float Timee = 0.1f;

    void start() override;

private:
    Sequence cycle();
};
using JetSmoke = ExhaustCycle<0>;
using SmokeJet = ExhaustCycle<1>;
extern template class ExhaustCycle<0>;
extern template class ExhaustCycle<1>;

/// The milk stop (a solid object named "milkpoint": the runner sits down for a drink, 12 s) and the
/// swimming stretch (a trigger: slow, no jumps or slides).
class Milkpoint : public Behaviour {
public:
    Ref<GameObject> robot1;  ///< the model whose animator plays the stop's and the swim's states
    Ref<GameObject> milkcup;
    Ref<GameObject> partils;
    Ref<GameObject> MainCam;
    Ref<GameObject> milkcam;
    Ref<GameObject> fxdcam;
    Ref<GameObject> watereffct;
    Ref<GameObject> hawlingsound;
    float pspeed = 0.0f;  ///< the runner's speed before the stop or the swim

    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void play(std::string_view state);
    Sequence colliderrrtrue();
    Sequence hawling();
    Sequence eatsound();
    Sequence milkend();
};

/// Plays the prize sound (the audio source of the object tagged "Get_Prize").
void playPrizeSound(const Behaviour& self);
/// Puts the VehicleCamera of `camera` in its fixed mode at `at` and enables it (an orbit camera on it stops).
void fixCameraAt(GameObject* camera, GameObject* at);

}  // namespace steelshift
