// The start-up scene's ad hand-over: the network set up with the configured
// ids, the first ads requested in their order once it is up, each step
// guarded, and the big banner's time before the next scene.

#include "shell/startup.hpp"

#include <gtest/gtest.h>

#include "ads/ad_ids.hpp"
#include "ads/ad_placements.hpp"
#include "support/placement_ids.hpp"
#include "support/test_game.hpp"
#include "support/trace_query.hpp"

namespace steelshift {
namespace {

using PuxAdSdk::AdIDs;

// The requests, hides and the initialisation among the ad calls, in order.
std::vector<std::string> requestOps(testing::TestGame& game) {
    std::vector<std::string> calls = testing::adCalls(game.trace());
    std::erase_if(calls, [](const std::string& call) {
        return !call.starts_with("request_") && !call.starts_with("hide_") && !call.starts_with("init ");
    });
    return calls;
}

class StartupAds : public ::testing::Test {
protected:
    void SetUp() override {
        testing::setTestPlacementIds();
        AdIDs::LoadingWaitTimeOnGameStart = "2.5";
        game.scenes().load(0);
        game.runFrames(1);
        panel = game.world().find("Loading_Panel_NativeAd")->getComponent<NativeAdScene>();
    }

    std::vector<SceneEntry> scenes() {
        return {{"StartUp", [](World& w) { w.object("Loading_Panel_NativeAd").add<NativeAdScene>(); }},
                {"MainMenu", [](World& w) { w.object("Menu"); }}};
    }

    testing::TestGame game{scenes()};
    NativeAdScene* panel = nullptr;
};

TEST_F(StartupAds, TheNetworkStartsWithTheIdsAndTheFirstAdsFollowInOrder) {
    panel->ConfigureAdUnits();
    game.runFor(0.5);  // the network reports itself up
    EXPECT_EQ(requestOps(game), (std::vector<std::string>{
                                    "init banner-1", "request_banner big-banner", "request_banner banner-2",
                                    "request_interstitial inter-gp-end", "request_interstitial inter-exit",
                                    "request_interstitial inter-selection", "request_video video-reward"}));
    EXPECT_TRUE(panel->isSequenceRunning("delay17seconds"));

    // The big banner stays for the configured 2.5 s, then the banner takes over and the menu loads.
    game.runFor(2.0);
    EXPECT_EQ(game.scenes().activeName(), "StartUp");
    game.runFor(1.0);
    EXPECT_EQ(game.scenes().activeName(), "MainMenu");
    const auto ops = requestOps(game);
    EXPECT_EQ(std::vector<std::string>(ops.end() - 2, ops.end()),
              (std::vector<std::string>{"hide_banner big-banner", "request_banner banner-1"}));
}

TEST_F(StartupAds, AFailingStepIsSkippedAndTheRestIsDone) {
    panel->startSteps[1].run = [](NativeAdScene&) { throw std::runtime_error("banner plug-in missing"); };
    panel->startSteps[0].run = [](NativeAdScene&) { throw std::runtime_error("no big banner today"); };
    panel->ConfigureAdUnits();
    game.runFor(0.5);
    // Step one's fallback requests the normal banner; step two is skipped; the rest go on.
    EXPECT_EQ(requestOps(game), (std::vector<std::string>{
                                    "init banner-1", "request_banner banner-1",
                                    "request_interstitial inter-gp-end", "request_interstitial inter-exit",
                                    "request_interstitial inter-selection", "request_video video-reward"}));
    EXPECT_TRUE(game.logged("ad start-up step 'second banner' failed: banner plug-in missing"));
    EXPECT_TRUE(panel->isSequenceRunning("delay17seconds"));
}

TEST_F(StartupAds, AWaitTimeThatDoesNotParseMeansSixSeconds) {
    AdIDs::LoadingWaitTimeOnGameStart = "soon";
    panel->ConfigureAdUnits();
    game.runFor(5.8);  // the network came up after about 0.2 s: the wait is not over
    EXPECT_EQ(game.scenes().activeName(), "StartUp");
    game.runFor(0.6);
    EXPECT_EQ(game.scenes().activeName(), "MainMenu");
}

}  // namespace
}  // namespace steelshift
