/*
 * Forwards the game's ad calls to the engine's ad network, using placement ids taken from AdIDs.
 * Each public operation first runs classInit, which copies the ids a single time, so the
 * configuration has to be in AdIDs before anything here is called. Requests and interstitials then
 * pass the remove-ads check, and the network is looked up last, its absence turning the call into
 * a logged no-op. Banners follow a request, show or hide, destroy path governed by process-wide
 * flags, while interstitials are requested again after each showAd.
 */
#include "ads/ad_placements.hpp"

#include "ads/ad_ids.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/store_service.hpp"

namespace steelshift {

namespace {

using PuxAdSdk::AdIDs;

}  // namespace

// The flag makes later calls return at once, so values that reach AdIDs after the first use are
// not picked up. The copy writes value_ directly, because reading an id through str() would call
// back into this function.
void MoPubAds::classInit() {
    if (idsCopied_) return;
    idsCopied_ = true;
    _bannerAdUnitId.value_ = AdIDs::_bannerAdUnitId;
    _bannerAdUnitId2.value_ = AdIDs::_bannerAdUnit2Id;
    _BigBannerAdUnitId.value_ = AdIDs::_BigBannerAdUnitId;
    _interstitialOnSelectionId.value_ = AdIDs::_interstitialOnSelectionId;
    _interstitialOnGpEndId.value_ = AdIDs::_interstitialOnGpEndId;
    _interstitialOnExit.value_ = AdIDs::_interstitialOnExit;
    _VideoOnRewardId.value_ = AdIDs::_VideoOnRewardId;
    _NativeAdID.value_ = AdIDs::_NativeAdID;
}

// The store is asked on each call, so a change takes effect with the next operation. Without a
// store service, or without a stored value, the answer is false and ads are requested; only the
// exact value 1 suppresses them.
bool MoPubAds::adsRemoved(Engine& engine) {
    StoreService* store = engine.findService<StoreService>();
    return store && store->store().GetInt(_RemoveAdPrefs, 0) == 1;
}

// Callers must test the result, since null is a normal answer here and means there is nothing to
// forward to.
AdNetwork* MoPubAds::network(Engine& engine) {
    AdNetwork* ads = engine.findService<AdNetwork>();
    if (!ads) engine.log().debug("MoPubAds: no ad network is installed; the call does nothing");
    return ads;
}

// showBanner and hideBanner address the network by _bannerAdUnitId, so AdUnitID has to be that
// same id for them to reach the banner requested here. With ads removed the call returns before
// the flag is set, so a later call can still make the request.
void MoPubAds::initBanner(Engine& engine, std::string_view AdUnitID, AdPosition position) {
    classInit();
    if (adsRemoved(engine) || bannerInit) return;
    bannerInit = true;
    if (AdNetwork* ads = network(engine)) ads->requestBanner(AdUnitID, position, MaxAdSize::Width320Height50);
}

void MoPubAds::initBanner2(Engine& engine, std::string_view AdUnitID, AdPosition position) {
    classInit();
    if (adsRemoved(engine) || banner2Init) return;
    banner2Init = true;
    if (AdNetwork* ads = network(engine)) ads->requestBanner(AdUnitID, position, MaxAdSize::Width320Height50);
}

// Takes the id from the configuration, so the request matches what showBigBanner, hideBigBanner
// and destroyBigBanner use, whatever the caller passes.
void MoPubAds::initBigBanner(Engine& engine, std::string_view, AdPosition position) {
    classInit();
    if (adsRemoved(engine) || BigbannerInit) return;
    BigbannerInit = true;
    if (AdNetwork* ads = network(engine)) {
        ads->requestBanner(_BigBannerAdUnitId, position, MaxAdSize::Width300Height250);
    }
}

// Makes no remove-ads check of its own; that check belongs to the request in initBanner.
void MoPubAds::showBanner(Engine& engine) {
    classInit();
    if (AdNetwork* ads = network(engine)) ads->showBanner(_bannerAdUnitId, true);
}

void MoPubAds::showBanner2(Engine& engine) {
    classInit();
    if (AdNetwork* ads = network(engine)) ads->showBanner(_bannerAdUnitId2, true);
}

void MoPubAds::showBigBanner(Engine& engine) {
    classInit();
    if (AdNetwork* ads = network(engine)) ads->showBanner(_BigBannerAdUnitId, true);
}

// Hiding is the network's showBanner with false, which leaves the banner requested so that
// showBanner can bring it back.
void MoPubAds::hideBanner(Engine& engine) {
    classInit();
    if (AdNetwork* ads = network(engine)) ads->showBanner(_bannerAdUnitId, false);
}

void MoPubAds::hideBanner2(Engine& engine) {
    classInit();
    if (AdNetwork* ads = network(engine)) ads->showBanner(_bannerAdUnitId2, false);
}

void MoPubAds::hideBigBanner(Engine& engine) {
    classInit();
    if (AdNetwork* ads = network(engine)) ads->showBanner(_BigBannerAdUnitId, false);
}

// bannerInit stays set, so initBanner does not request this banner again in the same process.
void MoPubAds::destroyBanner(Engine& engine) {
    classInit();
    if (AdNetwork* ads = network(engine)) ads->destroyBanner(_bannerAdUnitId);
}

void MoPubAds::destroyBigBanner(Engine& engine) {
    classInit();
    if (AdNetwork* ads = network(engine)) ads->destroyBanner(_BigBannerAdUnitId);
}

void MoPubAds::loadAd(Engine& engine, std::string_view AdUnitID) {
    classInit();
    if (adsRemoved(engine)) return;
    if (AdNetwork* ads = network(engine)) ads->requestInterstitial(AdUnitID);
}

// loadAd runs whether or not an interstitial was ready: a call that finds none shows nothing but
// requests one that a later call can show. It must come after the show, as it asks for the
// following ad of the same id.
void MoPubAds::showAd(Engine& engine, std::string_view AdUnitID) {
    classInit();
    if (adsRemoved(engine)) return;
    AdNetwork* ads = network(engine);
    if (!ads) return;
    if (ads->isInterstitialReady(AdUnitID)) ads->showInterstitial(AdUnitID);
    loadAd(engine, AdUnitID);
}

void MoPubAds::loadRewardedVideo(Engine& engine, std::string_view AdUnitID) {
    classInit();
    if (adsRemoved(engine)) return;
    if (AdNetwork* ads = network(engine)) ads->requestRewardedVideo(AdUnitID);
}

void MoPubAds::ShowRewardedVideo(Engine& engine, std::string_view AdUnitID) {
    classInit();
    if (adsRemoved(engine)) return;
    if (AdNetwork* ads = network(engine)) ads->showRewardedVideo(AdUnitID);
}

// Differs from ShowRewardedVideo in making no remove-ads check.
void MoPubAds::showRewardVideo(Engine& engine, std::string_view AdUnitID) {
    classInit();
    if (AdUnitID == _HeyZappVideoRewardId) return;
    if (AdNetwork* ads = network(engine)) ads->showRewardedVideo(AdUnitID);
}

// Calling this still counts as the wrapper's first use and fixes the copied ids.
void MoPubAds::initializeRewardVideo(Engine&, std::string_view AdUnitID) {
    classInit();
    (void)(AdUnitID == _HeyZappVideoRewardId);
}

void MoPubAds::requestRewardVideo(Engine&, std::string_view AdUnitID) {
    classInit();
    (void)(AdUnitID == _HeyZappVideoRewardId);
}

void MoPubAds::reportApplicationOpen(Engine& engine) {
    classInit();
    if (AdNetwork* ads = network(engine)) ads->reportApplicationOpen();
}

std::string MoPubAds::getAdPosition(Engine& engine, std::string_view AdUnitID) {
    classInit();
    // In this order: the unused start and pause ids are empty, so an empty id answers "1".
    if (AdUnitID == _interstitialOnStartId) return _locMainMenuScene;
    // The first match decides: if the selection and gameplay-end slots were configured with the
    // same id, the answer would be "2" and not "3".
    if (AdUnitID == _interstitialOnSelectionId.str()) return _locSelectionScene;
    if (AdUnitID == _interstitialOnGpEndId.str()) return _locGameOver;
    if (AdUnitID == _interstitialOnExit.str()) return _locGameExit;
    if (AdUnitID == _interstitialOnPause) return _locGamePause;
    engine.log().debug("Unknown location for Ad ID: ", AdUnitID);
    return _locDefault;
}

void MoPubAds::setBannerKeywords(Engine&, std::string_view) {
    classInit();
}
void MoPubAds::destroyAd(Engine&, std::string_view) {
    classInit();
}
void MoPubAds::showLogs(Engine&, bool) {
    classInit();
}

}  // namespace steelshift
