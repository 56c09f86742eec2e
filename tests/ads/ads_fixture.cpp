/*
 * Builds the inputs of an ad configuration test and runs the engine over them. Attribute lists go
 * through configDocument to become XML text, which a case can hand to a server or to shipResource,
 * while localConfig's text goes through shipLocalFile, which enciphers it on its way to the
 * streaming assets. The settings and the file names share kPackage, and the settings and the
 * cipher share kPassPhrase, so the engine looks for what was written here. Ship files before
 * addHost and pumping, because the host starts in the next frame.
 */
#include "ads_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "platform/crypto/config_cipher.hpp"
#include "platform/files/files.hpp"
#include "platform/services/services.hpp"

namespace steelshift::testing {

namespace fs = std::filesystem;

namespace {

Settings adSettings(std::string_view extra) {
    Settings s;
    // The pass phrase has to be the one shipLocalFile enciphers with, otherwise the shipped file
    // could not be read back.
    s.loadText(cat("game.package_id = ", kPackage, "\n", "game.title = Steelshift\n",
                   "links.privacy = https://steelshift.games/privacy\n",
                   "links.more_apps = market://search?q=pub:Steelshift\n",
                   "ads.cipher_pass_phrase = ", kPassPhrase, "\n",
                   // Short limits so a broken case fails in seconds, not in the defaults' minute.
                   "net.connect_timeout = 2\nnet.total_timeout = 5\n"),
               "ad test defaults");
    s.loadText(extra, "ad test");
    return s;
}

// Returns void because ASSERT_TRUE needs it; a failure ends this helper only, so the calling test
// carries on unless it checks for fatal failures.
void writeFile(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(writeFileAtomically(path, text).ok()) << path;
}

}  // namespace

// Swaps neighbours from the second character on: "abcdef" becomes "acbedf" and "abcdefg" becomes
// "acbedgf". The pairs never overlap, which is why a second pass restores the text. Ids of four
// characters or fewer come back unchanged.
std::string scrambled(std::string_view id) {
    std::string s(id);
    if (s.size() <= 4) return s;
    const std::size_t end = s.size() % 2 == 0 ? s.size() - 1 : s.size();
    for (std::size_t i = 1; i + 1 < end; i += 2) std::swap(s[i], s[i + 1]);
    return s;
}

// With the tag "remote", UnityAdID is stored as "rmeto-enutiy", the scrambled form of
// "remote-unity". The flags and the waiting time are the same for every tag, so only the ids,
// packages and xmlURL show which document was read.
Attributes fullAttributes(std::string_view tag) {
    const std::string t(tag);
    return {
        {"AdmobBanner", scrambled(t + "-admob-banner")},
        {"AdmobInter", scrambled(t + "-admob-inter")},
        {"LeadboltAppTrackerID", scrambled(t + "-leadbolt")},
        {"HeyZapPublisherKey", scrambled(t + "-heyzap")},
        {"GoogleAnalyticsID", scrambled(t + "-analytics")},
        {"UnityAdID", scrambled(t + "-unity")},
        {"StartApp", scrambled(t + "-startapp")},
        {"BackFillEnabled", "true"},
        {"PackageA", "com.steelshift." + t + "a"},
        {"PackageB", "com.steelshift." + t + "b"},
        {"PackageC", "com.steelshift." + t + "c"},
        {"PackageD", "com.steelshift." + t + "d"},
        {"PackageE", "com.steelshift." + t + "e"},
        {"FlurryID", t + "-flurry"},
        {"ShowNewVersionDialog", "0"},
        {"ShowMiniAdIconOnGameStart", "1"},
        {"LoadingWaitTimeOnGameStart", "4.5"},
        {"ForceDownloadNewGameOnCancelButtonClick", "0"},
        {"EnableDelayForbuttonsOnDialogs", "1"},
        {"EnableDelayForLevelSelectionLoadingPanel", "0"},
        {"ShowBigBannerOnGameStart", "1"},
        {"ShowBigBannerOnMainMenu", "0"},
        {"HideInAppPannelOnMainMenu", "1"},
        {"HideInAppPannelOnMissionSelection", "yes"},
        {"HideInAppPannelOnLevelSelection", "0"},
        {"AdMobAppID", t + "-admob-app"},
        {"_bannerAdUnitId", t + "-banner"},
        {"_bannerAdUnit2Id", t + "-banner2"},
        {"_BigBannerAdUnitId", t + "-big-banner"},
        {"_interstitialOnSelectionId", t + "-selection"},
        {"_interstitialOnGpEndId", t + "-gameplay-end"},
        {"_interstitialOnExit", t + "-exit"},
        {"_VideoOnRewardId", t + "-video"},
        {"_NativeAdID", t + "-native"},
        {"xmlURL", "http://127.0.0.1/" + t + ".xml"},
    };
}

// Works on its own copy, so the caller's list stays whole. Every entry of that name goes, and an
// absent name changes nothing.
Attributes without(Attributes attributes, std::string_view name) {
    std::erase_if(attributes, [name](const auto& a) { return a.first == name; });
    return attributes;
}

Attributes with(Attributes attributes, std::string_view name, std::string_view value) {
    const auto it =
        std::find_if(attributes.begin(), attributes.end(), [name](const auto& a) { return a.first == name; });
    // A replaced value keeps its place in the written order, and a new one goes last. With
    // duplicate names only the first entry changes.
    if (it == attributes.end())
        attributes.emplace_back(std::string(name), std::string(value));
    else
        it->second = std::string(value);
    return attributes;
}

// Names and values are written as given, without XML escaping, so a double quote inside a value
// would end the attribute early. An empty list gives a root element with no "IDs" in it.
std::string configDocument(const std::vector<Attributes>& elements) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<AdConfiguration>\n";
    for (const Attributes& element : elements) {
        out += "  <IDs";
        for (const auto& [name, value] : element) out += cat("\n    ", name, "=\"", value, "\"");
        out += " />\n";
    }
    return out + "</AdConfiguration>\n";
}

