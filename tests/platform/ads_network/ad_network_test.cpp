// The house ad network as the ad wrapper and the front end use it: start-up, banners at their positions,
// interstitial and rewarded cards on real time, unknown units, fill rate and the trace.
//
// Frames here are 0.1 s of real time, so every delay is a whole number of frames and no assertion depends
// on where a frame boundary happens to fall.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ads_network/ad_network.hpp"
#include "platform/ui/ui.hpp"
#include "support/test_game.hpp"
#include "support/trace_query.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using testing::TestGame;

// With this step the default 0.2 s start-up takes two frames and the default 0.5 s load takes
// five.
constexpr double kFrame = 0.1;

// The units the start-up scene registers, under short names.
AdUnits gameUnits() {
    // In order: the unit reported at start-up, then the banners, the interstitials and the
    // rewarded videos. "banner" stands in two places because being the start-up unit and being a
    // registered banner are separate things.
    return {"banner", {"banner", "banner2", "big"}, {"gp_end", "exit", "selection"}, {"video"}};
}

class AdNetworkTest : public ::testing::Test {
protected:
    // The handlers are attached before a test can call initialize, so the start-up event is
    // recorded too.
    AdNetworkTest() { record(); }

    // Initialises with the game's units and waits out the default start-up delay.
    void start() {
        // Settings a test wants to change are set before this call. The event list is emptied at
        // the end, so a test's expected events begin with its own requests and not with
        // "initialized banner". A failed ASSERT here leaves this helper only; the test itself
        // carries on.
        ads.initialize(gameUnits());
        run(0.2);
        ASSERT_TRUE(ads.isSdkInitialized());
        events.clear();
    }
    void run(double seconds) { game.runFor(seconds, kFrame); }
    // A finger down at `at` for one frame, then up for one.
    void tap(Vec2 at) {
        // The press and the release fall in separate frames, so a tap also moves the clock on by
        // 0.2 s. Tests that count down to an exact moment have to include that.
        game.input().beginTouch(0, at);
        game.runFrames(1, kFrame);
        game.input().endTouch(0);
        game.runFrames(1, kFrame);
    }

    // "op unit" of every ad event in the trace, oldest first.
    std::vector<std::string> adOps() const { return testing::adCalls(game.trace()); }
    // The result points into the network's own list of visible ads, so look it up again after a
    // frame or a call that may change the list. It is null when the unit is not on screen.
    const ShownAd* shown(std::string_view unit) {
        for (const ShownAd& ad : ads.visibleAds()) {
            if (ad.unit == unit) return &ad;
        }
        return nullptr;
    }
    const ShownAd* card() {
        const std::vector<ShownAd>& all = ads.visibleAds();
        if (all.empty()) return nullptr;
        // Only the last entry is examined, because a full-screen card is listed after the banners
        // it covers. If the last entry is a banner, no card is up and the result is null.
        const ShownAd& top = all.back();
        const bool isCard =
            top.kind == ShownAdKind::InterstitialCard || top.kind == ShownAdKind::RewardedCard;
        return isCard ? &top : nullptr;
    }
    int warnings() const {
        int n = 0;
        for (const std::string& line : game.logLines()) n += line.starts_with("warning: ") ? 1 : 0;
        return n;
    }

    TestGame game;
    // Bound from game, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    AdNetwork& ads = game.engine().service<AdNetwork>();
    std::vector<std::string> events;  // "event unit [details]" in the order the network raised them

private:
    void record() {
        const auto note = [this](std::string name) {
            // The inner handler keeps its own copy of name, because the parameter of note is gone
            // by the time the network raises an event.
            return [this, name](const std::string& unit) { events.push_back(name + " " + unit); };
        };
        const auto failed = [this](std::string name) {
            return [this, name](const std::string& unit, const std::string& error) {
                // Adds the reason after the unit, as in "banner_failed banner no fill".
                events.push_back(name + " " + unit + " " + error);
            };
        };
        ads.onSdkInitialized.add(note("initialized"));
        ads.onBannerLoaded.add(note("banner_loaded"));
        ads.onBannerFailed.add(failed("banner_failed"));
        ads.onInterstitialLoaded.add(note("interstitial_loaded"));
        ads.onInterstitialFailed.add(failed("interstitial_failed"));
        ads.onInterstitialShown.add(note("interstitial_shown"));
        ads.onInterstitialDismissed.add(note("interstitial_dismissed"));
        ads.onRewardedVideoLoaded.add(note("video_loaded"));
        ads.onRewardedVideoFailed.add(failed("video_failed"));
        ads.onRewardedVideoShown.add(note("video_shown"));
        ads.onRewardedVideoReceivedReward.add(
            [this](const std::string& unit, std::string_view label, float n) {
                // A reward is written with its label and amount, as in "video_rewarded video
                // reward 1".
                events.push_back("video_rewarded " + unit + " " + std::string(label) + " " + cat(n));
            });
        ads.onRewardedVideoClosed.add(note("video_closed"));
    }
};

