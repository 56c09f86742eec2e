// The start-up scene (build index 0) and the main menu (build index 1).

#include "ads/cross_promo.hpp"
#include "ads/game_start_script.hpp"
#include "content/build_list.hpp"
#include "content/prefabs.hpp"
#include "platform/render/renderer.hpp"
#include "shell/main_menu.hpp"
#include "shell/startup.hpp"

namespace steelshift::content {

namespace {

using kit::on;

template <class Icon>
GameObject& promoIcon(World& w, std::string_view name, float x) {
    return w.object(name).at({x, 2.2f, 0.0f}).add<SpriteRenderer>().add<Icon>();
}

// One cross-promotion icon of the menu's column: a button showing entry N's picture once it is cached.
template <int N>
void promoButton(UiRect& column) {
    constexpr float kSide = 80.0f;
    GameObject& o = column.gameObject().world().create("MiniAdIcon" + std::to_string(N), &column.transform());
    o.addComponent<UiRect>(RectLayout::anchored({0.0f, 0.5f}, {70.0f, 190.0f - 95.0f * (N - 1)}, {kSide, kSide}));
    o.addComponent<Image>();
    auto& icon = o.addComponent<MiniADdIconScript<N>>();
    o.addComponent<Button>().onClick.add(icon, &MiniADdIconScript<N>::OnMiniaddicon);
}

// The five promoted apps down the left edge, below the banner's slot.
UiRect& promoColumn(Canvas& c) {
    UiRect& column = kit::group(c, "MiniAdIcon");
    promoButton<1>(column);
    promoButton<2>(column);
    promoButton<3>(column);
    promoButton<4>(column);
    promoButton<5>(column);
    return column;
}

/// The main menu's buttons: where each sits and which operation it calls; the menu switches them through the
/// field named here.
struct MenuEntry {
    std::string_view name;
    std::string_view caption;
    Vec2 at;
    Vec2 size;
    Ref<GameObject> MainMenu::*field;
    void (MainMenu::*op)();
    kit::ButtonStyle style = {kit::kSteel, 28};
};
const MenuEntry kMenuEntries[] = {
    {"BtnPlay",
     "Play",
     {0.0f, -60.0f},
     {320.0f, 100.0f},
     &MainMenu::play,
     &MainMenu::Play,
     {kit::kAccent, 48}},
    {"BtnMoreApps",
     "More Games",
     {-420.0f, -250.0f},
     {200.0f, 70.0f},
     &MainMenu::moreapps,
     &MainMenu::MoreApps},
    {"BtnFeedBack", "Rate", {-200.0f, -250.0f}, {200.0f, 70.0f}, &MainMenu::feedback, &MainMenu::FeedBack},
    {"BtnShare", "Share", {20.0f, -250.0f}, {200.0f, 70.0f}, &MainMenu::shrebtn, &MainMenu::shareText},
    {"BtnVideo",
     "Free Video",
     {240.0f, -250.0f},
     {200.0f, 70.0f},
     &MainMenu::videobtn,
     &MainMenu::WatchVideo_getaReward},
    {"BtnPrivacyPolicy",
     "Privacy",
     {460.0f, -250.0f},
     {200.0f, 70.0f},
     &MainMenu::privacypolicy,
     &MainMenu::PrivacyPolicy},
    // Below the second banner's slot (top right), which the menu shows.
    {"BtnExit", "Exit", {540.0f, 230.0f}, {160.0f, 70.0f}, &MainMenu::exitbt, &MainMenu::Exit},
};

constexpr kit::DialogLook kNewVersionOffer{.name = "DownloadNewGameDialog",
                                           .size = {720.0f, 380.0f},
                                           .textName = "OfferText",
                                           .message = "A new version is out!",
                                           .textTop = -90.0f,
                                           .textBox = {640.0f, 120.0f},
                                           .buttonSize = {240.0f, 80.0f},
                                           .buttonY = -110.0f,
                                           .buttonSpread = 150.0f};
constexpr kit::DialogLook kExitDialog{
    .name = "ExitDialog", .textName = "ExitText", .message = "Leave the game?"};
constexpr kit::DialogLook kRateUsDialog{
    .name = "RateUsDialog", .textName = "RateText", .message = "Enjoying Steelshift?"};

}  // namespace

void buildStartUp(World& w) {
    kit::camera(w, {0.05f, 0.06f, 0.09f, 1.0f});
    w.object("GameStartScript").add<GameStartScript>();

    // The cross-promotion row; the loader waits for the second icon's link.
    GameObject& icon1 = promoIcon<MiniADdIcon_script>(w, "MiniAdIcon1", -4.0f);
    promoIcon<MiniADdIcon2_script>(w, "MiniAdIcon2", -2.0f);

    Canvas& c = kit::canvas(w);
    kit::panel(c, "Backdrop", RectLayout::stretched(), kit::kBackdrop, false);
    // Clear of the big banner's slot (top left, 300 x 250) that the loading panel shows.
    kit::label(c, "Title", RectLayout::anchored({0.5f, 0.5f}, {0.0f, 150.0f}, {560.0f, 120.0f}), "STEELSHIFT",
               96, kit::kAccent);
    Image& spinner = kit::dialImage(c, "Spinner", {0.0f, -40.0f}, 90.0f, kit::kSteel, 0.25f);

    // The loading panel: NativeAdScene waits disabled until the loader shows the panel. The hand-over waits
    // LoadingWaitTimeOnGameStart (6 s by default): the dial goes round once in that time.
    const kit::LoadingPanel loading = kit::loadingPanel(
        c, "Loading_Panel_NativeAd",
        {Colour{0.06f, 0.07f, 0.1f, 1.0f}, kit::kLoadingUnderDial.text, kit::kLoadingUnderDial.textSize},
        false);
    kit::dial<Healthbar_NativeAd_AG>(*loading.root, "LoadingDial", {0.0f, 0.0f}, 140.0f, 6.0f);
    NativeAdScene& adScene = loading.root->addComponent<NativeAdScene>();
    adScene.MiniAdIcon1 = icon1;
    adScene.AdPanel = loading.root;
    adScene.setEnabled(false);
    loading.root->setActive(false);

    // The new-version offer.
    ShowLoadingPanel& loader = w.create("ShowLoadingPanel").addComponent<ShowLoadingPanel>();
    const kit::Dialog offer = kit::dialog(
        c, kNewVersionOffer,
        {"BtnDownloadNewGame", "Download", on(loader, &ShowLoadingPanel::OpenNewGameStoreLink)},
        {"BtnCancelNewGame", "Later", on(loader, &ShowLoadingPanel::CanceledNewGameStoreLink), {}});
    loader.DownloadNewGameDialog = offer.root;
    loader.Loading_Panel_NativeAd = loading.root;
    loader.Spinner = spinner.gameObject();
}

void buildMainMenu(World& w) {
    kit::camera(w, {0.45f, 0.62f, 0.82f, 1.0f});
    kit::sun(w);
    kit::shape(w, "Ground", PrimitiveMesh::Plane, {0.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 3.0f},
               {0.36f, 0.42f, 0.33f, 1.0f});
    kit::shape(w, "MenuRobot", PrimitiveMesh::Capsule, {0.0f, 1.0f, 1.5f}, {0.8f, 1.0f, 0.8f},
               {0.7f, 0.15f, 0.12f, 1.0f});

    MainMenu& menu = kit::menuBehaviour<MainMenu>(w.create("MainMenu"));

    Canvas& c = kit::canvas(w);
    // Between the two banners' slots at the top corners (320 x 50 each).
    kit::label(c, "Title", RectLayout::anchored({0.5f, 1.0f}, {0.0f, -100.0f}, {600.0f, 120.0f}),
               "STEELSHIFT", 92);
    menu.panel = c.gameObject();

    for (const MenuEntry& e : kMenuEntries)
        menu.*(e.field) =
            kit::button(c, e.name, e.at, e.size, std::string(e.caption), on(menu, e.op), e.style)
                .gameObject();
    menu.miniadicon = promoColumn(c).gameObject();

    menu.dialogexit = kit::dialog(c, kExitDialog, {"BtnExitYes", "Yes", on(menu, &MainMenu::ButtonYes)},
                                  {"BtnExitNo", "No", on(menu, &MainMenu::ButtonNo), {}})
                          .root;
    menu.diaRateUS =
        kit::dialog(c, kRateUsDialog, {"BtnRateNow", "Rate", on(menu, &MainMenu::FeedBack_Dialog)},
                    {"BtnRateLater", "Later", on(menu, &MainMenu::ButtonNo_RateusDialog), {}})
            .root;

    // Play's loading panel and its dial; Play waits one second before the category screen, so the dial goes
    // round once.
    menu.Loading = kit::loadingPanel(c, "Loading", kit::kLoadingUnderDial).root;
    const auto dial = kit::waitingDial<Healthbar_NativeAd>(c, "Healthcirclrbar", 1.0f);
    menu.Healthcirclrbar = dial.root;
    menu.Circleimage = dial.face;
}

}  // namespace steelshift::content
