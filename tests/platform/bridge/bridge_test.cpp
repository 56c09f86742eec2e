// The phone's stand-ins: what the analytics client and the Android bridge are asked shows in the trace (and,
// for analytics, in the data folder's log), with the ids taken from the settings.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/bridge/analytics.hpp"
#include "platform/bridge/android_bridge.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

// Drives the analytics and Android services of a test engine and reads back what they leave
// behind. A call shows up as a trace entry under its own channel and in the service's own state,
// and analytics also writes a log file in the data folder. The settings built here are handed to
// the game when it is constructed, which is how the bridge gets its package id and dialog class.
Settings packageSettings() {
    Settings s;
    s.set("game.package_id", "com.example.robots");
    s.set("android.exit_dialog_class", "com.example.exit.Dialog");
    return s;
}

TEST(AnalyticsStandIn, SessionAndEventsAreTracedAndAppendedToTheDataFolder) {
    testing::TestGame game;
    auto& analytics = game.engine().service<Analytics>();
    analytics.startSession("KEY-123");
    analytics.logEvent("Game started");
    analytics.logEvent("Level won");

    const auto events = game.traced("analytics");
    // The session start shares the channel with the events, so two logged events make three
    // entries; events() lists just the two.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].text("op"), "session");
    EXPECT_EQ(events[0].text("key"), "KEY-123");
    EXPECT_EQ(events[1].text("op"), "log");
    EXPECT_EQ(events[1].text("name"), "Game started");
    EXPECT_EQ(analytics.events(), (std::vector<std::string>{"Game started", "Level won"}));
    EXPECT_TRUE(analytics.sessionStarted());

    // Read while the game is still alive, so the lines must have reached the file by now, not at
    // shutdown.
    std::ifstream file(game.engine().paths().data / "analytics.log");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("session KEY-123\n"), std::string::npos) << text.str();
    EXPECT_LT(text.str().find("event Game started\n"), text.str().find("event Level won\n"));
}

TEST(AndroidBridgeStandIn, PackageAndExitDialogClassComeFromTheSettings) {
    testing::TestGame game({}, packageSettings());
    auto& android = game.engine().service<AndroidBridge>();
    EXPECT_EQ(android.packageId(), "com.example.robots");
    EXPECT_EQ(android.exitDialogClass(), "com.example.exit.Dialog");

    // A second game without these settings shows the fallback for the dialog class.
    testing::TestGame plain;
    EXPECT_EQ(plain.engine().service<AndroidBridge>().exitDialogClass(),
              AndroidBridge::kDefaultExitDialogClass);
}

TEST(AndroidBridgeStandIn, ShareCallsAndScreenWakeAreTraced) {
    testing::TestGame game({}, packageSettings());
    auto& android = game.engine().service<AndroidBridge>();
    ShareIntent intent;
    intent.subject = "Subject";
    intent.text = "Body text";
    intent.chooserTitle = "Pick one";
    android.share(intent);
    android.call(android.exitDialogClass(), "instance");
    android.call(android.exitDialogClass(), "CreateExitDialog");
    android.keepScreenOn();

    const auto shares = game.traced("share");
    ASSERT_EQ(shares.size(), 1u);
    // The intent sets neither action nor type; the bridge supplies both.
    EXPECT_EQ(shares[0].text("action"), "android.intent.action.SEND");
    EXPECT_EQ(shares[0].text("type"), "text/plain");
    EXPECT_EQ(shares[0].text("subject"), "Subject");
    EXPECT_EQ(shares[0].text("text"), "Body text");
    EXPECT_EQ(shares[0].text("chooser"), "Pick one");
    EXPECT_EQ(android.shareCount(), 1);

    const auto calls = game.traced("android");
    // Sharing and keeping the screen on go to channels of their own, so only the two call()
    // requests count here, in call order.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text("class"), "com.example.exit.Dialog");
    EXPECT_EQ(calls[0].text("method"), "instance");
    EXPECT_EQ(calls[1].text("method"), "CreateExitDialog");

    const auto device = game.traced("device");
    ASSERT_EQ(device.size(), 1u);
    EXPECT_EQ(device[0].text("op"), "screen_never_sleeps");
    EXPECT_TRUE(android.screenKeptOn());
}

}  // namespace
}  // namespace steelshift