using Events = std::vector<std::string>;

TEST_F(AdNetworkTest, ReportsInitialisedOnceAfterItsDelayWithTheStartupUnit) {
    ads.initialize(gameUnits());
    // One frame is half of the 0.2 s start-up delay, so nothing may have been reported yet; the
    // second frame completes it.
    run(0.1);
    EXPECT_FALSE(ads.isSdkInitialized());
    EXPECT_TRUE(events.empty());

    run(0.1);
    EXPECT_TRUE(ads.isSdkInitialized());
    EXPECT_EQ(events, Events{"initialized banner"});

    // A second initialisation registers new units without reporting again.
    ads.initialize({"", {}, {"pause"}, {}});
    // Five times the start-up delay, so a second report would have had time to arrive.
    run(1.0);
    EXPECT_EQ(events, Events{"initialized banner"});
    ads.requestInterstitial("pause");
    run(0.5);
    // "pause" is not among the first set of units, so its becoming ready shows that the second
    // call registered it.
    EXPECT_TRUE(ads.isInterstitialReady("pause"));
}

TEST_F(AdNetworkTest, RequestsMadeWhileStartingFillTheirDelayAfterInitialised) {
    ads.initialize(gameUnits());
    ads.requestInterstitial("gp_end");
    run(0.6);  // 0.5 s after the request, but only 0.4 s after the network came up
    EXPECT_FALSE(ads.isInterstitialReady("gp_end"));
    // The load is timed from the moment the network is up: 0.2 s of start-up plus 0.5 s of loading
    // is 0.7 s, which this frame reaches.
    run(0.1);
    EXPECT_TRUE(ads.isInterstitialReady("gp_end"));
    EXPECT_EQ(events, (Events{"initialized banner", "interstitial_loaded gp_end"}));
}

TEST_F(AdNetworkTest, BannerLoadsAfterHalfASecondShowsHidesAndIsDestroyed) {
    start();
    ads.requestBanner("banner", AdPosition::TopLeft, MaxAdSize::Width320Height50);
    // Four frames, one short of the load time, so neither the banner nor its event may be there
    // yet.
    run(0.4);
    EXPECT_TRUE(ads.visibleAds().empty());
    EXPECT_TRUE(events.empty());

    run(0.1);
    EXPECT_EQ(events, Events{"banner_loaded banner"});
    // A loaded banner comes up without a call to showBanner. The ASSERT protects the index on the
    // next line.
    ASSERT_EQ(ads.visibleAds().size(), 1u);
    const ShownAd& ad = ads.visibleAds()[0];
    EXPECT_EQ(ad.kind, ShownAdKind::Banner);
    EXPECT_EQ(ad.unit, "banner");
    // The origin is the bottom left corner, so a 50 pixel banner at the top of a 720 pixel screen
    // starts at y = 670.
    EXPECT_EQ(ad.rect, (ScreenRect{{0, 670}, {320, 50}}));  // 320×50 dp at 1 px/dp, top left

    ads.showBanner("banner", false);
    EXPECT_TRUE(ads.visibleAds().empty());
    // Hiding keeps the loaded banner, so it is back at once without another request or wait.
    ads.showBanner("banner", true);
    EXPECT_NE(shown("banner"), nullptr);

    ads.destroyBanner("banner");
    EXPECT_TRUE(ads.visibleAds().empty());
    ads.showBanner("banner", true);  // gone for good until requested again
    run(1.0);
    EXPECT_TRUE(ads.visibleAds().empty());
    EXPECT_EQ(events, Events{"banner_loaded banner"});
}

