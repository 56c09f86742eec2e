#pragma once
// The command line of steelshift (`steelshift --help` prints it).

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/script.hpp"
#include "platform/core/result.hpp"
#include "platform/core/settings.hpp"

namespace steelshift::app {

/// What one run of the program was asked to do.
struct Options {
    std::vector<std::string> args;  ///< every argument, for Settings::applyArguments (--set)
    bool help = false;
    bool headless = false;
    std::string script;                  ///< --script FILE
    std::optional<Condition> until;      ///< --until EVENT
    std::optional<double> seconds;       ///< --seconds S (run clock)
    std::optional<long> frames;          ///< --frames N
    std::string trace;                   ///< --trace FILE
    std::string screenshot;              ///< --screenshot FILE
    std::optional<double> screenshotAt;  ///< --at S
    std::string dataDir;                 ///< --data-dir DIR
    bool offline = false;
    bool verbose = false;      ///< --verbose: the whole log on the terminal
    std::string platform;      ///< --platform android|desktop
    std::string settingsFile;  ///< --settings FILE
    std::string scene;         ///< --scene NAME|INDEX
    std::string record;        ///< --record FILE: the run's input, as a script that replays it
    bool quiet = false;        ///< --quiet: no progress line on the terminal
};

/// Frames in one second of a run's clock (headless runs step exactly this many).
inline constexpr double kRunFramesPerSecond = 60.0;

/// Longest run without --seconds, in run seconds: a run that waits for what never comes still ends.
inline constexpr double kDefaultRunLimit = 600.0;

/// Parses the arguments after the program name. Every mistake is one line of the failure's message.
Result<Options> parseOptions(const std::vector<std::string>& args);

/// The settings the game reads, with what their values must be. Settings files and --set are checked against
/// them: a refused value keeps the one before it, and a key neither here nor in the built-in settings file
/// is reported as unknown.
std::span<const SettingRule> knownSettings();

/// The --help text.
extern const char* const kUsage;

}  // namespace steelshift::app
