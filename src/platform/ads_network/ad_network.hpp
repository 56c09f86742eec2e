#pragma once
// The house ad network: the game's ad-mediation plug-in, played by a small
// network of our own that fills requests after a short delay and shows
// placeholder ads the front end draws.
//
//   engine.addService<AdNetwork>(engine);            // start-up, after the Ui
//   ads.initialize({start, {banner, banner2, big}, {gpEnd, exit, selection}, {video}});
//   ads.onSdkInitialized.subscribe(scene, [&](const std::string& unit) { ... });
//   ads.requestBanner(banner, AdPosition::TopLeft, MaxAdSize::Width320Height50);
//
// Units are registered per kind by initialize(); an id that was not (the
// empty id included) is an unknown ad unit: one warning in the log and
// nothing else. Before initialize() nothing is registered, so every call is
// one of those.
//
// Everything runs on REAL time (Time::realNow), advanced in beginFrame:
// dialogs freeze game time while they show ads, and an ad never touches the
// time scale. Events never fire inside the call that caused them; they come
// from beginFrame, in this order: initialised, the full-screen card (shown,
// then dismissed or rewarded and closed), then the fills that are due
// (banners, interstitials, rewarded videos).
// A request made before the network reports itself initialised waits for
// that moment and fills its delay after it.
//
// Full-screen cards (interstitial, rewarded video) cover the screen: while
// one is up the Ui is covered (Ui::setCovered), so canvas elements and
// immediate-mode buttons get no presses; the card itself takes them. The
// cover is lifted at the start of the frame after the card goes, so the tap
// that closed it never reaches what lies below.
//
// Every call and every event of the network goes to the trace as
//   {"event":"ad","op":"request_banner","unit":"b-1","position":0,"size":"320x50"}
// (ops in docs/ads-network.md). Read-only queries are not traced.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/kits/kit_event.hpp"
#include "platform/ui/canvas.hpp"

namespace steelshift {

/// Where a banner sits on the screen; the plug-in's position codes.
enum class AdPosition : std::uint8_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    BottomLeft = 4,
    BottomCenter = 5,
    BottomRight = 6,
};

/// The largest banner a request accepts, in dp (the house network always serves exactly this size).
enum class MaxAdSize : std::uint8_t {
    Width300Height50,
    Width300Height250,
    Width320Height50,
    Width336Height280,
    Width728Height90,
    Width970Height90,
    Width970Height250,
    ScreenWidthHeight50,
    ScreenWidthHeight90,
    ScreenWidthHeight250,
    ScreenWidthHeight280,
};

/// "320x50", "screenx90" ... as the trace writes it.
std::string_view toString(MaxAdSize size);

/// The ad units a game registers at initialisation. Empty ids in the lists are never registered.
struct AdUnits {
    std::string startupUnit;  ///< the unit the initialised event reports
    std::vector<std::string> banners;
    std::vector<std::string> interstitials;
    std::vector<std::string> rewardedVideos;
};

/// Timings and fill of the house network, from the `ads.*` settings (read at initialisation).
struct AdNetworkSettings {
    double initDelay = 0.2;  ///< `ads.init_delay`: real seconds until initialised is reported
    double fillDelay = 0.5;  ///< `ads.fill_delay`: real seconds from a request to its fill
    double fillRate = 1.0;   ///< `ads.fill_rate`: chance 0..1 that a request fills
    std::uint32_t seed = 1;  ///< `ads.seed`: seed of the fill draws, so runs repeat
    double interstitialCloseAfter =
        5.0;                       ///< `ads.interstitial_close_after`: real seconds an interstitial stays
    double rewardCountdown = 5.0;  ///< `ads.reward_countdown`: real seconds a rewarded video runs

    /// The settings found in `settings`; bad values are logged and replaced (negative times by 0, the fill
    /// rate kept within 0..1, unreadable values by the defaults).
    static AdNetworkSettings read(const Settings& settings, Log& log);
};