TEST_F(AdNetworkTest, BannerHiddenOrDestroyedWhileLoadingStaysOffTheScreen) {
    start();
    ads.requestBanner("big", AdPosition::TopLeft, MaxAdSize::Width300Height250);
    // The wish to hide is remembered while the ad loads: the load still finishes and is reported,
    // but nothing appears on the screen.
    ads.showBanner("big", false);
    ads.requestBanner("banner2", AdPosition::TopRight, MaxAdSize::Width320Height50);
    ads.destroyBanner("banner2");
    run(0.5);
    EXPECT_EQ(events, Events{"banner_loaded big"});  // the destroyed one's load was dropped
    EXPECT_TRUE(ads.visibleAds().empty());

    // No new request is made here, so the banner that loaded while hidden must still be held.
    ads.showBanner("big", true);
    ASSERT_NE(shown("big"), nullptr);
    EXPECT_EQ(shown("big")->kind, ShownAdKind::BigBanner);
}

TEST_F(AdNetworkTest, BannersSitAtThePluginsPositionsScaledToTheScreen) {
    struct Case {
        Vec2 screen;
        AdPosition position;
        MaxAdSize size;
        ShownAdKind kind;
        ScreenRect rect;
    };
    using P = AdPosition;
    using S = MaxAdSize;
    using K = ShownAdKind;
    // At 1280 by 720 the scale is 1, so the right-hand x is 1280 - 320 = 960 and the centred one
    // is half of that, 480. At 720 by 1280 the smaller ratio is 720 / 1280 = 0.5625: the banner
    // shrinks to 180 by 28.125 and its corner moves to 720 - 180 = 540 and 1280 - 28.125 =
    // 1251.875.
    const Case cases[] = {
        {{1280, 720}, P::TopLeft, S::Width320Height50, K::Banner, {{0, 670}, {320, 50}}},
        {{1280, 720}, P::TopCenter, S::Width320Height50, K::Banner, {{480, 670}, {320, 50}}},
        {{1280, 720}, P::TopRight, S::Width320Height50, K::Banner, {{960, 670}, {320, 50}}},
        {{1280, 720}, P::Centered, S::Width320Height50, K::Banner, {{480, 335}, {320, 50}}},
        {{1280, 720}, P::BottomLeft, S::Width320Height50, K::Banner, {{0, 0}, {320, 50}}},
        {{1280, 720}, P::BottomCenter, S::Width320Height50, K::Banner, {{480, 0}, {320, 50}}},
        {{1280, 720}, P::BottomRight, S::Width320Height50, K::Banner, {{960, 0}, {320, 50}}},
        {{1280, 720}, P::TopLeft, S::Width300Height250, K::BigBanner, {{0, 470}, {300, 250}}},
        {{1280, 720}, P::BottomLeft, S::ScreenWidthHeight50, K::Banner, {{0, 0}, {1280, 50}}},
        {{1280, 720}, P::TopLeft, S::Width728Height90, K::Banner, {{0, 630}, {728, 90}}},
        // Other shapes scale like the canvases: by the smaller of width / 1280 and height / 720.
        {{720, 1280}, P::TopRight, S::Width320Height50, K::Banner, {{540, 1251.875f}, {180, 28.125f}}},
        {{1920, 1080}, P::TopRight, S::Width320Height50, K::Banner, {{1440, 1005}, {480, 75}}},
        {{900, 700}, P::TopLeft, S::Width300Height250, K::BigBanner, {{0, 700 - 175.78125f}, {210.9375f, 175.78125f}}},
        {{1280, 1024}, P::TopRight, S::Width320Height50, K::Banner, {{960, 974}, {320, 50}}},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "position " << static_cast<int>(c.position) << ", size " << toString(c.size)
                     << ", screen " << c.screen.x << "x" << c.screen.y);
        // The screen is resized before the request, so the banner is loaded and placed for the new
        // shape.
        game.engine().service<Ui>().setScreenSize(c.screen.x, c.screen.y);
        ads.requestBanner("banner", c.position, c.size);
        run(0.5);
        // All the cases use the same unit, and the banner from the previous case is never
        // destroyed. A count of one therefore shows that a new request replaces the old banner.
        ASSERT_EQ(ads.visibleAds().size(), 1u);
        EXPECT_EQ(ads.visibleAds()[0].kind, c.kind);
        EXPECT_EQ(ads.visibleAds()[0].rect, c.rect);
    }
}

