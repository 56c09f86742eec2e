// The shared progress rules: what a fresh installation shows, the clamps of the selection screens, the
// level progress of a won mission and the initialise-if-default of the read-outs.

#include "shell/progress_rules.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace steelshift::progress {
namespace {

using Writes = std::vector<std::pair<std::string, std::int32_t>>;

// A store whose writes are recorded as the trace would show them.
class ProgressRules : public ::testing::Test {
protected:
    // Runs the progress rules against a real store in a temporary directory, without a game or a
    // scene. A hook notes each integer write in writes_, so the cases check which writes a rule
    // makes and in what order, besides the value a key ends up with. The parameterised suites
    // share one course: seed the store, clear writes_, call the rule, compare. Where a value has
    // to outlast the session, restart() commits and reads it back through a new store.
    ProgressRules() : store_(makeStore()) {}

    ProgressStore makeStore() {
        StoreHooks hooks;
        // The hook keeps a pointer to the fixture, so the store must not outlive it. Writes of
        // other types are left out of the record: a SetString does not show up in writes_.
        hooks.written = [this](std::string_view key, const StoreValue& value) {
            if (const auto* number = std::get_if<std::int32_t>(&value)) writes_.emplace_back(key, *number);
        };
        return ProgressStore::open(dir_.path(), hooks);
    }

    // As a restart of the game: what was set is committed, and a new store reads the file.
    void restart() {
        // The new store is opened while the old one still exists, so what is not committed first
        // would be missing from the file it reads. If the commit fails, the ASSERT leaves the old
        // store in place.
        ASSERT_TRUE(store_.commit());
        store_ = makeStore();
    }

    testing::TempDir dir_;
    Writes writes_;
    // Declared last on purpose: members are initialised in this order, and makeStore needs the
    // directory and writes_ to exist. Destruction runs in reverse, so the store goes before its
    // directory.
    ProgressStore store_;
};

TEST_F(ProgressRules, AFreshInstallationShowsTheFirstOfEverything) {
    // A key that was never written reads as 0, below the lower bound, and is raised to 1.
    EXPECT_EQ(clampOnEntry(store_, kMissionOpenClamp), 1) << "one unlocked category";
    for (const UnlockClamp& clamp : kCategoryLevelClamps)
        EXPECT_EQ(clampOnEntry(store_, clamp), 1) << clamp.key.name;
    for (const UnlockClamp& clamp :
         {kCarprefClamp, kEnemy1Clamp, kTruck1Clamp, kHeli1Clamp, kJet1Clamp, kHorse1Clamp}) {
        EXPECT_EQ(clampOnEntry(store_, clamp), 1) << clamp.key.name;
    }
    for (const Initialisation& init : kReadOutInitialisations) {
        EXPECT_TRUE(initialiseIfDefault(store_, init.key, init.whenEqualTo, init.value)) << init.key.name;
    }
    // What the first runner scene leaves behind survives the next start of the game.
    restart();
    EXPECT_EQ(store_.GetInt(kTotalKeys), 3);
    // The default of -1 tells a stored 0 from a missing key, which would also read as 0 without
    // it.
    EXPECT_EQ(store_.GetInt(kTotalCoins, -1), 0);
    EXPECT_EQ(store_.GetInt(kHighScore, -1), 0);
    EXPECT_EQ(store_.GetInt(kMissionOpen), 1);
}

struct ClampCase {
    const char* name;
    UnlockClamp clamp;
    std::optional<std::int32_t> stored;  // nullopt: never written
    std::int32_t shown;
    Writes writes;  // what the screen stores, in order
};

// Combines the fixture's store with a case parameter, so each row of the table runs on a store of
// its own.
class ClampOnEntry : public ProgressRules, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ClampOnEntry, StoresOnlyWhatCrossesABound) {
    const ClampCase& c = GetParam();
    // Seeding goes through the same hook, so the record is cleared afterwards; otherwise the seed
    // would count as a write of the rule.
    if (c.stored) store_.SetInt(c.clamp.key, *c.stored);
    writes_.clear();

    EXPECT_EQ(clampOnEntry(store_, c.clamp), c.shown);
    EXPECT_EQ(writes_, c.writes);
    // The number returned for display and the number stored must agree, also when nothing was
    // written.
    EXPECT_EQ(store_.GetInt(c.clamp.key), c.shown);
}

