#pragma once
// The trace: what a test or a reviewer should see of a run (scene loads,
// store writes, ad calls, sounds, log lines ...), one JSON object per line:
//   {"frame":N,"t":game_seconds,"event":"scene","name":"MainMenu","index":1}
// Every event is documented in docs/trace.md.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace steelshift {

class Time;

/// One field of an event while it is being emitted (views: nothing is copied unless recorded).
struct TraceField {
    std::string_view key;
    std::variant<std::int64_t, double, bool, std::string_view> value;

    TraceField(std::string_view k, std::string_view v) : key(k), value(v) {}
    TraceField(std::string_view k, const char* v) : key(k), value(std::string_view(v)) {}
    TraceField(std::string_view k, const std::string& v) : key(k), value(std::string_view(v)) {}
    TraceField(std::string_view k, bool v) : key(k), value(v) {}
    TraceField(std::string_view k, double v) : key(k), value(v) {}
    TraceField(std::string_view k, float v) : key(k), value(static_cast<double>(v)) {}
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) TraceField(std::string_view k, I v)
        : key(k), value(static_cast<std::int64_t>(v)) {}
};

/// A recorded event, as tests read it back.
struct TraceEvent {
    using Value = std::variant<std::int64_t, double, bool, std::string>;
    std::int64_t frame = 0;
    double t = 0.0;
    std::string event;
    std::vector<std::pair<std::string, Value>> fields;

    /// The field's text, or nullopt when it is missing or not text.
    std::optional<std::string> text(std::string_view key) const;
    /// The field as a number (ints and doubles), or nullopt.
    std::optional<double> number(std::string_view key) const;
    /// True when the field exists.
    bool has(std::string_view key) const;
    /// The JSON line this event is written as.
    std::string json() const;
};

/// Trace writer. Off until a file is opened or recording is switched on.
class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    /// Writes events to `file` from now on (truncated first). Returns false and leaves it closed on error.
    bool open(const std::filesystem::path& file, std::string* error = nullptr);
    /// Keeps events in memory for events() (tests).
    void setRecording(bool on);
    /// True when anything listens; callers may skip building expensive fields otherwise.
    bool enabled() const { return file_ != nullptr || recording_; }
    /// Called with enabled() whenever it changes (the engine's log sink follows it, so log lines are
    /// formatted for the trace only while one listens).
    void setEnabledHook(std::function<void(bool)> hook) { enabledHook_ = std::move(hook); }
    /// Frame number and game time stamped on every event.
    void setClock(const Time* time) { time_ = time; }

    /// Emits one event.
    void emit(std::string_view event, std::initializer_list<TraceField> fields = {});
    /// Bounds what recording holds at once. Past `events` held, an event is held only when its name is not
    /// held yet or `always` says so (the file still gets every event): whoever reads the held events still
    /// sees each name that happened and every event `always` picks, however many a frame makes. 0 holds all.
    void setRecordingLimit(std::size_t events, std::function<bool(std::string_view event)> always = {});
    /// Recorded events, oldest first (only while recording).
    const std::vector<TraceEvent>& events() const { return events_; }
    /// Recorded events with this name.
    std::vector<TraceEvent> events(std::string_view event) const;
    /// Forgets recorded events.
    void clear() {
        events_.clear();
        heldNames_.clear();
    }
    /// Hands the recorded events over and forgets them (a frame's worth, without a copy).
    std::vector<TraceEvent> takeEvents() {
        heldNames_.clear();
        return std::exchange(events_, {});
    }
    /// Pushes buffered lines to the file (the engine calls it once per frame).
    void flush();
    /// Why writing the trace file failed (a full disk ...), or empty; the first failure is kept. The file
    /// is incomplete from there on.
    const std::string& writeError() const { return writeError_; }

private:
    std::FILE* file_ = nullptr;
    bool recording_ = false;
    const Time* time_ = nullptr;
    std::vector<TraceEvent> events_;
    std::size_t limit_ = 0;
    std::function<bool(std::string_view)> always_;
    std::vector<std::string> heldNames_;  // the names among events_, once past the limit
    bool holds(std::string_view event);
    std::string line_;  // reused buffer
    std::string writeError_;
    void noteWriteError(int error);
    std::function<void(bool)> enabledHook_;
};

/// Appends `text` as a JSON string literal (quoted and escaped) to `out`.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace steelshift
