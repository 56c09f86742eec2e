// The start-up host end to end against a real HTTP server on 127.0.0.1: the local file deciphered on both
// platform branches, the remote document fetched, every fallback to the copy inside the app, offline, and
// local files that cannot be deciphered.

#include <gtest/gtest.h>

#include <filesystem>

#include "ads_fixture.hpp"
#include "platform/crypto/base64.hpp"
#include "platform/crypto/config_cipher.hpp"
#include "platform/files/files.hpp"
#include "platform/net/file_address.hpp"
#include "support/http_server.hpp"

namespace steelshift {
namespace {

using PuxAdSdk::AdIDs;
using PuxAdSdk::BrevanoAds;
using testing::AdsGame;
using testing::configDocument;
using testing::fullAttributes;
using testing::HttpServer;

// Each test serves its remote document on this one path. server.url() turns it into the full
// address written into the local file, so the hits counted on it are fetches of the remote
// document.
constexpr std::string_view kRemotePath = "/adconfig/com.steelshift.game.xml";

int webRequestsTo(AdsGame& ads, std::string_view prefix) {
    int n = 0;
    for (const auto& e : ads.game.traced("web"))
        if (e.text("url").value_or("").starts_with(prefix)) ++n;
    return n;
}

// The parameter is the value written to game.platform, so each test of this suite runs once for
// every platform branch.
class Platform : public ::testing::TestWithParam<const char*> {};

TEST_P(Platform, TheRemoteDocumentFillsTheConfiguration) {
    HttpServer server;
    server.serve(kRemotePath, 200, configDocument({fullAttributes("remote")}));
    AdsGame ads(cat("game.platform = ", GetParam(), "\n"));
    ads.shipLocalFile(testing::localConfig(server.url(kRemotePath)));
    ads.shipStreamingAsset("com.steelshift.game.xml.meta", "editor side file");
    // The copy inside the app carries other values, so a run that wrongly fell back to it would
    // show "local-" ids instead of passing unnoticed.
    ads.shipResource(configDocument({fullAttributes("local")}));
    ads.addHost();

    ASSERT_TRUE(ads.pumpUntilInitialised()) << ::testing::PrintToString(ads.game.logLines());
    EXPECT_EQ(server.hits(kRemotePath), 1);
    EXPECT_EQ(GameStartScript::xmlURL, server.url(kRemotePath));
    // The ids carry the tag given to fullAttributes. "remote-" here and "local-" in the fallback
    // tests tell which document filled the fields.
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "remote-banner");
    EXPECT_EQ(AdIDs::_interstitialOnSelectionId, "remote-selection");
    EXPECT_EQ(AdIDs::AdmobBannerID, "remote-admob-banner");
    EXPECT_EQ(AdIDs::AppName, "Steelshift");
    EXPECT_EQ(AdIDs::AppBundleID, "1");
    EXPECT_EQ(BrevanoAds::packageName, "com.steelshift.game");
    EXPECT_EQ(BrevanoAds::getaddsurlpackage4(), "com.steelshift.remoted");
    EXPECT_FALSE(BrevanoAds::HaltEverything);
    EXPECT_FALSE(ads.game.logged("REading Locally"));
    EXPECT_TRUE(ads.game.logged("URL is: " + server.url(kRemotePath)));
    EXPECT_TRUE(ads.game.logged("WWW Ok!: "));

    auto& store = ads.game.store();
    // The start-up hands its values on in two ways, as static fields and as entries in the
    // progress store, so both are checked.
    EXPECT_EQ(store.GetString("BundleIdentifier"), "com.steelshift.game");
    EXPECT_EQ(store.GetString("PrivacyPolicy"), "https://steelshift.games/privacy");
    EXPECT_EQ(store.GetString("MoreApps"), "market://search?q=pub:Steelshift");
    EXPECT_EQ(store.GetString("StartAppID"), "remote-startapp");
    EXPECT_EQ(store.GetString("HideInAppPannelOnMainMenu"), "1");
    EXPECT_EQ(GameStartScript::BundleIdentifier, "com.steelshift.game");
    EXPECT_EQ(GameStartScript::MoreApps, "market://search?q=pub:Steelshift");

