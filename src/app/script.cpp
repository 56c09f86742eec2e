#include "app/script.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/core/text_file.hpp"

namespace steelshift::app {

namespace {

constexpr std::string_view kConditionForms =
    "scene=INDEX, scene=NAME, click=OBJECT, trace=EVENT, log=TEXT, object=NAME or quit";

std::optional<double> number(std::string_view s) {
    double v = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> seconds(std::string_view s) {
    auto v = number(s);
    if (!v || *v < 0.0) return std::nullopt;
    return v;
}

// Splits a line into words; double quotes keep spaces inside a name ("Car blue_1"). A '#' outside quotes
// starts a comment.
Result<std::vector<std::string>> words(std::string_view line) {
    std::vector<std::string> out;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else {
                word.push_back(c);
            }
            continue;
        }
        if (c == '#') break;
        if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) out.push_back(std::exchange(word, {}));
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (quoted) return Failure{"a quoted name has no closing '\"'"};
    if (inWord) out.push_back(word);
    return out;
}

Result<Key> keyArg(const std::string& name) {
    if (auto k = keyFromName(name); k && *k != Key::None) return *k;
    return Failure{
        cat("unknown key '", name, "' (key names: A..Z, 0..9, Space, Return, Escape, Up, F1 ...)")};
}

Result<ScriptCommand> parseLine(const std::vector<std::string>& w) {
    const std::string& verb = w[0];
    const std::size_t args = w.size() - 1;
    ScriptCommand c;
    auto expect = [&](std::size_t n, std::string_view usage) -> std::optional<Failure> {
        if (args == n) return std::nullopt;
        return Failure{cat("'", verb, "' takes ", n, n == 1 ? " argument" : " arguments", ": ", usage)};
    };
    auto secondsAt = [&](std::size_t i, std::string_view what) -> Result<double> {
        if (auto s = seconds(w[i])) return *s;
        return Failure{cat(what, " must be a number of seconds (0 or more), got '", w[i], "'")};
    };

    if (verb == "wait" || verb == "at") {
        if (auto f = expect(1, verb == "wait" ? "wait SECONDS" : "at SECONDS")) return *f;
        auto s = secondsAt(1, verb);
        if (!s) return Failure{s.error()};
        c.op = verb == "wait" ? ScriptOp::Wait : ScriptOp::At;
        c.seconds = s.value();
        return c;
    }
    if (verb == "wait-for") {
        if (args != 1 && args != 2)
            return Failure{"'wait-for' takes an event and an optional timeout: wait-for EVENT [SECONDS]"};
        auto cond = parseCondition(w[1]);
        if (!cond) return Failure{cond.error()};
        c.op = ScriptOp::WaitFor;
        c.condition = cond.value();
        c.seconds = kDefaultWaitForTimeout;
        if (args == 2) {
            auto s = secondsAt(2, "the timeout");
            if (!s) return Failure{s.error()};
            c.seconds = s.value();
        }
        return c;
    }
    if (verb == "tap") {
        if (auto f = expect(1, "tap OBJECT")) return *f;
        c.op = ScriptOp::Tap;
        c.name = w[1];
        return c;
    }
    if (verb == "drag") {
        if (auto f = expect(4, "drag OBJECT DX DY SECONDS")) return *f;
        auto dx = number(w[2]);
        auto dy = number(w[3]);
        if (!dx || !dy)
            return Failure{
                cat("drag needs a distance in pixels: DX and DY numbers, got '", w[2], "' '", w[3], "'")};
        auto s = secondsAt(4, "drag time");
        if (!s) return Failure{s.error()};
        c.op = ScriptOp::Drag;
        c.name = w[1];
        c.vector = {static_cast<float>(*dx), static_cast<float>(*dy), 0.0f};
        c.seconds = s.value();
        return c;
    }
    if (verb == "key") {
        if (auto f = expect(2, "key down|up|tap KEY")) return *f;
        const std::string& how = w[1];
        if (how == "down") {
            c.op = ScriptOp::KeyDown;
        } else if (how == "up") {
            c.op = ScriptOp::KeyUp;
        } else if (how == "tap") {
            c.op = ScriptOp::KeyTap;
        } else {
            return Failure{cat("'key' takes down, up or tap, got '", how, "'")};
        }
        auto k = keyArg(w[2]);
        if (!k) return Failure{k.error()};
        c.key = k.value();
        return c;
    }
    if (verb == "button") {
        if (auto f = expect(2, "button down|up NAME")) return *f;
        if (w[1] != "down" && w[1] != "up")
            return Failure{cat("'button' takes down or up, got '", w[1], "'")};
        c.op = w[1] == "down" ? ScriptOp::ButtonDown : ScriptOp::ButtonUp;
        c.name = w[2];
        return c;
    }
    if (verb == "hold") {
        if (auto f = expect(2, "hold BUTTON SECONDS")) return *f;
        auto s = secondsAt(2, "hold time");
        if (!s) return Failure{s.error()};
        c.op = ScriptOp::Hold;
        c.name = w[1];
        c.seconds = s.value();
        return c;
    }
    if (verb == "tilt") {
        if (auto f = expect(3, "tilt X Y Z (acceleration in g)")) return *f;
        Vec3 g{0.0f};
        for (int i = 0; i < 3; ++i) {
            auto v = number(w[static_cast<std::size_t>(i) + 1]);
            if (!v)
                return Failure{
                    cat("tilt needs three numbers (g), got '", w[static_cast<std::size_t>(i) + 1], "'")};
            g[i] = static_cast<float>(*v);
        }
        c.op = ScriptOp::Tilt;
        c.vector = g;
        return c;
    }
    if (verb == "axis") {
        if (auto f = expect(2, "axis NAME VALUE|off")) return *f;
        c.name = w[1];
        if (w[2] == "off") {
            c.op = ScriptOp::AxisOff;
            return c;
        }
        auto v = number(w[2]);
        if (!v || *v < -1.0 || *v > 1.0)
            return Failure{cat("axis value must be a number from -1 to 1 or 'off', got '", w[2], "'")};
        c.op = ScriptOp::Axis;
        c.vector.x = static_cast<float>(*v);
        return c;
    }
    if (verb == "screenshot") {
        if (auto f = expect(1, "screenshot FILE.png")) return *f;
        c.op = ScriptOp::Screenshot;
        c.name = w[1];
        return c;
    }
    if (verb == "quit") {
        if (auto f = expect(0, "quit")) return *f;
        c.op = ScriptOp::Quit;
        return c;
    }
    return Failure{
        cat("unknown command '", verb,
            "' (commands: wait, at, wait-for, tap, drag, key, button, hold, tilt, axis, screenshot, quit)")};
}

}  // namespace

