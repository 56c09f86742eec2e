// The start-up hand-over and the main menu, played on small scenes built here: the start-up scene leaves for
// the menu when offline, after its time-outs, or through the new-version offer and the loading panel; the
// menu's buttons, the Back key and the exit panel; the rate-us dialog of the mission scenes.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/ad_ids.hpp"
#include "ads/cross_promo.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/bridge/analytics.hpp"
#include "platform/net/net.hpp"
#include "shell/main_menu.hpp"
#include "shell/progress_rules.hpp"
#include "shell/startup.hpp"
#include "support/placement_ids.hpp"
#include "support/test_game.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using PuxAdSdk::AdIDs;

constexpr double kFrame = 0.25;  // long frames keep the time-out tests short; each is well below the cap

std::vector<std::string> urlsOpened(testing::TestGame& game) {
    std::vector<std::string> out;
    for (const auto& e : game.traced("url")) out.push_back(e.text("address").value_or(""));
    return out;
}

int adCalls(testing::TestGame& game, std::string_view op, std::string_view unit) {
    int n = 0;
    for (const auto& e : game.traced("ad"))
        if (e.text("op") == op && e.text("unit") == unit) ++n;
    return n;
}

// --- the start-up scene ---------------------------------------------------------------------------------

struct StartupScene {
    Ref<ShowLoadingPanel> loader;
    Ref<NativeAdScene> adScene;
    Ref<GameObject> dialog, panel, spinner;
};

// The start-up scene as its content lays it out: the offer and the loading panel off, the panel's
// NativeAdScene disabled until the loader enables it.
std::vector<SceneEntry> startupScenes(StartupScene& s, bool adSceneEnabled = false) {
    return {{"StartUp",
             [&s, adSceneEnabled](World& w) {
                 s.dialog = w.object("DownloadNewGameDialog").active(false).get();
                 s.panel = w.object("Loading_Panel_NativeAd").active(adSceneEnabled).get();
                 s.adScene = s.panel->addComponent<NativeAdScene>();
                 s.adScene->setEnabled(adSceneEnabled);
                 s.spinner = w.create("Spinner");
                 if (adSceneEnabled) return;  // the panel alone, as it runs once the loader has enabled it
                 s.loader = w.create("Loader").addComponent<ShowLoadingPanel>();
                 s.loader->DownloadNewGameDialog = s.dialog;
                 s.loader->Loading_Panel_NativeAd = s.panel;
                 s.loader->Spinner = s.spinner;
             }},
            {"MainMenu", [](World& w) { w.create("Menu"); }}};
}

class StartupHandOver : public ::testing::TestWithParam<bool> {};  // true: the loading panel's NativeAdScene

TEST_P(StartupHandOver, OfflineTheMenuLoadsOnTheFirstInterfacePass) {
    StartupScene s;
    testing::TestGame game(startupScenes(s, GetParam()));
    game.engine().service<Net>().setReachable(false);
    game.scenes().load(0);
    game.runFrames(1);
    EXPECT_EQ(game.scenes().activeName(), "StartUp");
    EXPECT_TRUE(game.scenes().loadPending());  // asked for in the first frame's pass
    game.runFrames(1);
    EXPECT_EQ(game.scenes().activeName(), "MainMenu");
    EXPECT_TRUE(game.traced("ad").empty());  // no ads are configured offline
}

