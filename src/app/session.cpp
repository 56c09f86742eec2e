#include "app/session.hpp"

#include <charconv>

#include "app/log_routing.hpp"
#include "platform/services/services.hpp"

namespace steelshift::app {

Result<int> startScene(const std::string& scene, const std::vector<SceneEntry>& scenes) {
    if (scenes.empty()) return Failure{"the build list is empty: there is no scene to start"};
    if (scene.empty()) return 0;
    std::vector<std::string> names;
    for (const auto& s : scenes) names.push_back(s.name);
    int index = -1;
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

Status checkScenes(const Options& options, const Script* script, const std::vector<SceneEntry>& scenes) {
    std::vector<std::string> errors;
    auto check = [&](const Condition& c, const std::string& where) {
        if (c.kind != Condition::Kind::Scene) return;
        if (auto index = startScene(c.value, scenes); !index)
            errors.push_back(cat(where, ": ", index.error()));
    };
    if (options.until) check(*options.until, "--until");
    if (script)
        for (const ScriptCommand& c : script->commands)
            if (c.op == ScriptOp::WaitFor) check(c.condition, cat(options.script, " line ", c.line));
    if (!errors.empty()) return Failure{join(errors, "\n")};
    return {};
}

Result<std::unique_ptr<Engine>> makeEngine(const Options& options, std::vector<SceneEntry> scenes,
                                           const std::filesystem::path& exe) {
    auto start = startScene(options.scene, scenes);
    if (!start) return Failure{start.error()};

    EngineConfig config;
    Settings bootstrap;
    bootstrap.applyArguments(options.args);
    const auto assets = Paths::defaultAssetFolder(bootstrap, exe);
    std::vector<std::string> settingsErrors;
    config.settings.loadFile(assets / "settings.ini", &settingsErrors);
    const auto playerSettings = Paths::defaultDataFolder() / "settings.ini";
    if (options.dataDir.empty() && std::filesystem::exists(playerSettings))
        config.settings.loadFile(playerSettings, &settingsErrors);
    if (!options.settingsFile.empty() && !config.settings.loadFile(options.settingsFile, &settingsErrors))
        return Failure{
            cat("cannot read --settings ", options.settingsFile, ": ", join(settingsErrors, "; "))};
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

    auto engine = std::make_unique<Engine>(std::move(config));
    routeLog(*engine, options.verbose);
    for (const auto& e : settingsErrors) engine->log().warning("settings: ", e);
    if (!options.trace.empty()) {
        std::string error;
        if (!engine->trace().open(options.trace, &error)) return Failure{cat("--trace: ", error)};
    }
    installPlatformServices(*engine);
    engine->scenes().load(start.value());
    return engine;
}

}  // namespace steelshift::app
