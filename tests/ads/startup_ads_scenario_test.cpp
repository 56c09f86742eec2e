// The start-up scene with the shipped configuration, end to end: the local file names the remote
// document, the served document fills the configuration, the ad network starts with the configured ids,
// the big banner and the interstitials load, the first cross-promotion icon is cached and shown, and after
// the configured wait the main menu loads.

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <chrono>
#include <filesystem>

#include "ads/ad_ids.hpp"
#include "ads/brevano_ads.hpp"
#include "ads/cross_promo.hpp"
#include "ads/game_start_script.hpp"
#include "ads_fixture.hpp"
#include "platform/files/files.hpp"
#include "platform/render/renderer.hpp"
#include "shell/startup.hpp"
#include "support/http_server.hpp"
#include "support/temp_dir.hpp"
#include "support/trace_query.hpp"

namespace steelshift {
namespace {

namespace fs = std::filesystem;
using PuxAdSdk::AdIDs;
using PuxAdSdk::BrevanoAds;

const fs::path kAssets = testing::shippedAssets();
const fs::path kContent = testing::adContentSources();

void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

std::string png(std::uint8_t red) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {red, 90, 30, 255});
    std::string out;
    stbi_write_png_to_func(appendBytes, &out, 4, 4, 4, rgba.data(), 16);
    return out;
}

std::vector<SceneEntry> startupScenes() {
    return {
        {"StartUp",
         [](World& w) {
             w.object("GameStartScript").add<GameStartScript>();
             GameObject& icon =
                 w.object("MiniAdIcon").at({-4, 2, 0}).add<SpriteRenderer>().add<MiniADdIcon_script>();
             w.object("Loading_Panel_NativeAd").with<NativeAdScene>([&](NativeAdScene& s) {
                 s.MiniAdIcon1 = icon;
             });
         }},
        {"MainMenu", [](World& w) { w.object("MainMenu"); }},
    };
}

bool has(const std::vector<std::string>& ops, const std::string& op) {
    return std::find(ops.begin(), ops.end(), op) != ops.end();
}

TEST(StartupAdsScenario, TheShippedConfigurationStartsTheAdsAndTheIconsAndHandsOverToTheMenu) {
    Settings shipped;
    ASSERT_TRUE(shipped.loadFile(kAssets / "settings.ini"));
    const std::string remote = shipped.getString("ads.remote_config_url");
    const std::string iconServer = shipped.getString("ads.icon_server");
    ASSERT_TRUE(remote.starts_with("http://127.0.0.1:8765/")) << remote;
    ASSERT_EQ(iconServer, "http://127.0.0.1:8766/");

    // The publisher's configuration server and icon server, as the shipped settings name them.
    testing::HttpServer configServer(8765);
    configServer.serve(remote.substr(std::string("http://127.0.0.1:8765").size()), 200, [] {
        auto text = readWholeFile(kContent / "remote" / "com.steelshift.game.xml");
        return text.ok() ? text.value() : std::string();
    }());
    testing::HttpServer icons(8766);
    const std::string app = "com.steelshift.robotcity";  // PackageA of the shipped document
    icons.serve("/moreadicons/" + app + ".png", 200, png(200));
    icons.serve("/moreadicons/" + app + ".1.png", 200, png(120));
    icons.serve("/moreadicons/" + app + ".2.png", 200, png(60));

    testing::TestGame game(testing::Shipped{}, startupScenes());
    Engine& engine = game.engine();

    // Real time passes for the web requests; the frames stay 60 Hz of game time.
    auto runUntil = [&](const std::function<bool()>& done, double seconds) {
        return game.pump(done, std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
    };

    ASSERT_TRUE(runUntil([] { return BrevanoAds::brevanoAdsSdk_initialized; }, 8.0));
    EXPECT_EQ(configServer.totalHits(), 1);
    const std::string big = AdIDs::_BigBannerAdUnitId;
    ASSERT_FALSE(big.empty());
    ASSERT_TRUE(runUntil(
        [&] {
            const auto ops = testing::adCalls(engine.trace());
            return has(ops, "banner_loaded " + big) &&
                   has(ops, "interstitial_loaded " + AdIDs::_interstitialOnExit);
        },
        8.0));
    const auto ops = testing::adCalls(engine.trace());
    EXPECT_TRUE(has(ops, "init " + AdIDs::_bannerAdUnitId));
    EXPECT_TRUE(has(ops, "initialized " + AdIDs::_bannerAdUnitId));
    EXPECT_TRUE(has(ops, "request_banner " + big));
    for (const auto& unit :
         {AdIDs::_interstitialOnGpEndId, AdIDs::_interstitialOnExit, AdIDs::_interstitialOnSelectionId})
        EXPECT_TRUE(has(ops, "request_interstitial " + unit)) << unit;
    EXPECT_TRUE(has(ops, "request_video " + AdIDs::_VideoOnRewardId));

    // The first icon: all three pictures cached, then shown on its sprite renderer.
    GameObject* icon = engine.world().find("MiniAdIcon");
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(runUntil([&] { return icon->getComponent<SpriteRenderer>()->isActiveAndEnabled(); }, 8.0));
    EXPECT_TRUE(MiniADdIcon_script::miconok && MiniADdIcon_script::icon1ok && MiniADdIcon_script::icon2ok);
    for (const char* suffix : {".png", ".1.png", ".2.png"})
        EXPECT_TRUE(fs::exists(game.folder().path() / "data" / (app + suffix))) << suffix;
    EXPECT_NE(icon->getComponent<SpriteRenderer>()->sprite(), nullptr);
    EXPECT_EQ(MiniADdIcon_script::miniicon_url, "market://details?id=" + app);

    // The big banner stays for the configured wait, then the banner takes over and the menu loads.
    ASSERT_TRUE(runUntil([&] { return engine.scenes().activeName() == "MainMenu"; }, 10.0));
    const auto after = testing::adCalls(engine.trace());
    EXPECT_TRUE(has(after, "hide_banner " + big));
    EXPECT_TRUE(has(after, "request_banner " + AdIDs::_bannerAdUnitId));
}

}  // namespace
}  // namespace steelshift