Result<Condition> parseCondition(std::string_view text) {
    if (text == "quit") return Condition{Condition::Kind::Quit, {}, std::nullopt};
    const auto eq = text.find('=');
    if (eq == std::string_view::npos || eq + 1 == text.size())
        return Failure{cat("unknown event '", text, "' (events: ", kConditionForms, ")")};
    const std::string_view kind = text.substr(0, eq);
    Condition c;
    c.value = std::string(text.substr(eq + 1));
    if (kind == "scene") {
        c.kind = Condition::Kind::Scene;
        int index = 0;
        auto [end, ec] = std::from_chars(c.value.data(), c.value.data() + c.value.size(), index);
        if (ec == std::errc{} && end == c.value.data() + c.value.size()) {
            if (index < 0) return Failure{cat("scene index must be 0 or more, got ", index)};
            c.sceneIndex = index;
        }
    } else if (kind == "click") {
        c.kind = Condition::Kind::Click;
    } else if (kind == "trace") {
        c.kind = Condition::Kind::Trace;
    } else if (kind == "log") {
        c.kind = Condition::Kind::Log;
    } else if (kind == "object") {
        c.kind = Condition::Kind::Object;
    } else {
        return Failure{cat("unknown event '", text, "' (events: ", kConditionForms, ")")};
    }
    return c;
}

std::string Condition::text() const {
    switch (kind) {
        case Kind::Scene:
            return "scene=" + value;
        case Kind::Click:
            return "click=" + value;
        case Kind::Trace:
            return "trace=" + value;
        case Kind::Log:
            return "log=" + value;
        case Kind::Object:
            return "object=" + value;
        case Kind::Quit:
            return "quit";
    }
    return {};
}

bool Condition::holds(Engine& engine, const FrameRecord& frame) const {
    switch (kind) {
        case Kind::Scene:
            if (engine.scenes().loadPending()) return false;
            return sceneIndex ? engine.scenes().activeIndex() == *sceneIndex
                              : engine.scenes().activeName() == value;
        case Kind::Click:
            return std::any_of(frame.events.begin(), frame.events.end(), [&](const TraceEvent& e) {
                return e.event == "ui" && e.text("op") == "click" && e.text("object") == value;
            });
        case Kind::Trace:
            return std::any_of(frame.events.begin(), frame.events.end(),
                               [&](const TraceEvent& e) { return e.event == value; });
        case Kind::Log:
            return std::any_of(frame.logLines.begin(), frame.logLines.end(),
                               [&](const std::string& l) { return l.find(value) != std::string::npos; });
        case Kind::Object:
            return engine.world().find(value) != nullptr;
        case Kind::Quit:
            return engine.quitRequested();
    }
    return false;
}

Result<Script> parseScript(std::string_view text, std::string_view origin, const ScriptCheck& check) {
    Script script;
    std::vector<std::string> errors;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        auto w = words(line);
        if (!w) {
            errors.push_back(cat(origin, ":", lineNo, ": ", w.error()));
            continue;
        }
        if (w.value().empty()) continue;
        auto command = parseLine(w.value());
        if (!command) {
            errors.push_back(cat(origin, ":", lineNo, ": ", command.error()));
            continue;
        }
        command.value().line = lineNo;
        if (std::string problem = check ? check(command.value()) : std::string(); !problem.empty()) {
            errors.push_back(cat(origin, ":", lineNo, ": ", problem));
            continue;
        }
        script.commands.push_back(std::move(command).value());
    }
    // A file of garbage would make one message a line; the first ones are what to fix.
    constexpr std::size_t kShownErrors = 50;
    if (errors.size() > kShownErrors) {
        const std::size_t more = errors.size() - kShownErrors;
        errors.resize(kShownErrors);
        errors.push_back(cat(origin, ": ", more, " more lines are wrong"));
    }
    if (!errors.empty()) return Failure{join(errors, "\n")};
    return script;
}

Result<Script> loadScript(const std::string& file, const ScriptCheck& check) {
    auto text = readTextInput(file, "script", kMaxScriptBytes);
    if (!text) return Failure{text.error()};
    return parseScript(text.value(), file, check);
}

}  // namespace steelshift::app
