#pragma once
// steelshift-config: enciphers and deciphers the game's local ad configuration file for content authors.
//   steelshift-config encipher | decipher [--pass-phrase-file F] IN OUT
// The pass phrase comes from a file or from the environment variable STEELSHIFT_CONFIG_PASS_PHRASE, never
// from the command line (where every other user of the machine could read it), and is never printed.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace steelshift {

/// Exit codes of the tool.
enum ConfigToolExit : int {
    kConfigToolOk = 0,
    kConfigToolFailed = 1,  // the input could not be enciphered or deciphered, or OUT could not be written
    kConfigToolUsage = 2,   // the command line is wrong: bad options (the usage is printed), an IN or pass
                            // phrase file that cannot be read (missing, a folder, too large), an OUT that is
                            // a symbolic link or not a regular file
};

/// Reads an environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

/// The environment variable holding the pass phrase when no file is given.
inline constexpr const char* kPassPhraseVariable = "STEELSHIFT_CONFIG_PASS_PHRASE";

/// Runs one command line (`args` without the program name). Messages go to `err`; returns a ConfigToolExit.
int runConfigTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const EnvironmentLookup& environment);

}  // namespace steelshift
