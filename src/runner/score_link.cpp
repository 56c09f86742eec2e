// The run's links to the subsystems below it: the shell's score read-out (CoinsUpdate), dialog controller
// (GameDialogs), the stored coins and high score, and the robot controller's running flag.

#include "platform/store/store_service.hpp"
#include "platform/ui/graphics.hpp"
#include "player/robot_car_controller.hpp"
#include "runner/run_end.hpp"
#include "shell/game_dialogs.hpp"
#include "progress/progress_keys.hpp"
#include "shell/score.hpp"

namespace steelshift {

namespace {

// Looks the tagged object up afresh on each call and keeps no pointer between calls. The result is
// null when no such object is found or it carries no CoinsUpdate, so callers test it before use.
CoinsUpdate* readOut(const Behaviour& self) {
    GameObject* score = self.world().findWithTag(kScoreTag);
    return score ? score->getComponent<CoinsUpdate>() : nullptr;
}

void show(const Ref<Text>& label, int value) {
    if (label) label->text = std::to_string(value);
}

}  // namespace

void stopScore(const Behaviour& self) {
    if (CoinsUpdate* score = readOut(self)) score->setEnabled(false);
}

void openFailureDialog(const Behaviour& self, GameObject* holder) {
    auto* dialogs = holder ? holder->getComponent<GameDialogs>() : nullptr;
    if (!dialogs) {
        self.log().debug(self.gameObject().name(), ": no dialog controller to open the failure dialog on");
        return;
    }
    dialogs->Dia_Failed();
}

// Only a strictly higher score counts: with 500 stored, a run of 500 returns false and 501 is
// written. The record is stored even when no read-out is found; only the congratulation and the
// label depend on it.
bool recordHighScore(const Behaviour& self, bool showText) {
    ProgressStore& store = self.store();
    if (!(store.GetInt(progress::kHighScore, CoinsUpdate::Score) < CoinsUpdate::Score)) return false;
    CoinsUpdate* score = readOut(self);
    if (score && score->Congrates) score->Congrates->setActive(true);
    store.SetInt(progress::kHighScore, CoinsUpdate::Score);
    if (showText && score) show(score->highscoretxt, store.GetInt(progress::kHighScore, CoinsUpdate::Score));
    return true;
}

// Rebuilds the total from the store plus this run's coins, so 40 stored and 75 collected give 115.
// NumberOfcoins is not cleared here, so a second call in the same run would add the same coins
// again.
int bankRunCoins(const Behaviour& self) {
    ProgressStore& store = self.store();
    const int coins = CoinsUpdate::NumberOfcoins;
    CoinsUpdate::Totallcoins = coins + store.GetInt(progress::kTotalCoins, CoinsUpdate::Totallcoins);
    GameObject* holder = self.world().findWithTag(kScoreTag);
    // The halving is integer division: 75 coins give a speed of 37. At 60 coins or fewer the
    // counter keeps the speed it already has.
    if (coins > 60) {
        if (auto* counter = holder ? holder->getComponent<CoinsCounter>() : nullptr)
            counter->speed = static_cast<float>(coins / 2);  // whole coins per second, as the count-up shows
    }
    store.SetInt(progress::kTotalCoins, CoinsUpdate::Totallcoins);
    CoinsUpdate::Totallcoins3 = store.GetInt(progress::kTotalCoins, CoinsUpdate::Totallcoins);
    if (CoinsUpdate* score = readOut(self)) show(score->TotalCoinss, CoinsUpdate::Totallcoins3);
    return coins;
}

bool playerIsRunning() {
    return ThirdPersonPlayerControl::IsRunning;
}

}  // namespace steelshift