TEST_F(AdNetworkTest, UnknownAndEmptyUnitsOnlyLogAWarning) {
    struct Case {
        // The name serves only the failure message; unit is both passed to the call and looked for
        // in the warning.
        const char* name;
        std::string unit;
        std::function<void(AdNetwork&, const std::string&)> call;
    };
    const Case cases[] = {
        {"request banner", "",
         [](AdNetwork& a, const std::string& u) {
             a.requestBanner(u, AdPosition::TopLeft, MaxAdSize::Width320Height50);
         }},
        {"request banner", "nope",
         [](AdNetwork& a, const std::string& u) {
             a.requestBanner(u, AdPosition::TopLeft, MaxAdSize::Width320Height50);
         }},
        // Units are registered per kind: an interstitial unit is no banner.
        {"request banner", "gp_end",
         [](AdNetwork& a, const std::string& u) {
             a.requestBanner(u, AdPosition::TopLeft, MaxAdSize::Width320Height50);
         }},
        {"show banner", "", [](AdNetwork& a, const std::string& u) { a.showBanner(u, true); }},
        {"hide banner", "nope", [](AdNetwork& a, const std::string& u) { a.showBanner(u, false); }},
        {"destroy banner", "", [](AdNetwork& a, const std::string& u) { a.destroyBanner(u); }},
        {"request interstitial", "", [](AdNetwork& a, const std::string& u) { a.requestInterstitial(u); }},
        {"request interstitial", "video",
         [](AdNetwork& a, const std::string& u) { a.requestInterstitial(u); }},
        {"show interstitial", "nope", [](AdNetwork& a, const std::string& u) { a.showInterstitial(u); }},
        {"request video", "", [](AdNetwork& a, const std::string& u) { a.requestRewardedVideo(u); }},
        {"show video", "gp_end", [](AdNetwork& a, const std::string& u) { a.showRewardedVideo(u); }},
    };
    // Empty ids in the lists (a configuration that was never read) register nothing.
    AdUnits units = gameUnits();
    // Without these entries the empty-id cases would show only that an unlisted id is refused.
    // With them, an empty id has to be refused even though the configuration lists it.
    units.banners.push_back("");
    units.interstitials.push_back("");
    units.rewardedVideos.push_back("");
    ads.initialize(units);
    run(0.2);
    events.clear();

    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " '" << c.unit << "'");
        // The log and the trace keep growing from case to case, so both are compared with their
        // size just before the call.
        const int warningsBefore = warnings();
        const std::size_t tracedBefore = game.traced("ad").size();
        c.call(ads, c.unit);
        // Twice the load time, so a load started by mistake would have shown itself as an event or
        // a visible ad.
        run(1.0);
        EXPECT_EQ(warnings(), warningsBefore + 1);
        EXPECT_TRUE(game.logged("unknown ad unit '" + c.unit + "'"));
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(ads.visibleAds().empty());
        EXPECT_EQ(game.traced("ad").size(), tracedBefore + 1);  // the call itself, nothing that follows
    }
    EXPECT_FALSE(ads.isInterstitialReady("") || ads.hasRewardedVideo("") || ads.isInterstitialReady("nope"));
}

TEST_F(AdNetworkTest, BeforeInitialisationEveryUnitIsUnknown) {
    ads.requestBanner("banner", AdPosition::TopLeft, MaxAdSize::Width320Height50);
    ads.requestInterstitial("gp_end");
    // initialize is never called in this test, so no amount of waiting may turn these requests
    // into loads.
    run(1.0);
    // The warning names the operation and says that no units of that kind are registered, which
    // sets this case apart from a mistyped id.
    EXPECT_TRUE(game.logged("unknown ad unit 'banner' (request_banner); no banners registered yet"));
    EXPECT_TRUE(
        game.logged("unknown ad unit 'gp_end' (request_interstitial); no interstitials registered yet"));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(ads.visibleAds().empty());
}

