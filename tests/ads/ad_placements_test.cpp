// The placement wrapper against the house ad network: once-per-process
// banners, the big banner's own id, the remove-ads switch, interstitials
// shown only when loaded, location codes and the ids' first-use copy.

#include "ads/ad_placements.hpp"

#include <gtest/gtest.h>

#include "ads/ad_ids.hpp"
#include "support/placement_ids.hpp"
#include "support/test_game.hpp"
#include "support/trace_query.hpp"

namespace steelshift {
namespace {

using PuxAdSdk::AdIDs;

// The calls the wrapper made and what the network did, counted by "op unit" prefix.
int count(testing::TestGame& game, std::string_view prefix) {
    // The match is by prefix, so "request_" counts requests of every kind together, while
    // "show_banner banner-1" narrows the count to one operation on one unit.
    return testing::countAdCalls(game.trace(), prefix);
}

class MoPubAdsTest : public ::testing::Test {
protected:
    // The ids are put in place before a test touches MoPubAds, because the wrapper copies them at
    // its first use and would otherwise keep whatever stood there before.
    void SetUp() override {
        testing::setTestPlacementIds();
        ads().initialize({"banner-1",
                          {"banner-1", "banner-2", "big-banner"},
                          {"inter-gp-end", "inter-exit", "inter-selection"},
                          {"video-reward"}});
        game.runFor(0.5);  // the network reports itself up
    }
    AdNetwork& ads() { return game.engine().service<AdNetwork>(); }
    Engine& engine() { return game.engine(); }

    testing::TestGame game;
};

TEST_F(MoPubAdsTest, IdsAreCopiedFromTheConfigurationAtFirstUse) {
    // The order matters: this read makes the copy, and the change below comes after it. Swapped,
    // the wrapper would pick up "changed-later".
    const std::string first = MoPubAds::_bannerAdUnitId;  // reading an id is the wrapper's first use
    AdIDs::_bannerAdUnitId = "changed-later";
    EXPECT_EQ(first, "banner-1");
    // Reading again gives the copied id, not the changed one, so a configuration that arrives
    // after the first use has no effect on the wrapper.
    EXPECT_EQ(MoPubAds::_bannerAdUnitId.str(), "banner-1");
    EXPECT_EQ(MoPubAds::_bannerAdUnitId2.str(), "banner-2");
    EXPECT_EQ(MoPubAds::_BigBannerAdUnitId.str(), "big-banner");
    EXPECT_EQ(MoPubAds::_interstitialOnExit.str(), "inter-exit");
    EXPECT_EQ(MoPubAds::_VideoOnRewardId.str(), "video-reward");
    EXPECT_TRUE(MoPubAds::_interstitialOnPause.empty());
}

TEST_F(MoPubAdsTest, BannersAreRequestedOncePerProcessAndTheBigBannerUsesItsOwnId) {
    MoPubAds::initBanner(engine(), "banner-1", AdPosition::TopLeft);
    MoPubAds::initBanner(engine(), "banner-2", AdPosition::TopRight);  // a second call does nothing
    // The ordinary banner's id is passed on purpose. The two calls together must give one 300x250
    // request, for "big-banner"; "banner-1" must not be requested in that size.
    MoPubAds::initBigBanner(engine(), MoPubAds::_bannerAdUnitId, AdPosition::TopLeft);
    MoPubAds::initBigBanner(engine(), MoPubAds::_BigBannerAdUnitId, AdPosition::TopLeft);
    const auto banners = game.traced("ad");
    std::vector<std::pair<std::string, std::string>> requests;
    for (const auto& e : banners) {
        // Filtering by op first matters: the unit and size are dereferenced without a check, and
        // other ad events need not carry both.
        if (e.text("op") == "request_banner") requests.emplace_back(*e.text("unit"), *e.text("size"));
    }
    // Comparing whole lists checks the number, order and size of the requests at once, so an extra
    // request for "banner-2" would fail here too.
    EXPECT_EQ(requests, (std::vector<std::pair<std::string, std::string>>{{"banner-1", "320x50"},
                                                                          {"big-banner", "300x250"}}));
    game.runFor(0.6);  // filled
    MoPubAds::hideBigBanner(engine());
    MoPubAds::showBanner(engine());
    EXPECT_EQ(count(game, "hide_banner big-banner"), 1);
    EXPECT_EQ(count(game, "show_banner banner-1"), 1);
}

// showAd asks for the next interstitial whether or not it could show one. A first call with
// nothing loaded therefore works as a load.
TEST_F(MoPubAdsTest, AnInterstitialIsShownOnlyWhenLoadedAndEveryShowRequestsTheNext) {
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnGpEndId);  // nothing loaded yet
    EXPECT_EQ(count(game, "show_interstitial"), 0);
    EXPECT_EQ(count(game, "request_interstitial inter-gp-end"), 1);
    game.runFor(0.6);
    ASSERT_TRUE(ads().isInterstitialReady("inter-gp-end"));
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnGpEndId);
    EXPECT_EQ(count(game, "show_interstitial inter-gp-end"), 1);
    // Two requests: one from the call that found nothing to show, one from the call that showed
    // the loaded ad.
    EXPECT_EQ(count(game, "request_interstitial inter-gp-end"), 2);
}

