#pragma once
// Statics that shell behaviours write but whose owner classes live in subsystems above the shell (combat,
// runner), which may include the shell while the shell may not include them. The shell keeps the storage
// here; the owner class, when it is built, takes the field by deriving from the holder, so the field keeps
// its known name:
//     class DestroyController : public Behaviour, public DestroyControllerStatics { ... };
//     DestroyController::canPlayerAttack = true;   // the same variable GameDialogs sets
// docs/shared-state.md lists them with their owners.

namespace steelshift {

/// `DestroyController.canPlayerAttack`: the player may attack. GameDialogs sets it true when a mission
/// scene starts; the player's weapons own the rest.
struct DestroyControllerStatics {
    static inline bool canPlayerAttack = false;
};

/// `CoinsCounter.count1`: the coin count-up's value. CoinsUpdate sets it to the stored "TotalCoins" when its
/// read-out starts; the runner's run end counts it up on screen (shown as whole coins).
struct CoinsCounterStatics {
    static inline float count1 = 0.0f;
};

/// `SkyCont.loadlevelno`: the runner course variant (1 .. 4), 1 when the program starts; it survives scene
/// loads. The world's scenery reads it when a course starts and the runner's finish advances it.
struct SkyContStatics {
    static inline int loadlevelno = 1;
};

}  // namespace steelshift