TEST_F(AdNetworkTest, InterstitialShowsOnlyOnceLoadedAndIsUsedUp) {
    start();
    ads.requestInterstitial("selection");
    ads.showInterstitial("selection");  // still loading: nothing
    run(0.1);
    EXPECT_FALSE(ads.fullScreenAdShowing());
    EXPECT_EQ(card(), nullptr);

    run(0.4);
    // Still ready half a second after the request: the early show was dropped. Had it been queued,
    // the card would be up by now and the ad used.
    ASSERT_TRUE(ads.isInterstitialReady("selection"));
    ads.showInterstitial("selection");
    EXPECT_TRUE(ads.fullScreenAdShowing());
    // Showing uses up the loaded ad at once, not when the card closes, so the unit can be
    // requested again while its card is still up.
    EXPECT_FALSE(ads.isInterstitialReady("selection"));
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->kind, ShownAdKind::InterstitialCard);
    EXPECT_EQ(card()->unit, "selection");
    EXPECT_EQ(card()->rect, (ScreenRect{{0, 0}, {1280, 720}}));
    // The close button sits inside the card, in its top right corner.
    const ScreenRect close = card()->closeButton;
    EXPECT_GT(close.size.x, 0.0f);
    // 640 and 360 are half of the 1280 by 720 screen, so the whole button must lie in the upper
    // right quarter.
    EXPECT_GT(close.min.x, 640.0f);
    EXPECT_GT(close.min.y, 360.0f);
    EXPECT_LE(close.max().x, 1280.0f);
    EXPECT_LE(close.max().y, 720.0f);

    // The wrapper asks for the next one at once; it loads beneath the card. A second card waits its turn.
    ads.requestInterstitial("selection");
    ads.requestRewardedVideo("video");
    run(0.5);
    ads.showRewardedVideo("video");
    EXPECT_EQ(card()->kind, ShownAdKind::InterstitialCard);
    // The refused show does not use up the video; it stays loaded and can be shown later.
    EXPECT_TRUE(ads.hasRewardedVideo("video"));
    EXPECT_EQ(events, (Events{"interstitial_loaded selection", "interstitial_shown selection",
                              "interstitial_loaded selection", "video_loaded video"}));
}

// How a player closes the card: a finger or the mouse.
class InterstitialCloseTest : public AdNetworkTest, public ::testing::WithParamInterface<bool> {
protected:
    // Both ways take two frames, one pressed and one released, so the test's timing does not
    // depend on the parameter. The mouse is moved first so that the press lands on the target.
    void press(Vec2 at) {
        if (GetParam()) {
            tap(at);
            return;
        }
        game.input().movePointer(at);
        game.input().pressPointer(0);
        game.runFrames(1, kFrame);
        game.input().releasePointer(0);
        game.runFrames(1, kFrame);
    }
};

// A behaviour with an immediate-mode button over the whole screen, as the old screens have them.
class GuiPanel : public Behaviour {
public:
    void onGui() override {
        // An immediate-mode button reports its click as the return value of the call that draws
        // it, so the count has to be taken here.
        if (engine().service<Ui>().gui().button({0, 0, 1280, 720}, "Under")) ++clicks;
    }
    int clicks = 0;
};