std::string localConfig(std::string_view remoteUrl) {
    return cat("<?xml version=\"1.0\"?>\n<AdConfiguration><IDs xmlURL=\"", remoteUrl,
               "\" /></AdConfiguration>\n");
}

// Relies on game being declared before net, since the service is added to game's engine while net
// is being initialised.
AdsGame::AdsGame(std::string_view settings)
    : game({}, adSettings(settings)), net(game.engine().addService<Net>(game.engine())) {}

void AdsGame::shipLocalFile(std::string_view plaintext) {
    auto text = crypto::encipherText(plaintext, kPassPhrase);
    // On failure this returns before text.value() is reached, and no file is written.
    ASSERT_TRUE(text.ok()) << text.error();
    shipStreamingAsset(cat(kPackage, ".xml"), text.value());
}

void AdsGame::shipStreamingAsset(std::string_view name, std::string_view text) {
    // A name with a subfolder works too, as writeFile creates the parent folders.
    writeFile(streamingAssetsFolder(game.engine().paths()) / std::string(name), text);
}

void AdsGame::shipResource(std::string_view document) {
    // Written as plain XML, unlike the enciphered file of shipLocalFile.
    writeFile(resourcesFolder(game.engine().paths()) / cat(kPackage, ".xml"), document);
}

void AdsGame::addHost() {
    game.build([](World& w) { w.object("GameStart").add<GameStartScript>(); });
}

bool AdsGame::pump(const std::function<bool()>& done, std::chrono::milliseconds wall) {
    return game.pump(done, wall);
}

bool AdsGame::pumpUntilInitialised(std::chrono::milliseconds wall) {
    // The flag is a static of BrevanoAds rather than state of this engine, so the lambda captures
    // nothing.
    return pump([] { return PuxAdSdk::BrevanoAds::brevanoAdsSdk_initialized; }, wall);
}

// All log lines come first and the trace events follow as JSON, so the position in the text says
// nothing about timing between the two.
std::string AdsGame::everythingShown() {
    std::string out;
    for (const auto& line : game.logLines()) out += line + "\n";
    for (const auto& event : game.engine().trace().events()) out += event.json() + "\n";
    return out;
}

}  // namespace steelshift::testing
