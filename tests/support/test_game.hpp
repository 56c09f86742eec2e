#pragma once
// The test harness: an engine with temporary folders and headless backends,
// and helpers to build small scenes, step frames or seconds, press keys and
// tilt the device. Every test makes its own; nothing is shared.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/store/store_service.hpp"
#include "support/temp_dir.hpp"

namespace steelshift::testing {

/// 60 Hz frames of `engine` until `done()` holds or `wall` of wall-clock time passes, sleeping a little
/// between frames: what a test needs while a server on 127.0.0.1 answers on the wall clock. Returns `done()`.
bool pumpFrames(Engine& engine, const std::function<bool()>& done, std::chrono::milliseconds wall);

/// Which services a TestGame installs: the whole headless platform, or none (tests of the bare core, and of
/// what a component does when its service is missing).
enum class Platform { all, none };

/// The repository's assets/ folder: what ships with the app (settings.ini, streaming assets, resources).
std::filesystem::path shippedAssets();
/// The readable sources of the shipped ad configuration (src/content/ads).
std::filesystem::path adContentSources();

/// The game as a player's device starts it: the shipped asset folder (its settings.ini read first, then
/// `settings`, settings-file text a test overrides with), the data and temp folders inside the test's
/// temporary folder, and scene 0 of the build list asked for (it loads in the first frame).
struct Shipped {
    std::filesystem::path assets = shippedAssets();
    std::string settings = {};
};

/// A headless engine for one test, with every platform service installed (installPlatformServices). Trace
/// recording is on; log lines are captured (and kept off the console below errors so test output stays
/// readable).
class TestGame {
public:
    /// An engine whose data, asset and temp folders are fresh temporary folders.
    explicit TestGame(std::vector<SceneEntry> scenes = {}, Settings settings = {},
                      Platform platform = Platform::all);
    /// The shipped game (see Shipped) with every platform service, playing `scenes` from scene 0.
    TestGame(const Shipped& shipped, std::vector<SceneEntry> scenes);
    ~TestGame();

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    Input& input() { return engine_->input(); }
    Time& time() { return engine_->time(); }
    Trace& trace() { return engine_->trace(); }
    const Trace& trace() const { return engine_->trace(); }
    /// The progress store: the real SQLite store in this test's data folder.
    ProgressStore& store() { return engine_->service<StoreService>().store(); }
    SceneManager& scenes() { return engine_->scenes(); }
    const TempDir& folder() const { return folder_; }

    /// Builds objects in one batch, so their awake calls come after all of them exist (as in a scene load).
    void build(const std::function<void(World&)>& builder);

    /// Frames of `frameSeconds` real seconds each (default 60 Hz).
    void runFrames(int frames, double frameSeconds = 1.0 / 60.0);
    /// Frames until `seconds` of real time have passed.
    void runFor(double seconds, double frameSeconds = 1.0 / 60.0);
    /// Frames until `done()` holds or `maxSeconds` of real time pass; returns whether it held.
    bool runUntil(const std::function<bool()>& done, double maxSeconds, double frameSeconds = 1.0 / 60.0);

    /// pumpFrames on this game's engine.
    bool pump(const std::function<bool()>& done, std::chrono::milliseconds wall = std::chrono::seconds(8)) {
        return pumpFrames(*engine_, done, wall);
    }

    /// Presses a key for one frame and releases it in the next.
    void tapKey(Key key);
    /// Sets the device acceleration (tilt) from the next frame on.
    void tilt(const Vec3& g) { input().setAcceleration(g); }

    /// Every log line so far, as "level: text".
    const std::vector<std::string>& logLines() const { return logLines_; }
    /// True when some log line contains `text`.
    bool logged(std::string_view text) const;
    /// Recorded trace events with this name.
    std::vector<TraceEvent> traced(std::string_view event) const { return engine_->trace().events(event); }

private:
    void open(EngineConfig config, Platform platform);

    TempDir folder_;
    std::vector<std::string> logLines_;
    std::unique_ptr<Engine> engine_;
};

/// Shared list of callback names, in the order they happened ("A.awake", "B.update" ...).
struct CallLog {
    std::vector<std::string> calls;
    /// Calls recorded since the last take(), cleared.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
    /// Calls whose text starts with `prefix`.
    std::vector<std::string> starting(std::string_view prefix) const;
    /// How many calls equal `call`.
    int count(std::string_view call) const;
};

/// A behaviour that records every lifecycle call as "<label>.<call>" into a CallLog.
class Recorder : public Behaviour {
public:
    Recorder(CallLog& log, std::string label) : log_(&log), label_(std::move(label)) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onGui() override { note("onGui"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    const std::string& label() const { return label_; }

protected:
    void note(std::string_view call) { log_->calls.push_back(label_ + "." + std::string(call)); }

private:
    CallLog* log_;
    std::string label_;
};

}  // namespace steelshift::testing
