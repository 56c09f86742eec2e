// The start-up hand-over and the main menu, played on the game's own scenes (content's builders): the
// start-up scene leaves for the menu when offline, after its time-outs, or through the new-version offer and
// the loading panel; the menu's buttons, the Back key and the exit panel; the rate-us dialog of the mission
// scenes.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/ad_ids.hpp"
#include "ads/cross_promo.hpp"
#include "content/build_list.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/bridge/analytics.hpp"
#include "platform/net/net.hpp"
#include "shell/main_menu.hpp"
#include "shell/progress_rules.hpp"
#include "shell/startup.hpp"
#include "support/placement_ids.hpp"
#include "support/test_game.hpp"
#include "support/trace_query.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using PuxAdSdk::AdIDs;

// A quarter is exact in binary, so sums of frames carry no rounding error: 41 s are 164 frames.
constexpr double kFrame = 0.25;  // long frames keep the time-out tests short; each is well below the cap

// Keeps the order of opening. An entry without an address becomes an empty string and is not
// dropped, so comparing the whole list also catches an extra or repeated opening.
std::vector<std::string> urlsOpened(testing::TestGame& game) {
    std::vector<std::string> out;
    for (const auto& e : game.traced("url")) out.push_back(e.text("address").value_or(""));
    return out;
}

// --- the start-up scene ---------------------------------------------------------------------------------

// The game's start-up scene and the menu it hands over to; nothing else is in the build list.
std::vector<SceneEntry> startupScenes() {
    // The order matters: the tests load index 0 as the start-up scene. The menu is a stub with a
    // single object, because what counts is that it becomes active.
    return {{"StartUp", content::buildStartUp}, {"MainMenu", [](World& w) { w.create("Menu"); }}};
}

// What the start-up scene's loader holds: the offer, the loading panel with its NativeAdScene, the spinner.
struct StartupScene {
    // Lets the StartupOffer fixture hold an empty value until SetUp() has loaded the scene it is
    // read from.
    StartupScene() = default;
    explicit StartupScene(testing::TestGame& game) {
        GameObject* host = game.world().find("ShowLoadingPanel");
        // An ASSERT cannot be used in a constructor, since it returns a value. So the failure is
        // recorded here and the plain return below leaves the references empty.
        EXPECT_NE(host, nullptr) << "the start-up scene is not loaded";
        if (!host) return;
        // The offer and the loading panel are reached through the loader's fields, as find() does
        // not see objects that are switched off.
        loader = host->getComponent<ShowLoadingPanel>();
        dialog = loader->DownloadNewGameDialog;
        panel = loader->Loading_Panel_NativeAd;
        spinner = loader->Spinner;
        adScene = panel->getComponent<NativeAdScene>();
    }
    Ref<ShowLoadingPanel> loader;
    Ref<NativeAdScene> adScene;
    Ref<GameObject> dialog, panel, spinner;
};

// What the second cross-promotion icon does when its entry arrives.
void configurationArrives(testing::TestGame& game) {
    // The loader waits for this static link to be filled. The two frames then give it time to
    // notice the link and to switch its panels.
    MiniADdIcon2_script::miniicon_url = "market://details?id=com.pux.newversion";
    game.runFrames(2);
}

TEST(StartupHandOver, OfflineTheMenuLoadsOnTheFirstInterfacePass) {
    testing::TestGame game(startupScenes());
    // Set before the scene is loaded, because the very first interface pass already decides
    // whether to leave for the menu.
    game.engine().service<Net>().setReachable(false);
    game.scenes().load(0);
    game.runFrames(1);
    EXPECT_EQ(game.scenes().activeName(), "StartUp");
    EXPECT_TRUE(game.scenes().loadPending());  // asked for in the first frame's pass
    game.runFrames(1);
    EXPECT_EQ(game.scenes().activeName(), "MainMenu");
    EXPECT_TRUE(game.traced("ad").empty());  // no ads are configured offline
}

// Online, but the start stalls: with no configuration ShowLoadingPanel leaves after 41 s; once the loading
// panel is up (the configuration came, the ad network never answers) its NativeAdScene leaves 31 s after it
// was enabled.
class StartupHandOverTimeOut : public ::testing::TestWithParam<bool> {};  // true: the loading panel is up

