#pragma once
// The analytics client stand-in: start a session with a key, log named events. Nothing leaves the machine;
// each call is a trace event
//   {"event":"analytics","op":"session","key":"FLURRY-KEY"}
//   {"event":"analytics","op":"log","name":"Game started"}
// and a line appended to analytics.log in the data folder, so a player's run keeps its record.
//
// Install at start-up: engine.addService<Analytics>(engine). Behaviours reach it with findService, as a
// missing client only means nothing is recorded.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"

namespace steelshift {

/// The analytics service of one engine. Owned by the engine; main thread only.
class Analytics : public EngineSystem {
public:
    /// Writes beside the engine's data folder; the engine outlives the service.
    explicit Analytics(Engine& engine) : engine_(engine) {}

    /// Starts a session under `key` (the configured analytics key). A second call starts a new one.
    void startSession(std::string_view key);
    /// Logs the event `name` in the current session (a session is not required: the client queues it).
    void logEvent(std::string_view name);

    /// True once a session was started.
    bool sessionStarted() const { return sessionStarted_; }
    /// Event names logged so far, oldest first.
    const std::vector<std::string>& events() const { return events_; }

private:
    void append(std::string_view line);

    Engine& engine_;
    bool sessionStarted_ = false;
    std::vector<std::string> events_;
};

}  // namespace steelshift
