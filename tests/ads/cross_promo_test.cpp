// The cross-promotion icons against an icon server on 127.0.0.1: taking the entry once the configuration
// arrives, the caching pass, the still icon and the animated cycle in real time, the cache of an earlier run,
// and entries that try to reach outside the cache or feed us something that is no picture.

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ads/brevano_ads.hpp"
#include "ads/cross_promo.hpp"
#include "platform/files/files.hpp"
#include "platform/net/net.hpp"
#include "support/http_server.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

using PuxAdSdk::BrevanoAds;
using testing::HttpServer;
using testing::TestGame;
namespace fs = std::filesystem;

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A 4 x 4 PNG of one colour; the colours tell the three pictures apart.
std::string png(std::uint8_t red) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {red, 40, 80, 255});
    std::string out;
    stbi_write_png_to_func(appendBytes, &out, 4, 4, 4, rgba.data(), 16);
    return out;
}

Settings iconSettings(const HttpServer& server, std::string_view platform) {
    Settings settings;
    settings.set("ads.icon_server", server.url("/"));
    settings.set("game.platform", platform);
    return settings;
}

// Every regular file below `root`.
std::set<fs::path> filesBelow(const fs::path& root) {
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.insert(entry.path());
    return files;
}

// One icon of class Icon on an object with a sprite renderer and a fader, against a local icon server.
template <class Icon>
struct IconScene {
    explicit IconScene(std::string_view platform = "android") : game({}, iconSettings(server, platform)) {
        game.build([this](World& w) {
            GameObject& object = w.create("Icon");
            renderer = object.addComponent<SpriteRenderer>();
            object.addComponent<ScreenFader>().sr = renderer;
            icon = object.addComponent<Icon>();
        });
    }

    // The server answers on the wall clock.
    bool pump(const std::function<bool()>& done, std::chrono::milliseconds wall = std::chrono::seconds(5)) {
        return game.pump(done, wall);
    }
    bool cached() {
        return pump([] { return Icon::checkall; });
    }
    // Name of the picture on the renderer, "" while it shows nothing.
    std::string shown() const {
        if (!renderer || !renderer->isActiveAndEnabled() || !renderer->sprite()) return "";
        return renderer->sprite()->texture()->name();
    }
    const fs::path& data() { return game.engine().paths().data; }
    void cache(const std::string& file, const std::string& bytes) {
        ASSERT_TRUE(writeDataFile(game.engine().paths(), file, bytes));
    }
    // An earlier run cached all three pictures of com.pux.jet; the configuration names it again.
    bool cachedJet() {
        cache("com.pux.jet.png", png(1));
        cache("com.pux.jet.1.png", png(2));
        cache("com.pux.jet.2.png", png(3));
        BrevanoAds::arrpackages[0] = server.url("/icons/com.pux.jet.png");
        return cached();
    }

    HttpServer server;
    TestGame game;
    Ref<SpriteRenderer> renderer;
    Ref<Icon> icon;
};

TEST(CrossPromoIcon, FileNameIsThePackageIdOfTheEntry) {
    struct Case {
        const char* entry;
        const char* name;
    };
    const Case cases[] = {
        {"http://icons.pux.games/icons/com.pux.racer.png", "com.pux.racer"},
        {"https://pux.games/a.b/c/robot_war.jpg", "robot_war"},
        {"com.pux.racer", "com.pux.racer"},   // a "." without any "/"
        {"icons/racer", "icons/racer"},       // a "/" without any "."
        {"http://pux.games/racer", "racer"},  // the only "." is in the host
    };
    for (const Case& c : cases) EXPECT_EQ(MiniADdIcon_script::getFileName(c.entry), c.name) << c.entry;
}