    // Both branches read the local file through a file address inside the asset folder.
    EXPECT_EQ(webRequestsTo(ads, "file://"), 1);
    // The whole list of device events is checked, not just the presence of one, so a repeated or
    // additional device call fails the test as well.
    const auto device = ads.game.traced("device");
    ASSERT_EQ(device.size(), 1u);
    EXPECT_EQ(device[0].text("op"), "screen_never_sleeps");
    // The pass phrase has been used to decipher the local file by now, and it must not have leaked
    // into anything the run showed.
    EXPECT_EQ(ads.everythingShown().find(testing::kPassPhrase), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Branches, Platform, ::testing::Values("android", "desktop"));

TEST(StartupFlow, TheDesktopBranchTakesTheFirstMatchingNameAndNeverAMetaFile) {
    HttpServer server;
    AdsGame ads("game.platform = desktop\n");
    // Only the editor's side file matches: it is passed on, skipped, and nothing else happens.
    ads.shipStreamingAsset("com.steelshift.game.xml.meta", "editor side file");
    ads.shipStreamingAsset("other.game.xml", "not ours");
    ads.addHost();
    ads.game.runFrames(10);
    EXPECT_TRUE(ads.game.logged("skipping com.steelshift.game.xml.meta"));
    // The empty prefix counts file addresses too, so this shows that the side file was not even
    // opened, besides nothing being fetched.
    EXPECT_EQ(webRequestsTo(ads, ""), 0);
    EXPECT_FALSE(BrevanoAds::brevanoAdsSdk_initialized);
    // The bundle identifier reaches the store although no configuration was read, so that step
    // must not be made to depend on the local file.
    EXPECT_EQ(ads.game.store().GetString("BundleIdentifier"), "com.steelshift.game");
}

TEST(StartupFlow, WithoutALocalFileTheAndroidBranchLogsAndStops) {
    AdsGame ads;
    ads.addHost();
    ads.game.runFrames(10);
    EXPECT_TRUE(ads.game.logged("the local ad configuration could not be read"));
    EXPECT_FALSE(BrevanoAds::brevanoAdsSdk_initialized);
    // Only network requests are ruled out here. An attempt to read the missing local file may
    // itself be traced under a file address.
    EXPECT_EQ(webRequestsTo(ads, "http"), 0);
}

// Every way the remote document can fail to arrive ends with the copy inside the app.
struct FallbackCase {
    const char* name;
    // It has to run before the local file is shipped, because the address it returns is written
    // into that file. It also gets the game, since the redirect case needs the game's resource
    // folder.
    std::function<std::string(HttpServer&, AdsGame&)> remote;  // sets the server up, returns the address
    // Extra settings text for this case. It is kept apart from `remote` because the game takes its
    // settings on construction, before `remote` can be called with it.
    const char* settings = "";
    friend void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }
};

class Fallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(Fallback, ReadsTheCopyInsideTheApp) {
    HttpServer server;
    AdsGame ads(GetParam().settings);
    ads.shipResource(configDocument({fullAttributes("local")}));
    // The server is set up inside this call, so it is ready before addHost() starts the fetch.
    ads.shipLocalFile(testing::localConfig(GetParam().remote(server, ads)));
    ads.addHost();

    ASSERT_TRUE(ads.pumpUntilInitialised()) << ::testing::PrintToString(ads.game.logLines());
    EXPECT_TRUE(ads.game.logged("Error reading file from network: REading Locally"));
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "local-banner");
    EXPECT_EQ(AdIDs::_NativeAdID, "local-native");
    EXPECT_EQ(BrevanoAds::getaddsurlpackage(), "com.steelshift.locala");
    EXPECT_EQ(ads.game.store().GetString("StartAppID"), "local-startapp");
    // The count comes from the game's trace, not from the server, which sees nothing when the
    // connection is refused. Exactly one request means that a failed fetch is not tried again
    // before the fallback.
    EXPECT_EQ(webRequestsTo(ads, "http"), 1);
    ads.game.runFrames(5);  // and the game runs on
}