// A value strictly inside the bounds causes no write. For MissionOpen and Missio1_levelOpen a
// value equal to a bound is written again, 9 as 9 and 4 as 4, while Truck1 leaves its upper limit
// 4 alone and writes only from 5 on. The rows fix this difference, so giving all clamps one
// comparison would break some of them.
INSTANTIATE_TEST_SUITE_P(
    Screens, ClampOnEntry,
    ::testing::Values(
        ClampCase{"MissionOpen12Becomes9", kMissionOpenClamp, 12, 9, {{"MissionOpen", 9}}},
        ClampCase{"MissionOpen9IsRewritten", kMissionOpenClamp, 9, 9, {{"MissionOpen", 9}}},
        ClampCase{"MissionOpen5Stays", kMissionOpenClamp, 5, 5, {}},
        ClampCase{"MissionOpen1IsRewritten", kMissionOpenClamp, 1, 1, {{"MissionOpen", 1}}},
        ClampCase{"MissionOpenMissingBecomes1", kMissionOpenClamp, std::nullopt, 1, {{"MissionOpen", 1}}},
        ClampCase{"Missio1_7Becomes4", kCategoryLevelClamps[0], 7, 4, {{"Missio1_levelOpen", 4}}},
        ClampCase{"Missio1_4IsRewritten", kCategoryLevelClamps[0], 4, 4, {{"Missio1_levelOpen", 4}}},
        ClampCase{"Missio4NegativeBecomes1", kCategoryLevelClamps[3], -3, 1, {{"Missio4_levelOpen", 1}}},
        ClampCase{"Missio3_2Stays", kCategoryLevelClamps[2], 2, 2, {}},
        ClampCase{"Truck1_4Stays", kTruck1Clamp, 4, 4, {}},
        ClampCase{"Truck1_5Becomes4", kTruck1Clamp, 5, 4, {{"Truck1", 4}}},
        ClampCase{"Horse1_0Becomes1", kHorse1Clamp, 0, 1, {{"Horse1", 1}}}),
    [](const auto& param) { return param.param.name; });

TEST_F(ProgressRules, AClampedKeyHoldingAStringBecomesAnInteger) {
    store_.SetString(kMissionOpen, "12");  // reads as the default 0
    // Had the text been parsed, 12 would have become 9; the result 1 shows that it was read as 0.
    // The integer then takes the place of the string under the same key.
    EXPECT_EQ(clampOnEntry(store_, kMissionOpenClamp), 1);
    EXPECT_EQ(store_.GetString(kMissionOpen), "");
}

struct SuccessCase {
    const char* name;
    std::int32_t category;
    std::int32_t wonBuildIndex;
    std::int32_t sceneCount;
    std::optional<std::int32_t> storedBefore;
    std::int32_t missionOpenBefore;
    Writes writes;
    std::int32_t missionOpenAfter;
};

class LevelProgress : public ProgressRules, public ::testing::WithParamInterface<SuccessCase> {};

TEST_P(LevelProgress, StoresTheWonLevelAndOpensTheNextCategoryAtTheEnd) {
    const SuccessCase& c = GetParam();
    const auto key = categoryLevelKey(c.category);
    // Uses the key derived from the category, so the case also checks the numbering: category 0 is
    // stored under Missio1_levelOpen.
    if (c.storedBefore) store_.SetInt(key->name, *c.storedBefore);
    writes_.clear();
    // Passed by reference: the rule raises the caller's copy together with the stored value, and
    // returns true just when it did.
    std::int32_t missionOpen = c.missionOpenBefore;

    const bool opened = storeLevelProgress(store_, c.category, c.wonBuildIndex, c.sceneCount, missionOpen);
    EXPECT_EQ(writes_, c.writes);
    EXPECT_EQ(missionOpen, c.missionOpenAfter);
    EXPECT_EQ(opened, c.missionOpenAfter != c.missionOpenBefore);
}

