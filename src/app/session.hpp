#pragma once
// One run's engine, made the same way for the window and for headless runs: settings (built-in file, the
// player's own, --settings, --set, then the flags), folders, the platform services, the trace, and the
// start scene asked for. Only the audio backend and the screen size differ afterwards.

#include <filesystem>
#include <memory>
#include <vector>

#include "app/options.hpp"
#include "platform/core/engine.hpp"

namespace steelshift::app {

/// Makes the engine of a run over `scenes` and asks for its start scene (--scene, else 0). Fails with a
/// message naming the fix (an unknown scene, an unwritable trace file ...). `exe` finds the asset folder.
Result<std::unique_ptr<Engine>> makeEngine(const Options& options, std::vector<SceneEntry> scenes,
                                           const std::filesystem::path& exe);

/// Checks the scenes that --until and the script's wait-for lines name against the build list, so a typo is
/// refused before the run starts ("script.txt:4: scene 'MainMenu' is not in the build list; known: ...").
Status checkScenes(const Options& options, const Script* script, const std::vector<SceneEntry>& scenes);

/// The check loadScript runs on every command and header line: a wait-for or `run scene` scene that is not
/// in `scenes` is refused on its line, among the other mistakes of the script.
ScriptCheck sceneCheck(const std::vector<SceneEntry>& scenes);

/// Refuses a file the run would write (`what`: "--trace", "--screenshot" ...) when it is the progress store
/// of `dataFolder` or one of its companions (-wal, -shm, -journal): writing there wipes saved progress.
Status refuseStoreFile(const std::filesystem::path& file, std::string_view what,
                       const std::filesystem::path& dataFolder);

/// The command line with a recording's header folded in: its start scene, platform and window size where the
/// command line names none, offline when it was, and its settings ahead of the command line's own --set.
Options withRunHeader(Options options, const RunHeader& header);

/// The header's parts that live in the engine rather than its settings (the window's mouse as a finger, web
/// replies held for the frames the recording gives them).
void applyRunHeader(Engine& engine, const RunHeader& header);

/// The build index of --scene (a name or an index) in `scenes`, or a failure listing the known names.
Result<int> startScene(const std::string& scene, const std::vector<SceneEntry>& scenes);

}  // namespace steelshift::app
