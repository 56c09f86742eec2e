/*
 * Runs the runner's live read-out and fills the coin line of result dialogs. Starting the read-out
 * resets the run's statics, seeds the stored keys and launches a timed sequence that adds raw
 * points. Each update then compares the statics with what the labels last showed and rewrites only
 * what differs. The multipliers affect the displayed score, while the high-score comparison uses
 * the raw one.
 */
#include "shell/score.hpp"

#include <cmath>
#include <cstdio>

#include "platform/store/store_service.hpp"
#include "platform/ui/graphics.hpp"
#include "progress/progress_keys.hpp"
#include "shell/progress_rules.hpp"
#include "shell/helpers.hpp"
#include "shell/shared_statics.hpp"

namespace steelshift {

namespace {
void show(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}
}  // namespace

std::string numberText(double value) {
    // The magnitude limit is tested before the cast, so the value fits a long long; infinities and
    // NaN fall through to %g. 40.0 gives "40" and 12.5 gives "12.5", while fractions keep at most
    // six significant digits.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// --- CoinsUpdate ---------------------------------------------------------------------

void CoinsUpdate::start() {
    Score = 0;
    // Both multipliers must be 1 here, since update() multiplies by them and their initial 0 would
    // show a score of 0.
    towxScoreupdate = 1;
    FivexScoreupdate = 1;
    NumberOfcoins = 0;
    Totallcoins = 0;
    Totallcoins2 = 0;
    numberofkeys = 0;
    CoinsCounterStatics::count1 = 0;
    // This comes before the reads below, so a missing or zero "TotalKeys" is already 3 when the
    // labels are filled.
    for (const progress::Initialisation& rule : progress::kReadOutInitialisations)
        progress::initialiseIfDefault(store(), rule.key, rule.whenEqualTo, rule.value);

    const std::string keys = std::to_string(store().GetInt(progress::kTotalKeys, numberofkeys));
    show(totalkeystxt, keys);
    show(totalkeystxt2, keys);
    const int coins = store().GetInt(progress::kTotalCoins, Totallcoins);
    show(countercoinstxt, std::to_string(coins));
    show(highscoretxt, std::to_string(store().GetInt(progress::kHighScore, Score)));
    CoinsCounterStatics::count1 = static_cast<float>(coins);
    startSequence("ScoreUpdate", scoring());
}

Sequence CoinsUpdate::scoring() {
    co_await seconds(1);
    for (;;) {
        // A disabled read-out is a stopped score (the run ended); enabled again (a paid continue), it counts
        // on. Disabling a behaviour leaves its sequences running, so the sequence asks.
        if (enabled()) ScoreUpdate();
        // The interval is read again on each pass, so a changed `scorespeed` applies from the next
        // wait. At 0.1 this gives about ten points a second.
        co_await seconds(scorespeed);
    }
}

void CoinsUpdate::ScoreUpdate() {
    ++Score;
}

void CoinsUpdate::update() {
    // The cached value starts at -1, so a count of 0 still gets written on the first update.
    if (NumberOfcoins != shownCoins_) {
        shownCoins_ = NumberOfcoins;
        const std::string coins = std::to_string(NumberOfcoins);
        show(CoinsText, coins);
        show(CoinsText2, coins);
    }
    const float score = towxScoreupdate * static_cast<float>(Score) * FivexScoreupdate;
    if (score != shownScore_) {
        shownScore_ = score;
        const std::string text = numberText(score);
        show(ScoreText, text);
        show(ScoreText2, text);
    }
    const int best = store().GetInt(progress::kHighScore, Score);
    if (best == Score) return;
    // The distance is kept positive on both sides: a best of 120 shows 20 at Score 100 and 10 at
    // Score 130. The banner below comes on only in the second case.
    const int difference = best > Score ? best - Score : Score - best;
    if (best < Score) setActiveIfThere(Congrates, true);
    if (difference == shownDifference_) return;
    shownDifference_ = difference;
    show(highscoretxt2, std::to_string(difference));
}

// --- CoinsLabel ----------------------------------------------------------------------

void CoinsLabel::onEnable() {
    show(label, prefix + std::to_string(store().GetInt(progress::kTotalCoins, CoinsUpdate::Totallcoins)));
}

// --- GameController ------------------------------------------------------------------

void GameController::start() {
    Coins = 0;
}

}  // namespace steelshift
