#pragma once
// Placement ids as a read configuration would publish them, for tests of the ad wrapper and of the screens
// that call it. Header-only: the tests that include it link the ads library.

#include "ads/ad_ids.hpp"

namespace steelshift::testing {

/// Fills the placement ids of AdIDs with short readable ones ("banner-1", "inter-exit" ...).
inline void setTestPlacementIds() {
    using PuxAdSdk::AdIDs;
    AdIDs::_bannerAdUnitId = "banner-1";
    AdIDs::_bannerAdUnit2Id = "banner-2";
    AdIDs::_BigBannerAdUnitId = "big-banner";
    AdIDs::_interstitialOnSelectionId = "inter-selection";
    AdIDs::_interstitialOnGpEndId = "inter-gp-end";
    AdIDs::_interstitialOnExit = "inter-exit";
    AdIDs::_VideoOnRewardId = "video-reward";
}

}  // namespace steelshift::testing
