#pragma once
// Where the game's files live: the asset folder shipped with the app
// (streaming assets and text resources), the per-user data folder (progress,
// caches), and a temporary folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace steelshift {

class Settings;

/// Local time as "YYYYMMDD-HHMMSS", for the names of files moved aside or backed up.
std::string fileTimestamp();

/// The folders of one run. Chosen at start-up; tests point them at temporary folders.
struct Paths {
    std::filesystem::path assets;  ///< read-only app content
    std::filesystem::path data;    ///< per-user, writable: progress store, caches, logs
    std::filesystem::path temp;    ///< scratch space

    /// The per-user data folder by the XDG convention: $XDG_DATA_HOME/steelshift, else
    /// $HOME/.local/share/steelshift; nullopt when neither gives an absolute path.
    static std::optional<std::filesystem::path> userDataFolder();
    /// The same rule on given values (empty meaning unset); relative values are ignored, as XDG asks.
    static std::optional<std::filesystem::path> dataFolderFrom(std::string_view xdgDataHome,
                                                               std::string_view home);
    /// userDataFolder(), or a folder under the temporary directory when there is no home at all.
    static std::filesystem::path defaultDataFolder();
    /// The asset folder: setting "paths.assets", else $STEELSHIFT_ASSETS, else an "assets" folder next to the
    /// executable or up to four levels above it (a build tree inside the repository).
    static std::filesystem::path defaultAssetFolder(const Settings& settings,
                                                    const std::filesystem::path& exe);
    /// Folders for a normal run: the defaults above, "paths.data" overriding the data folder.
    static Paths forRun(const Settings& settings, const std::filesystem::path& exe);
};

}  // namespace steelshift
