// The start-up scene on the repository's real assets/ folder and settings: the shipped local file deciphers
// with the shipped pass phrase and names the configured remote address, the remote document served on that
// address fills the configuration, and with nothing listening there the copy inside the app does.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "ads/cross_promo.hpp"
#include "ads_fixture.hpp"
#include "platform/files/files.hpp"
#include "platform/store/store_service.hpp"
#include "platform/xml/xml_document.hpp"
#include "support/http_server.hpp"
#include "support/temp_dir.hpp"

namespace steelshift {
namespace {

namespace fs = std::filesystem;
using PuxAdSdk::AdIDs;
using PuxAdSdk::BrevanoAds;

const fs::path kAssets = testing::shippedAssets();
const fs::path kContent = testing::adContentSources();

std::string readText(const fs::path& path) {
    auto text = readWholeFile(path);
    EXPECT_TRUE(text.ok()) << text.error();
    return text.ok() ? text.value() : std::string();
}

// The game as it starts: the real settings file and asset folder, the whole platform, and the
// start-up scene (build index 0) with its host.
struct StartupScene {
    bool runUntilInitialised() {
        return game.pump([] { return BrevanoAds::brevanoAdsSdk_initialized; });
    }
    /// Every log line so far.
    std::string shownLines() const {
        std::string out;
        for (const auto& line : game.logLines()) out += line + "\n";
        return out;
    }
    std::string everythingShown() const {
        std::string out = shownLines();
        for (const auto& e : game.trace().events()) out += e.json() + "\n";
        return out;
    }
    Settings& settings() { return game.engine().settings(); }

    testing::TestGame game{
        testing::Shipped{kAssets, "net.connect_timeout = 2\nnet.total_timeout = 5\n"},
        {{"StartUp", [](World& w) { w.object("GameStartScript").add<GameStartScript>(); }}}};
};

// The document's "IDs" element, read straight from a shipped or served source.
struct SourceDocument {
    explicit SourceDocument(const fs::path& path) : document(XmlDocument::parse(readText(path)).value()) {}
    std::string operator[](std::string_view name) const {
        return std::string(document.root().child("IDs").attribute(name).value_or("(missing)"));
    }
    XmlDocument document;
};

void expectConfiguredFrom(const SourceDocument& source, StartupScene& scene) {
    const std::regex placementId("[0-9a-f]{32}");
    for (const auto& [name, value] : {std::pair{"_bannerAdUnitId", &AdIDs::_bannerAdUnitId},
                                      {"_bannerAdUnit2Id", &AdIDs::_bannerAdUnit2Id},
                                      {"_BigBannerAdUnitId", &AdIDs::_BigBannerAdUnitId},
                                      {"_interstitialOnSelectionId", &AdIDs::_interstitialOnSelectionId},
                                      {"_interstitialOnGpEndId", &AdIDs::_interstitialOnGpEndId},
                                      {"_interstitialOnExit", &AdIDs::_interstitialOnExit},
                                      {"_VideoOnRewardId", &AdIDs::_VideoOnRewardId},
                                      {"_NativeAdID", &AdIDs::_NativeAdID}}) {
        EXPECT_EQ(*value, source[name]) << name;
        EXPECT_TRUE(std::regex_match(*value, placementId)) << name << " = " << *value;
    }
    // Network ids are shipped scrambled; descrambled they have the networks' own shapes.
    ASSERT_TRUE(AdIDs::AdmobBannerID && AdIDs::AdmobInterID && AdIDs::GoogleAnalyticsID);
    EXPECT_NE(*AdIDs::AdmobBannerID, source["AdmobBanner"]);
    EXPECT_TRUE(AdIDs::AdmobBannerID->starts_with("ca-app-pub-")) << *AdIDs::AdmobBannerID;
    EXPECT_TRUE(AdIDs::AdmobInterID->starts_with("ca-app-pub-")) << *AdIDs::AdmobInterID;
    EXPECT_TRUE(AdIDs::GoogleAnalyticsID->starts_with("UA-")) << *AdIDs::GoogleAnalyticsID;
    for (const auto& id :
         {AdIDs::LeadboltAppTrackerID, AdIDs::HeyZapPublisherKey, AdIDs::UnityAdID, AdIDs::StartAppID})
        EXPECT_TRUE(id && id->size() > 4);
    EXPECT_EQ(AdIDs::FlurryID, source["FlurryID"]);
    EXPECT_EQ(AdIDs::LoadingWaitTimeOnGameStart, source["LoadingWaitTimeOnGameStart"]);

    const std::vector<std::string> expected{source["PackageA"], source["PackageB"], source["PackageC"],
                                            source["PackageD"], source["PackageE"]};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Each entry is the address of a promoted app's icon whose file name is that app's package id.
        EXPECT_TRUE(expected[i].starts_with("http://")) << expected[i];
        EXPECT_TRUE(isPackageId(MiniADdIcon_script::getFileName(expected[i]))) << expected[i];
        EXPECT_EQ(BrevanoAds::arrpackages[i], expected[i]);
    }
    EXPECT_EQ(BrevanoAds::CrossPromoPackages, join(expected, "*"));

