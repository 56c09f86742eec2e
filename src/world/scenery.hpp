#pragma once
// The scenery's small behaviours: they make a course or a street move without being part of a mission's
// rules. Each reacts to its own object's callbacks (first frame, every frame, trigger enter or exit):
//   SkyCont                 the runner course's scenery group, by the course variant
//   TrainController         starts the trains (tr1 .. tr8) when the runner comes near
//   TrainMovers             rolls a train along its own z
//   EndTrain                the drop at the end of a train roof
//   BridgeColl, BridgeColliderUnload, BridgeBuilding, LoadCollider, LoadCollider2, BridgeLoader
//                           the bridge set pieces: switch between the copies of a bridge part by the name
//                           of what enters
//   ObjectRotation, ObjectRotate, BottleRotate   spinning props
//   SpinnerScript           a loading spinner (it un-pauses game time)
//   Objectscontroller, Objectscontrollertwo      props drawn only within 120 / 350 units of the runner
//   DestroyByTime, DestroyObject, DestroyByBoundary, DestroyByContact   props that go by themselves
//   Anim, AnimBro, NewBehaviourScript            play the default clip when a control asks
//   bridgeload, Particleahandler                 placeholders the scenes carry; they do nothing

#include <array>
#include <string_view>

#include "platform/core/engine.hpp"
#include "platform/core/prefab.hpp"
#include "shell/shared_statics.hpp"

namespace steelshift {

class Image;
class Renderer;

/// Tag of objects that bound the play area (DestroyByContact ignores them).
inline constexpr std::string_view kBoundaryTag = "Boundary";

/// The runner course's four scenery groups; `loadlevelno` (the course variant, 1 .. 4) picks one.
class SkyCont : public Behaviour, public SkyContStatics {
public:
    Ref<GameObject> L1contents;
    Ref<GameObject> L2contents;
    Ref<GameObject> L3contents;
    Ref<GameObject> L4contents;

    void start() override;
};

/// Rolls its object along its own z by `RunSpeed` units per second while enabled; nothing stops it.
class TrainMovers : public Behaviour {
public:
    float RunSpeed = 20.0f;
    void update() override;
};

/// When the runner enters: the movers of tr1 .. tr8 start, in that order.
class TrainController : public Behaviour {
public:
    std::array<Ref<GameObject>, 8> tr;  ///< tr1 .. tr8
    void onTriggerEnter(Collider& other) override;
};

/// The end of a train roof: the runner is pushed down at 12 units per second and its rise ends 0.4 s later.
class EndTrain : public Behaviour {
public:
    void onTriggerEnter(Collider& other) override;

private:
    Sequence downoff();
};

/// Where trucks reach the unloading point: a bridge part goes from carried to on the truck.
class BridgeColl : public Behaviour {
public:
    Ref<GameObject> BridgeOnTruck, Bridge2OnTruck, Bridge3OnTruck;
    Ref<GameObject> carriedBridge, carriedBridge2, carriedBridge3;
    Ref<GameObject> Up, Down, Left, Right;
    void onTriggerEnter(Collider& other) override;
};

/// Where soldiers take a part off the truck.
class BridgeColliderUnload : public Behaviour {
public:
    Ref<GameObject> BridgeOnTruck, Bridge2OnTruck, Bridge3OnTruck;
    Ref<GameObject> carriedBridge, carriedBridge2, carriedBridge3;
    void onTriggerEnter(Collider& other) override;
};

/// Where soldiers lay a part: the built bridge grows; after the third part the builders appear.
class BridgeBuilding : public Behaviour {
public:
    Ref<GameObject> BridgeOnHead, Bridge2OnHead, Bridge3OnHead;
    Ref<GameObject> ConstructedBridge1, ConstructedBridge2, ConstructedBridge3;
    Ref<GameObject> Soldier3, Soldier4, Soldier5, Soldier6;
    Ref<GameObject> BridgeBuilder1, BridgeBuilder2, BridgeBuilder3;
    Ref<GameObject> ControllEnableLeft, ControllEnableRight, ControllEnableForward, ControllEnableBack;
    Ref<GameObject> CESoldierObject;
    void onTriggerEnter(Collider& other) override;
};

/// "Bridge Black" picks up its part.
class LoadCollider : public Behaviour {
public:
    Ref<GameObject> BridgeOnHead, BridgeOnGround;
    void onTriggerEnter(Collider& other) override;
};

/// "SecondLoaderW" picks up its part.
class LoadCollider2 : public Behaviour {
public:
    Ref<GameObject> BridgeOnHeadW, BridgeOnGround;
    void onTriggerEnter(Collider& other) override;
};

/// Anything entering shows `br1`.
class BridgeLoader : public Behaviour {
public:
    Ref<GameObject> br1;
    void onTriggerEnter(Collider& other) override;
};

/// Spins about its own x, y and z (those set, in that order) at `speed` degrees per second; an object named
/// "Bullet" spins at 500.
class ObjectRotation : public Behaviour {
public:
    float speed = 90.0f;
    bool x = false, y = true, z = false;
    void start() override;
    void update() override;
};

/// Turns by fixed degrees every frame (so faster at higher frame rates).
class ObjectRotate : public Behaviour {
public:
    float xRotation = 12.0f, yRotation = 12.0f, zRotation = 0.0f;
    void update() override;
};

/// Turns about its own y at 200 degrees per second.
class BottleRotate : public Behaviour {
public:
    void update() override;
};

/// A loading spinner: its fill goes round once in `time` seconds. Shown, it sets game time running.
class SpinnerScript : public Behaviour {
public:
    Ref<Image> circularSilder;
    float time = 1.0f;
    void start() override;
    void update() override;
};

/// A prop whose renderer shows only within `Distance` units of the runner (`Pdistance` from the first frame
/// on): one class per distance, so each known class is found by its own name.
template <int Distance>
class NearOnly : public Behaviour {
public:
    float Pdistance = static_cast<float>(Distance);
    void start() override;
    void update() override;

private:
    Ref<Renderer> renderer_;
};
using Objectscontroller = NearOnly<120>;
using Objectscontrollertwo = NearOnly<350>;
extern template class NearOnly<120>;
extern template class NearOnly<350>;

/// Destroys its own object `LifeTime` seconds after its first frame.
class DestroyByTime : public Behaviour {
public:
    float LifeTime = 2.0f;
    void start() override;
};

/// Destroys its own object `lifeTime` seconds after its first frame.
class DestroyObject : public Behaviour {
public:
    float lifeTime = 2.0f;
    void start() override;
};

/// Whatever leaves its volume is destroyed.
class DestroyByBoundary : public Behaviour {
public:
    void onTriggerExit(Collider& other) override;
};

/// Blows up on contact: an explosion where it stands (and one where the runner was, who goes too); a
/// "Boundary" object touches it harmlessly.
class DestroyByContact : public Behaviour {
public:
    Prefab Explosions;
    Prefab PlayerExplosions;
    void onTriggerEnter(Collider& other) override;
};

/// Plays the default clip of its object's legacy animation, when a control or an animation event asks.
/// `Variant` keeps the three known classes apart.
template <int Variant>
class PlayDefaultClip : public Behaviour {
public:
    void play();
};
using Anim = PlayDefaultClip<0>;
using AnimBro = PlayDefaultClip<1>;
using NewBehaviourScript = PlayDefaultClip<2>;
extern template class PlayDefaultClip<0>;
extern template class PlayDefaultClip<1>;
extern template class PlayDefaultClip<2>;

/// Placeholders the scenes carry.
class bridgeload : public Behaviour {};
class Particleahandler : public Behaviour {};

}  // namespace steelshift
