// steelshift: the program a player runs.
//
// The window front end is not built yet, so every run is headless: the same
// engine and frame order, at fixed 60 Hz frames as fast as the CPU allows.
// Until the game's own scenes arrive it plays a small demo yard.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"

namespace steelshift {
namespace {

// A beacon on the demo yard: blinks on a timed sequence.
class Beacon : public Behaviour {
public:
    float period = 0.5f;
    int blinks = 0;

    void start() override { startSequence("Blink", Blink()); }

    Sequence Blink() {
        while (true) {
            co_await seconds(period);
            ++blinks;
            gameObject().transform().setLocalScale(Vec3(blinks % 2 ? 1.2f : 1.0f));
        }
    }
};

// A crate that turns every frame.
class Spinner : public Behaviour {
public:
    float degreesPerSecond = 90.0f;
    void update() override { transform().rotate({0.0f, degreesPerSecond * time().frameTime(), 0.0f}); }
};

// Leaves for the next demo scene after a while, then quits from the last one.
class DemoDirector : public Behaviour {
public:
    float stay = 3.0f;
    void start() override { startSequence("Leave", Leave()); }

    Sequence Leave() {
        co_await seconds(stay);
        const int next = scenes().activeIndex() + 1;
        if (next < scenes().count()) {
            log().info("demo: leaving '", scenes().activeName(), "' for '", scenes().nameAt(next), "'");
            scenes().load(next);
        } else {
            log().info("demo: the tour is over");
            scenes().quit();
        }
    }
};

std::vector<SceneEntry> demoScenes() {
    return {
        {"DemoYard",
         [](World& w) {
             w.object("Main Camera").tag("MainCamera").at({0, 3, -8});
             w.object("Beacon").at({0, 4, 0}).add<Beacon>();
             w.object("Crate").at({2, 0.5f, 0}).add<Spinner>();
             w.object("Director").add<DemoDirector>();
         }},
        {"DemoStreet",
         [](World& w) {
             w.object("Main Camera").tag("MainCamera").at({0, 3, -8});
             w.object("Car").tag("Player").add<Spinner>();
             w.object("Director").with<DemoDirector>([](DemoDirector& d) { d.stay = 2.0f; });
         }},
    };
}

struct Options {
    std::vector<std::string> args;
    std::string trace;
    std::string settingsFile;
    bool offline = false;
    std::string platform;
    long frames = -1;  // until quit
    bool help = false;
};

Options parse(int argc, char** argv, std::vector<std::string>& errors) {
    Options o;
    for (int i = 1; i < argc; ++i) o.args.emplace_back(argv[i]);
    for (std::size_t i = 0; i < o.args.size(); ++i) {
        const std::string& a = o.args[i];
        auto value = [&]() -> std::string {
            if (i + 1 < o.args.size()) return o.args[++i];
            errors.push_back(a + " needs a value");
            return {};
        };
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--headless")
            continue;  // every run is headless until the window front end exists
        else if (a == "--trace")
            o.trace = value();
        else if (a == "--settings")
            o.settingsFile = value();
        else if (a == "--offline")
            o.offline = true;
        else if (a == "--platform") {
            o.platform = value();
            if (o.platform != "android" && o.platform != "desktop") {
                errors.push_back("--platform expects android or desktop, got '" + o.platform + "'");
            }
        } else if (a == "--set")
            ++i;  // applied by Settings::applyArguments
        else if (a.starts_with("--set="))
            continue;
        else if (a == "--frames") {
            const std::string v = value();
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), o.frames);
            if (ec != std::errc{} || end != v.data() + v.size() || o.frames < 0) {
                errors.push_back("--frames expects a whole number of frames, got '" + v + "'");
            }
        } else {
            errors.push_back("unknown option '" + a + "' (try --help)");
        }
    }
    return o;
}

constexpr const char* kUsage =
    "usage: steelshift [--headless] [--frames N] [--trace FILE] [--settings FILE] [--set key=value]...\n"
    "                  [--offline] [--platform android|desktop]\n"
    "  --frames N      stop after N frames (default: when the game quits)\n"
    "  --trace FILE    write the run's events as JSON lines to FILE\n"
    "  --settings FILE read settings from FILE after the built-in and the player's own\n"
    "  --set key=value override one setting\n"
    "  --offline       run as if the device had no network\n"
    "  --platform P    android (the shipped game, default) or desktop: which branch platform-dependent\n"
    "                  behaviours take\n";

}  // namespace
}  // namespace steelshift

int main(int argc, char** argv) {
    using namespace steelshift;
    std::vector<std::string> errors;
    const Options options = parse(argc, argv, errors);
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!errors.empty()) {
        for (const auto& e : errors) std::fprintf(stderr, "steelshift: %s\n", e.c_str());
        std::fputs(kUsage, stderr);
        return 2;
    }

    // Settings: the built-in file, then the player's own, then the command line.
    EngineConfig config;
    const std::filesystem::path exe = argc > 0 ? argv[0] : "steelshift";
    Settings bootstrap;
    bootstrap.applyArguments(options.args);
    const auto assets = Paths::defaultAssetFolder(bootstrap, exe);
    std::vector<std::string> settingsErrors;
    config.settings.loadFile(assets / "settings.ini", &settingsErrors);
    const auto playerSettings = Paths::defaultDataFolder() / "settings.ini";
    if (std::filesystem::exists(playerSettings)) config.settings.loadFile(playerSettings, &settingsErrors);
    if (!options.settingsFile.empty()) config.settings.loadFile(options.settingsFile, &settingsErrors);
    config.settings.applyArguments(options.args, &settingsErrors);
    if (options.offline) config.settings.set("net.offline", "true");
    if (!options.platform.empty()) config.settings.set("game.platform", options.platform);
    config.paths = Paths::forRun(config.settings, exe);
    config.scenes = demoScenes();

    Engine engine(std::move(config));
    const std::string console = engine.settings().getString("log.console", "info");
    engine.log().setConsoleLevel(console == "debug"     ? LogLevel::Debug
                                 : console == "warning" ? LogLevel::Warning
                                 : console == "error"   ? LogLevel::Error
                                                        : LogLevel::Info);
    for (const auto& e : settingsErrors) engine.log().warning("settings: ", e);
    installPlatformServices(engine);
    if (!options.trace.empty()) {
        std::string error;
        if (!engine.trace().open(options.trace, &error)) engine.log().error(error);
    }

    engine.log().info("steelshift: no window front end yet; running the headless demo (",
                      engine.scenes().count(), " scenes) at 60 Hz");
    engine.scenes().load(0);
    long frame = 0;
    while (!engine.quitRequested() && (options.frames < 0 || frame < options.frames)) {
        engine.tick(1.0 / 60.0);
        ++frame;
    }
    engine.log().info("steelshift: stopped after ", frame, " frames, ", engine.time().now(),
                      " s of game time");
    engine.shutdown();
    return 0;
}