// One body checks both time-outs by stopping half a second short of the limit and then going one
// second beyond it.
TEST_P(StartupHandOverTimeOut, AStalledStartGivesUpAfterItsTimeOut) {
    testing::TestGame game(startupScenes());
    game.scenes().load(0);
    game.runFrames(2, kFrame);
    // Half a second of the 41 has already gone in the two frames above. So 40.5 s remain; the run
    // below stops at 40.5 s in all, and the last one reaches 42 s.
    double timeout = 41.0 - 2 * kFrame;
    if (GetParam()) {
        configurationArrives(game);
        ASSERT_TRUE(StartupScene(game).adScene->enabled());
        // This clock starts when the ad scene is enabled, so the time spent before the
        // configuration came is not taken off.
        timeout = 31.0;
    }
    game.runFor(timeout - 0.5, kFrame);
    EXPECT_EQ(game.scenes().activeName(), "StartUp");
    game.runFor(1.5, kFrame);  // the frame past the limit asks, the next one loads
    EXPECT_EQ(game.scenes().activeName(), "MainMenu");
}

// Bool() yields false and then true, so the first instance covers ShowLoadingPanel's limit and the
// second that of NativeAdScene.
INSTANTIATE_TEST_SUITE_P(ShowLoadingPanelOrNativeAdScene, StartupHandOverTimeOut, ::testing::Bool());

class StartupOffer : public ::testing::Test {
protected:
    // The ids are static, so they are written anew for each test, before the start-up scene runs.
    // `s` is filled last, since its references exist only once the scene is loaded.
    void SetUp() override {
        AdIDs::FlurryID = "flurry-key";
        // The two delay switches get different values, so the checks on the stored numbers would
        // notice if one were saved under the other's key.
        AdIDs::EnableDelayForbuttonsOnDialogs = "1";
        AdIDs::EnableDelayForLevelSelectionLoadingPanel = "0";
        testing::installUi(game);
        game.scenes().load(0);
        game.runFrames(2);
        s = StartupScene(game);
    }
    // Inside the class the plain name finds this member and hides the free function, hence the
    // qualified call.
    void configurationArrives() { steelshift::configurationArrives(game); }

    testing::TestGame game{startupScenes()};
    StartupScene s;
};

// Five seconds lie well within the 41 s limit, so the spinner must still turn and no analytics
// session may have begun.
TEST_F(StartupOffer, NothingHappensUntilTheSecondIconHasItsLink) {
    game.runFor(5.0, kFrame);
    EXPECT_TRUE(s.spinner->activeSelf());
    EXPECT_FALSE(s.panel->activeSelf());
    EXPECT_TRUE(game.traced("analytics").empty());
}

TEST_F(StartupOffer, WithoutTheOfferTheLoadingPanelStartsItsAdScene) {
    configurationArrives();
    EXPECT_FALSE(s.dialog->activeSelf());
    EXPECT_TRUE(s.panel->activeSelf());
    EXPECT_TRUE(s.adScene->enabled());
    EXPECT_FALSE(s.spinner->activeSelf());
    // The default of -1 tells a key that was never written from a stored 0. The ids arrive as text
    // and are stored as numbers, "1" as 1 and "0" as 0.
    EXPECT_EQ(game.store().GetInt(progress::kEnableDelayForbuttonsOnDialogs, -1), 1);
    EXPECT_EQ(game.store().GetInt(progress::kEnableDelayForLevelSelectionLoadingPanel, -1), 0);
    // One session and one event, however many passes follow.
    game.runFrames(5);
    const auto analytics = game.traced("analytics");
    // Stops the test before the entries are indexed. The first is the session with its key, the
    // second the event, and a repeat in the five extra frames would make the size exceed 2.
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(analytics[0].text("key"), "flurry-key");
    EXPECT_EQ(analytics[1].text("name"), "Game started");
    EXPECT_TRUE(urlsOpened(game).empty());
}

struct OfferCase {
    const char* name;
    bool download;                     // the offer's download button, else its cancel button
    // Empty stands for a value that was never delivered, which has to act like "0": cancelling
    // then opens no store page.
    std::optional<std::string> force;  // ForceDownloadNewGameOnCancelButtonClick
    bool opensStore;
};
// Found by GoogleTest through the parameter's namespace, so a failure prints the case name and not
// the raw bytes of the struct.
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes WithParamInterface and not TestWithParam, because StartupOffer already derives from
// ::testing::Test and a second copy of that base would be ambiguous.
class StartupOfferButtons : public StartupOffer, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(StartupOfferButtons, BothButtonsContinueWithTheLoadingPanel) {
    const OfferCase& c = GetParam();
    // Both switches are set after the scene has started but ahead of the link, whose arrival makes
    // the loader choose between the offer and the loading panel.
    AdIDs::ShowNewVersionDialog = "1";
    AdIDs::ForceDownloadNewGameOnCancelButtonClick = c.force;
    configurationArrives();
    EXPECT_TRUE(s.dialog->activeSelf());  // the offer instead of the loading panel
    EXPECT_FALSE(s.panel->activeSelf());
    // The ad scene must stay disabled while the offer is open, as its time-out runs from the
    // moment it is enabled. The player's choice starts it.
    EXPECT_FALSE(s.adScene->enabled());
    EXPECT_FALSE(s.spinner->activeSelf());
    EXPECT_EQ(game.traced("analytics").size(), 2u);