    ProgressStore& store = scene.game.store();
    EXPECT_EQ(store.GetString("BundleIdentifier"), scene.settings().getString("game.package_id"));
    EXPECT_EQ(store.GetString("PrivacyPolicy"), scene.settings().getString("links.privacy"));
    EXPECT_EQ(store.GetString("MoreApps"), scene.settings().getString("links.more_apps"));
    EXPECT_EQ(store.GetString("StartAppID"), AdIDs::StartAppID);
    EXPECT_EQ(store.GetString("HideInAppPannelOnMainMenu"), source["HideInAppPannelOnMainMenu"]);
    EXPECT_EQ(AdIDs::AppName, scene.settings().getString("game.title"));

    // The pass phrase is in the settings and in nothing the run showed.
    const std::string phrase = scene.settings().getString("ads.cipher_pass_phrase");
    ASSERT_EQ(phrase.size(), 16u);
    EXPECT_EQ(scene.everythingShown().find(phrase), std::string::npos);
}

TEST(StartupScenario, TheShippedFilesMatchTheSettingsAndTheirSources) {
    Settings settings;
    ASSERT_TRUE(settings.loadFile(kAssets / "settings.ini"));
    const std::string package = settings.getString("game.package_id");
    ASSERT_EQ(package, "com.steelshift.game");

    auto plain =
        EncryptStringSample::StringCipher::Decrypt(readText(kAssets / "StreamingAssets" / (package + ".xml")),
                                                   settings.getString("ads.cipher_pass_phrase"));
    ASSERT_TRUE(plain.ok()) << plain.error() << " (run tools/content/make_ad_config.sh)";
    auto local = XmlDocument::parse(plain.value());
    ASSERT_TRUE(local.ok()) << local.error();
    EXPECT_EQ(local.value().root().child("IDs").attribute("xmlURL"),
              settings.getString("ads.remote_config_url"));

    EXPECT_EQ(readText(kAssets / "Resources" / (package + ".xml")), readText(kContent / (package + ".xml")))
        << "the copy inside the app is stale: run tools/content/make_ad_config.sh";
}

TEST(StartupScenario, TheServedRemoteDocumentFillsTheConfiguration) {
    // The server outlives the engine, so the engine's connection closes before the server stops.
    testing::HttpServer server(8765);
    StartupScene scene;
    const std::string address = scene.settings().getString("ads.remote_config_url");
    const std::string prefix = "http://127.0.0.1:8765";
    ASSERT_TRUE(address.starts_with(prefix + "/")) << address;
    server.serve(address.substr(prefix.size()), 200,
                 readText(kContent / "remote" / "com.steelshift.game.xml"));

    ASSERT_TRUE(scene.runUntilInitialised()) << scene.shownLines();
    EXPECT_EQ(server.totalHits(), 1);
    EXPECT_EQ(scene.shownLines().find("REading Locally"), std::string::npos);
    expectConfiguredFrom(SourceDocument(kContent / "remote" / "com.steelshift.game.xml"), scene);
}

TEST(StartupScenario, WithTheServerUnreachableTheCopyInsideTheAppIsUsed) {
    // Nothing listens on the configured address (the two scenarios hold the port in turn).
    StartupScene scene;
    ASSERT_TRUE(scene.runUntilInitialised()) << scene.shownLines();
    EXPECT_NE(scene.shownLines().find("WWW Error: could not connect"), std::string::npos)
        << scene.shownLines();
    EXPECT_NE(scene.shownLines().find("Error reading file from network: REading Locally"), std::string::npos);
    expectConfiguredFrom(SourceDocument(kAssets / "Resources" / "com.steelshift.game.xml"), scene);
}

}  // namespace
}  // namespace steelshift