TEST_P(InterstitialCloseTest, CardTakesTheTapsAndClosesOnlyOnItsCloseButton) {
    // The button's handler holds a reference to this local while the game belongs to the fixture
    // and outlives the body. That works because the taps that reach the handler are all made
    // inside this test.
    int canvasClicks = 0;
    GuiPanel* panel = nullptr;
    game.build([&](World& w) {
        GameObject& canvas = w.create("Canvas");
        canvas.addComponent<Canvas>(Vec2{1280, 720});
        GameObject& under = w.create("Under", &canvas.transform());
        under.addComponent<UiRect>(RectLayout::stretched());
        under.addComponent<Image>();
        under.addComponent<Button>().onClick.add([&] { ++canvasClicks; });
        panel = &w.create("Panel").addComponent<GuiPanel>();
    });
    start();
    ads.requestInterstitial("exit");
    run(0.5);

    // A finger already down when the card comes up is let go without a click.
    game.input().beginTouch(3, {640, 360});
    game.runFrames(1, kFrame);
    ads.showInterstitial("exit");
    game.runFrames(1, kFrame);
    game.input().endTouch(3);
    game.runFrames(1, kFrame);

    const Vec2 centre{640, 360};
    // The centre is covered by the card but lies outside its close button, so this press must
    // neither close the card nor reach the screen below.
    press(centre);
    ASSERT_TRUE(ads.fullScreenAdShowing());
    // Copied before the press, because card() returns null once the card has closed.
    const Vec2 closeAt = card()->closeButton.centre();
    press(closeAt);
    EXPECT_FALSE(ads.fullScreenAdShowing());
    // These zeros cover all three attempts: the finger held from before, the press on the centre
    // and the press that closed the card.
    EXPECT_EQ(canvasClicks, 0);
    EXPECT_EQ(panel->clicks, 0);
    EXPECT_EQ(events,
              (Events{"interstitial_loaded exit", "interstitial_shown exit", "interstitial_dismissed exit"}));
    // The dismissal is the latest ad event, and "by" tells a close by the player from one by the
    // timer.
    EXPECT_EQ(*game.traced("ad").back().text("by"), "close_button");

    // Once the card is gone the screen below takes taps again.
    press(centre);
    // One click each shows that both kinds of button work at this spot, so the zeros above are due
    // to the card and not to a miss.
    EXPECT_EQ(canvasClicks, 1);
    EXPECT_EQ(panel->clicks, 1);
}

// GoogleTest builds the test's name from this text, so it must be unique for each value and made
// of letters, digits or underscores.
std::string fingerOrMouse(const ::testing::TestParamInfo<bool>& param) {
    return param.param ? "Finger" : "Mouse";
}
INSTANTIATE_TEST_SUITE_P(FingerOrMouse, InterstitialCloseTest, ::testing::Bool(), fingerOrMouse);

TEST_F(AdNetworkTest, InterstitialClosesByItselfOnRealTimeAndLeavesTheTimeScaleAlone) {
    // A frozen game and one at half speed. Each gets its own TestGame, so clocks, scales and ads
    // do not carry over between the passes.
    for (const float scale : {0.0f, 0.5f}) {
        SCOPED_TRACE(::testing::Message() << "time scale " << scale);
        TestGame g;
        AdNetwork& a = g.engine().service<AdNetwork>();
        g.engine().settings().set("ads.interstitial_close_after", "3");
        int dismissed = 0;
        a.onInterstitialDismissed.add([&](const std::string&) { ++dismissed; });
        a.initialize(gameUnits());
        a.requestInterstitial("gp_end");
        // 0.2 s of start-up and 0.5 s of loading: the ad is just ready when the time scale
        // changes.
        g.runFor(0.7, kFrame);

        // A dialog freezes (or slows) the game, then shows the ad.
        g.time().setScale(scale);
        const double gameStart = g.time().now();
        a.showInterstitial("gp_end");
        g.runFor(2.9, kFrame);
        EXPECT_TRUE(a.fullScreenAdShowing());
        ASSERT_EQ(a.visibleAds().size(), 1u);
        // 2.9 of the 3 s have gone by in real time, whatever the scale, so 0.1 s is left.
        EXPECT_NEAR(a.visibleAds()[0].secondsLeft, 0.1, 1e-4);

        g.runFor(0.1, kFrame);
        EXPECT_FALSE(a.fullScreenAdShowing());
        EXPECT_EQ(dismissed, 1);
        EXPECT_EQ(*g.traced("ad").back().text("by"), "timeout");
        EXPECT_EQ(g.time().scale(), scale);
        // Three real seconds become 1.5 s of game time at scale 0.5 and none at scale 0. The card
        // neither stopped the game's clock nor set it going.
        EXPECT_NEAR(g.time().now() - gameStart, 3.0 * scale, 1e-6);
    }
}