    testing::tap(game, c.download ? "BtnDownloadNewGame" : "BtnCancelNewGame");
    EXPECT_FALSE(s.dialog->activeSelf());
    EXPECT_TRUE(s.panel->activeSelf());
    EXPECT_TRUE(s.adScene->enabled());
    EXPECT_EQ(urlsOpened(game), c.opensStore
                                    ? std::vector<std::string>{"market://details?id=com.pux.newversion"}
                                    : std::vector<std::string>{});
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Offer, StartupOfferButtons,
                         ::testing::Values(OfferCase{"Download", true, std::nullopt, true},
                                           OfferCase{"CancelForced", false, "1", true},
                                           OfferCase{"CancelNotForced", false, "0", false},
                                           OfferCase{"CancelUnset", false, std::nullopt, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// --- the main menu
// ------------------------------------------------------------------------------------------

// What a menu test reads of the game's menu scene: the menu behaviour and its loading dial.
struct MenuScene {
    // Filled by enterMenu() from the menu's own fields, so the references belong to the scene
    // loaded last.
    Ref<MainMenu> menu;
    Ref<Image> dialImage;
    Ref<Healthbar_NativeAd> dialFiller;
};

// The menu's own buttons (content's names) and the fields the menu switches them through.
struct MenuButton {
    const char* name;
    Ref<GameObject> MainMenu::*field;
};

// The set that Play and Exit must hide completely and that No must bring back. MiniAdIcon goes
// with them on Exit but is no button, so its test checks it separately.
const std::vector<MenuButton>& menuButtons() {
    static const std::vector<MenuButton> buttons{
        {"BtnPlay", &MainMenu::play},
        {"BtnMoreApps", &MainMenu::moreapps},
        {"BtnFeedBack", &MainMenu::feedback},
        {"BtnExit", &MainMenu::exitbt},
        {"BtnPrivacyPolicy", &MainMenu::privacypolicy},
        {"BtnShare", &MainMenu::shrebtn},
        {"BtnVideo", &MainMenu::videobtn},
    };
    return buttons;
}

// The package id here, the one for rating and the one enterMenu() stores all differ, so an opened
// address shows which of the three sources a handler used.
Settings menuSettings() {
    Settings settings;
    settings.set("game.package_id", "com.steelshift.game");
    settings.set("links.store_web", "https://store.example");
    settings.set("links.menu_privacy", "https://steelshift.example/privacy");
    settings.set("links.rate_us_package", "com.steelshift.other");
    return settings;
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::setTestPlacementIds();
        testing::installUi(game);
    }
    // A run that starts in the menu, the package id and the more-apps page stored by an earlier run.
    void enterMenu(int storedRemoveAds = 1) {
        // The store is filled before the load because the menu reads its package id on entry. A
        // default of 1 for the remove-ads value makes its reset to 0 visible.
        game.store().SetString(progress::kBundleIdentifier, "com.pux.robotcar");
        game.store().SetString(progress::kMoreApps, "market://search?q=pub:Pux");
        game.store().SetInt(progress::kMremoveAllAds, storedRemoveAds);
        // Index 1 enters the menu directly and skips the start-up scene, as the tests on stored
        // links require.
        game.scenes().load(1);
        game.runFrames(2);
        GameObject* host = game.world().find("MainMenu");
        // A failure here returns from this helper alone, so `s` then keeps what it held before and
        // the test goes on.
        ASSERT_NE(host, nullptr);
        s.menu = host->getComponent<MainMenu>();
        ASSERT_TRUE(s.menu);
        s.dialImage = s.menu->Circleimage;
        s.dialFiller = s.menu->Healthcirclrbar->getComponent<Healthbar_NativeAd>();
    }
    // The rate-us panel, as a mission's end would have shown it.
    void showRateUs() {
        // Switched on through the menu's field, because the hidden panel cannot be found by name.
        s.menu->diaRateUS->setActive(true);
        game.runFrames(1);
    }
    // A running total under the name MainMenu. It can still be read after that scene has gone,
    // which the test of Play does once Category is active.
    int clicks() { return game.engine().service<Audio>().recorder()->count("MainMenu", "ButtonClick"); }
    // Asks for the whole chain of parents, so a button under a hidden panel counts as not shown. A
    // name that is not found gives false as well.
    bool shown(std::string_view name) {
        GameObject* o = game.world().find(name);
        return o && o->activeInHierarchy();
    }

    MenuScene s;
    testing::TestGame game{{{"StartUp", [](World&) {}},
                            {"MainMenu", content::buildMainMenu},
                            {"Category", [](World& w) { w.create("Categories"); }}},
                           menuSettings()};
};

// enterMenu() stores 1 by default, so the 0 read here was written by the menu. The default of -1
// would show up if the key were missing.
TEST_F(MenuTest, EnteringTheMenuShowsItsAdsAndResetsRemoveAds) {
    enterMenu();
    EXPECT_EQ(game.store().GetInt(progress::kMremoveAllAds, -1), 0);
    EXPECT_EQ(MainMenu::BundleIdentifier, "com.pux.robotcar");
    EXPECT_FALSE(s.menu->showAd);
    EXPECT_FALSE(s.menu->Exitadd);
    EXPECT_EQ(testing::countAdCalls(game.trace(), "request_banner", "banner-1"), 1);
    EXPECT_EQ(testing::countAdCalls(game.trace(), "request_interstitial", "inter-selection"), 1);
}

// The same game enters the menu four times, from the second round on by reloading the scene it is
// already in. Positive, zero and negative values must all end as 0.
TEST_F(MenuTest, RemoveAdsIsZeroAfterEveryVisitWhateverWasStored) {
    for (const int stored : {1, 7, 0, -3}) {
        enterMenu(stored);
        EXPECT_EQ(game.store().GetInt(progress::kMremoveAllAds, -1), 0) << stored;
    }
}

// The tap hides the buttons and requests the interstitial at once, while the scene change waits
// for the dial.
TEST_F(MenuTest, PlayShowsTheDialForASecondThenLoadsTheCategoryScreen) {
    enterMenu();
    testing::tap(game, "BtnPlay");
    for (const auto& b : menuButtons()) EXPECT_FALSE(shown(b.name)) << b.name;
    EXPECT_TRUE(shown("Loading"));
    EXPECT_TRUE(shown("Healthcirclrbar"));
    EXPECT_TRUE(s.dialFiller->enabled());
    EXPECT_EQ(testing::countAdCalls(game.trace(), "request_interstitial", "inter-gp-end"), 1);
    EXPECT_EQ(clicks(), 1);

    // Half a second must fill the dial past 0.4 and leave the menu in place. With the further 0.6
    // s the wait is over 1.1 s, enough for the one-second dial and the load after it.
    game.runFor(0.5);
    EXPECT_GT(s.dialImage->fillAmount(), 0.4f);
    EXPECT_EQ(game.scenes().activeName(), "MainMenu");
    game.runFor(0.6);
    EXPECT_EQ(game.scenes().activeName(), "Category");
    EXPECT_EQ(clicks(), 3);  // the tap, then two as the menu leaves
}

// A second Back does not close the panel: it runs the same path again, with another interstitial
// request and another sound. MainMenu::ads must be set afterwards.
TEST_F(MenuTest, BackTwiceRequestsTheExitInterstitialTwiceAndKeepsTheExitPanel) {
    enterMenu();
    game.tapKey(Key::Escape);
    game.tapKey(Key::Escape);
    EXPECT_EQ(testing::countAdCalls(game.trace(), "request_interstitial", "inter-exit"), 2);
    EXPECT_TRUE(game.logged("exit ad id:inter-exit"));
    EXPECT_TRUE(shown("ExitDialog"));
    for (const char* hidden : {"BtnPlay", "BtnMoreApps", "BtnFeedBack", "BtnExit"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    // Back leaves the privacy, share and video buttons and the banner alone; only the exit button swaps them.
    for (const char* kept : {"BtnPrivacyPolicy", "BtnShare", "BtnVideo"}) EXPECT_TRUE(shown(kept)) << kept;
    EXPECT_EQ(testing::countAdCalls(game.trace(), "show_banner", "big-banner"), 0);
    EXPECT_TRUE(MainMenu::ads);
    EXPECT_EQ(clicks(), 2);
}

// Exit and No have to mirror each other, so every button hidden by the first is looked for again
// after the second.
TEST_F(MenuTest, TheExitButtonAndNoBringEveryButtonBack) {
    enterMenu();
    testing::tap(game, "BtnExit");
    EXPECT_TRUE(shown("ExitDialog"));
    for (const auto& b : menuButtons()) EXPECT_FALSE(shown(b.name)) << b.name;
    EXPECT_FALSE(shown("MiniAdIcon"));
    EXPECT_EQ(testing::countAdCalls(game.trace(), "request_interstitial", "inter-exit"), 1);
    EXPECT_EQ(testing::countAdCalls(game.trace(), "hide_banner", "banner-1"), 1);

    testing::tap(game, "BtnExitNo");
    EXPECT_FALSE(shown("ExitDialog"));
    for (const auto& b : menuButtons()) EXPECT_TRUE(shown(b.name)) << b.name;
    EXPECT_TRUE(shown("MiniAdIcon"));
    // No writes this line to the log too, so the log alone does not prove that the game is
    // closing; quitRequested() below does.
    EXPECT_TRUE(game.logged("quit"));
    EXPECT_EQ(testing::countAdCalls(game.trace(), "hide_banner", "big-banner"), 1);
    EXPECT_EQ(clicks(), 2);
    EXPECT_FALSE(game.engine().quitRequested());

    // The panel must open a second time after No, and this time Yes asks the engine to quit.
    testing::tap(game, "BtnExit");
    testing::tap(game, "BtnExitYes");
    EXPECT_TRUE(game.engine().quitRequested());
}

// The link joins the web store address from the settings with the stored package id,
// com.pux.robotcar, and not with game.package_id. Line breaks and the blank after the id are part
// of the compared text.
TEST_F(MenuTest, TheShareTextCarriesTheStoredPackageIdWithoutTheStartUpScene) {
    enterMenu();
    testing::tap(game, "BtnShare");
    const auto shares = game.traced("share");
    // Guards the index below and also demands that one tap opens one chooser.
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(
        shares[0].text("text"),
        "\nMy Friend Play this Game\n\nhttps://store.example/store/apps/details?id=com.pux.robotcar \n\n");
    EXPECT_EQ(shares[0].text("subject"), "Enjoy this new game");
    EXPECT_EQ(shares[0].text("chooser"), "Share Via");
    EXPECT_EQ(shares[0].text("action"), "android.intent.action.SEND");
    EXPECT_EQ(shares[0].text("type"), "text/plain");
}

struct LinkCase {
    const char* button;
    const char* address;
};
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.button;
}

class MenuLinksTest : public MenuTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(MenuLinksTest, EachLinkButtonPlaysItsSoundOnceAndOpensItsAddress) {
    enterMenu();
    // BtnRateNow sits on the rate-us panel, which is hidden on entry. The panel is shown for the
    // other cases too, so their buttons must work with it open.
    showRateUs();
    testing::tap(game, GetParam().button);
    EXPECT_EQ(urlsOpened(game), std::vector<std::string>{GetParam().address});
    EXPECT_EQ(clicks(), 1);
}

// BtnFeedBack and BtnRateNow lead to the same page, built from the stored package id, whereas the
// privacy address comes from the settings.
INSTANTIATE_TEST_SUITE_P(Menu, MenuLinksTest,
                         ::testing::Values(LinkCase{"BtnMoreApps", "market://search?q=pub:Pux"},
                                           LinkCase{"BtnFeedBack", "market://details?id=com.pux.robotcar"},
                                           LinkCase{"BtnRateNow", "market://details?id=com.pux.robotcar"},
                                           LinkCase{"BtnPrivacyPolicy",
                                                    "https://steelshift.example/privacy"}),
                         [](const auto& tested) { return std::string(tested.param.button); });

TEST_F(MenuTest, EveryHandlerPlaysTheButtonSoundOnce) {
    enterMenu();
    using Handler = void (MainMenu::*)();
    // The order carries meaning. Play starts its one-second wait near the end, and just one short
    // frame follows each call, so the menu is still there when ButtonYes is called.
    const std::vector<std::pair<const char*, Handler>> handlers{
        {"MoreApps", &MainMenu::MoreApps},
        {"FeedBack", &MainMenu::FeedBack},
        {"FeedBack_Dialog", &MainMenu::FeedBack_Dialog},
        {"ButtonNo_RateusDialog", &MainMenu::ButtonNo_RateusDialog},
        {"PrivacyPolicy", &MainMenu::PrivacyPolicy},
        {"shareText", &MainMenu::shareText},
        {"WatchVideo_getaReward", &MainMenu::WatchVideo_getaReward},
        {"Exit", &MainMenu::Exit},
        {"ButtonNo", &MainMenu::ButtonNo},
        {"Play", &MainMenu::Play},  // last: it leaves the menu
        {"ButtonYes", &MainMenu::ButtonYes},
    };
    for (const auto& [name, handler] : handlers) {
        // The total grows through the loop, so the difference is compared, which ties a missing or
        // doubled sound to its handler.
        const int before = clicks();
        (s.menu.get()->*handler)();
        game.runFrames(1);
        EXPECT_EQ(clicks() - before, 1) << name;
    }
}

// Closing the panel with the later button must not open the store page that BtnRateNow leads to.
TEST_F(MenuTest, TheRateUsPanelCloses) {
    enterMenu();
    showRateUs();
    testing::tap(game, "BtnRateLater");
    EXPECT_FALSE(shown("RateUsDialog"));
    EXPECT_TRUE(urlsOpened(game).empty());
}

// Both counts include the entry into the menu. The single request therefore belongs to the tap,
// where it fetches the video that follows the one shown.
TEST_F(MenuTest, TheVideoButtonShowsTheRewardedVideoAndPreloadsTheNext) {
    enterMenu();
    testing::tap(game, "BtnVideo");
    EXPECT_EQ(testing::countAdCalls(game.trace(), "show_video", "video-reward"), 1);
    EXPECT_EQ(testing::countAdCalls(game.trace(), "request_video", "video-reward"), 1);
}

// --- the rate-us dialog
// -------------------------------------------------------------------------------------

struct RateCase {
    const char* name;
    bool success;
    bool rate;  // RateUSbtn, else OKbtn
};
void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

class RateusTest : public ::testing::TestWithParam<RateCase> {};

// Either button closes the rate-us dialog and then shows one of the two result dialogs, chosen by
// missionSuccess. The rate button opens the store page as well.
TEST_P(RateusTest, TheResultDialogComesBackAfterTheRateUsDialog) {
    const RateCase& c = GetParam();
    // No scenes and no Ui are needed, since the small world is built by hand and the handlers are
    // called directly.
    testing::TestGame game({}, menuSettings());
    Ref<Rateus> rate;
    Ref<GameObject> dia, success, failed;
    game.build([&](World& w) {
        dia = w.create("Rateusdia");
        // Both result dialogs start switched off, so the one found active at the end was switched
        // on by the handler.
        success = w.object("DiaSuccess").active(false).get();
        failed = w.object("DiaFailed").active(false).get();
        rate = w.create("RateUs").addComponent<Rateus>();
        rate->Rateusdia = dia;
        rate->DiaSuccess = success;
        rate->DiaFailed = failed;
    });
    // The flag is static and survives from one case to the next, so each case sets it before
    // pressing a button.
    Rateus::missionSuccess = c.success;
    if (c.rate) {
        rate->RateUSbtn();
    } else {
        rate->OKbtn();
    }
    EXPECT_FALSE(dia->activeSelf());
    EXPECT_EQ(success->activeSelf(), c.success);
    EXPECT_EQ(failed->activeSelf(), !c.success);
    // The address uses the package from links.rate_us_package, not the game's own id. The OK
    // button must leave the list empty.
    EXPECT_EQ(urlsOpened(game), c.rate ? std::vector<std::string>{"market://details?id=com.steelshift.other"}
                                       : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rateus, RateusTest,
                         ::testing::Values(RateCase{"OkAfterSuccess", true, false},
                                           RateCase{"OkAfterFailure", false, false},
                                           RateCase{"RateAfterSuccess", true, true},
                                           RateCase{"RateAfterFailure", false, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(RateusFeedBack, OpensTheStoredPackagesStorePage) {
    testing::TestGame game;
    Ref<Rateus> rate;
    game.build([&](World& w) { rate = w.create("RateUs").addComponent<Rateus>(); });
    // Stored after the component was created and with no frame in between, so FeedBack() has to
    // read the key at the moment it is called, and it leaves the value in the static field.
    game.store().SetString(progress::kBundleIdentifier, "com.pux.robotcar");
    rate->FeedBack();
    EXPECT_EQ(Rateus::BundleIdentifier, "com.pux.robotcar");
    EXPECT_EQ(urlsOpened(game), std::vector<std::string>{"market://details?id=com.pux.robotcar"});
}

}  // namespace
}  // namespace steelshift
