/*
 * Sets up a headless engine over a temporary folder and drives it tick by tick for a test. Both
 * constructors gather their arguments into an EngineConfig through makeConfig and pass it to open,
 * which creates the engine, hooks up log capture and trace recording, and installs the services if
 * asked. The run helpers then measure engine time, while pumpFrames measures the wall clock.
 */
#include "support/test_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "platform/services/services.hpp"

namespace steelshift::testing {

namespace {

EngineConfig makeConfig(const TempDir& folder, std::vector<SceneEntry> scenes, Settings settings,
                        std::filesystem::path assets) {
    EngineConfig config;
    config.paths.data = folder.path() / "data";
    config.paths.assets = std::move(assets);
    config.paths.temp = folder.path() / "temp";
    // create_directories accepts a folder that already exists, so the shipped assets path can go
    // through the same loop as the fresh ones.
    for (const auto& p : {config.paths.data, config.paths.assets, config.paths.temp})
        std::filesystem::create_directories(p);
    config.settings = std::move(settings);
    config.scenes = std::move(scenes);
    return config;
}

}  // namespace

std::filesystem::path shippedAssets() {
    return STEELSHIFT_ASSETS_DIR;
}

std::filesystem::path adContentSources() {
    return STEELSHIFT_AD_CONTENT_DIR;
}

bool pumpFrames(Engine& engine, const std::function<bool()>& done, std::chrono::milliseconds wall) {
    const auto deadline = std::chrono::steady_clock::now() + wall;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        // Each pass is 1/60 s for the engine but sleeps only about 1 ms, so engine time can run
        // well ahead of the wall clock.
        engine.tick(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, because the last tick before the deadline may have made it true.
    return done();
}

TestGame::TestGame(std::vector<SceneEntry> scenes, Settings settings, Platform platform) {
    open(makeConfig(folder_, std::move(scenes), std::move(settings), folder_.path() / "assets"), platform);
}

TestGame::TestGame(const Shipped& shipped, std::vector<SceneEntry> scenes) {
    Settings settings;
    // A constructor cannot use ASSERT, which returns from the function, so a missing file is
    // recorded as a failure and the set-up goes on.
    EXPECT_TRUE(settings.loadFile(shipped.assets / "settings.ini"))
        << "no settings.ini in " << shipped.assets;
    if (!shipped.settings.empty()) settings.loadText(shipped.settings, "test");
    open(makeConfig(folder_, std::move(scenes), std::move(settings), shipped.assets), Platform::all);
    engine_->scenes().load(0);
}

void TestGame::open(EngineConfig config, Platform platform) {
    engine_ = std::make_unique<Engine>(std::move(config));
    engine_->log().setConsoleLevel(LogLevel::Error);
    engine_->log().addSink([this](LogLevel level, std::string_view text) {
        logLines_.push_back(std::string(toString(level)) + ": " + std::string(text));
    });
    engine_->trace().setRecording(true);
    if (platform == Platform::all) installPlatformServices(*engine_);
}

TestGame::~TestGame() {
    // The log sink holds `this` and appends to logLines_, so the engine goes first, while that
    // list and the folder still exist.
    engine_.reset();
}

void TestGame::build(const std::function<void(World&)>& builder) {
    world().beginBuild();
    builder(world());
    world().endBuild();
}

void TestGame::runFrames(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) engine_->tick(frameSeconds);
}

void TestGame::runFor(double seconds, double frameSeconds) {
    // The slack absorbs rounding: sixty frames of 1/60 s may add up to just under 1 s, which would
    // otherwise cost a 61st frame.
    const double end = time().realNow() + seconds - 1e-9;
    while (time().realNow() < end) engine_->tick(frameSeconds);
}

bool TestGame::runUntil(const std::function<bool()>& done, double maxSeconds, double frameSeconds) {
    const double end = time().realNow() + maxSeconds;
    // The condition is tested before the time, so one that comes true on the last frame still
    // counts.
    while (!done()) {
        if (time().realNow() >= end) return false;
        engine_->tick(frameSeconds);
    }
    return true;
}

void TestGame::tapKey(Key key) {
    input().pressKey(key);
    runFrames(1);
    input().releaseKey(key);
    runFrames(1);
}

bool TestGame::logged(std::string_view text) const {
    return std::any_of(logLines_.begin(), logLines_.end(),
                       [text](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::vector<std::string> CallLog::starting(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.starts_with(prefix)) out.push_back(c);
    return out;
}

int CallLog::count(std::string_view call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace steelshift::testing
