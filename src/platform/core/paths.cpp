/*
 * Picks the folders of a run by trying sources in a fixed order: a non-empty setting, then the
 * environment, then a fallback. File system queries report through error codes instead of
 * exceptions, so a failed one leads on to the next choice. No folder is created here.
 */
#include "platform/core/paths.hpp"

#include <cstdlib>
#include <ctime>
#include <system_error>

#include "platform/core/settings.hpp"

namespace steelshift {

std::string fileTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::optional<std::filesystem::path> Paths::dataFolderFrom(std::string_view xdgDataHome, std::string_view home) {
    const std::filesystem::path xdg(xdgDataHome);
    // An empty path is not absolute, so an unset variable falls through like a relative one:
    // "data" with home "/home/u" gives /home/u/.local/share/steelshift.
    if (xdg.is_absolute()) return xdg / "steelshift";
    const std::filesystem::path homeFolder(home);
    if (homeFolder.is_absolute()) return homeFolder / ".local" / "share" / "steelshift";
    return std::nullopt;
}

std::optional<std::filesystem::path> Paths::userDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A string_view must not be built from a null pointer, so unset variables become empty text.
    return dataFolderFrom(xdg ? xdg : "", home ? home : "");
}

std::filesystem::path Paths::defaultDataFolder() {
    if (auto folder = userDataFolder()) return *folder;
    std::error_code ec;
    return std::filesystem::temp_directory_path(ec) / "steelshift-data";
}

std::filesystem::path Paths::defaultAssetFolder(const Settings& settings, const std::filesystem::path& exe) {
    if (auto fromSettings = settings.get("paths.assets"); fromSettings && !fromSettings->empty())
        return *fromSettings;
    if (const char* env = std::getenv("STEELSHIFT_ASSETS"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::weakly_canonical(exe, ec).parent_path();
    // Step 0 is the executable's own folder. For /r/build/bin/game the search tries /r/build/bin,
    // /r/build, /r and /, then stops because the root is its own parent.
    for (int up = 0; up <= 4 && !dir.empty(); ++up) {
        if (std::filesystem::is_directory(dir / "assets", ec)) return dir / "assets";
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    // Relative to the working directory, and returned without checking that it exists.
    return "assets";
}

Paths Paths::forRun(const Settings& settings, const std::filesystem::path& exe) {
    Paths p;
    p.assets = defaultAssetFolder(settings, exe);
    const auto data = settings.get("paths.data");
    p.data = data && !data->empty() ? std::filesystem::path(*data) : defaultDataFolder();
    std::error_code ec;
    p.temp = std::filesystem::temp_directory_path(ec);
    return p;
}

}  // namespace steelshift
