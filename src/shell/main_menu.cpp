/*
 * Drives the main menu's buttons and the rate-us dialog by switching panels, requesting ads and
 * opening links. A scene visit passes through awake() and start(), after which the button handlers
 * and the Back key take over; Play() ends the visit through a sequence that loads the next scene.
 * The package id lives in the store, and the static BundleIdentifier copies are refreshed from it
 * before a link is built from them. Objects the level leaves out are skipped one by one.
 */
#include "shell/main_menu.hpp"

#include <exception>

#include "ads/ad_placements.hpp"
#include "platform/ads_network/ad_network.hpp"
#include "platform/bridge/android_bridge.hpp"
#include "shell/helpers.hpp"
#include "shell/progress_rules.hpp"
#include "shell/startup.hpp"

namespace steelshift {

// The braces fill MenuLinks by position, so these three lines must keep the order in which
// storeWeb, menuPrivacy and rateUsPackage are declared; all are strings, and a swap would still
// compile.
MenuLinks MenuLinks::read(const Settings& settings) {
    return {settings.getString("links.store_web", kDefaultStoreWeb),
            settings.getString("links.menu_privacy", kDefaultMenuPrivacy),
            settings.getString("links.rate_us_package", kDefaultRateUsPackage)};
}

// --- MainMenu ---

void MainMenu::awake() {
    MoPubAds::initBanner(engine(), MoPubAds::_bannerAdUnitId, AdPosition::TopLeft);
}

void MainMenu::start() {
    // An ad call that fails must not keep the menu from resetting the remove-ads setting below.
    try {
        MoPubAds::showBanner2(engine());
        // Sits inside the try: if showBanner2 throws, this read is skipped and the static keeps
        // its former value. That is why the handlers that use BundleIdentifier read the store
        // again.
        BundleIdentifier = store().get(progress::kBundleIdentifier);
        MoPubAds::showBanner(engine());
        MoPubAds::showAd(engine(), MoPubAds::_interstitialOnSelectionId);
        // Reached when none of the calls above threw; after a failure showAd keeps the value it
        // had.
        showAd = false;
    } catch (const std::exception& e) {
        log().debug("MainMenu: start-up ads failed: ", e.what());
    }
    progress::resetRemoveAllAds(store());
    Exitadd = false;
}

void MainMenu::update() {
    if (!input().keyDown(Key::Escape)) return;
    playButtonSound();
    log().debug("exit ad id:", MoPubAds::_interstitialOnExit.str());
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnExit);
    setActiveIfThere(dialogexit, true);
    for (const auto* button : {&play, &moreapps, &feedback, &exitbt, &miniadicon})
        setActiveIfThere(*button, false);
    ads = true;
}

void MainMenu::Play() {
    playButtonSound();
    for (const auto* button : {&privacypolicy, &play, &feedback, &moreapps, &shrebtn, &videobtn, &exitbt})
        setActiveIfThere(*button, false);
    setActiveIfThere(Loading, true);
    setActiveIfThere(Healthcirclrbar, true);
    // The filler is looked up by tag, separately from the Healthcirclrbar reference switched on
    // above. If the object or its component is missing, the dial stands still but the next scene
    // still loads, because the sequence below does not depend on it.
    if (GameObject* dial = world().findWithTag("Healthbar")) {
        if (auto* filler = dial->getComponent<Healthbar_NativeAd>()) {
            filler->setEnabled(true);
        } else {
            log().debug("MainMenu: the object tagged Healthbar has no Healthbar_NativeAd");
        }
    } else {
        log().debug("MainMenu: no object tagged Healthbar; the loading dial does not fill");
    }
    // Started before the two ad calls, so the scene change is already under way when they run.
    startSequence("delay7seconds", delay7seconds());
    MoPubAds::showBanner(engine());
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnGpEndId);
}

Sequence MainMenu::delay7seconds() {
    // The wait is one second, whatever the sequence's name says.
    co_await seconds(1.0f);
    isBackToMainMenu = true;
    playButtonSound();
    playButtonSound();
    if (Circleimage) Circleimage->setFillAmount(0.0f);
    // Relies on the order of scenes in the build: from the menu at index 1 this loads index 2.
    scenes().load(scenes().activeIndex() + 1);
}

