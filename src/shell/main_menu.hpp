#pragma once
// The main menu (build index 1) and the rate-us dialog of the mission scenes.
//
// MainMenu offers play, share, more apps, feedback, privacy policy, a rewarded video and exit. Play shows the
// loading dial for a second and loads the category screen; exit and the phone's Back key show the exit
// interstitial and the exit panel, whose Yes quits and No brings the buttons back. Every visit resets the
// remove-ads setting.
//
// Build settings read (assets/settings.ini):
//   links.store_web        the app store's web address the share text points into
//   links.menu_privacy     the privacy page the menu's button opens
//   links.rate_us_package  the package id Rateus.RateUSbtn sends the player to

#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/graphics.hpp"

namespace steelshift {

/// The menu's and the rate-us dialog's links, from the build settings.
struct MenuLinks {
    /// Default of links.store_web.
    static constexpr std::string_view kDefaultStoreWeb = "https://play.google.com";
    /// Default of links.menu_privacy.
    static constexpr std::string_view kDefaultMenuPrivacy = "https://steelshift.games/privacy";
    /// Default of links.rate_us_package.
    static constexpr std::string_view kDefaultRateUsPackage = "com.steelshift.game";

    /// links.store_web.
    std::string storeWeb;
    /// links.menu_privacy.
    std::string menuPrivacy;
    /// links.rate_us_package.
    std::string rateUsPackage;

    /// Reads the keys above, each falling back to its default.
    static MenuLinks read(const Settings& settings);
};

/// Behaviour of the main-menu scene.
class MainMenu : public Behaviour {
public:
    /// Set when Back was pressed in the menu.
    static inline bool ads = false;
    /// Not read by anybody.
    static inline bool isPluginsLoaded = true;
    /// The package id, cached from the store when the menu starts and when it builds a link or the share
    /// text.
    static inline std::string BundleIdentifier;

    /// The exit confirmation panel.
    Ref<GameObject> dialogexit;
    /// The menu buttons, switched off and on together by Play, Back and the exit panel.
    Ref<GameObject> play;
    Ref<GameObject> moreapps;
    Ref<GameObject> feedback;
    Ref<GameObject> exitbt;
    Ref<GameObject> miniadicon;
    Ref<GameObject> privacypolicy;
    Ref<GameObject> shrebtn;
    Ref<GameObject> videobtn;
    /// The rate-us panel.
    Ref<GameObject> diaRateUS;
    /// The loading panel Play shows.
    Ref<GameObject> Loading;
    /// The loading dial's object (the one tagged "Healthbar" in the menu's content).
    Ref<GameObject> Healthcirclrbar;
    /// Not used by the menu's operations.
    Ref<GameObject> panel;
    /// The loading dial's image, emptied before the next scene.
    Ref<Image> Circleimage;
    /// Played on the menu object's audio source by every button.
    AudioClipRef buttonSound;
    /// Android bridge objects of the exit-dialog plug-in; the menu never uses them.
    Ref<GameObject> exitClass;
    Ref<GameObject> exitClassObject;
    /// Set as Play leaves for the category screen.
    bool isBackToMainMenu = false;
    /// Cleared when the menu starts.
    bool Exitadd = false;
    /// Cleared once the menu's start-up ads were asked for.
    bool showAd = true;
    /// Not read by the menu.
    bool MainMenuAd = true;

    /// Requests the banner at the top left.
    void awake() override;
    /// Shows the banners and the selection interstitial (failures ignored), caches the package id and resets
    /// "mremoveAllAds".
    void start() override;
    /// Back (Escape): the exit interstitial and the exit panel.
    void update() override;

    /// Hides the menu, shows the loading dial and loads the category screen a second later.
    void Play();
    /// The Play button's second: the dial emptied, the next scene loaded.
    Sequence delay7seconds();
    /// Shows the rewarded video and preloads the next one; the reward itself comes from the ad SDK.
    void WatchVideo_getaReward();
    /// Shares a store link of this app through the Android chooser.
    void shareText();
    /// Opens the publisher's page stored as "MoreApps".
    void MoreApps();
    /// Opens this app's store page.
    void FeedBack();
    /// The rate-us panel's rate button: closes it and opens this app's store page.
    void FeedBack_Dialog();
    /// The rate-us panel's no button.
    void ButtonNo_RateusDialog();
    /// Opens the menu's privacy page.
    void PrivacyPolicy();
    /// The exit button: big banner, exit interstitial and the exit panel.
    void Exit();
    /// Exit confirmed: quits.
    void ButtonYes();
    /// Exit cancelled: the banner and every button back.
    void ButtonNo();

private:
    void playButtonSound();
    /// Every menu button and the mini icon on or off (the exit button and its No).
    void setEveryButton(bool active);
};

/// The rate-us dialog on a mission's result panel.
class Rateus : public Behaviour {
public:
    /// The package id, cached from the store by FeedBack.
    static inline std::string BundleIdentifier;
    /// Outcome of the mission just ended: which result dialog comes back after the rate-us dialog.
    static inline bool missionSuccess = false;

    /// The rate-us dialog.
    Ref<GameObject> Rateusdia;
    /// The result dialogs it returns to.
    Ref<GameObject> DiaSuccess;
    Ref<GameObject> DiaFailed;

    /// Closes the dialog and brings back the result dialog.
    void OKbtn();
    /// OKbtn, then the store page of the app to be rated (links.rate_us_package).
    void RateUSbtn();
    /// Opens this app's store page.
    void FeedBack();
};

}  // namespace steelshift