TEST_F(AdNetworkTest, RewardedCardGrantsTheRewardOnceWhenItsCountdownEnds) {
    game.engine().settings().set("ads.reward_countdown", "2");
    start();
    ads.requestRewardedVideo("video");
    run(0.5);
    ASSERT_TRUE(ads.hasRewardedVideo("video"));
    // Game time stands still from here on, so the countdown can finish only if it runs on real
    // time.
    game.time().setScale(0.0f);
    ads.showRewardedVideo("video");
    EXPECT_FALSE(ads.hasRewardedVideo("video"));
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->kind, ShownAdKind::RewardedCard);
    // An empty rectangle means the card has no close button at all.
    EXPECT_EQ(card()->closeButton, ScreenRect{});

    run(1.0);
    EXPECT_NEAR(card()->secondsLeft, 1.0, 1e-4);
    // There is nothing to close it with: taps anywhere, the corner included, leave it running.
    tap({1224, 664});
    tap({640, 360});
    // The two taps took two frames each, so the clock stands at 1.0 + 0.4 + 0.5 = 1.9 s of the 2 s
    // countdown. The single frame that follows ends it.
    run(0.5);
    EXPECT_TRUE(ads.fullScreenAdShowing());
    EXPECT_EQ(events, (Events{"video_loaded video", "video_shown video"}));

    run(0.1);
    EXPECT_FALSE(ads.fullScreenAdShowing());
    // Longer than the countdown itself, so a reward granted twice or a late second close would
    // show up in the list.
    run(3.0);
    // The reward is raised before the close, so a handler of the close event can already know
    // whether the player earned it.
    EXPECT_EQ(events, (Events{"video_loaded video", "video_shown video", "video_rewarded video reward 1",
                              "video_closed video"}));
    EXPECT_EQ(game.time().scale(), 0.0f);

    // The next video has to be requested.
    ads.showRewardedVideo("video");
    EXPECT_FALSE(ads.fullScreenAdShowing());
    ads.requestRewardedVideo("video");
    run(0.5);
    EXPECT_TRUE(ads.hasRewardedVideo("video"));
}

TEST_F(AdNetworkTest, FillRateZeroFailsEveryRequest) {
    game.engine().settings().set("ads.fill_rate", "0");
    start();
    ads.requestBanner("banner", AdPosition::TopLeft, MaxAdSize::Width320Height50);
    ads.requestInterstitial("exit");
    ads.requestRewardedVideo("video");
    // A failure is reported after the same delay as a load, not from inside the request.
    run(0.5);
    EXPECT_EQ(events, (Events{"banner_failed banner no fill", "interstitial_failed exit no fill",
                              "video_failed video no fill"}));
    EXPECT_TRUE(ads.visibleAds().empty());
    EXPECT_FALSE(ads.isInterstitialReady("exit"));
    EXPECT_FALSE(ads.hasRewardedVideo("video"));
    // A failed unit has nothing loaded, so showing it does nothing and no card comes up.
    ads.showInterstitial("exit");
    EXPECT_FALSE(ads.fullScreenAdShowing());

    // A failed unit can be asked again (and fails again).
    ads.requestInterstitial("exit");
    run(0.5);
    EXPECT_EQ(events.back(), "interstitial_failed exit no fill");
}

TEST_F(AdNetworkTest, PartialFillRateRepeatsForTheSameSeed) {
    // Plays 40 requests in a game of its own and returns one letter for each answer, L for loaded
    // and F for failed, so two runs can be compared as strings.
    const auto outcomes = [](const char* seed) {
        Settings settings;
        settings.set("ads.fill_rate", "0.5");
        settings.set("ads.seed", seed);
        // The settings go in through the constructor, so the seed is in place before the network
        // can draw its first number.
        TestGame g({}, settings);
        AdNetwork& a = g.engine().service<AdNetwork>();
        std::string out;
        a.onBannerLoaded.add([&](const std::string&) { out += 'L'; });
        a.onBannerFailed.add([&](const std::string&, const std::string&) { out += 'F'; });
        a.initialize(gameUnits());
        g.runFor(0.2, kFrame);
        for (int i = 0; i < 40; ++i) {
            a.requestBanner("banner", AdPosition::TopLeft, MaxAdSize::Width320Height50);
            // A full load time for each request, so it is answered before the next one for the
            // same unit replaces it.
            g.runFor(0.5, kFrame);
        }
        return out;
    };
    const std::string first = outcomes("7");
    // Exactly one answer per request, neither lost nor doubled.
    ASSERT_EQ(first.size(), 40u);
    // Both letters must occur, or a rate taken as 0 or 1 would pass the comparison of equal seeds.
    // The seeds are fixed, so these checks give the same result on every run.
    EXPECT_NE(first.find('L'), std::string::npos);
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_EQ(outcomes("7"), first);
    EXPECT_NE(outcomes("8"), first);
}

