#pragma once
// MoPubAds: the placement wrapper every ad call of the game goes through. It
// holds one placement id per ad slot (copied from the configuration when the
// wrapper is first used) and asks the ad network to request, show, hide or
// destroy the ad of that id. Banners are requested once per process and
// afterwards only shown or hidden; an interstitial is shown only when one has
// loaded, and every showAd requests the next one of the same id.
//
// The operations are static, as the game calls them from everywhere; the
// engine whose ad network and progress store they use is their first argument.

#include <string>
#include <string_view>

#include "platform/ads_network/ad_network.hpp"

namespace steelshift {

class Engine;

/// The placement wrapper. Statics only; main thread.
class MoPubAds {
public:
    /// A placement id copied from the configuration on the wrapper's first use. Reading it counts as a use,
    /// so `MoPubAds::showAd(engine, MoPubAds::_interstitialOnGpEndId)` is right even as the very first call.
    class PlacementId {
    public:
        operator std::string_view() const { return str(); }
        operator const std::string&() const { return str(); }
        /// The id (copying the configuration first when this is the wrapper's first use).
        const std::string& str() const;
        bool empty() const { return str().empty(); }

    private:
        friend class MoPubAds;
        std::string value_;
    };

    // Requested already in this process.
    static inline bool bannerInit = false;
    static inline bool banner2Init = false;
    static inline bool BigbannerInit = false;

    // Placement ids, copied from AdIDs on the wrapper's first use.
    static inline PlacementId _bannerAdUnitId;
    static inline PlacementId _bannerAdUnitId2;
    static inline PlacementId _BigBannerAdUnitId;
    static inline PlacementId _interstitialOnSelectionId;
    static inline PlacementId _interstitialOnGpEndId;
    static inline PlacementId _interstitialOnExit;
    static inline PlacementId _VideoOnRewardId;
    static inline PlacementId _NativeAdID;

    // Placement ids the game never fills.
    static inline std::string _interstitialOnStartId;
    static inline std::string _interstitialOnPause;
    static inline std::string _HeyZappVideoRewardId;
    static inline std::string _interstitialOnExtra1;
    static inline std::string _interstitialOnExtra2;
    static inline std::string _interstitialOnExtra3;
    static inline std::string _interstitialOnExtra4;
    static inline std::string _interstitialOnDefault;

    /// Name of the progress-store key whose value 1 suppresses requests and interstitials: the empty name.
    static inline std::string _RemoveAdPrefs;

    // Location codes.
    static inline const std::string _locDefault = "0";
    static inline const std::string _locMainMenuScene = "1";
    static inline const std::string _locSelectionScene = "2";
    static inline const std::string _locGameOver = "3";
    static inline const std::string _locGamePause = "4";
    static inline const std::string _locGameExit = "5";
    static inline const std::string _locExtra1 = "6";
    static inline const std::string _locExtra2 = "7";
    static inline const std::string _locExtra3 = "8";
    static inline const std::string _locExtra4 = "9";

    /// The wrapper's first use: copies the placement ids from AdIDs, once per process. Every operation and
    /// every read of a copied id calls it.
    static void classInit();

    /// Once per process: a banner for `AdUnitID` at `position`, at most 320×50. Remove-ads check.
    static void initBanner(Engine& engine, std::string_view AdUnitID, AdPosition position);
    /// Once per process: the second banner, as initBanner. Remove-ads check.
    static void initBanner2(Engine& engine, std::string_view AdUnitID, AdPosition position);
    /// Once per process: the big banner of _BigBannerAdUnitId (the argument is not used), at most 300×250.
    /// Remove-ads check.
    static void initBigBanner(Engine& engine, std::string_view AdUnitID, AdPosition position);

    static void showBanner(Engine& engine);
    static void showBanner2(Engine& engine);
    static void showBigBanner(Engine& engine);
    static void hideBanner(Engine& engine);
    static void hideBanner2(Engine& engine);
    static void hideBigBanner(Engine& engine);
    static void destroyBanner(Engine& engine);
    static void destroyBigBanner(Engine& engine);

    /// Requests an interstitial for `AdUnitID`. Remove-ads check.
    static void loadAd(Engine& engine, std::string_view AdUnitID);
    /// Shows the interstitial of `AdUnitID` if one has loaded, then requests the next one. Remove-ads check.
    static void showAd(Engine& engine, std::string_view AdUnitID);
    /// Requests a rewarded video for `AdUnitID`. Remove-ads check.
    static void loadRewardedVideo(Engine& engine, std::string_view AdUnitID);
    /// Shows the rewarded video of `AdUnitID`. Remove-ads check.
    static void ShowRewardedVideo(Engine& engine, std::string_view AdUnitID);
    /// Unless `AdUnitID` is _HeyZappVideoRewardId, shows its rewarded video.
    static void showRewardVideo(Engine& engine, std::string_view AdUnitID);
    /// Nothing: they only compare `AdUnitID` with _HeyZappVideoRewardId.
    static void initializeRewardVideo(Engine& engine, std::string_view AdUnitID);
    static void requestRewardVideo(Engine& engine, std::string_view AdUnitID);
    /// Tells the network that the app was opened.
    static void reportApplicationOpen(Engine& engine);
    /// The location code of a placement id; an unknown id is logged and gives "0".
    static std::string getAdPosition(Engine& engine, std::string_view AdUnitID);
    /// Nothing.
    static void setBannerKeywords(Engine& engine, std::string_view keywords);
    static void destroyAd(Engine& engine, std::string_view adLocation);
    static void showLogs(Engine& engine, bool enable);

private:
    static inline bool idsCopied_ = false;

    /// True when the store's value under _RemoveAdPrefs is 1: the operation does nothing.
    static bool adsRemoved(Engine& engine);
    /// The ad network of `engine`, or null (with a log line) when none is installed.
    static AdNetwork* network(Engine& engine);
};

inline const std::string& MoPubAds::PlacementId::str() const {
    MoPubAds::classInit();
    return value_;
}

}  // namespace steelshift
