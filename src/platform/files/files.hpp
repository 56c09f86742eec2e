#pragma once
// The game's files: the app's asset folder (streaming assets, text resources) and the per-user data folder
// (caches such as downloaded icons).
//
//   paths.assets / "StreamingAssets"   files shipped with the app, listed and read whole
//   paths.assets / "Resources"         named text resources: NAME.txt, else NAME.xml
//   paths.data                         writable; every write is atomic (temp file, fsync, rename)
//
// Names that come from remote data (package ids, icon file names) only reach the data folder through the
// helpers that take a name, and those check it with isSafeFileName first. Main thread; nothing here is
// asynchronous (files are small and local).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/paths.hpp"
#include "platform/core/result.hpp"

namespace steelshift {

/// Longest name isSafeFileName accepts, in bytes.
inline constexpr std::size_t kMaxSafeFileNameLength = 128;
/// Read limit of the helpers when the caller gives none: 16 MiB.
inline constexpr std::size_t kDefaultReadLimit = std::size_t{16} << 20;
/// Read limit of text resources: 1 MiB (they are configuration documents).
inline constexpr std::size_t kResourceReadLimit = std::size_t{1} << 20;

/// True for a plain file name: 1 to kMaxSafeFileNameLength letters (ASCII), digits, '_', '-' and '.', never
/// "." or ".." and never containing "..". Anything taken from remote data passes this before use.
bool isSafeFileName(std::string_view name);

/// The streaming-assets folder: paths.assets / "StreamingAssets".
std::filesystem::path streamingAssetsFolder(const Paths& paths);
/// The text-resource folder: paths.assets / "Resources".
std::filesystem::path resourcesFolder(const Paths& paths);

/// True when `path` names an existing regular file (symlinks followed).
bool fileExists(const std::filesystem::path& path);
/// The whole file as bytes in a string; refused when it is larger than `limit` bytes, missing or unreadable.
Result<std::string> readWholeFile(const std::filesystem::path& path, std::size_t limit = kDefaultReadLimit);
/// Replaces `path` with `bytes` atomically: a temporary file in the same folder is written, flushed to disk
/// and renamed over it, so a reader sees the old content or the new, never a mix. The folder must exist.
Status writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);
Status writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
/// Names of the regular files in `folder` (not sub-folders), sorted by byte order so runs are repeatable.
Result<std::vector<std::string>> listFileNames(const std::filesystem::path& folder);

/// A text resource by name: Resources/NAME.txt, else Resources/NAME.xml (the bare NAME is never tried, so
/// "com.pux.robot" finds "com.pux.robot.txt"). NAME must pass isSafeFileName; at most kResourceReadLimit
/// bytes.
Result<std::string> loadTextResource(const Paths& paths, std::string_view name);

/// True when the data folder holds a regular file `name`; false for unsafe names.
bool dataFileExists(const Paths& paths, std::string_view name);
/// Reads data-folder file `name` (checked with isSafeFileName) whole, up to `limit` bytes.
Result<std::string> readDataFile(const Paths& paths, std::string_view name,
                                 std::size_t limit = kDefaultReadLimit);
/// Writes data-folder file `name` (checked with isSafeFileName) atomically; makes the data folder if needed.
Status writeDataFile(const Paths& paths, std::string_view name, std::string_view bytes);
Status writeDataFile(const Paths& paths, std::string_view name, std::span<const std::uint8_t> bytes);

}  // namespace steelshift
