// The progress key table: every key listed once and found by its exact name, and a key's own default is
// what the store gives for it while nothing of its type is stored.

#include "progress/progress_keys.hpp"

#include <gtest/gtest.h>

#include <set>

#include "platform/store/progress_store.hpp"
#include "support/temp_dir.hpp"

namespace steelshift::progress {
namespace {

TEST(ProgressKeys, EveryKeyIsListedOnceAndFoundByName) {
    std::set<std::string_view> names;
    for (const KeyInfo& info : kAllKeys) {
        EXPECT_TRUE(names.insert(info.name).second) << "listed twice: \"" << info.name << "\"";
        const auto found = findKey(info.name);
        ASSERT_TRUE(found.has_value()) << info.name;
        EXPECT_EQ(found->type, info.type);
    }
    EXPECT_EQ(findKey("")->type, KeyType::integer) << "the remove-ads switch of the placement wrapper";
    EXPECT_FALSE(findKey("missionopen").has_value()) << "names are exact";
}

TEST(ProgressKeys, AReadGivesTheKeysOwnDefaultUntilAValueOfItsTypeIsStored) {
    testing::TempDir dir;
    ProgressStore store = ProgressStore::open(dir.path());
    constexpr IntKey lives{"Lives", 3};
    constexpr StringKey pilot{"Pilot", "Rook"};

    EXPECT_EQ(store.get(lives), 3);
    EXPECT_EQ(store.get(pilot), "Rook");
    EXPECT_EQ(store.get(kBundleIdentifier), "");
    EXPECT_EQ(store.get(kTotalCoins), 0);

    // A value of the other type under the name is not the key's: the default still reads.
    store.SetString(lives.name, "many");
    store.SetInt(pilot.name, 7);
    EXPECT_EQ(store.get(lives), 3);
    EXPECT_EQ(store.get(pilot), "Rook");

    store.set(lives, 0);  // a stored value equal to nothing special, not the default
    store.set(pilot, "Ace");
    ASSERT_TRUE(store.commit());
    ProgressStore reopened = ProgressStore::open(dir.path());
    EXPECT_EQ(reopened.get(lives), 0);
    EXPECT_EQ(reopened.get(pilot), "Ace");
    EXPECT_EQ(reopened.GetInt("Lives"), 0) << "set stores under the key's name with its type";
}

}  // namespace
}  // namespace steelshift::progress
