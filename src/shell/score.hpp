#pragma once
// The score and coin read-out of the runner scenes (CoinsUpdate, on the object tagged "Score_update") and the
// per-scene tallies of the other missions (GameController). The runner's pickups, power-ups and run end
// write the statics; the read-out shows them and the stored coins, keys and high score.

#include <string>

#include "platform/core/engine.hpp"

namespace steelshift {

class Text;

/// The tag the runner finds its score read-out by.
inline constexpr std::string_view kScoreUpdateTag = "Score_update";

/// The runner's read-out.
class CoinsUpdate : public Behaviour {
public:
    /// Run score (one point per `scorespeed` seconds).
    static inline int Score = 0;
    /// Coins of this run.
    static inline int NumberOfcoins = 0;
    /// Coin and key scratch values; also the defaults of "TotalCoins" and "TotalKeys" at reads.
    static inline int Totallcoins = 0;
    static inline int Totallcoins2 = 0;
    static inline int Totallcoins3 = 0;
    static inline int numberofkeys = 0;
    /// Score multipliers of the power-ups (1 while none is active).
    static inline float towxScoreupdate = 0.0f;
    static inline float FivexScoreupdate = 0.0f;

    Ref<Text> CoinsText;
    Ref<Text> CoinsText2;
    Ref<Text> ScoreText;
    Ref<Text> ScoreText2;
    Ref<Text> TotalCoinss;
    Ref<Text> countercoinstxt;
    Ref<Text> highscoretxt;
    Ref<Text> highscoretxt2;
    Ref<Text> totalkeystxt;
    Ref<Text> totalkeystxt2;
    Ref<Text> countercoinstxt500;
    Ref<Text> countercoinstxt250;
    Ref<Text> countercoinstxt600;
    Ref<Text> countercoinstxt400;
    /// Seconds per score point (editor value).
    float scorespeed = 0.1f;
    /// The new-high-score banner.
    Ref<GameObject> Congrates;

    /// Zeroes the run, initialises the stored keys, coins and high score, shows them, and starts scoring.
    void start() override;
    /// Coins, score and the distance to the high score.
    void update() override;
    /// One point.
    void ScoreUpdate();
    /// A second, then ScoreUpdate every `scorespeed` seconds while the read-out is enabled (as long as the
    /// object is active).
    Sequence scoring();

private:
    // What the labels show, so they are only rewritten when a value changes.
    int shownCoins_ = -1;
    float shownScore_ = -1.0f;
    int shownDifference_ = -1;
};

/// Per-scene tallies.
class GameController : public Behaviour {
public:
    /// Shooting targets add 100.
    static inline int Coins = 0;
    /// Dollar pickups add 50.
    static inline int Dolar = 0;
    /// Nothing writes it.
    static inline int Stars = 0;

    /// Coins = 0.
    void start() override;
};

/// A result dialog's coin line: each time it comes on, `prefix` + the stored "TotalCoins".
class CoinsLabel : public Behaviour {
public:
    Ref<Text> label;
    std::string prefix = "Coins: ";

    void onEnable() override;
};

/// A whole number without decimals, anything else as the shortest decimal ("40", "12.5").
std::string numberText(double value);

}  // namespace steelshift