// The stored level is the won build index minus 2, so 5 gives 3 and 11 gives 9, with no clamp
// applied. Index 11 of 12 scenes is the last one, so MissionOpen goes from 3 to 4, written after
// the level. Index 10 of 13 is not the last and opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, LevelProgress,
    ::testing::Values(
        // Replaying an earlier level lowers the count: the game stores what was won, not the best.
        SuccessCase{"BuildIndex5OverwritesAHigherValue", 0, 5, 12, 4, 1, {{"Missio1_levelOpen", 3}}, 1},
        SuccessCase{"FirstLevelOfCategory2", 2, 4, 12, std::nullopt, 3, {{"Missio3_levelOpen", 2}}, 3},
        SuccessCase{"LastLevelOpensTheNextCategory",
                    3,
                    11,
                    12,
                    2,
                    3,
                    {{"Missio4_levelOpen", 9}, {"MissionOpen", 4}},
                    4},
        SuccessCase{"JustBelowTheEnd", 1, 10, 13, 1, 2, {{"Missio2_levelOpen", 8}}, 2}),
    [](const auto& param) { return param.param.name; });

TEST_F(ProgressRules, AnUnknownCategoryStoresNothing) {
    std::int32_t missionOpen = 2;
    // The neighbours of the valid categories 0 to 3. Index 11 of 12 would open a category for a
    // valid one, so the refusal has to come before any write.
    for (const std::int32_t category : {-1, 4}) {
        EXPECT_FALSE(categoryLevelKey(category).has_value());
        EXPECT_FALSE(storeLevelProgress(store_, category, 11, 12, missionOpen));
    }
    EXPECT_TRUE(writes_.empty());
    EXPECT_EQ(missionOpen, 2);
}

struct InitCase {
    const char* name;
    std::string_view key;
    // Serves twice: it is what a missing key reads as and what the read value is compared with,
    // which is why a missing key and a stored default take the same path.
    std::int32_t defaultValue;
    std::int32_t value;
    std::optional<std::int32_t> stored;
    std::int32_t after;
    bool writes;
};

class InitialiseIfDefault : public ProgressRules, public ::testing::WithParamInterface<InitCase> {};

TEST_P(InitialiseIfDefault, TreatsAMissingKeyAndAStoredDefaultAlike) {
    const InitCase& c = GetParam();
    if (c.stored) store_.SetInt(c.key, *c.stored);
    writes_.clear();

    EXPECT_EQ(initialiseIfDefault(store_, c.key, c.defaultValue, c.value), c.writes);
    // -99 occurs in no row, so a key that was left unwritten cannot pass for an expected value.
    EXPECT_EQ(store_.GetInt(c.key, -99), c.after);
    // Counts writes because the value alone would not show them: the ZeroCoins row writes 0 over
    // 0.
    EXPECT_EQ(writes_.size(), c.writes ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ReadOuts, InitialiseIfDefault,
    ::testing::Values(InitCase{"FirstRunGetsThreeKeys", kTotalKeys, 0, 3, std::nullopt, 3, true},
                      InitCase{"NoKeysLeftGetsThreeAgain", kTotalKeys, 0, 3, 0, 3, true},
                      InitCase{"KeysOwnedStay", kTotalKeys, 0, 3, 2, 2, false},
                      InitCase{"ZeroCoinsAreWrittenAgain", kTotalCoins, 0, 0, 0, 0, true},
                      InitCase{"HighScoreStays", kHighScore, 0, 0, 420, 420, false},
                      // The model picker passes SelectCar.buydog2 as the default; 1 here stands for a scratch
                      // value it was left at.
                      InitCase{"BuyDog2MissingWithScratchDefault", kBuyDog2, 1, 0, std::nullopt, 0, true},
                      InitCase{"BuyDog2UnlockedStays", kBuyDog2, 0, 0, 1, 1, false}),
    [](const auto& param) { return param.param.name; });

TEST_F(ProgressRules, RemoveAllAdsIsZeroAfterEveryMenuVisit) {
    // The reset does not depend on what was there: a set flag, a larger number and a negative one
    // all end at 0.
    for (const std::int32_t stored : {1, 5, -1}) {
        store_.SetInt(kMremoveAllAds, stored);
        resetRemoveAllAds(store_);
        EXPECT_EQ(store_.GetInt(kMremoveAllAds, -1), 0) << "stored before: " << stored;
    }
    // A string under the key must give way to the integer 0 too, and the restart shows that this
    // reaches the file.
    store_.SetString(kMremoveAllAds, "1");
    resetRemoveAllAds(store_);
    restart();
    EXPECT_EQ(store_.GetInt(kMremoveAllAds, -1), 0);
}

}  // namespace
}  // namespace steelshift::progress
