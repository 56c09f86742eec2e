#pragma once
// The civilians of the on-foot missions: passers-by who walk their paths (CharterScript, or its twin
// Charter2), stop when the player bumps into them and walk on once the player leaves them, a civilian who
// flees with gangsters after it, salesmen who leave the street through a doorway, and the twin swaps that
// hand a walker over to another copy of itself at certain volumes. None of them stores progress or ends a
// mission (DeathCivilian, in kill_counting, is the one that does).
//
// They live beside the enemies because they walk with the enemies' walkers (CharterScript, thegoal).

#include <string_view>

#include "combat/enemy_movement.hpp"
#include "platform/core/engine.hpp"

namespace steelshift {

class Animator;
class Collider;
struct Collision;

/// On a walking civilian: the player's body bumping into it stops it (animator bool "Ignore" true) and
/// shows its walk-on volume; 10 s later it turns to 270° and takes a step, still off its path.
class Civiliancontroller : public Behaviour {
public:
    Ref<GameObject> walkactive;
    Ref<Animator> anim;
    void start() override;
    void onCollisionEnter(const Collision& collision) override;

private:
    Sequence stopanim();
};

/// On a civilian's walk-on volume (a child of the civilian): the player leaving it sends the civilian on
/// along its path and cancels its pending turn; the volume goes off.
class Walkactive : public Behaviour {
public:
    Ref<Animator> anim;
    void onTriggerExit(Collider& other) override;
};

/// The player leaving this volume switches `WalkActive` on.
class ShowWalkActive : public Behaviour {
public:
    Ref<GameObject> WalkActive;
    void onTriggerExit(Collider& other) override;
};

/// The player entering this volume sets `civilian` running and both gangsters after it; once.
class RunCivilian : public Behaviour {
public:
    Ref<GameObject> civilian;
    Ref<GameObject> gangster1, gangster2;
    Ref<GameObject> checkpoint;
    Ref<Transform> civilianT;
    void onTriggerEnter(Collider& other) override;
};

/// A doorway salesmen walk into: the heads-up display is cleared when the scene starts and comes back when
/// "Model_M_Salesman1" .. "Model_M_Salesman4" enter (that salesman goes off; the first also takes the
/// enter button).
class CivilianOnHit : public Behaviour {
public:
    Ref<GameObject> civilian1, civilian2, civilian3, civilian4;
    Ref<GameObject> gameControls;  ///< kept as the levels give it; nothing reads it
    Ref<GameObject> Enterbutton;
    void start() override;
    void onTriggerEnter(Collider& other) override;
};

/// The patrol walker's twin, step for step.
class Charter2 : public CharterScript {};

/// One row of the twin swaps: entering N1 switches A off and B on, N2 the other way round.
struct TwinSwapNames {
    std::string_view n1, n2;
};
/// A twin-swap volume: two objects, one walking at a time.
template <const TwinSwapNames& Names>
class TwinSwap : public Behaviour {
public:
    Ref<GameObject> A, B;
    void onTriggerEnter(Collider& other) override;
};
inline constexpr TwinSwapNames kCivilian1Twins{"Civilian5", "Civilian_Male01-2"};
inline constexpr TwinSwapNames kCivilian3Twins{"Civilian_Male03", "Civilian_Male03-2"};
inline constexpr TwinSwapNames kSecurityTwins{"Security_officer_Male01", "Security_officer_Male02"};
inline constexpr TwinSwapNames kSalesmanTwins{"Model_M_Salesman", "Model_M_Salesman2"};
inline constexpr TwinSwapNames kMotherTwins{"Civilian_Mother", "Civilian_Mother2"};
inline constexpr TwinSwapNames kMale4Twins{"Civilian40", "Civilian4"};
using Civilian1Colliders = TwinSwap<kCivilian1Twins>;       ///< A Civilian1, B Civilian2
using Civilian3Colliders = TwinSwap<kCivilian3Twins>;       ///< A Civilian1, B Civilian2
using CivSecurityColliders = TwinSwap<kSecurityTwins>;      ///< A Officer1, B Officer2
using SalesmanCollider = TwinSwap<kSalesmanTwins>;          ///< A Saleman1, B Saleman2
using MotherColliders = TwinSwap<kMotherTwins>;             ///< A Mother1, B Mother2
using Male4Colliders = TwinSwap<kMale4Twins>;               ///< A Male1, B Male2
extern template class TwinSwap<kCivilian1Twins>;
extern template class TwinSwap<kCivilian3Twins>;
extern template class TwinSwap<kSecurityTwins>;
extern template class TwinSwap<kSalesmanTwins>;
extern template class TwinSwap<kMotherTwins>;
extern template class TwinSwap<kMale4Twins>;

/// A passer-by looking for a car ahead (50 units): moves along world x while one is there and logs it.
class HumanGroup2Script : public Behaviour {
public:
    float movementSpeed = 1.0f;
    Ref<GameObject> Car;  ///< kept as the levels give it; nothing reads it
    void update() override;
};

/// A little girl who looks about her for a passenger with rays of 100 units and goes when one is within 0.4.
class LitteGirlScript : public Behaviour {
public:
    float speed = 0.01f;  ///< kept as the levels give it; nothing reads it
    void update() override;
};

/// A passer-by's leftovers: its animator is fetched and nothing else happens.
class HumanScript : public Behaviour {
public:
    Ref<Animator> anim;
    float speed = 0.01f;
    float PlayerSpeedWalk = 5.0f;
    float movementSpeed = 1.0f;
    bool flag = false;
    void start() override;
};

/// Logs the names of what stops touching it.
class ColissionExit : public Behaviour {
public:
    void onCollisionExit(const Collision& collision) override;
    void onTriggerExit(Collider& other) override;
};

/// Logs the names of what touches it.
class testgetcollidername : public Behaviour {
public:
    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(Collider& other) override;
};

namespace combat {
/// "Player" or "char_shadow_child": the player's body or its model, the tags the volumes accept.
bool isPlayerOrShadow(const GameObject& object);
}  // namespace combat

}  // namespace steelshift