// The switch is looked at where ads are requested or where interstitials and videos are shown.
// Showing and hiding banners pass straight to the network, even for banners that were not
// requested.
TEST_F(MoPubAdsTest, TheRemoveAdsSwitchStopsRequestsAndInterstitialsButNotShowAndHide) {
    game.store().SetInt(MoPubAds::_RemoveAdPrefs, 1);  // the empty key
    MoPubAds::initBanner(engine(), "banner-1", AdPosition::TopLeft);
    MoPubAds::initBanner2(engine(), "banner-2", AdPosition::TopRight);
    MoPubAds::initBigBanner(engine(), "big-banner", AdPosition::TopLeft);
    MoPubAds::loadAd(engine(), MoPubAds::_interstitialOnExit);
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnExit);
    MoPubAds::loadRewardedVideo(engine(), MoPubAds::_VideoOnRewardId);
    MoPubAds::ShowRewardedVideo(engine(), MoPubAds::_VideoOnRewardId);
    MoPubAds::showBanner(engine());
    MoPubAds::hideBanner2(engine());
    // This one prefix covers the three banners, the interstitial and the video, so any request
    // that slipped past the switch is caught.
    EXPECT_EQ(count(game, "request_"), 0);
    EXPECT_EQ(count(game, "show_interstitial"), 0);
    EXPECT_EQ(count(game, "show_video"), 0);
    EXPECT_EQ(count(game, "show_banner banner-1"), 1);
    EXPECT_EQ(count(game, "hide_banner banner-2"), 1);
    EXPECT_FALSE(MoPubAds::bannerInit);  // nothing was requested, so a later call may still request
}

TEST_F(MoPubAdsTest, LocationCodesFollowTheIdsAndUnknownIdsAreLogged) {
    MoPubAds::classInit();
    // Codes are text, not numbers, and "0" is the answer for an id that matches no location. The
    // lookup compares ids in a fixed order, so the first match decides when two ids are equal.
    const std::pair<std::string, std::string> cases[] = {
        {"", "1"},  // the unused start id is empty, and it is asked first
        {"inter-selection", "2"},
        {"inter-gp-end", "3"},
        {"inter-exit", "5"},
        {"someone-else", "0"},
    };
    for (const auto& [id, code] : cases) EXPECT_EQ(MoPubAds::getAdPosition(engine(), id), code) << id;
    EXPECT_TRUE(game.logged("Unknown location for Ad ID: someone-else"));
}

TEST_F(MoPubAdsTest, RewardedVideosGoThroughUnlessTheyAreTheUnusedId) {
    MoPubAds::loadRewardedVideo(engine(), MoPubAds::_VideoOnRewardId);
    game.runFor(0.6);
    MoPubAds::showRewardVideo(engine(), MoPubAds::_HeyZappVideoRewardId);  // the empty, unused id: nothing
    // Counted between the two calls, while a video is already loaded: the zero is due to the
    // unused id, not to an empty network.
    EXPECT_EQ(count(game, "show_video"), 0);
    MoPubAds::showRewardVideo(engine(), MoPubAds::_VideoOnRewardId);
    EXPECT_EQ(count(game, "show_video video-reward"), 1);
}

}  // namespace
}  // namespace steelshift
