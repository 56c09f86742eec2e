#pragma once
// The start-up scene's ad hand-over: NativeAdScene starts the ad network with
// the configured placement ids, requests the first ads and, once the network
// is up, shows the big banner for the configured time before the main menu.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/kits/kit_event.hpp"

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

private:
    EventSubscription sdkInitialized_;
};

}  // namespace steelshift
