// The game's real start-up scene online, against the publisher's configuration server played on
// 127.0.0.1: the configuration is read, the loading panel shows, the ad network starts, the big banner
// stays for the configured wait, the normal banner is requested and the main menu loads.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ads/ad_ids.hpp"
#include "ads/brevano_ads.hpp"
#include "ads_fixture.hpp"
#include "content/build_list.hpp"
#include "platform/files/files.hpp"
#include "support/http_server.hpp"
#include "support/temp_dir.hpp"
#include "support/trace_query.hpp"

namespace steelshift {
namespace {

namespace fs = std::filesystem;
using PuxAdSdk::AdIDs;

const fs::path kAssets = testing::shippedAssets();
const fs::path kContent = testing::adContentSources();

bool traced(Engine& engine, std::string_view op, std::string_view unit) {
    return testing::countAdCalls(engine.trace(), op, unit) > 0;
}

TEST(OnlineStartUp, TheRealStartUpSceneShowsTheBigBannerForTheConfiguredWaitThenTheMenu) {
    Settings shipped;
    ASSERT_TRUE(shipped.loadFile(kAssets / "settings.ini"));
    const std::string remote = shipped.getString("ads.remote_config_url");
    ASSERT_TRUE(remote.starts_with("http://127.0.0.1:8765/")) << remote;
    testing::HttpServer server(8765);
    auto document = readWholeFile(kContent / "remote" / "com.steelshift.game.xml");
    ASSERT_TRUE(document.ok());
    server.serve(remote.substr(std::string("http://127.0.0.1:8765").size()), 200, document.value());

    testing::TestGame game(testing::Shipped{}, content::gameScenes());
    Engine& engine = game.engine();

    // Web requests need real time; the frames stay 60 Hz of game time.
    auto runUntil = [&](const std::function<bool()>& done, double seconds) {
        return game.pump(done, std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
    };

    ASSERT_TRUE(runUntil([] { return PuxAdSdk::BrevanoAds::brevanoAdsSdk_initialized; }, 8.0));
    EXPECT_EQ(server.totalHits(), 1);
    const std::string big = AdIDs::_BigBannerAdUnitId;
    ASSERT_TRUE(runUntil([&] { return traced(engine, "banner_loaded", big); }, 8.0));
    GameObject* loadingPanel = engine.world().find("Loading_Panel_NativeAd");
    ASSERT_NE(loadingPanel, nullptr);  // switched on by the loading behaviour
    EXPECT_TRUE(traced(engine, "initialized", AdIDs::_bannerAdUnitId));
    EXPECT_TRUE(traced(engine, "request_interstitial", AdIDs::_interstitialOnSelectionId));

    // The big banner stays for LoadingWaitTimeOnGameStart seconds of game time, then the menu.
    const double shownAt = engine.time().now();
    ASSERT_TRUE(runUntil([&] { return engine.scenes().activeName() == "MainMenu"; }, 15.0));
    const double wait = std::stod(AdIDs::LoadingWaitTimeOnGameStart.value_or("6"));
    EXPECT_GE(engine.time().now() - shownAt, wait - 0.5);
    EXPECT_TRUE(traced(engine, "hide_banner", big));
    EXPECT_TRUE(traced(engine, "request_banner", AdIDs::_bannerAdUnitId));
}

}  // namespace
}  // namespace steelshift