std::string served(HttpServer& server, int status, std::string body) {
    server.serve(kRemotePath, status, std::move(body));
    return server.url(kRemotePath);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fallback,
    ::testing::Values(
        FallbackCase{"ConnectionRefused",
                     [](HttpServer&, AdsGame&) {
                         // The test's own server listens on another port, so this address has
                         // nobody behind it.
                         return cat("http://127.0.0.1:", testing::unusedPort(), kRemotePath);
                     }},
        FallbackCase{"NotFound", [](HttpServer& s, AdsGame&) { return served(s, 404, "no such page"); }},
        FallbackCase{
            "ServerError",
            [](HttpServer& s, AdsGame&) { return served(s, 500, configDocument({fullAttributes("r")})); }},
        FallbackCase{"SiteInfoPlaceholder",
                     [](HttpServer& s, AdsGame&) {
                         // Even a document that would parse: "site-info" anywhere means the host's
                         // placeholder.
                         return served(
                             s, 200,
                             "<!-- site-info: parked -->" + configDocument({fullAttributes("remote")}));
                     }},
        FallbackCase{"TimedOut",
                     [](HttpServer& s, AdsGame&) {
                         // The server holds back its answer, and the total timeout of 1 second in
                         // this case's settings is what ends the wait.
                         s.stall(kRemotePath);
                         return s.url(kRemotePath);
                     },
                     "net.total_timeout = 1\n"},
        FallbackCase{"OverTheByteLimit",
                     [](HttpServer& s, AdsGame&) {
                         // The document followed by a long comment is well formed, so only its
                         // size can cause the refusal: the comment alone has 65536 characters
                         // against a limit of 8192 bytes.
                         return served(s, 200,
                                       configDocument({fullAttributes("remote")}) + "<!--" +
                                           std::string(64 * 1024, 'x') + "-->");
                     },
                     "net.max_bytes = 8192\n"},
        FallbackCase{"MalformedXml",
                     [](HttpServer& s, AdsGame&) {
                         // The transfer itself succeeds with status 200, and the text breaks off
                         // inside a tag. As it already names "remote-banner", the check for
                         // "local-banner" also shows that nothing of a broken document is kept.
                         return served(s, 200, "<AdConfiguration><IDs _bannerAdUnitId=\"remote-banner\"");
                     }},
        FallbackCase{"RedirectToAFileAddress",
                     [](HttpServer& s, AdsGame& ads) {
                         // The app's own document, so only the redirect rule can refuse it.
                         s.redirect(
                             kRemotePath,
                             fileUrl(std::filesystem::absolute(resourcesFolder(ads.game.engine().paths()) /
                                                               "com.steelshift.game.xml")));
                         return s.url(kRemotePath);
                     }}),
    [](const auto& c) { return std::string(c.param.name); });

// The fallback is for documents that do not arrive or do not parse. One that parses but lacks an
// attribute is used as far as it goes: _interstitialOnExit is filled, while _NativeAdID stays
// empty although the document has it, because reading ends at the missing _VideoOnRewardId.
TEST(StartupFlow, ARemoteDocumentMissingARequiredAttributeIsNotReplacedByTheLocalCopy) {
    HttpServer server;
    server.serve(kRemotePath, 200,
                 configDocument({testing::without(fullAttributes("remote"), "_VideoOnRewardId")}));
    AdsGame ads;
    ads.shipResource(configDocument({fullAttributes("local")}));
    ads.shipLocalFile(testing::localConfig(server.url(kRemotePath)));
    ads.addHost();

    ASSERT_TRUE(ads.pumpUntilInitialised());
    EXPECT_EQ(AdIDs::_interstitialOnExit, "remote-exit");
    EXPECT_EQ(AdIDs::_VideoOnRewardId, "");
    EXPECT_EQ(AdIDs::_NativeAdID, "");
    // find() tells an entry that was never written from one holding an empty text, which
    // GetString() would not show here.
    EXPECT_EQ(ads.game.store().find("StartAppID"), std::nullopt);
    EXPECT_FALSE(ads.game.logged("REading Locally"));
    // These frames leave room for a late retry, which the hit count below would reveal.
    ads.game.runFrames(30);
    EXPECT_EQ(server.hits(kRemotePath), 1);
}

TEST(StartupFlow, OfflineHaltsEverythingAndRequestsNothing) {
    HttpServer server;
    // Both the remote document and the copy inside the app are in place, so the empty ids below
    // prove that neither was used, not that there was nothing to read.
    server.serve(kRemotePath, 200, configDocument({fullAttributes("remote")}));
    AdsGame ads("net.offline = true\n");
    ads.shipResource(configDocument({fullAttributes("local")}));
    ads.shipLocalFile(testing::localConfig(server.url(kRemotePath)));
    ads.addHost();

    // The wait is for the log line, because offline the SDK never becomes initialised and
    // pumpUntilInitialised() could not succeed.
    ASSERT_TRUE(ads.pump([&] { return ads.game.logged("Internet not Available"); }));
    ads.game.runFrames(30);
    EXPECT_TRUE(BrevanoAds::HaltEverything);
    EXPECT_TRUE(ads.game.logged("info: PUX SDK::Internet not Available. Dont Expect any ads."));
    EXPECT_EQ(server.totalHits(), 0);
    EXPECT_EQ(webRequestsTo(ads, "http"), 0);
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "");
    EXPECT_EQ(AdIDs::_interstitialOnSelectionId, "");
    EXPECT_FALSE(BrevanoAds::brevanoAdsSdk_initialized);
    EXPECT_EQ(ads.game.store().GetString("BundleIdentifier"), "com.steelshift.game");
}