void MainMenu::WatchVideo_getaReward() {
    playButtonSound();
    if (AdNetwork* network = engine().findService<AdNetwork>()) {
        network->showRewardedVideo(MoPubAds::_VideoOnRewardId.str());
    } else {
        log().debug("MainMenu: no ad network is installed; no rewarded video");
    }
    // Asked for after the show call, so that the request is for the next video; it is also made
    // when no network service was found.
    MoPubAds::loadRewardedVideo(engine(), MoPubAds::_VideoOnRewardId);
}

void MainMenu::shareText() {
    playButtonSound();
    // Read from the store, not from the start-up scene's run: the menu may be the first scene of this run.
    BundleIdentifier = store().get(progress::kBundleIdentifier);
    const MenuLinks links = MenuLinks::read(settings());
    ShareIntent intent;
    intent.subject = "Enjoy this new game";
    // The appended path begins with a slash, so links.store_web has to be written without one at
    // its end.
    intent.text = "\nMy Friend Play this Game\n\n" + links.storeWeb +
                  "/store/apps/details?id=" + BundleIdentifier + " \n\n";
    intent.chooserTitle = "Share Via";
    AndroidBridge* android = engine().findService<AndroidBridge>();
    if (!android) {
        log().debug("MainMenu: no Android bridge; nothing is shared");
        return;
    }
    android->share(intent);
}

void MainMenu::MoreApps() {
    playButtonSound();
    openAddress(*this, store().get(progress::kMoreApps));
}

void MainMenu::FeedBack() {
    playButtonSound();
    openAddress(*this, storeLink(store().get(progress::kBundleIdentifier)));
}

void MainMenu::FeedBack_Dialog() {
    setActiveIfThere(diaRateUS, false);
    BundleIdentifier = store().get(progress::kBundleIdentifier);
    playButtonSound();
    openAddress(*this, storeLink(BundleIdentifier));
}

void MainMenu::ButtonNo_RateusDialog() {
    playButtonSound();
    setActiveIfThere(diaRateUS, false);
}

void MainMenu::PrivacyPolicy() {
    playButtonSound();
    openAddress(*this, MenuLinks::read(settings()).menuPrivacy);
}

void MainMenu::Exit() {
    // Exit trades the small banner for the big one and ButtonNo trades them back; change the two
    // handlers together.
    MoPubAds::hideBanner(engine());
    MoPubAds::showBigBanner(engine());
    playButtonSound();
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnExit);
    setActiveIfThere(dialogexit, true);
    setEveryButton(false);
}

void MainMenu::ButtonYes() {
    playButtonSound();
    scenes().quit();
}

void MainMenu::ButtonNo() {
    MoPubAds::hideBigBanner(engine());
    MoPubAds::showBanner(engine());
    playButtonSound();
    log().debug("quit");
    setActiveIfThere(dialogexit, false);
    setEveryButton(true);
}

void MainMenu::setEveryButton(bool active) {
    // Walks over the addresses of the members, so no Ref is copied. A new menu button has to be
    // added here and, if Play should hide it, to the separate list in Play().
    for (const auto* button :
         {&play, &moreapps, &feedback, &exitbt, &miniadicon, &privacypolicy, &shrebtn, &videobtn})
        setActiveIfThere(*button, active);
}

void MainMenu::playButtonSound() {
    // The namespace must be spelled out: inside the class the plain name finds this member first,
    // which takes no arguments, and the call would not compile.
    steelshift::playButtonSound(*this, buttonSound);
}

// --- Rateus ---

void Rateus::OKbtn() {
    setActiveIfThere(Rateusdia, false);
    // missionSuccess is static and starts as false, so DiaFailed appears unless the mission's
    // outcome was set to true before the dialog closes.
    setActiveIfThere(missionSuccess ? DiaSuccess : DiaFailed, true);
}

void Rateus::RateUSbtn() {
    OKbtn();
    // The package comes from the build settings here, while FeedBack takes it from the store, so
    // the two buttons can lead to different apps. The dialog is already closed, even if no web
    // service is there to open the link.
    openAddress(*this, storeLink(MenuLinks::read(settings()).rateUsPackage));
}

void Rateus::FeedBack() {
    BundleIdentifier = store().get(progress::kBundleIdentifier);
    openAddress(*this, storeLink(BundleIdentifier));
}

}  // namespace steelshift
