/*
 * Records each session start and event as a trace entry and a line in analytics.log, with event
 * names also kept in memory. Both public calls finish in append(), so a failure to open the file
 * costs only the log line.
 */
#include "platform/bridge/analytics.hpp"

#include <fstream>

namespace steelshift {

void Analytics::startSession(std::string_view key) {
    sessionStarted_ = true;
    engine_.trace().emit("analytics", {{"op", "session"}, {"key", key}});
    append(std::string("session ") + std::string(key));
}

void Analytics::logEvent(std::string_view name) {
    events_.emplace_back(name);
    engine_.trace().emit("analytics", {{"op", "log"}, {"name", name}});
    append(std::string("event ") + std::string(name));
}

void Analytics::append(std::string_view line) {
    // Without a data folder (a bare engine) the trace is the only record.
    const auto& folder = engine_.paths().data;
    if (folder.empty()) return;
    std::ofstream file(folder / "analytics.log", std::ios::app);
    if (!file) {
        engine_.log().debug("analytics: cannot append to ", (folder / "analytics.log").string(),
                            "; the event is only traced");
        return;
    }
    file << engine_.time().frame() << ' ' << line << '\n';
}

}  // namespace steelshift
