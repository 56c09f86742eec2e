// Ads the player can live with: every built screen is walked through its flow online, against the
// publisher played on 127.0.0.1, at four window sizes, and at every step nothing the player presses or reads
// lies under a visible banner or the big banner, and every button is on the screen. Full-screen cards are
// left out: they cover everything by design and take the taps themselves.

#include <gtest/gtest.h>

#include <sstream>

#include "content/build_list.hpp"
#include "platform/ads_network/ad_network.hpp"
#include "platform/ui/ui.hpp"
#include "progress/progress_keys.hpp"
#include "publisher.hpp"
#include "support/test_game.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using testing::tap;

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

std::string describe(const ScreenRect& r) {
    std::ostringstream s;
    s << "(" << r.min.x << ", " << r.min.y << ") " << r.size.x << " x " << r.size.y;
    return s.str();
}

struct WindowSize {
    float width;
    float height;
};
void PrintTo(const WindowSize& s, std::ostream* out) {
    *out << s.width << " x " << s.height;
}

class AdSlots : public ::testing::TestWithParam<WindowSize> {
protected:
    AdSlots()
        : server_(STEELSHIFT_PUBLISHER_SITE, 0),
          game_(testing::Shipped{STEELSHIFT_ASSETS,
                                 "[ads]\nremote_config_override = " + server_.origin() +
                                     "/adconfig/com.steelshift.game.xml\nicon_server = " + server_.origin() +
                                     "/\ninterstitial_close_after = 0.5\n"},
                content::gameScenes()) {
        // A returning player with every category open, so every screen can be reached.
        game_.store().SetInt(progress::kMissionOpen, 9);
        ui().setScreenSize(GetParam().width, GetParam().height);
    }

    Ui& ui() { return game_.engine().service<Ui>(); }
    AdNetwork& ads() { return game_.engine().service<AdNetwork>(); }
    bool cardUp() { return ads().fullScreenAdShowing(); }
    bool shows(ShownAdKind kind) {
        for (const ShownAd& a : ads().visibleAds())
            if (a.kind == kind) return true;
        return false;
    }
    bool in(std::string_view scene) { return game_.scenes().activeName() == scene; }
    // Until `scene` is up and its interstitial has gone.
    void settleIn(std::string_view scene) {
        ASSERT_TRUE(game_.runUntil([&] { return in(scene) && !cardUp(); }, 15.0))
            << "never reached " << scene;
        game_.runFrames(3);
    }

    // Nothing pressable or titled under a banner, every button on the screen.
    void look(const std::string& step) {
        SCOPED_TRACE(::testing::Message() << step << " at " << ::testing::PrintToString(GetParam()));
        ++looks_;
        std::vector<std::pair<std::string, ScreenRect>> slots;
        for (const ShownAd& a : ads().visibleAds())
            if (a.kind == ShownAdKind::Banner || a.kind == ShownAdKind::BigBanner)
                slots.emplace_back(a.unit, a.rect);
        const Vec2 screen = ui().screenSize();
        for (const UiDrawItem& item : ui().drawList()) {
            const GameObject* o = item.object;
            if (!o) continue;
            const Button* b = o->getComponent<Button>();
            const bool pressable = b && b->isActiveAndEnabled();
            const bool titled = item.text && (o->name() == "Title" || o->name().ends_with("_Text"));
            if (!pressable && !titled) continue;
            for (const auto& [unit, rect] : slots) {
                EXPECT_FALSE(overlap(item.rect, rect))
                    << o->name() << " at " << describe(item.rect) << " lies under the ad " << unit << " at "
                    << describe(rect);
            }
            if (pressable) {
                EXPECT_TRUE(item.rect.min.x >= 0 && item.rect.min.y >= 0 && item.rect.max().x <= screen.x &&
                            item.rect.max().y <= screen.y)
                    << o->name() << " at " << describe(item.rect) << " is cut off by the screen's edge";
            }
        }
    }

    publisher::Server server_;
    testing::TestGame game_;
    int looks_ = 0;
};

TEST_P(AdSlots, NothingThePlayerNeedsLiesUnderAnAdOnAnyScreen) {
    // The start-up: configuration from the publisher (wall clock), then the loading panel with the big
    // banner.
    ASSERT_TRUE(game_.pump([&] { return shows(ShownAdKind::BigBanner); }, std::chrono::seconds(10)));
    look("start-up loading panel with the big banner");

    settleIn("MainMenu");
    ASSERT_TRUE(shows(ShownAdKind::Banner));
    look("main menu");
    tap(game_, "BtnExit");
    game_.runFrames(3);
    ASSERT_TRUE(shows(ShownAdKind::BigBanner));
    look("exit dialog with the big banner");
    ASSERT_TRUE(game_.runUntil([&] { return !cardUp(); }, 5.0));
    tap(game_, "BtnExitNo");
    game_.runFrames(3);
    look("main menu after No");
    game_.tapKey(Key::Escape);
    ASSERT_TRUE(game_.runUntil([&] { return !cardUp(); }, 5.0));
    look("exit dialog by Back");
    tap(game_, "BtnExitNo");
    game_.runFrames(3);

    tap(game_, "BtnPlay");
    settleIn("MissionSelection");
    look("category screen");

    // Every screen the categories and the garage open, and Back from each.
    for (int i = 5; i <= 10; ++i) {
        const std::string button = i <= 9 ? "BtnCategory" + std::to_string(i) : std::string("BtnGarage");
        tap(game_, button);
        ASSERT_TRUE(game_.runUntil([&] { return !in("MissionSelection") && !cardUp(); }, 5.0)) << button;
        game_.runFrames(3);
        const std::string screen(game_.scenes().activeName());
        look(screen);
        for (int back = 0; back < 3 && !in("MissionSelection"); ++back) {
            tap(game_, "BtnBack");
            game_.runFrames(3);
            ASSERT_TRUE(game_.runUntil([&] { return !cardUp(); }, 5.0));
        }
        ASSERT_TRUE(in("MissionSelection")) << "Back from " << screen;
    }

    tap(game_, "BtnCategory1");
    settleIn("LevelSelection");
    look("level screen");
    tap(game_, "BtnLevel1");
    ASSERT_TRUE(game_.runUntil([&] { return shows(ShownAdKind::BigBanner) && !cardUp(); }, 5.0));
    look("level loading with the big banner");
    EXPECT_GE(looks_, 13);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, AdSlots,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{900, 700},
                                           WindowSize{1920, 1080}, WindowSize{1280, 1024}),
                         [](const auto& size) {
                             return std::to_string(static_cast<int>(size.param.width)) + "x" +
                                    std::to_string(static_cast<int>(size.param.height));
                         });

}  // namespace
}  // namespace steelshift