TEST(CrossPromoIcon, StillIconOnceTheConfigurationArrives) {
    IconScene<MiniADdIcon_script> scene;
    const std::string picture = png(200);
    scene.server.serve("/icons/com.pux.racer.png", 200, picture);

    // No configuration yet: the icon keeps asking, hidden, and fetches nothing.
    scene.game.runFrames(30);
    EXPECT_FALSE(MiniADdIcon_script::checkurl);
    EXPECT_EQ(scene.server.totalHits(), 0);
    EXPECT_EQ(scene.shown(), "");

    BrevanoAds::arrpackages[0] = scene.server.url("/icons/com.pux.racer.png");
    ASSERT_TRUE(scene.cached());
    EXPECT_EQ(MiniADdIcon_script::url, scene.server.url("/icons/com.pux.racer.png"));
    EXPECT_EQ(MiniADdIcon_script::miniicon_url, "market://details?id=com.pux.racer");
    EXPECT_TRUE(MiniADdIcon_script::miconok);
    EXPECT_FALSE(MiniADdIcon_script::icon1ok);
    // A missing extra is asked for twice.
    EXPECT_EQ(scene.server.hits("/moreadicons/com.pux.racer.1.png"), 2);
    EXPECT_EQ(scene.server.hits("/moreadicons/com.pux.racer.2.png"), 2);
    EXPECT_EQ(readDataFile(scene.game.engine().paths(), "com.pux.racer.png").value(), picture);

    scene.game.runFor(6.0);  // longer than the cycle's first picture: a still icon never moves on
    EXPECT_EQ(scene.shown(), "com.pux.racer.png");
    EXPECT_EQ(scene.renderer->material().shader, "Sprites/Default");
    EXPECT_FALSE(scene.game.logged("gb0"));
    // The other classes have their own statics and entries.
    EXPECT_FALSE(MiniADdIcon2_script::checkurl);
    EXPECT_EQ(MiniADdIcon2_script::miniicon_url, "");

    scene.icon->OnMiniaddicon();
    const auto opened = scene.game.traced("url");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].text("address"), "market://details?id=com.pux.racer");
}

TEST(CrossPromoIcon, AnimatedCycleRunsInRealTimeWhileGameTimeIsFrozen) {
    IconScene<MiniADdIcon2_script> scene;
    scene.server.serve("/icons/com.pux.tank.png", 200, png(10));
    scene.server.serve("/moreadicons/com.pux.tank.1.png", 200, png(20));
    scene.server.serve("/moreadicons/com.pux.tank.2.png", 200, png(30));
    scene.game.time().setScale(0.0f);
    BrevanoAds::arrpackages[1] = scene.server.url("/icons/com.pux.tank.png");
    ASSERT_TRUE(scene.cached());
    ASSERT_TRUE(MiniADdIcon2_script::icon1ok && MiniADdIcon2_script::icon2ok);

    // Each change of picture with the real time at which it showed; frames are of known real length.
    constexpr double kFrame = 1.0 / 60.0;
    struct Change {
        std::string picture;
        double at;
    };
    std::vector<Change> changes;
    float alphaWhileClearing = 1.0f;
    for (int frame = 0; frame < 60 * 13; ++frame) {
        scene.game.runFrames(1, kFrame);
        const std::string now = scene.shown();
        if (!now.empty() && (changes.empty() || changes.back().picture != now))
            changes.push_back({now, frame * kFrame});
        if (changes.size() == 2)
            alphaWhileClearing = std::min(alphaWhileClearing, scene.renderer->colour().w);
    }
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].picture, "com.pux.tank.png");
    EXPECT_EQ(changes[1].picture, "com.pux.tank.1.png");
    EXPECT_EQ(changes[2].picture, "com.pux.tank.2.png");
    EXPECT_EQ(changes[3].picture, "com.pux.tank.png");
    // 4 s + 1.5 s to the first extra, 2.5 s + 1.5 s to the second, 2.5 s back to the start.
    constexpr double kSlack = 2.5 * kFrame;
    EXPECT_NEAR(changes[1].at - changes[0].at, 5.5, kSlack);
    EXPECT_NEAR(changes[2].at - changes[0].at, 9.5, kSlack);
    EXPECT_NEAR(changes[3].at - changes[0].at, 12.0, kSlack);
    EXPECT_TRUE(scene.game.logged("gb0"));
    EXPECT_TRUE(scene.game.logged("gb1"));
    // Fading to clear in real time while game time stands still.
    EXPECT_LT(alphaWhileClearing, 0.2f);
}

// Serves the pictures of package `name` that `served` names (main, first extra, second extra), sets the
// entry of class Icon and returns what the icon shows after the caching pass and a few seconds.
template <class Icon>
std::string shownWith(int entry, const std::string& name, std::array<bool, 3> served) {
    IconScene<Icon> scene;
    const std::string paths[] = {"/icons/" + name + ".png", "/moreadicons/" + name + ".1.png",
                                 "/moreadicons/" + name + ".2.png"};
    for (int i = 0; i < 3; ++i)
        if (served[i]) scene.server.serve(paths[i], 200, png(static_cast<std::uint8_t>(50 * i)));
    BrevanoAds::arrpackages[entry] = scene.server.url(paths[0]);
    EXPECT_TRUE(scene.cached()) << name;
    scene.game.runFor(2.0);
    return scene.shown();
}

