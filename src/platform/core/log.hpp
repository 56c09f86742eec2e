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

/// Severity of a log line, lowest first. `Off` is only a threshold: no line is written at it.
enum class LogLevel : std::uint8_t { Debug, Info, Warning, Error, Off };

/// "debug", "info", "warning", "error" or "off".
std::string_view toString(LogLevel level);

/// Receives every line of the log; owned by the Log once added.
using LogSink = std::function<void(LogLevel, std::string_view)>;

/// Fan-out of log lines. Main thread only.
///
/// A line nobody would see costs one comparison: the shorthands check wants() before they format, so a
/// behaviour may write a debug line every frame and pay nothing while debug lines are off (the console
/// below Debug and no sink asking for them).
class Log {
public:
    /// Adds a sink that sees every line at or above `lowest` from now on; returns its id for removeSink.
    int addSink(LogSink sink, LogLevel lowest = LogLevel::Debug);
    /// Removes a sink added earlier (unknown ids are ignored).
    void removeSink(int id);
    /// Changes the lowest level a sink sees (Off parks it); unknown ids are ignored.
    void setSinkLevel(int id, LogLevel lowest);
    /// Lines at or above `level` also go to standard error (default Info; Off silences it).
    void setConsoleLevel(LogLevel level) {
        consoleLevel_ = level;
        refreshLowest();
    }
    LogLevel consoleLevel() const { return consoleLevel_; }
    /// True when a line at `level` reaches the console or a sink.
    bool wants(LogLevel level) const { return level >= lowest_; }

    /// Writes one line to the console and every sink that wants its level.
    void write(LogLevel level, std::string_view text);

    /// Shorthands; arguments are concatenated (see cat()), and only when the line is wanted.
    template <class... A>
    void debug(const A&... a) {
        if (wants(LogLevel::Debug)) write(LogLevel::Debug, cat(a...));
    }
    template <class... A>
    void info(const A&... a) {
        if (wants(LogLevel::Info)) write(LogLevel::Info, cat(a...));
    }
    template <class... A>
    void warning(const A&... a) {
        if (wants(LogLevel::Warning)) write(LogLevel::Warning, cat(a...));
    }
    template <class... A>
    void error(const A&... a) {
        if (wants(LogLevel::Error)) write(LogLevel::Error, cat(a...));
    }

private:
    struct Entry {
        int id;
        LogSink sink;
        LogLevel lowest;
    };
    void refreshLowest();

    std::vector<Entry> sinks_;
    int nextId_ = 1;
    LogLevel consoleLevel_ = LogLevel::Info;
    LogLevel lowest_ = LogLevel::Info;  // the lowest level the console or any sink wants
    bool writing_ = false;              // a sink that logs must not recurse forever
};

}  // namespace steelshift