TEST(StartupFlow, ALaterStartOfTheStartupSceneSkipsTheConfiguration) {
    HttpServer server;
    server.serve(kRemotePath, 200, configDocument({fullAttributes("remote")}));
    AdsGame ads;
    ads.shipLocalFile(testing::localConfig(server.url(kRemotePath)));
    ads.addHost();
    ASSERT_TRUE(ads.pumpUntilInitialised());

    // A wrong value is planted so that finding the right one afterwards proves that the second
    // host wrote it again. The counts stay at 1, so neither the local file nor the remote document
    // was read a second time.
    ads.game.store().SetString("BundleIdentifier", "stale");
    ads.addHost();
    ads.game.runFrames(30);
    EXPECT_EQ(server.hits(kRemotePath), 1);
    EXPECT_EQ(webRequestsTo(ads, "file://"), 1);
    EXPECT_EQ(ads.game.store().GetString("BundleIdentifier"), "com.steelshift.game");
}

// A local file that cannot be deciphered: a clear line, no configuration, and the start-up goes on.
struct BadFileCase {
    const char* name;
    std::function<std::string(const std::string& good)> damage;  // from the good file's text
    friend void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }
};

class BadLocalFile : public ::testing::TestWithParam<BadFileCase> {};

// Changes only the last byte behind the Base64 text. The encoding and the length stay valid, so
// the damage can come to light only in the deciphering itself.
std::string flipLastCiphertextByte(const std::string& good) {
    auto bytes = crypto::decodeBase64(good);
    EXPECT_TRUE(bytes.ok());
    auto b = bytes.value();
    b.back() ^= 0x5a;
    return crypto::encodeBase64(b);
}

TEST_P(BadLocalFile, IsAClearLineAndTheStartupGoesOn) {
    AdsGame ads;
    // A fixed text, salt and vector, so every damaged file is the same on every run.
    const std::vector<std::uint8_t> salt(32, 7), iv(32, 9);
    // If a damaged file were accepted after all, this address would lead to a network request,
    // which the check for zero "http" requests would catch.
    auto good = crypto::encipherText(testing::localConfig("http://127.0.0.1:9/adconfig.xml"),
                                     testing::kPassPhrase, salt, iv);
    ASSERT_TRUE(good.ok());
    const std::string bad = GetParam().damage(good.value());
    // Makes sure that the damage really prevents deciphering. Without this, a harmless change
    // would make the checks below fail for a misleading reason.
    ASSERT_FALSE(crypto::decipherText(bad, testing::kPassPhrase).ok());
    // The text is already enciphered, so it is shipped as a plain asset rather than through
    // shipLocalFile(), which is given readable configuration text elsewhere.
    ads.shipStreamingAsset("com.steelshift.game.xml", bad);
    ads.addHost();

    ads.game.runFrames(30);
    EXPECT_TRUE(ads.game.logged("error: PUX SDK: the local ad configuration"));
    EXPECT_TRUE(ads.game.logged("could not be deciphered"));
    EXPECT_TRUE(ads.game.logged("check ads.cipher_pass_phrase"));
    EXPECT_FALSE(BrevanoAds::brevanoAdsSdk_initialized);
    EXPECT_EQ(webRequestsTo(ads, "http"), 0);
    EXPECT_EQ(ads.game.store().GetString("BundleIdentifier"), "com.steelshift.game");
    EXPECT_EQ(ads.everythingShown().find(testing::kPassPhrase), std::string::npos);
}

// Each case breaks a different step. "!!" is not Base64. Truncated loses 8 characters, at most 6
// bytes, so the ciphertext no longer ends on a whole block. TooShort keeps 100 characters, which
// is 75 bytes and leaves at most 11 beside the 32 bytes of salt and 32 of vector.
INSTANTIATE_TEST_SUITE_P(
    Damage, BadLocalFile,
    ::testing::Values(BadFileCase{"BadBase64", [](const std::string& good) { return "!!" + good.substr(2); }},
                      BadFileCase{"WrongPassPhrase",
                                  [](const std::string&) {
                                      const std::vector<std::uint8_t> salt(32, 3), iv(32, 4);
                                      // A well-formed file made with another phrase of the same
                                      // length, 16 characters, so nothing but the key is wrong.
                                      auto other =
                                          crypto::encipherText(testing::localConfig("http://127.0.0.1/x"),
                                                               "wrong-phrase-16c", salt, iv);
                                      return other.ok() ? other.value() : std::string();
                                  }},
                      BadFileCase{"BadPadding", flipLastCiphertextByte},
                      BadFileCase{"Truncated",
                                  [](const std::string& good) { return good.substr(0, good.size() - 8); }},
                      BadFileCase{"TooShort", [](const std::string& good) { return good.substr(0, 100); }},
                      BadFileCase{"Empty", [](const std::string&) { return std::string(); }}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace steelshift
