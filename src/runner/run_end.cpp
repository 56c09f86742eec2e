#include "runner/run_end.hpp"

#include "platform/animation/animator.hpp"
#include "runner/runner_controller.hpp"

namespace steelshift {

namespace {

// The chest count-up starts a second after the settlement and its highlight plays for 1.5 s.
Sequence animstop(Ref<Animator> highlight) {
    co_await seconds(1.5f);
    if (highlight) highlight->setEnabled(false);
}

Sequence coinscounstart(Behaviour& owner) {
    co_await seconds(1.0f);
    auto* counter = owner.world().findWithTag(kScoreTag)
                        ? owner.world().findWithTag(kScoreTag)->getComponent<CoinsCounter>()
                        : nullptr;
    if (!counter) co_return;
    counter->setEnabled(true);
    Animator* highlight =
        counter->magicbuttonanim2 ? counter->magicbuttonanim2->getComponent<Animator>() : nullptr;
    if (!highlight) co_return;
    highlight->setEnabled(true);
    owner.startSequence("animstop", animstop(*highlight));
}

}  // namespace

void runSettlement(Behaviour& owner, int& coincount, const Ref<GameObject>& hideAfterDialog) {
    World& w = owner.world();
    GameObject* score = w.findWithTag(kScoreTag);
    CoinsCounter* counter = score ? score->getComponent<CoinsCounter>() : nullptr;
    if (counter && counter->magicboxbuttonss) counter->magicboxbuttonss->setActive(true);
    openFailureDialog(owner, w.findWithTag("MainCamera"));
    if (hideAfterDialog) hideAfterDialog->setActive(false);
    recordHighScore(owner, true);
    if (coincount == 0) {
        const int coins = bankRunCoins(owner);
        if (!(SwatControllertest::FiveHcoins || SwatControllertest::TenHcoins))
            owner.startSequence("coinscounstart", coinscounstart(owner));
        coincount = 1;
        owner.trace().emit("runner",
                           {{"op", "settlement"}, {"obstacle", owner.gameObject().name()}, {"coins", coins}});
    } else {
        traceRunner(owner, "settlement", "obstacle", owner.gameObject().name());
    }
    SwatControllertest::yRotation = 0.0f;
}

void KeysControl::startCountdown() {
    startSequence("delay1", delay1());
}

Sequence KeysControl::delay1() {
    co_await seconds(kCountdownSeconds);
    runSettlement(*this, coincount, Keybar);
}

}  // namespace steelshift
