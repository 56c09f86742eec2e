/*
 * Brings up the ad configuration at start-up. start() publishes the build's identifiers and links
 * to the store, then reads an enciphered local XML file, through a web request on Android or a
 * folder search elsewhere. Both routes meet in decipherAndParse(), which leads to
 * temp_parsingxml(): the text is parsed, xmlURL is taken from it, and BrevanoAds::setConfig()
 * receives the network handler. The outcome of the network call comes back through
 * NetworkCallSuccess() or NetworkCallFailure(). A failure in the local steps is logged and ends
 * the chain before setConfig().
 */
#include "ads/game_start_script.hpp"

#include <filesystem>

#include "ads/ad_build_settings.hpp"
#include "ads/ad_ids.hpp"
#include "ads/brevano_ads.hpp"
#include "ads/string_cipher.hpp"
#include "platform/bridge/android_bridge.hpp"
#include "platform/files/files.hpp"
#include "platform/net/file_address.hpp"
#include "platform/net/net.hpp"
#include "platform/store/store_service.hpp"
#include "progress/progress_keys.hpp"

namespace steelshift {

using PuxAdSdk::AdIDs;
using PuxAdSdk::BrevanoAds;

namespace {

// Base64 of a document at the XML reader's limit, with room for salt, vector and padding.
constexpr std::size_t kLocalFileLimit = kMaxXmlBytes / 3 * 4 + 1024;

}  // namespace

void GameStartScript::start() {
    const AdBuildSettings build = AdBuildSettings::read(settings(), log());
    android_ = build.platform == StartupPlatform::android;
    title_ = build.title;
    // Must be set before either loading route starts, since decipherAndParse() takes the pass
    // phrase from here.
    AdIDs::Cipher_Passwords = build.passPhrase;

    BundleIdentifier = build.packageId;
    filePath = streamingAssetsFolder(paths()).string() + "/" + BundleIdentifier + ".xml";
    PrivacyPolicy = build.privacyPolicy;
    MoreApps = build.moreApps;
    networkobj = std::make_shared<PuxAdSdk::NetworkHandler>(*this);
    networkDelegate = *this;
    store().set(progress::kBundleIdentifier, BundleIdentifier);
    store().set(progress::kPrivacyPolicy, PrivacyPolicy);
    store().set(progress::kMoreApps, MoreApps);

    // Placed after the fields and store values, so a repeated start() refreshes those but does not
    // load the configuration again.
    if (BrevanoAds::brevanoAdsSdk_initialized) return;
    if (android_)
        startSequence("userDetailsXmlPath1", userDetailsXmlPath1());
    else
        userDetailsXmlPath();
}

Sequence GameStartScript::userDetailsXmlPath1() {
    Net* web = webService();
    if (!web) co_return;
    // On Android the streaming-assets folder sits inside the package archive: it is read like a web address.
    auto request = web->get(fileUrl(std::filesystem::absolute(filePath)));
    co_await done(request);
    if (!request->succeeded()) {
        log().warning("PUX SDK: the local ad configuration could not be read: ", request->error());
        co_return;
    }
    decipherAndParse(request->text(), filePath);
}

void GameStartScript::userDetailsXmlPath() {
    auto names = listFileNames(streamingAssetsFolder(paths()));
    if (!names) {
        log().warning("PUX SDK: the streaming-assets folder could not be listed: ", names.error());
        return;
    }
    // A substring match: the identifier "com.a.b" finds "com.a.b.xml". Only the first matching
    // name in the listing is loaded.
    for (const std::string& name : names.value()) {
        if (name.find(BundleIdentifier) == std::string::npos) continue;
        startSequence("LoadFile", LoadFile(name));
        return;
    }
    log().warning("PUX SDK: no file named after ", BundleIdentifier, " in the streaming-assets folder");
}

Sequence GameStartScript::LoadFile(std::string file) {
    // Editor side files ("X.xml.meta") sit next to the configuration and are never it.
    if (file.find("meta") != std::string::npos) {
        log().debug("PUX SDK: skipping ", file);
        co_return;
    }
    Net* web = webService();
    if (!web) co_return;
    const std::filesystem::path path = std::filesystem::absolute(streamingAssetsFolder(paths()) / file);
    auto request = web->get(fileUrl(path));
    co_await done(request);
    // The limit applies to the Base64 text, which is a third longer than its content: 3000 bytes
    // become 4000 characters, with 1024 more allowed on top.
    auto text = readWholeFile(path, kLocalFileLimit);
    if (!text) {
        log().warning("PUX SDK: the local ad configuration could not be read: ", text.error());
        co_return;
    }
    decipherAndParse(text.value(), path.string());
}

Net* GameStartScript::webService() {
    Net* web = engine().findService<Net>();
    if (!web)
        log().warning("PUX SDK: no web service is installed, so the local ad configuration is not read");
    return web;
}

void GameStartScript::decipherAndParse(std::string_view cipherText, std::string_view source) {
    auto plain = EncryptStringSample::StringCipher::Decrypt(cipherText, AdIDs::Cipher_Passwords);
    if (!plain) {
        // Without the local file the remote address is unknown: no configuration this run, and the start-up
        // scene's time-outs hand over to the main menu.
        log().error("PUX SDK: the local ad configuration '", source, "' could not be deciphered (",
                    plain.error(),
                    "); check ads.cipher_pass_phrase and regenerate the file with "
                    "tools/content/make_ad_config.sh");
        return;
    }
    temp_parsingxml(std::move(plain).value());
}

void GameStartScript::temp_parsingxml(std::string text) {
    dataObj = std::move(text);
    // The order is fixed: ParseJson() reads dataObj and fills xmlObj, which getIDs() then
    // searches. If either fails, setConfig() is not reached.
    if (!ParseJson() || !getIDs()) return;
    if (AndroidBridge* android = engine().findService<AndroidBridge>()) {
        android->keepScreenOn();
    } else {
        // A bare engine has no bridge; the request still shows in the trace.
        trace().emit("device", {{"op", "screen_never_sleeps"}});
    }
    // The handler is passed as a raw pointer; networkobj keeps the ownership.
    BrevanoAds::setConfig(engine(), false, BundleIdentifier, title_, "1", networkobj.get(),
                          BrevanoAds::ScreenOrientation_Landscape);
}

// Parses XML despite its name. On failure xmlObj keeps its earlier value, so the result must be
// checked before xmlObj is used.
bool GameStartScript::ParseJson() {
    auto document = XmlDocument::parse(dataObj);
    if (!document) {
        log().error("PUX SDK: the local ad configuration does not parse: ", document.error());
        return false;
    }
    xmlObj = std::move(document).value();
    return true;
}

// With several IDs elements the last one wins: addresses A then B leave B in xmlURL. One element
// without the attribute fails the whole call, even if an earlier one has already set xmlURL. A
// document with no IDs element returns true and leaves xmlURL as it was.
bool GameStartScript::getIDs() {
    if (!xmlObj) return false;
    for (const XmlElement& ids : xmlObj->root().children("IDs")) {
        const auto address = ids.attribute("xmlURL");
        if (!address) {
            log().error("PUX SDK: an IDs element of the local ad configuration has no xmlURL");
            return false;
        }
        xmlURL = std::string(*address);
    }
    return true;
}

void GameStartScript::NetworkCallFailure(std::string_view errorMsg) {
    (void)errorMsg;  // already logged by the handler
    // The locally kept data stands in for the failed call unless HaltEverything is set. The SDK is
    // marked initialized in both cases, so a later start() stops at its early return.
    if (!BrevanoAds::HaltEverything) BrevanoAds::readDataLocally(engine());
    BrevanoAds::brevanoAdsSdk_initialized = true;
}

void GameStartScript::NetworkCallSuccess(std::optional<std::string_view> data) {
    // An empty optional is handed on unchanged, so a success without data is for init() to deal
    // with.
    BrevanoAds::init(engine(), data);
}

}  // namespace steelshift
