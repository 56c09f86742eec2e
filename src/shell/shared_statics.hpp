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
/// read-out starts; the runner's run end counts it up. A whole number of coins, as the store keeps them.
struct CoinsCounterStatics {
    static inline int count1 = 0;
};

}  // namespace steelshift
