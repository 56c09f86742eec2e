/*
 * Turns command-line options, with a recording's header folded in when there is one, into an
 * engine ready for its first frame. startScene is the one place where scene text becomes a build
 * index; makeEngine, checkScenes and sceneCheck share it, so their refusals read alike. makeEngine
 * layers the settings, builds the engine, keeps output files off the progress store, then opens
 * the trace, installs services and loads the scene. A header is used in two steps: withRunHeader
 * has to change the options before makeEngine reads them, while applyRunHeader needs the finished
 * engine.
 */
#include "app/session.hpp"

#include <algorithm>
#include <charconv>

#include "app/key_map.hpp"
#include "app/log_routing.hpp"
#include "app/script_player.hpp"
#include "platform/net/net.hpp"
#include "platform/services/services.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift::app {

Result<int> startScene(const std::string& scene, const std::vector<SceneEntry>& scenes) {
    if (scenes.empty()) return Failure{"the build list is empty: there is no scene to start"};
    if (scene.empty()) return 0;
    std::vector<std::string> names;
    for (const auto& s : scenes) names.push_back(s.name);
    int index = -1;
    // The whole text must parse to count as an index. With three scenes, "2" gives 2, "3" and "-1"
    // are refused as outside 0..2, and "2b" goes on to the name search. A scene named with digits
    // alone is therefore read as an index.
    auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (ec == std::errc{} && end == scene.data() + scene.size()) {
        if (index >= 0 && index < static_cast<int>(scenes.size())) return index;
        return Failure{cat("scene ", scene, " is outside the build list (0..", scenes.size() - 1,
                           "); known: ", join(names, ", "))};
    }
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == scene) return static_cast<int>(i);
    return Failure{cat("scene '", scene, "' is not in the build list; known: ", join(names, ", "))};
}

Options withRunHeader(Options options, const RunHeader& header) {
    if (options.scene.empty()) options.scene = header.scene;
    if (options.platform.empty()) options.platform = header.platform;
    // The header can switch offline on but not off; a missing value counts as false.
    if (header.offline.value_or(false)) options.offline = true;
    std::vector<std::string> sets;
    auto set = [&](const std::string& key, const std::string& value) {
        sets.push_back("--set");
        sets.push_back(cat(key, "=", value));
    };
    if (header.window) {
        set("window.width", cat(header.window->first));
        set("window.height", cat(header.window->second));
    }
    for (const auto& [key, value] : header.settings) set(key, value);
    // The recorded entries go in front, so the command line's own are applied after them. A
    // recorded 800 x 600 window becomes --set window.width=800 --set window.height=600.
    options.args.insert(options.args.begin(), sets.begin(), sets.end());
    return options;
}

void applyRunHeader(Engine& engine, const RunHeader& header) {
    if (header.repliesHeld)
        if (Net* net = engine.findService<Net>()) net->holdReplies(true);
    // An absent value leaves the pointer as it is. Window::open turns mirroring on, so a recorded
    // false lasts only when this runs after it.
    if (!header.mouseIsTouch) return;
    if (Ui* ui = engine.findService<Ui>()) ui->setPointerMirrorsTouch(*header.mouseIsTouch);
}

Status checkScenes(const Options& options, const Script* script, const std::vector<SceneEntry>& scenes) {
    std::vector<std::string> errors;
    // Gathers failures instead of stopping at the first, so one attempt lists each unknown scene
    // with its place.
    auto check = [&](const Condition& c, const std::string& where) {
        if (c.kind != Condition::Kind::Scene) return;
        if (auto index = startScene(c.value, scenes); !index)
            errors.push_back(cat(where, ": ", index.error()));
    };
    if (options.until) check(*options.until, "--until");
    if (script)
        for (const ScriptCommand& c : script->commands)
            if (c.op == ScriptOp::WaitFor) check(script->condition(c), cat(options.script, ":", c.line));
    if (!errors.empty()) return Failure{join(errors, "\n")};
    return {};
}

ScriptCheck sceneCheck(const std::vector<SceneEntry>& scenes) {
    // Holds the list by reference, and the returned check carries that reference along, so
    // `scenes` must outlive the check. An empty string means the scene is accepted.
    auto known = [&scenes](const std::string& scene) -> std::string {
        auto index = startScene(scene, scenes);
        return index ? std::string() : index.error();
    };
    return {[known](const ScriptCommand& c, const Script& script) -> std::string {
                if (c.op != ScriptOp::WaitFor) return {};
                const Condition& event = script.condition(c);
                return event.kind == Condition::Kind::Scene ? known(event.value) : std::string();
            },
            known};
}