TEST(CrossPromoIcon, NothingShownWithTwoOfThreePictures) {
    // One icon class per case, so each starts with fresh statics.
    EXPECT_EQ((shownWith<MiniADdIcon3_script>(2, "com.pux.a", {true, true, false})), "");
    EXPECT_EQ((shownWith<MiniADdIcon4_script>(3, "com.pux.b", {true, false, true})), "");
    EXPECT_EQ((shownWith<MiniADdIcon5_script>(4, "com.pux.c", {false, true, true})), "");
    EXPECT_TRUE(MiniADdIcon3_script::miconok && MiniADdIcon3_script::icon1ok &&
                !MiniADdIcon3_script::icon2ok);
}

TEST(CrossPromoIcon, PicturesCachedInAnEarlierRunShowWithoutAnyDownload) {
    IconScene<MiniADdIcon_script> scene;
    ASSERT_TRUE(scene.cachedJet());
    scene.game.runFor(6.0);
    EXPECT_EQ(scene.shown(), "com.pux.jet.1.png");  // the cycle got to the first extra
    EXPECT_EQ(scene.server.totalHits(), 0);
}

TEST(CrossPromoIcon, CachedFileThatDoesNotDecodeIsFetchedAgain) {
    IconScene<MiniADdIcon_script> scene;
    const std::string good = png(7);
    scene.cache("com.pux.jet.png", "\x89PNG not really");
    scene.server.serve("/icons/com.pux.jet.png", 200, good);
    BrevanoAds::arrpackages[0] = scene.server.url("/icons/com.pux.jet.png");
    ASSERT_TRUE(scene.cached());
    scene.game.runFrames(3);
    EXPECT_EQ(scene.server.hits("/icons/com.pux.jet.png"), 1);
    EXPECT_EQ(readDataFile(scene.game.engine().paths(), "com.pux.jet.png").value(), good);
    EXPECT_EQ(scene.shown(), "com.pux.jet.png");
}

TEST(CrossPromoIcon, FailedPictureDuringDisplaySwitchesTheIconOff) {
    IconScene<MiniADdIcon_script> scene;
    ASSERT_TRUE(scene.cachedJet());
    scene.game.runFrames(2);
    ASSERT_EQ(scene.shown(), "com.pux.jet.png");
    // The first extra leaves the cache and the server no longer has it.
    fs::remove(scene.data() / "com.pux.jet.1.png");
    ASSERT_TRUE(scene.pump([&] { return !scene.renderer->gameObject().activeSelf(); }));
    EXPECT_EQ(scene.server.hits("/moreadicons/com.pux.jet.1.png"), 1);
    EXPECT_TRUE(scene.game.logged("icon switched off"));

    // Switched on again, it starts over from the main picture.
    scene.renderer->gameObject().setActive(true);
    scene.game.runFrames(2);
    EXPECT_EQ(scene.shown(), "com.pux.jet.png");
}

TEST(CrossPromoIcon, OnTheDesktopNoAddressIsTakenAndNothingShows) {
    IconScene<MiniADdIcon2_script> scene("desktop");
    scene.server.serve("/icons/com.pux.tank.png", 200, png(10));
    BrevanoAds::arrpackages[1] = scene.server.url("/icons/com.pux.tank.png");
    ASSERT_TRUE(scene.cached());
    scene.game.runFor(1.0);
    EXPECT_TRUE(MiniADdIcon2_script::checkurl);
    EXPECT_EQ(MiniADdIcon2_script::url, "");
    EXPECT_EQ(MiniADdIcon2_script::miniicon_url, "");
    EXPECT_FALSE(MiniADdIcon2_script::miconok);
    EXPECT_EQ(scene.server.hits("/icons/com.pux.tank.png"), 0);
    EXPECT_EQ(scene.shown(), "");
    scene.icon->OnMiniaddicon();  // the empty address is refused, never opened
    EXPECT_TRUE(scene.game.traced("url").empty());
}

