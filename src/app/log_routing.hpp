#pragma once
// Where a run's log lines go. Every line goes to steelshift.log in the data folder (the file is started
// afresh each run); the terminal is kept for the player: the program's own lines ("steelshift: screenshot
// written to ..."), settings the player got wrong, and errors. --verbose (log.console = debug) puts the rest
// on the terminal too.
//
// A line that repeats word for word (an ad call with no placement, once per screen) is written
// kRepeatsWritten times; after that it is only counted, and the counts close the file.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/engine.hpp"

namespace steelshift::app {

/// What reaches the terminal (the setting log.console).
enum class ConsoleMode : std::uint8_t {
    Player,   ///< "player" (default): the program's own lines, settings problems, errors
    Debug,    ///< "debug": everything
    Info,     ///< "info": info and up
    Warning,  ///< "warning": warnings and errors
    Error,    ///< "error": errors only
};

/// The mode named by `name` ("player" for anything it does not know).
ConsoleMode consoleModeOf(std::string_view name);
/// True when a line is for the player in ConsoleMode::Player.
bool isPlayerLine(LogLevel level, std::string_view text);

/// The log file and the terminal policy of one run; owned by the engine as a service, so it outlives every
/// line the run writes.
class LogRouting : public EngineSystem {
public:
    /// Lines written word for word this many times before the rest are only counted.
    static constexpr int kRepeatsWritten = 20;

    /// Opens `file` (replacing an earlier run's) and sets the terminal to `mode`. Without a writable file
    /// the log still reaches the terminal as the mode says.
    LogRouting(Engine& engine, std::filesystem::path file, ConsoleMode mode);
    ~LogRouting() override;
    LogRouting(const LogRouting&) = delete;
    LogRouting& operator=(const LogRouting&) = delete;

    /// The log file ("" when it could not be opened).
    const std::filesystem::path& file() const { return path_; }
    /// Warnings and errors written so far.
    int problems() const { return problems_; }

private:
    void write(LogLevel level, std::string_view text);

    Engine& engine_;
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    int sink_ = 0;
    int problems_ = 0;
    std::unordered_map<std::string, int> seen_;
};

/// Installs the log routing of a run into `engine`: steelshift.log in its data folder, the terminal by
/// log.console, or everything when `verbose`.
LogRouting& routeLog(Engine& engine, bool verbose);

}  // namespace steelshift::app