TEST_F(AdNetworkTest, BadSettingsAreLoggedAndReplaced) {
    game.engine().settings().set("ads.fill_delay", "-1");
    game.engine().settings().set("ads.fill_rate", "3");
    game.engine().settings().set("ads.init_delay", "soon");
    ads.initialize(gameUnits());
    // A number out of range is moved to the nearest allowed value, -1 to 0 and 3 to 1, while text
    // that is not a number falls back to the default.
    EXPECT_EQ(ads.settings().fillDelay, 0.0);
    EXPECT_EQ(ads.settings().fillRate, 1.0);
    EXPECT_EQ(ads.settings().initDelay, 0.2);  // unreadable: the default
    EXPECT_TRUE(game.logged("ads.fill_delay = -1 is negative"));
    EXPECT_TRUE(game.logged("ads.fill_rate = 3 is not within 0..1"));
    EXPECT_TRUE(game.logged("ads.init_delay = 'soon' is not a number"));

    // No delay still means the next frame: events never fire inside the call.
    run(0.2);
    ads.requestInterstitial("exit");
    EXPECT_FALSE(ads.isInterstitialReady("exit"));
    game.runFrames(1, kFrame);
    EXPECT_TRUE(ads.isInterstitialReady("exit"));
}

TEST_F(AdNetworkTest, EveryCallAndEventIsTracedWithItsOpAndUnit) {
    // Both cards last one second, so each run(1.0) below sees one close by itself. The
    // interstitial has to be gone before the video is shown, because a second card is refused
    // while one is up.
    game.engine().settings().set("ads.interstitial_close_after", "1");
    game.engine().settings().set("ads.reward_countdown", "1");
    ads.initialize(gameUnits());
    run(0.2);
    ads.reportApplicationOpen();
    ads.requestBanner("big", AdPosition::TopRight, MaxAdSize::Width300Height250);
    ads.requestInterstitial("gp_end");
    ads.requestRewardedVideo("video");
    // The three loads finish together, and the trace lists them in the order they were requested.
    run(0.5);
    ads.showBanner("big", false);
    ads.showBanner("big", true);
    ads.destroyBanner("big");
    ads.showInterstitial("gp_end");
    run(1.0);
    ads.showRewardedVideo("video");
    run(1.0);
    // An empty id is refused but still traced; its entry is the operation followed by a space and
    // nothing more.
    ads.requestInterstitial("");

    EXPECT_EQ(adOps(), (std::vector<std::string>{
                           "init banner",
                           "initialized banner",
                           "app_open ",
                           "request_banner big",
                           "request_interstitial gp_end",
                           "request_video video",
                           "banner_loaded big",
                           "interstitial_loaded gp_end",
                           "video_loaded video",
                           "hide_banner big",
                           "show_banner big",
                           "destroy_banner big",
                           "show_interstitial gp_end",
                           "interstitial_shown gp_end",
                           "interstitial_dismissed gp_end",
                           "show_video video",
                           "video_shown video",
                           "video_rewarded video",
                           "video_closed video",
                           "request_interstitial ",
                       }));
    // Entry 3 follows init, initialized and app_open, so it is the banner request. Adding a traced
    // call before it shifts this index and the 17 below.
    const TraceEvent request = game.traced("ad")[3];
    // The position is traced as a number, and TopRight must come out as 2. The size is traced as
    // readable text instead.
    EXPECT_EQ(request.number("position"), 2.0);
    EXPECT_EQ(request.text("size"), "300x250");
    EXPECT_EQ(game.traced("ad")[17].number("amount"), 1.0);
}

}  // namespace
}  // namespace steelshift
