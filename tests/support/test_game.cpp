#include "support/test_game.hpp"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "platform/services/services.hpp"

namespace steelshift::testing {

namespace {

EngineConfig makeConfig(const TempDir& folder, std::vector<SceneEntry> scenes, Settings settings) {
    EngineConfig config;
    config.paths.data = folder.path() / "data";
    config.paths.assets = folder.path() / "assets";
    config.paths.temp = folder.path() / "temp";
    for (const auto& p : {config.paths.data, config.paths.assets, config.paths.temp})
        std::filesystem::create_directories(p);
    config.settings = std::move(settings);
    config.scenes = std::move(scenes);
    return config;
}

}  // namespace

bool pumpFrames(Engine& engine, const std::function<bool()>& done, std::chrono::milliseconds wall) {
    const auto deadline = std::chrono::steady_clock::now() + wall;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        engine.tick(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

TestGame::TestGame(std::vector<SceneEntry> scenes, Settings settings, Platform platform)
    : engine_(std::make_unique<Engine>(makeConfig(folder_, std::move(scenes), std::move(settings)))) {
    engine_->log().setConsoleLevel(LogLevel::Error);
    engine_->log().addSink([this](LogLevel level, std::string_view text) {
        logLines_.push_back(std::string(toString(level)) + ": " + std::string(text));
    });
    engine_->trace().setRecording(true);
    if (platform == Platform::all) installPlatformServices(*engine_);
}

TestGame::~TestGame() {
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
    const double end = time().realNow() + seconds - 1e-9;
    while (time().realNow() < end) engine_->tick(frameSeconds);
}

bool TestGame::runUntil(const std::function<bool()>& done, double maxSeconds, double frameSeconds) {
    const double end = time().realNow() + maxSeconds;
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