TEST_P(StartupHandOver, AStalledStartGivesUpAfterItsTimeOut) {
    // Online, but no configuration ever arrives: ShowLoadingPanel leaves after 41 s, the loading panel's
    // NativeAdScene after 31 s of being enabled.
    StartupScene s;
    testing::TestGame game(startupScenes(s, GetParam()));
    const double timeout = GetParam() ? 31.0 : 41.0;
    game.scenes().load(0);
    game.runFor(timeout - 0.5, kFrame);
    EXPECT_EQ(game.scenes().activeName(), "StartUp");
    game.runFor(1.5, kFrame);  // the frame past the limit asks, the next one loads
    EXPECT_EQ(game.scenes().activeName(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(ShowLoadingPanelOrNativeAdScene, StartupHandOver, ::testing::Bool());

class StartupOffer : public ::testing::Test {
protected:
    void SetUp() override {
        AdIDs::FlurryID = "flurry-key";
        AdIDs::EnableDelayForbuttonsOnDialogs = "1";
        AdIDs::EnableDelayForLevelSelectionLoadingPanel = "0";
        game.scenes().load(0);
        game.runFrames(2);
    }
    // What the second cross-promotion icon does when its entry arrives.
    void configurationArrives() {
        MiniADdIcon2_script::miniicon_url = "market://details?id=com.pux.newversion";
        game.runFrames(2);
    }

    StartupScene s;
    testing::TestGame game{startupScenes(s)};
};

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
    EXPECT_EQ(game.store().GetInt(progress::kEnableDelayForbuttonsOnDialogs, -1), 1);
    EXPECT_EQ(game.store().GetInt(progress::kEnableDelayForLevelSelectionLoadingPanel, -1), 0);
    // One session and one event, however many passes follow.
    game.runFrames(5);
    const auto analytics = game.traced("analytics");
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(analytics[0].text("key"), "flurry-key");
    EXPECT_EQ(analytics[1].text("name"), "Game started");
    EXPECT_TRUE(urlsOpened(game).empty());
}

struct OfferCase {
    const char* name;
    bool download;                     // the offer's download button, else its cancel button
    std::optional<std::string> force;  // ForceDownloadNewGameOnCancelButtonClick
    bool opensStore;
};
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class StartupOfferButtons : public StartupOffer, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(StartupOfferButtons, BothButtonsContinueWithTheLoadingPanel) {
    const OfferCase& c = GetParam();
    AdIDs::ShowNewVersionDialog = "1";
    AdIDs::ForceDownloadNewGameOnCancelButtonClick = c.force;
    configurationArrives();
    EXPECT_TRUE(s.dialog->activeSelf());  // the offer instead of the loading panel
    EXPECT_FALSE(s.panel->activeSelf());
    EXPECT_FALSE(s.adScene->enabled());
    EXPECT_FALSE(s.spinner->activeSelf());
    EXPECT_EQ(game.traced("analytics").size(), 2u);

    if (c.download) {
        s.loader->OpenNewGameStoreLink();
    } else {
        s.loader->CanceledNewGameStoreLink();
    }
    EXPECT_FALSE(s.dialog->activeSelf());
    EXPECT_TRUE(s.panel->activeSelf());
    EXPECT_TRUE(s.adScene->enabled());
    EXPECT_EQ(urlsOpened(game), c.opensStore
                                    ? std::vector<std::string>{"market://details?id=com.pux.newversion"}
                                    : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Offer, StartupOfferButtons,
                         ::testing::Values(OfferCase{"Download", true, std::nullopt, true},
                                           OfferCase{"CancelForced", false, "1", true},
                                           OfferCase{"CancelNotForced", false, "0", false},
                                           OfferCase{"CancelUnset", false, std::nullopt, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// --- the main menu
// ------------------------------------------------------------------------------------------

// The menu scene: a canvas of buttons wired to the menu's operations, the exit and rate-us panels (off), the
// loading panel and its dial (off, the dial's filler disabled), the menu object with its audio source.
struct MenuScene {
    Ref<MainMenu> menu;
    Ref<Image> dialImage;
    Ref<Healthbar_NativeAd> dialFiller;
};

struct MenuButton {
    const char* name;
    Ref<GameObject> MainMenu::*field;  // null: not one of the menu's fields
    void (MainMenu::*handler)();
};

const std::vector<MenuButton>& menuButtons() {
    static const std::vector<MenuButton> buttons{
        {"Play", &MainMenu::play, &MainMenu::Play},
        {"MoreApps", &MainMenu::moreapps, &MainMenu::MoreApps},
        {"FeedBack", &MainMenu::feedback, &MainMenu::FeedBack},
        {"Exit", &MainMenu::exitbt, &MainMenu::Exit},
        {"PrivacyPolicy", &MainMenu::privacypolicy, &MainMenu::PrivacyPolicy},
        {"Share", &MainMenu::shrebtn, &MainMenu::shareText},
        {"Video", &MainMenu::videobtn, &MainMenu::WatchVideo_getaReward},
    };
    return buttons;
}

// Buttons sit in a row by slot; the panels' buttons in a row of their own, so none covers a menu button.
void addButton(World& w, Transform& parent, const char* name, int slot, MainMenu& menu,
               void (MainMenu::*handler)(), float row = 0.0f) {
    GameObject& button = w.create(name, &parent);
    button.addComponent<UiRect>(
        RectLayout::anchored({0.5f, 0.5f}, {-500.0f + 110.0f * slot, row}, {100, 60}));
    button.addComponent<Image>();
    button.addComponent<Button>().onClick.add(menu, handler);
}

SceneBuilder menuScene(MenuScene& s) {
    return [&s](World& w) {
        GameObject& canvas = w.create("Canvas");
        canvas.addComponent<Canvas>(Vec2{1280, 720});
        canvas.addComponent<UiRect>(RectLayout::stretched());

        GameObject& menuObject = w.create("Menu");
        menuObject.addComponent<AudioSource>();
        auto& menu = menuObject.addComponent<MainMenu>();
        s.menu = menu;
        menu.buttonSound = AudioClip::synthesise("ButtonClick", SoundRecipe{});

        int slot = 0;
        for (const auto& b : menuButtons()) {
            addButton(w, canvas.transform(), b.name, slot++, menu, b.handler);
            menu.*(b.field) = w.find(b.name);
        }
        menu.miniadicon = w.create("MiniAdIcon", &canvas.transform());

        GameObject& exitPanel = w.create("ExitDialog", &canvas.transform());
        exitPanel.addComponent<UiRect>(RectLayout::stretched());
        addButton(w, exitPanel.transform(), "Yes", 3, menu, &MainMenu::ButtonYes, -200.0f);
        addButton(w, exitPanel.transform(), "No", 5, menu, &MainMenu::ButtonNo, -200.0f);
        exitPanel.setActive(false);
        menu.dialogexit = exitPanel;

        GameObject& rate = w.create("RateUs", &canvas.transform());
        rate.addComponent<UiRect>(RectLayout::stretched());
        addButton(w, rate.transform(), "RateNow", 3, menu, &MainMenu::FeedBack_Dialog, 200.0f);
        addButton(w, rate.transform(), "NotNow", 5, menu, &MainMenu::ButtonNo_RateusDialog, 200.0f);
        menu.diaRateUS = rate;

        menu.Loading = w.object("Loading").active(false).get();
        GameObject& dial = w.object("Circlebar").tag("Healthbar").active(false);
        s.dialImage = dial.addComponent<Image>();
        s.dialImage->setFillAmount(0.0f);
        s.dialFiller = dial.addComponent<Healthbar_NativeAd>();
        s.dialFiller->circularSilder = s.dialImage;
        s.dialFiller->time = 1.0f;
        s.dialFiller->setEnabled(false);
        menu.Healthcirclrbar = dial;
        menu.Circleimage = s.dialImage;
    };
}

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
    void SetUp() override { testing::setTestPlacementIds(); }
    // A run that starts in the menu, the package id and the more-apps page stored by an earlier run.
    void enterMenu(int storedRemoveAds = 1) {
        game.store().SetString(progress::kBundleIdentifier, "com.pux.robotcar");
        game.store().SetString(progress::kMoreApps, "market://search?q=pub:Pux");
        game.store().SetInt(progress::kMremoveAllAds, storedRemoveAds);
        game.scenes().load(1);
        game.runFrames(2);
        ASSERT_TRUE(s.menu);
    }
    int clicks() { return game.engine().service<Audio>().recorder()->count("Menu", "ButtonClick"); }
    bool shown(std::string_view name) {
        GameObject* o = game.world().find(name);
        return o && o->activeInHierarchy();
    }

    MenuScene s;
    testing::TestGame game{{{"StartUp", [](World&) {}},
                            {"MainMenu", menuScene(s)},
                            {"Category", [](World& w) { w.create("Categories"); }}},
                           menuSettings()};
};

TEST_F(MenuTest, EnteringTheMenuShowsItsAdsAndResetsRemoveAds) {
    enterMenu();
    EXPECT_EQ(game.store().GetInt(progress::kMremoveAllAds, -1), 0);
    EXPECT_EQ(MainMenu::BundleIdentifier, "com.pux.robotcar");
    EXPECT_FALSE(s.menu->showAd);
    EXPECT_FALSE(s.menu->Exitadd);
    EXPECT_EQ(adCalls(game, "request_banner", "banner-1"), 1);
    EXPECT_EQ(adCalls(game, "request_interstitial", "inter-selection"), 1);
}

TEST_F(MenuTest, RemoveAdsIsZeroAfterEveryVisitWhateverWasStored) {
    for (const int stored : {1, 7, 0, -3}) {
        enterMenu(stored);
        EXPECT_EQ(game.store().GetInt(progress::kMremoveAllAds, -1), 0) << stored;
    }
}

TEST_F(MenuTest, PlayShowsTheDialForASecondThenLoadsTheCategoryScreen) {
    enterMenu();
    testing::tap(game, "Play");
    for (const auto& b : menuButtons()) EXPECT_FALSE(shown(b.name)) << b.name;
    EXPECT_TRUE(shown("Loading"));
    EXPECT_TRUE(shown("Circlebar"));
    EXPECT_TRUE(s.dialFiller->enabled());
    EXPECT_EQ(adCalls(game, "request_interstitial", "inter-gp-end"), 1);
    EXPECT_EQ(clicks(), 1);

    game.runFor(0.5);
    EXPECT_GT(s.dialImage->fillAmount(), 0.4f);
    EXPECT_EQ(game.scenes().activeName(), "MainMenu");
    game.runFor(0.6);
    EXPECT_EQ(game.scenes().activeName(), "Category");
    EXPECT_EQ(clicks(), 3);  // the tap, then two as the menu leaves
}

TEST_F(MenuTest, BackTwiceRequestsTheExitInterstitialTwiceAndKeepsTheExitPanel) {
    enterMenu();
    game.tapKey(Key::Escape);
    game.tapKey(Key::Escape);
    EXPECT_EQ(adCalls(game, "request_interstitial", "inter-exit"), 2);
    EXPECT_TRUE(game.logged("exit ad id:inter-exit"));
    EXPECT_TRUE(shown("ExitDialog"));
    for (const char* hidden : {"Play", "MoreApps", "FeedBack", "Exit"}) EXPECT_FALSE(shown(hidden)) << hidden;
    // Back leaves the privacy, share and video buttons and the banner alone; only the exit button swaps them.
    for (const char* kept : {"PrivacyPolicy", "Share", "Video"}) EXPECT_TRUE(shown(kept)) << kept;
    EXPECT_EQ(adCalls(game, "show_banner", "big-banner"), 0);
    EXPECT_TRUE(MainMenu::ads);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(MenuTest, TheExitButtonAndNoBringEveryButtonBack) {
    enterMenu();
    testing::tap(game, "Exit");
    EXPECT_TRUE(shown("ExitDialog"));
    for (const auto& b : menuButtons()) EXPECT_FALSE(shown(b.name)) << b.name;
    EXPECT_FALSE(shown("MiniAdIcon"));
    EXPECT_EQ(adCalls(game, "request_interstitial", "inter-exit"), 1);
    EXPECT_EQ(adCalls(game, "hide_banner", "banner-1"), 1);

    testing::tap(game, "No");
    EXPECT_FALSE(shown("ExitDialog"));
    for (const auto& b : menuButtons()) EXPECT_TRUE(shown(b.name)) << b.name;
    EXPECT_TRUE(shown("MiniAdIcon"));
    EXPECT_TRUE(game.logged("quit"));
    EXPECT_EQ(adCalls(game, "hide_banner", "big-banner"), 1);
    EXPECT_EQ(clicks(), 2);
    EXPECT_FALSE(game.engine().quitRequested());

    testing::tap(game, "Exit");
    testing::tap(game, "Yes");
    EXPECT_TRUE(game.engine().quitRequested());
}

TEST_F(MenuTest, TheShareTextCarriesTheStoredPackageIdWithoutTheStartUpScene) {
    enterMenu();
    testing::tap(game, "Share");
    const auto shares = game.traced("share");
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
    testing::tap(game, GetParam().button);
    EXPECT_EQ(urlsOpened(game), std::vector<std::string>{GetParam().address});
    EXPECT_EQ(clicks(), 1);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuLinksTest,
                         ::testing::Values(LinkCase{"MoreApps", "market://search?q=pub:Pux"},
                                           LinkCase{"FeedBack", "market://details?id=com.pux.robotcar"},
                                           LinkCase{"RateNow", "market://details?id=com.pux.robotcar"},
                                           LinkCase{"PrivacyPolicy", "https://steelshift.example/privacy"}),
                         [](const auto& tested) { return std::string(tested.param.button); });

TEST_F(MenuTest, EveryHandlerPlaysTheButtonSoundOnce) {
    enterMenu();
    using Handler = void (MainMenu::*)();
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
        const int before = clicks();
        (s.menu.get()->*handler)();
        game.runFrames(1);
        EXPECT_EQ(clicks() - before, 1) << name;
    }
}

TEST_F(MenuTest, TheRateUsPanelCloses) {
    enterMenu();
    testing::tap(game, "NotNow");
    EXPECT_FALSE(shown("RateUs"));
    EXPECT_TRUE(urlsOpened(game).empty());
}

TEST_F(MenuTest, TheVideoButtonShowsTheRewardedVideoAndPreloadsTheNext) {
    enterMenu();
    testing::tap(game, "Video");
    EXPECT_EQ(adCalls(game, "show_video", "video-reward"), 1);
    EXPECT_EQ(adCalls(game, "request_video", "video-reward"), 1);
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

TEST_P(RateusTest, TheResultDialogComesBackAfterTheRateUsDialog) {
    const RateCase& c = GetParam();
    testing::TestGame game({}, menuSettings());
    Ref<Rateus> rate;
    Ref<GameObject> dia, success, failed;
    game.build([&](World& w) {
        dia = w.create("Rateusdia");
        success = w.object("DiaSuccess").active(false).get();
        failed = w.object("DiaFailed").active(false).get();
        rate = w.create("RateUs").addComponent<Rateus>();
        rate->Rateusdia = dia;
        rate->DiaSuccess = success;
        rate->DiaFailed = failed;
    });
    Rateus::missionSuccess = c.success;
    if (c.rate) {
        rate->RateUSbtn();
    } else {
        rate->OKbtn();
    }
    EXPECT_FALSE(dia->activeSelf());
    EXPECT_EQ(success->activeSelf(), c.success);
    EXPECT_EQ(failed->activeSelf(), !c.success);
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
    game.store().SetString(progress::kBundleIdentifier, "com.pux.robotcar");
    rate->FeedBack();
    EXPECT_EQ(Rateus::BundleIdentifier, "com.pux.robotcar");
    EXPECT_EQ(urlsOpened(game), std::vector<std::string>{"market://details?id=com.pux.robotcar"});
}

}  // namespace
}  // namespace steelshift