/// What a shown ad is, for the front end.
enum class ShownAdKind : std::uint8_t { Banner, BigBanner, InterstitialCard, RewardedCard };

/// One ad on the screen now, as the front end draws it above the canvases (later entries on top).
struct ShownAd {
    ShownAdKind kind = ShownAdKind::Banner;
    std::string unit;
    ScreenRect rect;           ///< screen pixels, origin bottom left
    std::string label;         ///< placeholder text to print on it
    float secondsLeft = 0.0f;  ///< cards: real seconds until it closes (or grants its reward); banners 0
    ScreenRect closeButton;    ///< interstitial cards: the close button; otherwise empty
};

/// The house ad network service. Owned by the engine; main thread only. Calls may come from any phase,
/// event handlers included.
class AdNetwork : public EngineSystem {
public:
    /// The screen in dp: the canvases' reference resolution. Pixels per dp are the canvases' scale (the
    /// smaller of width and height over this), so a 320×50 banner covers what a 320×50 panel of the menus
    /// would, at any window size.
    static constexpr float kScreenWidthDp = 1280.0f;
    static constexpr float kScreenHeightDp = 720.0f;
    /// Side of an interstitial card's close button, and its margin from the corner, in dp.
    static constexpr float kCloseButtonDp = 40.0f;
    static constexpr float kCloseMarginDp = 8.0f;
    /// What a rewarded video grants, as the reward event reports it.
    static constexpr std::string_view kRewardLabel = "reward";
    static constexpr float kRewardAmount = 1.0f;

    /// Installs into `engine`; the screen size comes from its Ui service (1280×720 without one).
    explicit AdNetwork(Engine& engine);

    // --- the plug-in's operations -------------------------------------------------
    /// Registers `units` (added to any registered before), reads the settings and reports initialised with
    /// the start-up unit after `ads.init_delay` real seconds. A second call only registers the new units.
    void initialize(AdUnits units);
    /// True once initialised has been reported.
    bool isSdkInitialized() const { return initialized_; }
    /// Starts loading a banner of `unit` at `position`, `maxSize` at most; it shows once loaded unless
    /// hidden. Requesting a banner that exists moves it and loads it again.
    void requestBanner(std::string_view unit, AdPosition position, MaxAdSize maxSize);
    /// Shows or hides the banner of `unit` (remembered while it still loads).
    void showBanner(std::string_view unit, bool show);
    /// Takes the banner of `unit` away; a pending load of it is dropped.
    void destroyBanner(std::string_view unit);
    /// Starts loading an interstitial of `unit`, unless one is loaded or loading already.
    void requestInterstitial(std::string_view unit);
    /// True when an interstitial of `unit` is loaded and not yet shown.
    bool isInterstitialReady(std::string_view unit) const;
    /// Shows the loaded interstitial of `unit` as a card (it is used up); nothing when none is loaded or
    /// another card is up.
    void showInterstitial(std::string_view unit);
    /// Starts loading a rewarded video of `unit`, unless one is loaded or loading already.
    void requestRewardedVideo(std::string_view unit);
    /// True when a rewarded video of `unit` is loaded and not yet shown.
    bool hasRewardedVideo(std::string_view unit) const;
    /// Shows the loaded rewarded video of `unit` as a countdown card (it is used up); nothing when none is
    /// loaded or another card is up.
    void showRewardedVideo(std::string_view unit);
    /// Tells the network that the app was opened (traced only).
    void reportApplicationOpen();

