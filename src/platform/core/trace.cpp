/*
 * Turns events into single-line JSON and sends them to an open file, to memory, or to both.
 * Trace::emit stamps an event with the clock's frame and game time, writes its line from a reused
 * buffer, and then, if holds() agrees, copies the borrowed views into a TraceEvent that owns its
 * text. TraceEvent::json() goes through the same append helpers, so a recorded event reads like
 * its line in the file. The list of held names is built only once the recording limit is reached
 * and describes the events held at that time, so the two are cleared together.
 */
#include "platform/core/trace.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/core/time.hpp"

namespace steelshift {

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    // The unsigned type matters: as negative chars, bytes from 0x80 up would pass the
    // control-character test below. This way UTF-8 text goes through unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                if (c < 0x20) {
                    out.append("\\u00");
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 15]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out.push_back('"');
}

namespace {

void appendNumber(std::string& out, double v) {
    // JSON has no way to write NaN or infinity, so null keeps the line parseable.
    if (!std::isfinite(v)) {
        out.append("null");
        return;
    }
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc{} ? end : buf);
}

void appendNumber(std::string& out, std::int64_t v) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc{} ? end : buf);
}

template <class V>
void appendValue(std::string& out, const V& value) {
    // Serves both field variants: the last branch takes the string_view of a TraceField and the
    // string of a TraceEvent.
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                out.append(v ? "true" : "false");
            } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>) {
                appendNumber(out, v);
            } else {
                appendJsonString(out, v);
            }
        },
        value);
}

void appendHeader(std::string& out, std::int64_t frame, double t, std::string_view event) {
    out.append("{\"frame\":");
    appendNumber(out, frame);
    out.append(",\"t\":");
    appendNumber(out, t);
    out.append(",\"event\":");
    appendJsonString(out, event);
}

}  // namespace

std::optional<std::string> TraceEvent::text(std::string_view key) const {
    for (const auto& [k, v] : fields) {
        // The first field with this key decides; a later duplicate is not looked at, even when the
        // first one is not text.
        if (k == key) {
            if (const auto* s = std::get_if<std::string>(&v)) return *s;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<double> TraceEvent::number(std::string_view key) const {
    for (const auto& [k, v] : fields) {
        if (k != key) continue;
        // Whole numbers beyond 2^53 may lose their last digits here. A bool does not count as a
        // number and ends in nullopt.
        if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
        if (const auto* d = std::get_if<double>(&v)) return *d;
        return std::nullopt;
    }
    return std::nullopt;
}

bool TraceEvent::has(std::string_view key) const {
    for (const auto& f : fields)
        if (f.first == key) return true;
    return false;
}

std::string TraceEvent::json() const {
    std::string out;
    appendHeader(out, frame, t, event);
    for (const auto& [k, v] : fields) {
        out.push_back(',');
        appendJsonString(out, k);
        out.push_back(':');
        appendValue(out, v);
    }
    out.push_back('}');
    return out;
}

Trace::~Trace() {
    if (file_) std::fclose(file_);
}

bool Trace::open(const std::filesystem::path& file, std::string* error) {
    // Taken before the old file is closed, so the hook runs only on a real change. Swapping one
    // file for another, or opening one while recording, leaves enabled() as it was and stays
    // silent.
    const bool was = enabled();
    if (file_) std::fclose(file_);
    file_ = std::fopen(file.c_str(), "w");
    if (!file_ && error) *error = "cannot write the trace file '" + file.string() + "'";
    if (enabled() != was && enabledHook_) enabledHook_(enabled());
    return file_ != nullptr;
}

void Trace::setRecording(bool on) {
    const bool was = enabled();
    recording_ = on;
    if (enabled() != was && enabledHook_) enabledHook_(enabled());
}

void Trace::emit(std::string_view event, std::initializer_list<TraceField> fields) {
    if (!enabled()) return;
    const std::int64_t frame = time_ ? time_->frame() : 0;
    const double t = time_ ? time_->now() : 0.0;
    if (file_) {
        line_.clear();
        appendHeader(line_, frame, t, event);
        for (const auto& f : fields) {
            line_.push_back(',');
            appendJsonString(line_, f.key);
            line_.push_back(':');
            appendValue(line_, f.value);
        }
        line_.append("}\n");
        // A short write does not stop the trace: later events are still attempted, and only the
        // first error is remembered.
        if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size()) noteWriteError(errno);
    }
    if (recording_ && holds(event)) {
        TraceEvent& e = events_.emplace_back();
        e.frame = frame;
        e.t = t;
        e.event = event;
        for (const auto& f : fields) {
            TraceEvent::Value v = std::visit(
                [](const auto& x) -> TraceEvent::Value {
                    using T = std::decay_t<decltype(x)>;
                    // The views in the fields need not outlive this call, so recorded text must be
                    // copied into a string.
                    if constexpr (std::is_same_v<T, std::string_view>)
                        return std::string(x);
                    else
                        return x;
                },
                f.value);
            e.fields.emplace_back(std::string(f.key), std::move(v));
        }
    }
}

void Trace::setRecordingLimit(std::size_t events, std::function<bool(std::string_view event)> always) {
    limit_ = events;
    always_ = std::move(always);
    // An empty list makes the next holds() past the limit rebuild it from the events then held.
    heldNames_.clear();
}

// The limit is soft. With a limit of 2 and two events "a" held, a third "a" is refused, a first
// "b" is held as the third event, and the next "b" is refused.
bool Trace::holds(std::string_view event) {
    if (limit_ == 0 || events_.size() < limit_) return true;
    if (heldNames_.empty()) {
        // Crossing the limit: from here on a name already held adds nothing a reader could tell apart.
        for (const TraceEvent& e : events_)
            if (std::find(heldNames_.begin(), heldNames_.end(), e.event) == heldNames_.end())
                heldNames_.push_back(e.event);
    }
    // Asked before the name list, so a picked event is held however often its name has already
    // occurred.
    if (always_ && always_(event)) return true;
    if (std::find(heldNames_.begin(), heldNames_.end(), event) != heldNames_.end()) return false;
    heldNames_.emplace_back(event);
    return true;
}

std::vector<TraceEvent> Trace::events(std::string_view event) const {
    std::vector<TraceEvent> out;
    for (const auto& e : events_)
        if (e.event == event) out.push_back(e);
    return out;
}

void Trace::flush() {
    if (file_ && std::fflush(file_) != 0) noteWriteError(errno);
}

void Trace::noteWriteError(int error) {
    // An errno of 0 is replaced by EIO, because an empty text would mean that no write has failed.
    if (writeError_.empty()) writeError_ = std::strerror(error != 0 ? error : EIO);
}

}  // namespace steelshift
