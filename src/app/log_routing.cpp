/*
 * Hooks one sink into the engine's Log for the length of a run and decides, line by line, what the
 * player's terminal and the log file get. routeLog picks the mode and installs LogRouting as an
 * engine service. The constructor sets the console level, opens the file and adds the sink, which
 * hands its lines to write. The counts that write keeps in seen_ are put at the end of the file by
 * the destructor.
 */
#include "app/log_routing.hpp"

#include <chrono>

namespace steelshift::app {

namespace {

// The whole log is wanted in the file, so the routing's own sink sees every level; the terminal is the
// Log's console, set per mode. Above Error the console prints nothing.
constexpr auto kConsoleSilent = static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1);
// Distinct lines the repeat counter remembers; beyond that new lines are written without counting.
constexpr std::size_t kMaxTracked = 4096;

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

ConsoleMode consoleModeOf(std::string_view name) {
    if (name == "debug") return ConsoleMode::Debug;
    if (name == "info") return ConsoleMode::Info;
    if (name == "warning") return ConsoleMode::Warning;
    if (name == "error") return ConsoleMode::Error;
    return ConsoleMode::Player;
}

// Info and Warning lines pass only with one of the two prefixes at their very start: a warning
// "settings: ..." is shown, an info line "offscreen: ..." is not.
bool isPlayerLine(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) return true;
    if (level == LogLevel::Debug) return false;
    return startsWith(text, "steelshift: ") || startsWith(text, "settings: ");
}

LogRouting::LogRouting(Engine& engine, std::filesystem::path file, ConsoleMode mode) : engine_(engine) {
    Log& log = engine.log();
    switch (mode) {
        case ConsoleMode::Debug:
            log.setConsoleLevel(LogLevel::Debug);
            break;
        case ConsoleMode::Info:
            log.setConsoleLevel(LogLevel::Info);
            break;
        case ConsoleMode::Warning:
            log.setConsoleLevel(LogLevel::Warning);
            break;
        case ConsoleMode::Error:
            log.setConsoleLevel(LogLevel::Error);
            break;
        // The console is silenced because the sink prints the player's lines itself; with both
        // active an error would appear twice.
        case ConsoleMode::Player:
            log.setConsoleLevel(kConsoleSilent);
            break;
    }
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    file_ = std::fopen(file.string().c_str(), "w");
    // Set only on success, which keeps file() empty otherwise and leaves the name in file for the
    // warning below.
    if (file_) path_ = std::move(file);
    const bool player = mode == ConsoleMode::Player;
    sink_ = log.addSink([this, player](LogLevel level, std::string_view text) {
        if (player && isPlayerLine(level, text)) {
            if (level == LogLevel::Error) {
                std::fprintf(stderr, "steelshift: %.*s\n", static_cast<int>(text.size()), text.data());
            } else {
                std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
            }
        }
        write(level, text);
    });
    if (!file_)
        log.warning("steelshift: cannot write the log file ", file.string(), "; the log goes nowhere");
}

// The sink is removed first, since it would otherwise write to a closed file. A line seen 25 times
// is summed up as 5 more times.
LogRouting::~LogRouting() {
    engine_.log().removeSink(sink_);
    if (!file_) return;
    for (const auto& [text, count] : seen_)
        if (count > kRepeatsWritten)
            std::fprintf(file_, "[repeats] %d more times: %s\n", count - kRepeatsWritten, text.c_str());
    std::fclose(file_);
}

void LogRouting::write(LogLevel level, std::string_view text) {
    if (level >= LogLevel::Warning) ++problems_;
    if (!file_) return;
    std::string_view note;
    // Once the map is full, only texts already in it are still counted, so its size stays bounded.
    if (seen_.size() < kMaxTracked || seen_.contains(std::string(text))) {
        // Occurrences 1 to 19 are written plain, the 20th carries the note, and from the 21st on
        // nothing is written.
        const int count = ++seen_[std::string(text)];
        if (count > kRepeatsWritten) return;
        if (count == kRepeatsWritten) note = " (from now on only counted)";
    }
    const double at = engine_.time().realNow();
    std::fprintf(file_, "%9.3f [%.*s] %.*s%.*s\n", at, static_cast<int>(toString(level).size()),
                 toString(level).data(), static_cast<int>(text.size()), text.data(),
                 static_cast<int>(note.size()), note.data());
    // Flushed so that a problem reaches the file even if the process dies soon after.
    if (level >= LogLevel::Warning) std::fflush(file_);
}

LogRouting& routeLog(Engine& engine, bool verbose) {
    const ConsoleMode mode =
        verbose ? ConsoleMode::Debug : consoleModeOf(engine.settings().getString("log.console", "player"));
    return engine.addService<LogRouting>(engine, engine.paths().data / "steelshift.log", mode);
}

}  // namespace steelshift::app
