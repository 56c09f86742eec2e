/*
 * Carries the start-up scene from its first frame to the next scene through two behaviours that
 * hand over to each other. ShowLoadingPanel polls in onGui until the configuration's last link is
 * filled, then shows either the offer or the loading panel; both offer buttons also end at that
 * panel. Showing the panel enables NativeAdScene, which polls for its own settings, sets up the ad
 * network and runs a list of guarded steps when the network reports ready. The last step waits and
 * loads the next scene. Configuration is read from shared statics that may still be unset, so an
 * unset value means "not yet" or "no" depending on the reader.
 */
#include "shell/startup.hpp"

#include <charconv>

#include "ads/ad_ids.hpp"
#include "ads/ad_placements.hpp"
#include "ads/cross_promo.hpp"
#include "ads/pux_utils.hpp"
#include "platform/ads_network/ad_network.hpp"
#include "platform/bridge/analytics.hpp"
#include "platform/net/net.hpp"
#include "shell/progress_keys.hpp"

namespace steelshift {

namespace {

// A decimal number of seconds as the configuration writes it, or nullopt.
std::optional<float> parseSeconds(const std::optional<std::string>& text) {
    // An unset or blank setting counts as no number, which leaves the choice of a default to the
    // caller.
    if (!text || text->empty()) return std::nullopt;
    float value = 0.0f;
    const char* end = text->data() + text->size();
    auto [stop, ec] = std::from_chars(text->data(), end, value);
    // The whole text has to be the number: "12.5" gives 12.5, while "12s" stops at the "s" and
    // gives nullopt.
    if (ec != std::errc{} || stop != end) return std::nullopt;
    return value;
}

}  // namespace

// The order matters at the end: the wait starts only after the ad requests were made, and its
// sequence leaves the scene. A nullptr fallback becomes an empty function, which
// OnSdkInitializedEvent tests for.
std::vector<NativeAdScene::Step> NativeAdScene::defaultStartSteps() {
    // The placement ids are read when a step runs, not when this list is built, so ids that the
    // configuration fills in later are still picked up.
    return {
        {"big banner",
         [](NativeAdScene& s) {
             MoPubAds::initBigBanner(s.engine(), MoPubAds::_BigBannerAdUnitId, AdPosition::TopLeft);
         },
         [](NativeAdScene& s) {
             MoPubAds::initBanner(s.engine(), MoPubAds::_bannerAdUnitId, AdPosition::TopLeft);
         }},
        {"second banner",
         [](NativeAdScene& s) {
             MoPubAds::initBanner2(s.engine(), MoPubAds::_bannerAdUnitId2, AdPosition::TopRight);
         },
         nullptr},
        {"game-end interstitial",
         [](NativeAdScene& s) { MoPubAds::loadAd(s.engine(), MoPubAds::_interstitialOnGpEndId); }, nullptr},
        {"exit interstitial",
         [](NativeAdScene& s) { MoPubAds::loadAd(s.engine(), MoPubAds::_interstitialOnExit); }, nullptr},
        {"selection interstitial",
         [](NativeAdScene& s) { MoPubAds::loadAd(s.engine(), MoPubAds::_interstitialOnSelectionId); },
         nullptr},
        {"rewarded video",
         [](NativeAdScene& s) { MoPubAds::loadRewardedVideo(s.engine(), MoPubAds::_VideoOnRewardId); },
         nullptr},
        {"delay17seconds", [](NativeAdScene& s) { s.startSequence("delay17seconds", s.delay17seconds()); },
         nullptr},
    };
}

void NativeAdScene::update() {
    // The index test keeps the time-out to the start scene. Stopping the sequences first keeps a
    // pending delay17seconds from loading a scene as well.
    if (time > 31.0f && scenes().activeIndex() == 0) {
        stopAllSequences();
        scenes().load(scenes().activeIndex() + 1);
        return;
    }
    time += clock().frameTime();
}

void NativeAdScene::onGui() {
    const bool startScene = scenes().activeIndex() == 0;
    if (!PuxAdSdk::UtilsPuxSdk::isInternetConnected(engine()) && startScene) {
        scenes().load(scenes().activeIndex() + 1);
        return;
    }
    if (!startScene) return;
    showHideMiniAdIcon();
    // Until the configuration has said whether the big banner stays, the wrapper is not touched.
    if (!PuxAdSdk::AdIDs::ShowBigBannerOnGameStart) return;
    // Reading the optional is valid only because of the return above. The hide is repeated on
    // later passes too, so a banner that appears afterwards is also hidden.
    if (*PuxAdSdk::AdIDs::ShowBigBannerOnGameStart != "1") MoPubAds::hideBigBanner(engine());
    // A filled selection id is taken as the sign that the placement ids have arrived.
    // adsAlreadyShown belongs to this instance, while the once-per-process rule is kept by
    // isPluginsLoaded.
    if (!adsAlreadyShown && !PuxAdSdk::AdIDs::_interstitialOnSelectionId.empty()) {
        initialization();
        adsAlreadyShown = true;
    }
    showHideMiniAdIcon();
}

void NativeAdScene::showHideMiniAdIcon() {
    const auto& show = PuxAdSdk::AdIDs::ShowMiniAdIconOnGameStart;
    if (!show || !MiniAdIcon1) return;
    MiniAdIcon1->setActive(*show == "1");
}

void NativeAdScene::initialization() {
    if (!isPluginsLoaded) return;
    // The flag drops before the set-up, so the single attempt is used up even if ConfigureAdUnits
    // finds no ad network; the scene then moves on through the time-out in update().
    isPluginsLoaded = false;
    ConfigureAdUnits();
}

void NativeAdScene::ConfigureAdUnits() {
    AdNetwork* ads = engine().findService<AdNetwork>();
    if (!ads) {
        log().debug("NativeAdScene: no ad network is installed; the ads do not start");
        return;
    }
    AdUnits units;
    units.banners = {MoPubAds::_bannerAdUnitId, MoPubAds::_bannerAdUnitId2, MoPubAds::_BigBannerAdUnitId};
    units.interstitials = {MoPubAds::_interstitialOnGpEndId, MoPubAds::_interstitialOnExit,
                           MoPubAds::_interstitialOnSelectionId};
    units.rewardedVideos = {MoPubAds::_VideoOnRewardId};
    units.startupUnit = MoPubAds::_bannerAdUnitId;
    if (!ads->isSdkInitialized()) ads->initialize(std::move(units));
    sdkInitialized_ = ads->onSdkInitialized.subscribe(
        *this, [this](const std::string& unit) { OnSdkInitializedEvent(unit); });
}

void NativeAdScene::OnSdkInitializedEvent(const std::string&) {
    for (const Step& step : startSteps) {
        // Each step has its own try, so one failure cannot keep the final wait from starting. If
        // the big banner throws, the small banner is requested in its place and the loop continues
        // with the second banner.
        try {
            if (step.run) step.run(*this);
        } catch (const std::exception& e) {
            log().debug("NativeAdScene: ad start-up step '", step.name, "' failed: ", e.what());
            // Without a fallback the failure is only logged and the next step follows.
            if (!step.fallback) continue;
            try {
                step.fallback(*this);
            } catch (const std::exception& again) {
                log().debug("NativeAdScene: the fallback of '", step.name, "' failed too: ", again.what());
            }
        }
    }
}

Sequence NativeAdScene::delay17seconds() {
    // The configured text decides the wait, not the 17 in the name: "10" waits 10 seconds, while
    // "10s" or an unset value waits 6.
    co_await seconds(parseSeconds(PuxAdSdk::AdIDs::LoadingWaitTimeOnGameStart).value_or(6.0f));
    MoPubAds::hideBigBanner(engine());
    MoPubAds::initBanner(engine(), MoPubAds::_bannerAdUnitId, AdPosition::TopLeft);
    scenes().load(scenes().activeIndex() + 1);
}

void NativeAdScene::NextScene() {
    scenes().load("NativeBannerAdScene");
}

// --- ShowLoadingPanel ---

void ShowLoadingPanel::update() {
    // This clock starts with the scene, the one in NativeAdScene only when the panel enables it.
    // Enabled at 5 s, NativeAdScene gives up at about 36 s; enabled at 20 s, this limit of 41 s
    // comes first.
    if (time > 41.0f && scenes().activeIndex() == 0) {
        stopAllSequences();
        scenes().load(scenes().activeIndex() + 1);
        return;
    }
    time += clock().frameTime();
}

void ShowLoadingPanel::onGui() {
    using PuxAdSdk::AdIDs;
    const bool startScene = scenes().activeIndex() == 0;
    if (!PuxAdSdk::UtilsPuxSdk::isInternetConnected(engine()) && startScene) {
        scenes().load(scenes().activeIndex() + 1);
        return;
    }
    // The second promoted app's link is the last thing the configuration fills: everything below may read it.
    if (MiniADdIcon2_script::miniicon_url.empty() || !startScene || adsAlreadyShown) return;
    // Set before the work, and static, so the choice of panel and the analytics session happen
    // once per process.
    adsAlreadyShown = true;

    // An unset value counts as "no" here, so the switches below are written as 0 and replace
    // whatever was stored before.
    const auto isOne = [](const std::optional<std::string>& value) { return value && *value == "1"; };
    store().SetInt(progress::kEnableDelayForbuttonsOnDialogs,
                   isOne(AdIDs::EnableDelayForbuttonsOnDialogs) ? 1 : 0);
    store().SetInt(progress::kEnableDelayForLevelSelectionLoadingPanel,
                   isOne(AdIDs::EnableDelayForLevelSelectionLoadingPanel) ? 1 : 0);

    // While the offer is open the loading panel stays untouched, so ad start-up waits for one of
    // the two buttons or the time-out.
    if (isOne(AdIDs::ShowNewVersionDialog)) {
        if (DownloadNewGameDialog) DownloadNewGameDialog->setActive(true);
    } else {
        if (DownloadNewGameDialog) DownloadNewGameDialog->setActive(false);
        showLoadingPanel();
    }
    if (Spinner) Spinner->setActive(false);

    if (Analytics* analytics = engine().findService<Analytics>()) {
        analytics->startSession(AdIDs::FlurryID.value_or(""));
        analytics->logEvent("Game started");
    } else {
        log().debug("ShowLoadingPanel: no analytics client is installed; the session is not recorded");
    }
}

void ShowLoadingPanel::OpenNewGameStoreLink() {
    showLoadingPanel();
    openNewGameLink();
    if (DownloadNewGameDialog) DownloadNewGameDialog->setActive(false);
}

void ShowLoadingPanel::CanceledNewGameStoreLink() {
    showLoadingPanel();
    if (DownloadNewGameDialog) DownloadNewGameDialog->setActive(false);
    // Only an exact "1" forces the link; unset or any other text leaves the cancel as a plain
    // cancel.
    const auto& force = PuxAdSdk::AdIDs::ForceDownloadNewGameOnCancelButtonClick;
    if (force && *force == "1") openNewGameLink();
}

void ShowLoadingPanel::showLoadingPanel() {
    if (!Loading_Panel_NativeAd) {
        log().debug("ShowLoadingPanel: no Loading_Panel_NativeAd in this scene");
        return;
    }
    // The object is activated before its component is enabled, since a behaviour on an inactive
    // object would not run. Enabling it starts its 31 s clock and its polling.
    Loading_Panel_NativeAd->setActive(true);
    if (auto* adScene = Loading_Panel_NativeAd->getComponent<NativeAdScene>()) {
        adScene->setEnabled(true);
    } else {
        log().debug("ShowLoadingPanel: Loading_Panel_NativeAd carries no NativeAdScene");
    }
}

void ShowLoadingPanel::openNewGameLink() {
    Net* web = engine().findService<Net>();
    if (!web) {
        log().debug("ShowLoadingPanel: no web service; the new version's store link is not opened");
        return;
    }
    // This is the same link whose arrival onGui waits for before it shows the offer.
    web->openUrl(MiniADdIcon2_script::miniicon_url);
}

}  // namespace steelshift
