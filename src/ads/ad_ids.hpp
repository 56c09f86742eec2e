#pragma once
// AdIDs: what the ad configuration document says, published as process-wide statics for the placement
// wrapper, the start-up screens and the cross-promotion icons.
//
// The eight placement ids start empty; every other value starts null (std::nullopt), so readers can tell
// "not configured yet" from "configured as empty". BrevanoAds::getIDs fills them.

#include <optional>
#include <string>

namespace PuxAdSdk {

/// The configured ids and switches. Statics only; main thread.
class AdIDs {
public:
    // Network ids, stored scrambled in the document and descrambled by BrevanoAds::decryptID.
    /// AdMob banner id.
    static inline std::optional<std::string> AdmobBannerID;
    /// AdMob interstitial id.
    static inline std::optional<std::string> AdmobInterID;
    /// Leadbolt app-tracker id.
    static inline std::optional<std::string> LeadboltAppTrackerID;
    /// HeyZap publisher key.
    static inline std::optional<std::string> HeyZapPublisherKey;
    /// Google Analytics id.
    static inline std::optional<std::string> GoogleAnalyticsID;
    /// Unity Ads id.
    static inline std::optional<std::string> UnityAdID;
    /// StartApp id; also kept in the store under "StartAppID".
    static inline std::optional<std::string> StartAppID;

    // Plain values and start-up switches ("1" means yes).
    /// The Flurry analytics key of the start-up session.
    static inline std::optional<std::string> FlurryID;
    /// The AdMob app id.
    static inline std::optional<std::string> AdMobAppID;
    /// "1": offer the new version instead of the loading panel.
    static inline std::optional<std::string> ShowNewVersionDialog;
    /// "1": show the mini ad icon in the start-up scene.
    static inline std::optional<std::string> ShowMiniAdIconOnGameStart;
    /// Seconds (decimal) the big banner stays at start-up.
    static inline std::optional<std::string> LoadingWaitTimeOnGameStart;
    /// "1": open the new version's store link even when the offer is cancelled.
    static inline std::optional<std::string> ForceDownloadNewGameOnCancelButtonClick;
    /// "1": delay the buttons of result dialogs.
    static inline std::optional<std::string> EnableDelayForbuttonsOnDialogs;
    /// "1": the level screen's 10-second loading panel with the big banner.
    static inline std::optional<std::string> EnableDelayForLevelSelectionLoadingPanel;
    /// "1": keep the big banner shown at start-up.
    static inline std::optional<std::string> ShowBigBannerOnGameStart;
    /// "1": big banner on the main menu (the game does not read it).
    static inline std::optional<std::string> ShowBigBannerOnMainMenu;

    // Placement ids of the ad slots.
    /// The banner.
    static inline std::string _bannerAdUnitId;
    /// The second banner.
    static inline std::string _bannerAdUnit2Id;
    /// The big (300x250) banner.
    static inline std::string _BigBannerAdUnitId;
    /// Interstitial at menus and selection screens.
    static inline std::string _interstitialOnSelectionId;
    /// Interstitial at mission start, pause and mission end.
    static inline std::string _interstitialOnGpEndId;
    /// Interstitial when leaving the app.
    static inline std::string _interstitialOnExit;
    /// The rewarded video.
    static inline std::string _VideoOnRewardId;
    /// The native ad.
    static inline std::string _NativeAdID;

    /// The app's display title (BrevanoAds::setConfig).
    static inline std::optional<std::string> AppName;
    /// The app's bundle version (BrevanoAds::setConfig).
    static inline std::optional<std::string> AppBundleID;
    /// Not used.
    static inline std::optional<std::string> PackageName;

    /// Pass phrase of the local configuration file: 16 characters, the build setting ads.cipher_pass_phrase
    /// (GameStartScript copies it in before reading the file). A secret: never logged, traced or shown.
    static inline std::string Cipher_Passwords;
};

}  // namespace PuxAdSdk
