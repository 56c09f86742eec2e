// The start-up scene (build index 0) and the main menu (build index 1).

#include "ads/cross_promo.hpp"
#include "ads/game_start_script.hpp"
#include "content/build_list.hpp"
#include "content/ui_kit.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "shell/main_menu.hpp"
#include "shell/startup.hpp"

namespace steelshift::content {

using namespace ui;

namespace {

template <class Icon>
GameObject& promoIcon(World& w, std::string_view name, float x) {
    return w.object(name).at({x, 2.2f, 0.0f}).add<SpriteRenderer>().add<Icon>();
}

}  // namespace

void buildStartUp(World& w) {
    camera(w, {0.05f, 0.06f, 0.09f, 1.0f});
    w.object("GameStartScript").add<GameStartScript>();

    // The cross-promotion row; the loader waits for the second icon's link.
    GameObject& icon1 = promoIcon<MiniADdIcon_script>(w, "MiniAdIcon1", -4.0f);
    promoIcon<MiniADdIcon2_script>(w, "MiniAdIcon2", -2.0f);

    GameObject& c = canvas(w);
    panel(w, c, "Backdrop", RectLayout::stretched(), kBackdrop).getComponent<Image>()->raycastTarget = false;
    label(w, c, "Title", RectLayout::anchored({0.5f, 0.5f}, {0.0f, 150.0f}, {900.0f, 120.0f}), "STEELSHIFT", 96,
          kAccent);
    GameObject& spinner = dial(w, c, "Spinner", {0.0f, -40.0f}, 90.0f, kSteel);
    spinner.getComponent<Image>()->setFillAmount(0.25f);

    // The loading panel: NativeAdScene waits disabled until the loader shows the panel.
    GameObject& loadingPanel =
        panel(w, c, "Loading_Panel_NativeAd", RectLayout::stretched(), Colour{0.06f, 0.07f, 0.1f, 1.0f});
    label(w, loadingPanel, "LoadingText", RectLayout::anchored({0.5f, 0.0f}, {0.0f, 140.0f}, {600.0f, 50.0f}),
          "Loading...", 32);
    GameObject& loadingDial = dial(w, loadingPanel, "LoadingDial", {0.0f, 0.0f}, 140.0f, kAccent);
    loadingDial.addComponent<Healthbar_NativeAd_AG>().circularSilder = *loadingDial.getComponent<Image>();
    // The hand-over waits LoadingWaitTimeOnGameStart (6 s by default): the dial goes round once in that time.
    loadingDial.getComponent<Healthbar_NativeAd_AG>()->time = 6.0f;
    NativeAdScene& adScene = loadingPanel.addComponent<NativeAdScene>();
    adScene.MiniAdIcon1 = icon1;
    adScene.AdPanel = loadingPanel;
    adScene.setEnabled(false);
    loadingPanel.setActive(false);

    // The new-version offer.
    GameObject& offer = panel(w, c, "DownloadNewGameDialog",
                              RectLayout::anchored({0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, 380.0f}), kPanel);
    label(w, offer, "OfferText", RectLayout::anchored({0.5f, 1.0f}, {0.0f, -90.0f}, {640.0f, 120.0f}),
          "A new version is out!", 40);

    GameObject& host = w.create("ShowLoadingPanel");
    ShowLoadingPanel& loader = host.addComponent<ShowLoadingPanel>();
    loader.DownloadNewGameDialog = offer;
    loader.Loading_Panel_NativeAd = loadingPanel;
    loader.Spinner = spinner;
    button(w, offer, "BtnDownloadNewGame", {-150.0f, -110.0f}, {240.0f, 80.0f}, kAccent, "Download")
        .getComponent<Button>()
        ->onClick.add(loader, &ShowLoadingPanel::OpenNewGameStoreLink);
    button(w, offer, "BtnCancelNewGame", {150.0f, -110.0f}, {240.0f, 80.0f}, kSteel, "Later")
        .getComponent<Button>()
        ->onClick.add(loader, &ShowLoadingPanel::CanceledNewGameStoreLink);
    offer.setActive(false);
}

void buildMainMenu(World& w) {
    camera(w, {0.45f, 0.62f, 0.82f, 1.0f});
    GameObject& light = w.object("Directional Light").rotated({50.0f, -30.0f, 0.0f});
    light.addComponent<Light>(LightType::Directional).setIntensity(1.0f);
    GameObject& ground = w.object("Ground").scaled({3.0f, 1.0f, 3.0f});
    ground.addComponent<MeshRenderer>(PrimitiveMesh::Plane).material().colour = {0.36f, 0.42f, 0.33f, 1.0f};
    GameObject& robot = w.object("MenuRobot").at({0.0f, 1.0f, 1.5f}).scaled({0.8f, 1.0f, 0.8f});
    robot.addComponent<MeshRenderer>(PrimitiveMesh::Capsule).material().colour = {0.7f, 0.15f, 0.12f, 1.0f};

    GameObject& menuObject = w.create("MainMenu");
    menuObject.addComponent<AudioSource>();
    MainMenu& menu = menuObject.addComponent<MainMenu>();
    menu.buttonSound = clickSound();

    GameObject& c = canvas(w);
    label(w, c, "Title", RectLayout::anchored({0.5f, 1.0f}, {0.0f, -100.0f}, {1000.0f, 140.0f}), "STEELSHIFT",
          110);
    menu.panel = c;

    struct Entry {
        const char* name;
        const char* caption;
        Vec2 at;
        Vec2 size;
        Ref<GameObject> MainMenu::*field;
        void (MainMenu::*op)();
    };
    const Entry entries[] = {
        {"BtnPlay", "Play", {0.0f, -60.0f}, {320.0f, 100.0f}, &MainMenu::play, &MainMenu::Play},
        {"BtnMoreApps", "More Games", {-420.0f, -250.0f}, {200.0f, 70.0f}, &MainMenu::moreapps,
         &MainMenu::MoreApps},
        {"BtnFeedBack", "Rate", {-200.0f, -250.0f}, {200.0f, 70.0f}, &MainMenu::feedback, &MainMenu::FeedBack},
        {"BtnShare", "Share", {20.0f, -250.0f}, {200.0f, 70.0f}, &MainMenu::shrebtn, &MainMenu::shareText},
        {"BtnVideo", "Free Video", {240.0f, -250.0f}, {200.0f, 70.0f}, &MainMenu::videobtn,
         &MainMenu::WatchVideo_getaReward},
        {"BtnPrivacyPolicy", "Privacy", {460.0f, -250.0f}, {200.0f, 70.0f}, &MainMenu::privacypolicy,
         &MainMenu::PrivacyPolicy},
        {"BtnExit", "Exit", {540.0f, 300.0f}, {160.0f, 70.0f}, &MainMenu::exitbt, &MainMenu::Exit},
    };
    for (const Entry& e : entries) {
        GameObject& b = button(w, c, e.name, e.at, e.size, e.field == &MainMenu::play ? kAccent : kSteel,
                               e.caption, e.field == &MainMenu::play ? 48 : 28);
        b.getComponent<Button>()->onClick.add(menu, e.op);
        menu.*(e.field) = b;
    }
    menu.miniadicon = panel(w, c, "MiniAdIcon", RectLayout::anchored({0.0f, 1.0f}, {90.0f, -90.0f}, {120, 120}),
                            Colour{0.9f, 0.9f, 0.9f, 0.6f});

    // The exit confirmation.
    GameObject& exitPanel = panel(w, c, "ExitDialog",
                                  RectLayout::anchored({0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 340.0f}), kPanel);
    label(w, exitPanel, "ExitText", RectLayout::anchored({0.5f, 1.0f}, {0.0f, -80.0f}, {600.0f, 80.0f}),
          "Leave the game?", 40);
    button(w, exitPanel, "BtnExitYes", {-130.0f, -90.0f}, {200.0f, 80.0f}, kAccent, "Yes")
        .getComponent<Button>()
        ->onClick.add(menu, &MainMenu::ButtonYes);
    button(w, exitPanel, "BtnExitNo", {130.0f, -90.0f}, {200.0f, 80.0f}, kSteel, "No")
        .getComponent<Button>()
        ->onClick.add(menu, &MainMenu::ButtonNo);
    exitPanel.setActive(false);
    menu.dialogexit = exitPanel;

    // The rate-us panel.
    GameObject& rate = panel(w, c, "RateUsDialog",
                             RectLayout::anchored({0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 340.0f}), kPanel);
    label(w, rate, "RateText", RectLayout::anchored({0.5f, 1.0f}, {0.0f, -80.0f}, {600.0f, 80.0f}),
          "Enjoying Steelshift?", 40);
    button(w, rate, "BtnRateNow", {-130.0f, -90.0f}, {200.0f, 80.0f}, kAccent, "Rate")
        .getComponent<Button>()
        ->onClick.add(menu, &MainMenu::FeedBack_Dialog);
    button(w, rate, "BtnRateLater", {130.0f, -90.0f}, {200.0f, 80.0f}, kSteel, "Later")
        .getComponent<Button>()
        ->onClick.add(menu, &MainMenu::ButtonNo_RateusDialog);
    rate.setActive(false);
    menu.diaRateUS = rate;

    // Play's loading panel and its dial (the object tagged "Healthbar"; its filler waits disabled).
    GameObject& loading = panel(w, c, "Loading", RectLayout::stretched(), Colour{0.05f, 0.06f, 0.09f, 0.92f});
    label(w, loading, "LoadingText", RectLayout::anchored({0.5f, 0.0f}, {0.0f, 140.0f}, {600.0f, 50.0f}),
          "Loading...", 32);
    loading.setActive(false);
    menu.Loading = loading;
    GameObject& circle = dial(w, c, "Healthcirclrbar", {0.0f, 0.0f}, 140.0f, kAccent);
    circle.setTag("Healthbar");
    Healthbar_NativeAd& filler = circle.addComponent<Healthbar_NativeAd>();
    filler.circularSilder = *circle.getComponent<Image>();
    filler.time = 1.0f;  // Play waits one second before the category screen: the dial goes round once
    filler.setEnabled(false);
    circle.setActive(false);
    menu.Healthcirclrbar = circle;
    menu.Circleimage = *circle.getComponent<Image>();
}

}  // namespace steelshift::content