Status refuseStoreFile(const std::filesystem::path& file, std::string_view what,
                       const std::filesystem::path& dataFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Links and ".." are resolved in the part of the path that exists, so another spelling of the
    // store's path still matches.
    const fs::path target = fs::weakly_canonical(fs::absolute(file, ec), ec);
    const fs::path store = fs::weakly_canonical(fs::absolute(dataFolder, ec), ec) / ProgressStore::kFileName;
    for (std::string_view suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path companion = store;
        companion += suffix;
        std::error_code differ;
        // equivalent() also sees through hard links; a file that does not exist yet compares by name.
        if (target == companion || fs::equivalent(target, companion, differ))
            return Failure{cat(what, " ", file.string(), ": that is the progress store '", companion.string(),
                               "'; writing there would wipe the saved progress. Pick another file.")};
    }
    return {};
}

Result<std::unique_ptr<Engine>> makeEngine(const Options& options, std::vector<SceneEntry> scenes,
                                           const std::filesystem::path& exe) {
    // Resolved before `scenes` is moved away and before any folder is made, so a mistyped scene
    // leaves nothing behind.
    auto start = startScene(options.scene, scenes);
    if (!start) return Failure{start.error()};

    EngineConfig config;
    Settings bootstrap;
    // A throwaway pass over the arguments: the asset folder must be known before its settings.ini
    // can be read. The same arguments are applied again after the files.
    bootstrap.applyArguments(options.args);
    const auto assets = Paths::defaultAssetFolder(bootstrap, exe);
    std::vector<std::string> settingsErrors;
    // The built-in file says which keys exist; what comes after it is checked against that and the rules.
    config.settings.setRules(knownSettings(), false);
    config.settings.loadFile(assets / "settings.ini", &settingsErrors);
    config.settings.setRules(knownSettings(), true);
    const auto playerSettings = Paths::defaultDataFolder() / "settings.ini";
    if (options.dataDir.empty() && std::filesystem::exists(playerSettings))
        config.settings.loadFile(playerSettings, &settingsErrors);
    if (!options.settingsFile.empty()) {
        std::vector<std::string> fileErrors;
        // A file asked for by name must load, or the run stops. Problems in the other sources are
        // gathered and become warnings once the engine has a log.
        if (!config.settings.loadFile(options.settingsFile, &fileErrors))
            return Failure{cat("--settings: ", join(fileErrors, "; "))};
        settingsErrors.insert(settingsErrors.end(), fileErrors.begin(), fileErrors.end());
    }
    config.settings.applyArguments(options.args, &settingsErrors);
    if (options.offline) config.settings.set("net.offline", "true");
    if (!options.platform.empty()) config.settings.set("game.platform", options.platform);
    if (!options.dataDir.empty())
        config.settings.set("paths.data", std::filesystem::absolute(options.dataDir).string());
    config.paths = Paths::forRun(config.settings, exe);
    std::error_code ignored;
    for (const auto& p : {config.paths.data, config.paths.temp})
        std::filesystem::create_directories(p, ignored);
    config.scenes = std::move(scenes);

    // `config` is moved from here, so settings and paths are read through the engine below.
    auto engine = std::make_unique<Engine>(std::move(config));
    routeLog(*engine, options.verbose);
    for (const auto& e : settingsErrors) engine->log().warning("settings: ", e);
    // Has to come before the trace is opened, since opening it could already overwrite the store.
    for (const auto& [file, what] :
         {std::pair{&options.trace, "--trace"}, std::pair{&options.screenshot, "--screenshot"},
          std::pair{&options.record, "--record"}})
        if (!file->empty())
            if (Status s = refuseStoreFile(*file, what, engine->paths().data); !s) return Failure{s.error()};
    if (!options.trace.empty()) {
        std::string error;
        if (!engine->trace().open(options.trace, &error)) return Failure{cat("--trace: ", error)};
    }
    installPlatformServices(*engine);
    // Keys hold the virtual buttons the player's key map says, headless as in the window, so a recorded key
    // presses in a replay what it pressed when it was played (the window reports the map's bad entries).
    KeyMap::fromSettings(engine->settings()).install(engine->input());
    // The first frame lays out for the run's screen, as every later one does (a window sets its own).
    setScreenSize(*engine, Vec2(std::max(1, engine->settings().getInt("window.width", 1280)),
                                std::max(1, engine->settings().getInt("window.height", 720))));
    engine->scenes().load(start.value());
    return engine;
}

}  // namespace steelshift::app
