/*
 * Sends a line to standard error and then to the sinks, each destination with its own threshold.
 * Changes to the sinks end in refreshLowest(), which keeps up to date the cached minimum that
 * wants() checks before a line is formatted.
 */
#include "platform/core/log.hpp"

#include <algorithm>
#include <cstdio>

namespace steelshift {

std::string_view toString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    return "info";
}

int Log::addSink(LogSink sink, LogLevel lowest) {
    sinks_.push_back({nextId_, std::move(sink), lowest});
    refreshLowest();
    return nextId_++;
}

void Log::removeSink(int id) {
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
    refreshLowest();
}

void Log::setSinkLevel(int id, LogLevel lowest) {
    for (auto& e : sinks_)
        if (e.id == id) e.lowest = lowest;
    refreshLowest();
}

void Log::refreshLowest() {
    lowest_ = consoleLevel_;
    // With the console at Info and one sink at Debug this gives Debug, so debug lines are
    // formatted for that sink.
    for (const auto& e : sinks_) lowest_ = std::min(lowest_, e.lowest);
}

void Log::write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Off) return;
    if (level >= consoleLevel_) {
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(toString(level).size()),
                     toString(level).data(), static_cast<int>(text.size()), text.data());
    }
    // A line logged from inside a sink may still reach the console above, but stops here before
    // any sink sees it.
    if (writing_) return;
    writing_ = true;
    for (auto& e : sinks_)
        if (level >= e.lowest) e.sink(level, text);
    writing_ = false;
}

}  // namespace steelshift
