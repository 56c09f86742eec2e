#pragma once
// The start-up scene's hand-over to the main menu. ShowLoadingPanel waits for
// the cross-promotion data of the configuration, then offers the new version
// or shows the loading panel and enables its NativeAdScene; NativeAdScene
// starts the ad network with the configured placement ids, requests the first
// ads and, once the network is up, shows the big banner for the configured
// time before the main menu. Both give up after a hard time-out (41 s and
// 31 s), and leave at once when the device is offline.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/kits/kit_event.hpp"
#include "shell/healthbar.hpp"

namespace steelshift {

/// Behaviour on the loading panel `Loading_Panel_NativeAd` of the start-up scene.
class NativeAdScene : public Behaviour {
public:
    /// True until the ad network has been set up in this process.
    static inline bool isPluginsLoaded = true;

    bool adsAlreadyShown = false;
    Ref<GameObject> AdPanel;
    Ref<GameObject> MiniAdIcon1;
    /// Seconds since the behaviour was enabled (the scene's hard time-out reads it).
    float time = 0.0f;
    /// The object carrying the ad network's manager; the house ad network is a service, so it is optional.
    Ref<GameObject> MopubManagerGameObj;

    /// One guarded step of the start-up: a failure (an exception) skips only that step, or runs its
    /// fallback when it has one.
    struct Step {
        std::string name;
        std::function<void(NativeAdScene&)> run;
        std::function<void(NativeAdScene&)> fallback;
    };
    /// The steps OnSdkInitializedEvent runs, in order (content and tests may replace one).
    std::vector<Step> startSteps = defaultStartSteps();
    /// The game's own order: big banner (else the banner), the second banner, the three interstitials, the
    /// rewarded video, then delay17seconds.
    static std::vector<Step> defaultStartSteps();

    /// The hard time-out: 31 s after it was enabled the start-up scene hands over to the next scene.
    void update() override;
    /// Offline: the next scene at once. Otherwise the mini icon follows the configuration, the big banner is
    /// hidden unless the configuration keeps it, and the first pass after the configuration arrived starts
    /// the ad network (once per process).
    void onGui() override;
    /// MiniAdIcon1 on when AdIDs.ShowMiniAdIconOnGameStart is "1", off when it is anything else; unchanged
    /// while it is not set.
    void showHideMiniAdIcon();
    /// Once per process (isPluginsLoaded): ConfigureAdUnits().
    void initialization();

    /// Registers the placement ids with the ad network, initialises it if it is not yet, and listens for
    /// its initialised event.
    void ConfigureAdUnits();
    /// The ad network is up: runs startSteps, each guarded.
    void OnSdkInitializedEvent(const std::string& adUnitId);
    /// Waits AdIDs.LoadingWaitTimeOnGameStart seconds (6 when it does not parse), hides the big banner,
    /// requests the banner and loads the next scene.
    Sequence delay17seconds();
    /// Loads the scene "NativeBannerAdScene" (kept for content; the start-up flow does not use it).
    void NextScene();

private:
    EventSubscription sdkInitialized_;
};

/// Behaviour of the start-up scene: shows the new-version offer or the loading panel once the configuration
/// has arrived, and starts the analytics session.
class ShowLoadingPanel : public Behaviour {
public:
    /// True once the panel was chosen in this process.
    static inline bool adsAlreadyShown = false;

    /// The new-version offer panel.
    Ref<GameObject> DownloadNewGameDialog;
    /// The loading panel carrying the (disabled) NativeAdScene.
    Ref<GameObject> Loading_Panel_NativeAd;
    /// Turns while the configuration is awaited.
    Ref<GameObject> Spinner;
    /// Seconds since the scene started (the scene's last hard time-out reads it).
    float time = 0.0f;

    /// The hard time-out: 41 s into the start-up scene it hands over to the next scene.
    void update() override;
    /// Offline: the next scene at once. Otherwise, on the first pass after the second cross-promotion icon
    /// got its link: the two delay switches are stored, the offer or the loading panel is shown, the spinner
    /// goes and the analytics session starts.
    void onGui() override;
    /// The offer's download button: the loading panel, then the store link of the new version.
    void OpenNewGameStoreLink();
    /// The offer's cancel button: the loading panel; the store link anyway when the configuration forces it.
    void CanceledNewGameStoreLink();

private:
    void showLoadingPanel();
    void openNewGameLink();
};

/// The main menu's loading dial (the Healthbar's code under its own name).
using Healthbar_NativeAd = HealthbarDial<1>;
/// The start-up scene's second loading dial (the Healthbar's code under its own name).
using Healthbar_NativeAd_AG = HealthbarDial<2>;

}  // namespace steelshift
