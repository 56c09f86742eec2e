#pragma once
// The engine log: plain-text lines with a level, fanned out to sinks (the
// console, a file, the trace, a test's capture).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/text.hpp"

namespace steelshift {

/// Severity of a log line, lowest first.
enum class LogLevel : std::uint8_t { Debug, Info, Warning, Error };

/// "debug", "info", "warning" or "error".
std::string_view toString(LogLevel level);

/// Receives every line of the log; owned by the Log once added.
using LogSink = std::function<void(LogLevel, std::string_view)>;

/// Fan-out of log lines. Main thread only.
class Log {
public:
    /// Adds a sink that sees every line from now on; returns its id for removeSink.
    int addSink(LogSink sink);
    /// Removes a sink added earlier (unknown ids are ignored).
    void removeSink(int id);
    /// Lines at or above `level` also go to standard error (default Info; set Error to silence).
    void setConsoleLevel(LogLevel level) { consoleLevel_ = level; }
    LogLevel consoleLevel() const { return consoleLevel_; }

    /// Writes one line to every sink.
    void write(LogLevel level, std::string_view text);

    /// Shorthands; arguments are concatenated (see cat()).
    template <class... A>
    void debug(const A&... a) {
        write(LogLevel::Debug, cat(a...));
    }
    template <class... A>
    void info(const A&... a) {
        write(LogLevel::Info, cat(a...));
    }
    template <class... A>
    void warning(const A&... a) {
        write(LogLevel::Warning, cat(a...));
    }
    template <class... A>
    void error(const A&... a) {
        write(LogLevel::Error, cat(a...));
    }

private:
    struct Entry {
        int id;
        LogSink sink;
    };
    std::vector<Entry> sinks_;
    int nextId_ = 1;
    LogLevel consoleLevel_ = LogLevel::Info;
    bool writing_ = false;  // a sink that logs must not recurse forever
};

}  // namespace steelshift
