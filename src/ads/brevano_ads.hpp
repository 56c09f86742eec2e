#pragma once
// BrevanoAds: the ad SDK's static facade. It takes the configuration flow from the start-up host
// (setConfig), fetches or falls back to the document inside the app, parses it once per process and
// publishes what it says in AdIDs and in its own statics.
//
// Operations that reach the log, the store, the files or the web take the engine first; all state is
// process-wide and lives until the process ends (a scene load does not touch it).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/network_handler.hpp"
#include "ads/pux_utils.hpp"
#include "platform/xml/xml_document.hpp"

namespace PuxAdSdk {

/// The SDK facade. Statics only; main thread.
class BrevanoAds {
public:
    /// The SDK's version line.
    static inline std::string PUX_SDK_Version = "Version 3.4 Updated on 30/9/2015";

    // Android bridge handles of the SDK's Java side; nothing on this platform sets or reads them.
    static inline void* puxPluginUtils = nullptr;       ///< Android bridge handle (not used).
    static inline void* activityContext = nullptr;      ///< Android bridge handle (not used).
    static inline void* exitClass = nullptr;            ///< Android bridge handle (not used).
    static inline void* exitClassObject = nullptr;      ///< Android bridge handle (not used).
    static inline void* androidJC = nullptr;            ///< Android bridge handle (not used).
    static inline void* crossPromo_activity = nullptr;  ///< Android bridge handle (not used).
    static inline void* crossPromoClass = nullptr;      ///< Android bridge handle (not used).

    /// The configuration text being parsed.
    static inline std::string dataObj;
    /// The parsed configuration document (empty until one parsed).
    static inline std::optional<steelshift::XmlDocument> xmlObj;
    /// True once a document was taken for parsing; later documents are ignored.
    static inline bool isDataRead = false;
    /// The app's package identifier (setConfig); also the name of the document inside the app.
    static inline std::string packageName;
    /// Not used.
    static inline std::vector<std::string> mAdData;

    /// Cross-promotion package ids, in the order of the document.
    static inline std::string PackageA;
    static inline std::string PackageB;  ///< Second cross-promotion package.
    static inline std::string PackageC;  ///< Third cross-promotion package.
    static inline std::string PackageD;  ///< Fourth cross-promotion package.
    static inline std::string PackageE;  ///< Fifth cross-promotion package.
    /// The same five, null until configured (the cross-promotion icons read these).
    static inline std::array<std::optional<std::string>, 5> arrpackages;
    /// PackageA*PackageB*PackageC*PackageD*PackageE; null until configured.
    static inline std::optional<std::string> CrossPromoPackages;
    /// The document's own "xmlURL" (not used further).
    static inline std::string xmlURL;

    static constexpr int BannerTopLeftPosition = 1;      ///< Not used.
    static constexpr int BannerTopRightPosition = 2;     ///< Not used.
    static constexpr int BannerBottomLeftPosition = 3;   ///< Not used.
    static constexpr int BannerBottomRightPosition = 4;  ///< Not used.
    /// Not used.
    static inline bool bannerInitialized = false;

    /// True when the network was unreachable at configuration time: nothing more happens in this run.
    static inline bool HaltEverything = false;
    /// The remove-ads flag.
    static inline bool mRemoveAllAds = false;
    /// The document's "BackFillEnabled" (true when it contains a "t").
    static inline bool isBackFilledEnabled = true;

    static constexpr int ScreenOrientation_Landscape = 1;  ///< Orientation code.
    static constexpr int ScreenOrientation_Portrait = 2;   ///< Orientation code.
    /// The orientation given to setConfig.
    static inline int Current_ScreenOrientation = 1;

    /// Set when the configuration handling has finished, successfully or not.
    static inline bool brevanoAdsSdk_initialized = false;

    static inline bool mLoadBannersbyDefault = false;    ///< Not used.
    static inline bool mFirstAdPlace = false;            ///< Not used.
    static inline bool mFirstInterAdPlace = false;       ///< Not used.
    static inline bool callInterAfterDataRead = false;   ///< Not used.
    static inline bool areAnalyticsInitialized = false;  ///< Not used.
    /// Who rewards the player after a rewarded video; nothing sets it.
    static inline IuserInIcentivizedCallback* callbackObj = nullptr;

    /// Takes the configuration: orientation, remove-ads flag, reachability (offline halts the run with
    /// "PUX SDK::Internet not Available. Dont Expect any ads."), then starts `networkHandObj`'s request and
    /// records the app's title and version.
    static void setConfig(steelshift::Engine& engine, bool debugMode, std::string_view mpackageName,
                          std::string_view AppName, std::string_view AppBundleVersion,
                          NetworkHandler* networkHandObj, int screen_Orientation);
    /// Parses `data`, or the document inside the app when it is null; then marks the SDK initialised.
    static void init(steelshift::Engine& engine, std::optional<std::string_view> data);
    /// Parses the text resource named packageName (the copy inside the app), unless a document was read.
    static void readDataLocally(steelshift::Engine& engine);
    /// Takes `obj` as the configuration and parses it, once per process.
    static void setDataObj(steelshift::Engine& engine, std::string_view obj);
    /// Parses dataObj into xmlObj (no DTD processing), then getIDs(). False when it does not parse.
    static bool ParseJson(steelshift::Engine& engine);
    /// dataObj = `obj` and ParseJson(), without the once-per-process check (the game does not call it).
    static void temp_parsingxml(steelshift::Engine& engine, std::string_view obj);
    /// Reads every "IDs" element of xmlObj's root into AdIDs and the statics above (the last element wins);
    /// a missing required attribute stops it there. When all are read, InitializeAllAdNetworks().
    static void getIDs(steelshift::Engine& engine);
    /// Descrambles a network id (its own inverse); ids of 4 characters or fewer give "" and a log line.
    static std::string decryptID(steelshift::Engine& engine, std::string_view val);
    /// Stores "StartAppID"; the networks themselves start through the placement wrapper.
    static void InitializeAllAdNetworks(steelshift::Engine& engine);
    /// The remove-ads flag, raised when the store's "mremoveAllAds" is 1 (the game does not call it).
    static bool areAllAdsRemoved(steelshift::Engine& engine);
    /// Rewards the player through callbackObj (the game does not call it).
    static void VideoAdRewardedEvent(steelshift::Engine& engine, int amount);

    /// The first cross-promotion package (null until configured).
    static std::optional<std::string> getaddsurlpackage() { return arrpackages[0]; }
    /// The second cross-promotion package.
    static std::optional<std::string> getaddsurlpackage2() { return arrpackages[1]; }
    /// The third cross-promotion package.
    static std::optional<std::string> getaddsurlpackage3() { return arrpackages[2]; }
    /// The fourth cross-promotion package.
    static std::optional<std::string> getaddsurlpackage4() { return arrpackages[3]; }
    /// The fifth cross-promotion package.
    static std::optional<std::string> getaddsurlpackage5() { return arrpackages[4]; }
};

}  // namespace PuxAdSdk
