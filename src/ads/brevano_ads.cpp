/*
 * Turns the ad configuration document into the values the rest of the game reads. setConfig checks
 * reachability and starts the remote request; init then takes the received text, or the copy
 * inside the app when there is none, and passes it through setDataObj and ParseJson to getIDs.
 * That fills AdIDs, the facade's own statics and a few store keys. HaltEverything blocks the flow
 * when offline, and isDataRead lets just one document through setDataObj. Failures are logged and
 * leave the values read so far in place.
 */
#include "ads/brevano_ads.hpp"

#include <exception>

#include "ads/ad_ids.hpp"
#include "platform/files/files.hpp"
#include "platform/store/store_service.hpp"
#include "progress/progress_keys.hpp"

namespace PuxAdSdk {

namespace {

using steelshift::cat;
using steelshift::Engine;
using steelshift::XmlElement;

// Reference to the engine's own store, so writes through it are not made to a copy. The store
// service must be installed before the configuration is handled.
steelshift::ProgressStore& storeOf(Engine& engine) {
    return engine.service<steelshift::StoreService>().store();
}

// The order matters: readIDs uses the index here for the joined list, for PackageA to PackageE and
// for arrpackages alike.
constexpr std::array<std::string_view, 5> kPackageAttributes{"PackageA", "PackageB", "PackageC", "PackageD",
                                                             "PackageE"};

// Gives log lines a visible "null" for a value that was not configured, as opposed to a configured
// empty one. The view points into the argument, so it must be used before that value changes.
std::string_view orNull(const std::optional<std::string>& value) {
    return value ? std::string_view(*value) : std::string_view("null");
}

// Reads one "IDs" element in the document's own order. Returns false at the first required attribute that
// is missing; what was read before it stays set, as the document's readers have always seen it.
bool readIDs(Engine& engine, const XmlElement& ids) {
    // Looks up a required attribute and logs its name when absent. The caller has to stop reading
    // on an empty result.
    const auto need = [&](std::string_view name) {
        auto value = ids.attribute(name);
        if (!value)
            engine.log().warning("PUX SDK: the IDs element has no required attribute \"", name,
                                 "\"; the configuration stops there");
        return value;
    };
    // A missing attribute leaves out untouched and returns false. An id too short to descramble is
    // different: out becomes an empty string and reading goes on, because only presence is tested.
    const auto descrambled = [&](std::string_view name, std::optional<std::string>& out) {
        const auto value = need(name);
        if (value) out = BrevanoAds::decryptID(engine, *value);
        return value.has_value();
    };
    // Optional attribute: when absent, the value stays null or keeps what an earlier IDs element
    // set.
    const auto plain = [&](std::string_view name, std::optional<std::string>& out) {
        if (const auto value = ids.attribute(name)) out = std::string(*value);
    };
    // Required like the network ids, but placement ids are stored in clear and copied unchanged.
    const auto placement = [&](std::string_view name, std::string& out) {
        const auto value = need(name);
        if (value) out = std::string(*value);
        return value.has_value();
    };

    // The || chain evaluates left to right and stops at the first failure. If HeyZapPublisherKey
    // is missing, the three ids before it are set and the ones after it keep their former values.
    if (!descrambled("AdmobBanner", AdIDs::AdmobBannerID) ||
        !descrambled("AdmobInter", AdIDs::AdmobInterID) ||
        !descrambled("LeadboltAppTrackerID", AdIDs::LeadboltAppTrackerID) ||
        !descrambled("HeyZapPublisherKey", AdIDs::HeyZapPublisherKey) ||
        !descrambled("GoogleAnalyticsID", AdIDs::GoogleAnalyticsID) ||
        !descrambled("UnityAdID", AdIDs::UnityAdID) || !descrambled("StartApp", AdIDs::StartAppID))
        return false;

    const auto backFill = need("BackFillEnabled");
    if (!backFill) return false;
    // Case-sensitive, as the publisher's servers have always been read: "true" and "false" both count.
    BrevanoAds::isBackFilledEnabled = backFill->find('t') != std::string_view::npos;

    // All five are collected before the join, so CrossPromoPackages changes only when the whole
    // set is present. Packages a, b, c, d and e become "a*b*c*d*e".
    std::array<std::string_view, 5> packages;
    for (std::size_t i = 0; i < packages.size(); ++i) {
        const auto value = need(kPackageAttributes[i]);
        if (!value) return false;
        packages[i] = *value;
    }
    BrevanoAds::CrossPromoPackages = steelshift::join(packages, "*");

    plain("FlurryID", AdIDs::FlurryID);
    plain("ShowNewVersionDialog", AdIDs::ShowNewVersionDialog);
    plain("ShowMiniAdIconOnGameStart", AdIDs::ShowMiniAdIconOnGameStart);
    plain("LoadingWaitTimeOnGameStart", AdIDs::LoadingWaitTimeOnGameStart);
    plain("ForceDownloadNewGameOnCancelButtonClick", AdIDs::ForceDownloadNewGameOnCancelButtonClick);
    plain("EnableDelayForbuttonsOnDialogs", AdIDs::EnableDelayForbuttonsOnDialogs);
    plain("EnableDelayForLevelSelectionLoadingPanel", AdIDs::EnableDelayForLevelSelectionLoadingPanel);
    plain("ShowBigBannerOnGameStart", AdIDs::ShowBigBannerOnGameStart);
    plain("ShowBigBannerOnMainMenu", AdIDs::ShowBigBannerOnMainMenu);
    // These switches go to the progress store, under the same names as the attributes. A present
    // value other than "1" is stored as "0"; an absent attribute leaves the stored value, possibly
    // from an earlier run, as it is.
    for (const auto key : {steelshift::progress::kHideInAppPannelOnMainMenu,
                           steelshift::progress::kHideInAppPannelOnMissionSelection,
                           steelshift::progress::kHideInAppPannelOnLevelSelection}) {
        if (const auto value = ids.attribute(key.name))
            storeOf(engine).SetString(key, *value == "1" ? "1" : "0");
    }
    plain("AdMobAppID", AdIDs::AdMobAppID);

    if (!placement("_bannerAdUnitId", AdIDs::_bannerAdUnitId)) return false;
    // The second banner is the one optional placement: without it the id keeps its former value
    // and reading continues.
    if (const auto value = ids.attribute("_bannerAdUnit2Id")) AdIDs::_bannerAdUnit2Id = std::string(*value);
    if (!placement("_BigBannerAdUnitId", AdIDs::_BigBannerAdUnitId) ||
        !placement("_interstitialOnSelectionId", AdIDs::_interstitialOnSelectionId) ||
        !placement("_interstitialOnGpEndId", AdIDs::_interstitialOnGpEndId) ||
        !placement("_interstitialOnExit", AdIDs::_interstitialOnExit) ||
        !placement("_VideoOnRewardId", AdIDs::_VideoOnRewardId) ||
        !placement("_NativeAdID", AdIDs::_NativeAdID))
        return false;
    UtilsPuxSdk::Log(
        engine,
        cat("IDs: AdmobBanner ", orNull(AdIDs::AdmobBannerID), ", AdmobInter ", orNull(AdIDs::AdmobInterID),
            ", Leadbolt ", orNull(AdIDs::LeadboltAppTrackerID), ", HeyZap ",
            orNull(AdIDs::HeyZapPublisherKey), ", GoogleAnalytics ", orNull(AdIDs::GoogleAnalyticsID),
            ", UnityAd ", orNull(AdIDs::UnityAdID), ", StartApp ", orNull(AdIDs::StartAppID), ", banner ",
            AdIDs::_bannerAdUnitId, ", banner2 ", AdIDs::_bannerAdUnit2Id, ", big banner ",
            AdIDs::_BigBannerAdUnitId, ", selection ", AdIDs::_interstitialOnSelectionId, ", gameplay end ",
            AdIDs::_interstitialOnGpEndId, ", exit ", AdIDs::_interstitialOnExit, ", video ",
            AdIDs::_VideoOnRewardId, ", native ", AdIDs::_NativeAdID));

    // Second pass over the package attributes, now giving each its own static and its arrpackages
    // entry. The pointers must stand in the order of kPackageAttributes, as both are indexed by i.
    std::array<std::string*, 5> named{&BrevanoAds::PackageA, &BrevanoAds::PackageB, &BrevanoAds::PackageC,
                                      &BrevanoAds::PackageD, &BrevanoAds::PackageE};
    for (std::size_t i = 0; i < named.size(); ++i) {
        const auto value = need(kPackageAttributes[i]);
        if (!value) return false;
        *named[i] = std::string(*value);
        BrevanoAds::arrpackages[i] = std::string(*value);
    }
    UtilsPuxSdk::Log(engine, cat("CrossPromoPackages: ", orNull(BrevanoAds::CrossPromoPackages)));

    // Required although it comes last: without it the element counts as failed, and getIDs neither
    // reads further elements nor stores the StartApp id.
    const auto address = need("xmlURL");
    if (!address) return false;
    BrevanoAds::xmlURL = std::string(*address);
    return true;
}

}  // namespace

void BrevanoAds::setConfig(Engine& engine, bool debugMode, std::string_view mpackageName,
                           std::string_view AppName, std::string_view AppBundleVersion,
                           NetworkHandler* networkHandObj, int screen_Orientation) {
    Current_ScreenOrientation = screen_Orientation;
    // The store can only raise the flag here; any other stored value leaves it as it was.
    if (storeOf(engine).get(steelshift::progress::kMremoveAllAds) == 1) mRemoveAllAds = true;
    // Evaluated anew on each call, so a later setConfig with a connection lifts the halt.
    HaltEverything = !UtilsPuxSdk::isInternetConnected(engine);
    UtilsPuxSdk::isDebugOn = debugMode;
    if (HaltEverything) {
        engine.log().info("PUX SDK::Internet not Available. Dont Expect any ads.");
        return;
    }
    // Set before the request starts, because readDataLocally later uses it as the name of the
    // document inside the app. The offline return above leaves it unset.
    packageName = std::string(mpackageName);
    if (networkHandObj)
        networkHandObj->Package(engine, packageName);
    else
        engine.log().warning(
            "PUX SDK: setConfig has no network handler, so the remote configuration is not "
            "fetched");
    AdIDs::AppName = std::string(AppName);
    AdIDs::AppBundleID = std::string(AppBundleVersion);
}

// Only null data leads to the local copy. Text that is present but empty or malformed goes to
// setDataObj, and its failure does not bring in the local document.
void BrevanoAds::init(Engine& engine, std::optional<std::string_view> data) {
    if (!HaltEverything) {
        if (data)
            setDataObj(engine, *data);
        else
            readDataLocally(engine);
    }
    brevanoAdsSdk_initialized = true;
}

void BrevanoAds::readDataLocally(Engine& engine) {
    if (isDataRead) {
        engine.log().info("Data Already Set");
        return;
    }
    engine.log().warning("Error reading file from network: REading Locally");
    // Whatever goes wrong here must not take the start-up down: the game runs on without ads.
    try {
        // A missing file comes back as an error in the result and is logged here, whereas
        // exceptions from loading or from parsing below end in the catch.
        auto text = steelshift::loadTextResource(engine.paths(), packageName);
        if (!text) {
            engine.log().error(packageName, ".xml not found or not readable");
            engine.log().error("PUX SDK: file not found: ", text.error());
            return;
        }
        setDataObj(engine, text.value());
    } catch (const std::exception& e) {
        engine.log().error("PUX SDK: reading the configuration inside the app failed: ", e.what());
    }
}

void BrevanoAds::setDataObj(Engine& engine, std::string_view obj) {
    if (HaltEverything) return;
    engine.log().debug("Setting Data for Parsing.");
    if (isDataRead) {
        engine.log().info("Data Already Set...");
        return;
    }
    dataObj = std::string(obj);
    // Set before parsing, so a document that fails to parse also uses up the single chance, and
    // later ones are ignored.
    isDataRead = true;
    if (!ParseJson(engine)) return;
    engine.log().debug("Successfully Read::::");
}

// The text is parsed as XML. On failure xmlObj keeps its previous content. True means only that
// the text parsed: getIDs may still have stopped at a missing attribute.
bool BrevanoAds::ParseJson(Engine& engine) {
    auto document = steelshift::XmlDocument::parse(dataObj);
    if (!document) {
        engine.log().error("PUX SDK: the ad configuration document was not used: ", document.error());
        return false;
    }
    xmlObj = std::move(document).value();
    getIDs(engine);
    return true;
}

// Leaves isDataRead alone, so a later setDataObj is still accepted, and does not look at
// HaltEverything.
void BrevanoAds::temp_parsingxml(Engine& engine, std::string_view obj) {
    dataObj = std::string(obj);
    (void)ParseJson(engine);
}

// A failed element ends the whole reading, including the store write at the end. A document
// without IDs elements skips the loop and still reaches InitializeAllAdNetworks.
void BrevanoAds::getIDs(Engine& engine) {
    if (!xmlObj) return;
    for (const XmlElement& ids : xmlObj->root().children("IDs")) {
        if (!readIDs(engine, ids)) return;
    }
    InitializeAllAdNetworks(engine);
}

std::string BrevanoAds::decryptID(Engine& engine, std::string_view val) {
    if (val.size() <= 4) {
        engine.log().warning("Unable to Decrypt ID. Please verify the Encrypted IDs.");
        return {};
    }
    // The first character stays; so does the last when the length is even. Everything between is swapped
    // pair by pair, which is why the same call scrambles and descrambles.
    std::string id(val);
    // Exclusive limit of the swapping. For "abcdef" it is 5: b and c swap, then d and e, giving
    // "acbedf" with f in place. For "abcde" it is also 5, and the last character takes part:
    // "acbed".
    const std::size_t end = id.size() % 2 == 0 ? id.size() - 1 : id.size();
    for (std::size_t i = 1; i + 1 < end; i += 2) std::swap(id[i], id[i + 1]);
    return id;
}

// Writes an empty string when no StartApp id was configured, replacing whatever an earlier run
// stored.
void BrevanoAds::InitializeAllAdNetworks(Engine& engine) {
    storeOf(engine).set(steelshift::progress::kStartAppID, AdIDs::StartAppID.value_or(""));
}

// Once raised, the flag stays up for the rest of the process, even if the stored value changes
// back.
bool BrevanoAds::areAllAdsRemoved(Engine& engine) {
    if (storeOf(engine).get(steelshift::progress::kMremoveAllAds) == 1) mRemoveAllAds = true;
    return mRemoveAllAds;
}

void BrevanoAds::VideoAdRewardedEvent(Engine& engine, int amount) {
    (void)amount;  // the SDK rewards a finished video, whatever the network reports it was worth
    // callbackObj is a plain pointer that is not owned here, so its target must outlive its use.
    // Null is handled by logging and giving no reward.
    if (!callbackObj) {
        engine.log().info("CallbackObj is Null..User will not be rewarded.");
        return;
    }
    callbackObj->incentivizeUsers();
    engine.log().info("The Video was successfully shown. User shall be rewarded.");
}

}  // namespace PuxAdSdk
