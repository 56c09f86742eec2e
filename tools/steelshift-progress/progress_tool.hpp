#pragma once
// steelshift-progress: look at and repair a player's progress file from a shell.
//   steelshift-progress [--data-dir DIR] list | get KEY | set KEY (int|string) VALUE | reset
// The program's main only gathers its arguments and the default data folder; everything else is here so
// that tests can run it with their own folders and read what it prints.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace steelshift {

/// Exit codes of the tool.
enum ToolExit : int {
    kToolOk = 0,
    kToolKeyNotStored = 1,  // `get` of a key that was never written
    kToolUsage = 2,         // the command line is wrong; the usage is printed
    kToolStoreTrouble = 3,  // the progress file could not be read or written
};

/// Runs one command line (`args` without the program name) against the progress file of the data folder
/// given by --data-dir, else `defaultDataFolder`. Results go to `out`, messages to `err`; returns a ToolExit.
int runProgressTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const std::optional<std::filesystem::path>& defaultDataFolder);

}  // namespace steelshift
