#pragma once
// File addresses ("file:///...") for the app's own assets. The web service reads a file address only when
// it names a regular file inside the asset folder once every symlink is resolved; anything else is refused.
// That is how start-up reads the shipped configuration from the streaming-assets folder the same way on
// every platform (on Android that folder is only reachable as an address).

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/result.hpp"

namespace steelshift {

/// The file address of an absolute path ("file:///a/b%20c"), bytes outside [A-Za-z0-9-._~/] percent-encoded.
std::string fileUrl(const std::filesystem::path& absolutePath);

/// The canonical path a file address names, when it is a regular file under `assetsRoot`. Refused: other
/// hosts than "" and "localhost", a query or fragment, ".." segments, bad escapes and NUL bytes, missing
/// files, and paths that leave the asset folder (also through a symlink). Messages name the fix.
Result<std::filesystem::path> resolveAssetFileUrl(std::string_view url,
                                                  const std::filesystem::path& assetsRoot);

}  // namespace steelshift
