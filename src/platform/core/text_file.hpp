#pragma once
// Reading a text input that someone named on a command line or in a setting (a run script, a settings file,
// a document for a tool). Such a name may point at anything: a folder, a device that never ends, a file of
// gigabytes. Only a regular file no larger than the caller's limit is read.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/result.hpp"

namespace steelshift {

/// The whole of `file`, or a failure "cannot read the WHAT 'FILE': why" when it is missing, a folder or
/// another non-regular file (a device, a pipe), unreadable, or larger than `limit` bytes.
Result<std::string> readTextInput(const std::filesystem::path& file, std::string_view what, std::size_t limit);

/// "512 KiB", "1 MiB": a limit as people read it.
std::string describeBytes(std::size_t bytes);

}  // namespace steelshift