TEST(CrossPromoIcon, HostileEntriesNeverLeaveTheCacheNorCrash) {
    HttpServer pictures;
    pictures.serve("/huge/com.pux.huge.png", 200, png(1) + std::string(kMaxIconBytes, '\0'));
    pictures.serve("/bad/com.pux.bad.png", 200, "\x89PNG\r\n\x1a\n but nothing after");
    const std::string entries[] = {
        "../../x.png",
        "/etc/passwd",
        "/tmp/steelshift-absolute.png",
        std::string("com.pux\0evil", 12),
        "..\\..\\x.png",
        "file:///etc/hostname.png",
        "com.pux.-dash",
        pictures.url("/huge/com.pux.huge.png"),
        pictures.url("/bad/com.pux.bad.png"),
    };
    for (const std::string& entry : entries) {
        // Each entry as a fresh process would meet it.
        MiniADdIcon_script::url = MiniADdIcon_script::miniicon_url = MiniADdIcon_script::tempaddpackage = "";
        MiniADdIcon_script::checkurl = MiniADdIcon_script::checkall = false;
        MiniADdIcon_script::miconok = MiniADdIcon_script::icon1ok = MiniADdIcon_script::icon2ok = false;
        IconScene<MiniADdIcon_script> scene;
        const fs::path root = scene.game.folder().path();
        const std::set<fs::path> before = filesBelow(root);
        const bool strayBefore = fs::exists(root.parent_path() / "x.png");

        BrevanoAds::arrpackages[0] = entry;
        EXPECT_TRUE(scene.pump([&] {
            return MiniADdIcon_script::checkurl &&
                   !scene.icon->isSequenceRunning("Temp_atbackend_GetAddPackage");
        })) << entry;
        scene.game.runFor(1.0);

        EXPECT_FALSE(MiniADdIcon_script::miconok) << entry;
        EXPECT_EQ(scene.shown(), "") << entry;
        for (const fs::path& file : filesBelow(root)) {
            if (before.count(file)) continue;
            EXPECT_EQ(file.parent_path(), scene.data()) << entry << " wrote " << file;
            EXPECT_NE(file.extension(), ".png") << entry << " cached " << file;
        }
        EXPECT_EQ(fs::exists(root.parent_path() / "x.png"), strayBefore) << entry;
        for (const auto& web : scene.game.traced("web"))
            EXPECT_EQ(web.text("url")->rfind("http", 0), 0u) << entry << " fetched " << *web.text("url");
    }
    EXPECT_GE(pictures.hits("/huge/com.pux.huge.png"), 1);
    EXPECT_GE(pictures.hits("/bad/com.pux.bad.png"), 1);
}

TEST(CrossPromoIcon, IconOnAnImageFillsItAndTheCloseButtonFollows) {
    HttpServer server;
    TestGame game({}, iconSettings(server, "android"));
    server.serve("/icons/com.pux.racer.png", 200, png(99));
    Ref<Image> image;
    Ref<GameObject> close;
    Ref<GameObject> panel;
    Ref<MiniAd_Hide> hide;
    game.build([&](World& w) {
        panel = w.create("MiniADPanell");
        close = w.create("closebtn");
        GameObject& object = w.create("MiniAd");
        image = object.addComponent<Image>();
        hide = object.addComponent<MiniAd_Hide>();
        hide->closebtn = close;
        hide->MiniADPanell = panel;
        object.addComponent<MiniADdIcon_script>();
    });
    game.runFrames(2);
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(close->activeSelf());  // no picture yet

    BrevanoAds::arrpackages[0] = server.url("/icons/com.pux.racer.png");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    game.runUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return image->sprite != nullptr || std::chrono::steady_clock::now() > deadline;
        },
        1e9);
    ASSERT_TRUE(image->sprite);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->sprite->texture->name(), "com.pux.racer.png");
    EXPECT_EQ(image->sprite->size, Vec2(4.0f, 4.0f));
    game.runFrames(1);
    EXPECT_TRUE(close->activeSelf());

    hide->HideMiniAd();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(hide->gameObject().activeSelf());
}

TEST(ScreenFader, FadesAnImageInRealTimeTowardsClearOrOpaqueWhite) {
    TestGame game;
    Ref<Image> image;
    Ref<ScreenFader> fader;
    game.build([&](World& w) {
        GameObject& object = w.create("Fade");
        image = object.addComponent<Image>(Colour{1.0f, 1.0f, 1.0f, 1.0f});
        fader = object.addComponent<ScreenFader>();
        fader->FadeImg = image;
    });
    game.time().setScale(0.0f);
    game.runFrames(1);
    fader->FadeToClear(1.5f);
    game.runFor(2.0);
    EXPECT_LT(image->colour.a, 0.1f);
    EXPECT_TRUE(fader->UnDoFade && !fader->DoFade);

    fader->FadeToBlack(0.8f);
    game.runFor(6.0);
    EXPECT_GT(image->colour.a, 0.95f);
    EXPECT_GT(image->colour.r, 0.95f);
    EXPECT_TRUE(fader->DoFade && !fader->UnDoFade);
}

}  // namespace
}  // namespace steelshift