    // --- events (handlers get the unit; see KitEvent for subscribing) -------------
    /// The network is initialised; gets the start-up unit.
    KitEvent<const std::string&> onSdkInitialized;
    KitEvent<const std::string&> onBannerLoaded;
    /// A request did not fill; gets the unit and the reason.
    KitEvent<const std::string&, const std::string&> onBannerFailed;
    KitEvent<const std::string&> onInterstitialLoaded;
    KitEvent<const std::string&, const std::string&> onInterstitialFailed;
    KitEvent<const std::string&> onInterstitialShown;
    /// The interstitial card was closed (its close button or its time up).
    KitEvent<const std::string&> onInterstitialDismissed;
    KitEvent<const std::string&> onRewardedVideoLoaded;
    KitEvent<const std::string&, const std::string&> onRewardedVideoFailed;
    KitEvent<const std::string&> onRewardedVideoShown;
    /// The countdown ran out; gets the unit, kRewardLabel and kRewardAmount. Once per shown video.
    KitEvent<const std::string&, std::string_view, float> onRewardedVideoReceivedReward;
    /// The rewarded card went away (right after its reward).
    KitEvent<const std::string&> onRewardedVideoClosed;

    // --- for the front end and tests ----------------------------------------------
    /// The ads on the screen now: loaded, visible banners in request order, then the card. Valid until the
    /// next call; read it in the draw phase.
    const std::vector<ShownAd>& visibleAds();
    /// True while an interstitial or rewarded card is up.
    bool fullScreenAdShowing() const { return card_.has_value(); }
    /// The timings and fill in use (the defaults until initialize()).
    const AdNetworkSettings& settings() const { return settings_; }

    /// Advances initialisation, fills and the card on real time; reads the taps on the card.
    void beginFrame() override;

private:
    enum class Kind : std::uint8_t { Banner, Interstitial, RewardedVideo };
    enum class Load : std::uint8_t { None, Loading, Loaded, Failed };

    struct Banner {
        std::string unit;
        AdPosition position = AdPosition::TopLeft;
        MaxAdSize size = MaxAdSize::Width320Height50;
        Load load = Load::None;
        bool visible = true;
        double due = 0.0;  // real seconds when a pending load ends
    };
    // One per registered interstitial or rewarded unit.
    struct Slot {
        std::string unit;
        Load load = Load::None;
        double due = 0.0;
    };
    struct Card {
        Kind kind = Kind::Interstitial;
        std::string unit;
        double ends = 0.0;  // real seconds: auto-close, or the reward
        bool announced = false;
    };
    struct Due {
        Kind kind;
        std::string unit;
    };

    bool known(Kind kind, std::string_view unit, std::string_view op);
    void traceCall(std::string_view op, std::string_view unit);
    void requestSlot(Kind kind, std::string_view unit);
    void showCard(Kind kind, std::string_view unit);
    double fillStart() const;
    bool drawFill();
    void advanceCard();
    void advanceFills();
    bool closeTapped() const;
    void closeCard(std::string_view by);

    Banner* findBanner(std::string_view unit);
    Slot* findSlot(Kind kind, std::string_view unit);
    const Slot* findSlot(Kind kind, std::string_view unit) const;
    std::vector<std::string>& registered(Kind kind);
    std::vector<Slot>& slots(Kind kind) { return kind == Kind::Interstitial ? interstitials_ : videos_; }
    const std::vector<Slot>& slots(Kind kind) const {
        return kind == Kind::Interstitial ? interstitials_ : videos_;
    }

    Vec2 screenSize() const;
    float pixelsPerDp() const;
    ScreenRect bannerRect(const Banner& banner) const;
    ScreenRect closeButtonRect() const;
    void setCovered(bool covered);

    Engine& engine_;
    AdNetworkSettings settings_;
    std::mt19937 rng_;
    std::string startupUnit_;
    std::vector<std::string> bannerUnits_;
    std::vector<std::string> interstitialUnits_;
    std::vector<std::string> videoUnits_;
    bool initializing_ = false;
    bool initialized_ = false;
    double initDue_ = 0.0;

    std::vector<Banner> banners_;  // in request order, which is also their draw order
    std::vector<Slot> interstitials_;
    std::vector<Slot> videos_;
    std::optional<Card> card_;
    bool covering_ = false;  // the Ui is covered on the card's behalf

    std::vector<Due> due_;          // scratch: the loads that end this frame
    std::vector<ShownAd> visible_;  // reused by visibleAds()
};

}  // namespace steelshift
