/*
 * Turns script text into a Script of small commands, decides whether an awaited event holds after
 * a frame, and estimates how long a script runs. Text passes from loadScript to parseScript, which
 * cuts it into lines, splits each into words and hands them to parseHeaderLine for `run` lines or
 * to parseLine for commands. Both return a Failure for a bad line, and parseScript gathers these
 * and reads on, so one pass reports many mistakes. Texts go into the script's tables through
 * Tables, and commands hold indexes that Script::name and Script::condition resolve later.
 */
#include "app/script.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/core/text_file.hpp"

namespace steelshift::app {

namespace {

// Shared by both "unknown event" failures of parseCondition, so a new form added there belongs
// here too.
constexpr std::string_view kConditionForms =
    "scene=INDEX, scene=NAME, click=OBJECT, trace=EVENT, log=TEXT, object=NAME or quit";

// The whole word must be the number: from_chars stops at the first character it cannot use, so
// "1.5s" leaves `end` short and is refused, as is an empty word. from_chars also accepts "inf" and
// "nan", which the isfinite test turns away before they can reach any clock arithmetic.
std::optional<double> number(std::string_view s) {
    double v = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Screen points, tilts and axis values are floats in the engine; read straight into a float, a recorded value
// (written as the shortest text that reads back the same) comes back bit for bit.
std::optional<float> floatNumber(std::string_view s) {
    float v = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Both bounds are inclusive. "3.0" is refused because parsing stops at the dot, and a value too
// large for long comes back as an error in `ec`, not as a wrapped number.
std::optional<long> whole(std::string_view s, long lowest, long highest) {
    long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || v < lowest || v > highest) return std::nullopt;
    return v;
}

// Longest frame a `step` may give. The engine caps a frame's game time, but real-time waits see all of it, so
// a recording keeps the stalls it had (a window dragged, a debugger stop).
constexpr double kLongestStep = 3600.0;
// Finger numbers run from 0 to one less than this, so 63 is the highest a `touch` line may name.
constexpr long kMostFingers = 64;
// Limits each side of a window, in `window` and `run window` alike; whole numbers this small
// convert to int and to float without loss.
constexpr long kLargestScreen = 16384;

// Zero passes, so `wait 0` is a valid line; `step` needs more than zero and therefore tests
// number() itself.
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
    // Kept apart from word.empty() so that a pair of quotes with nothing between them still counts
    // as a word, an empty one.
    bool inWord = false;
    for (char c : line) {
        // Tested before anything else, so blanks and '#' inside quotes are plain text. There is no
        // escape for a quote character within them.
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else {
                word.push_back(c);
            }
            continue;
        }
        if (c == '#') break;
        // A quote does not start a new word, it only switches the mode: `a"b c"d` gives the single
        // word `ab cd`.
        if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // The exchange empties `word` for the next one while moving the finished text out.
            // Several blanks in a row add nothing, since inWord is already false after the first;
            // '\r' counts as a blank, so lines ending in "\r\n" read the same.
            if (inWord) out.push_back(std::exchange(word, {}));
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (quoted) return Failure{"a quoted name has no closing '\"'"};
    // The last word has no blank after it to push it, whether the line ended or a comment cut it
    // off.
    if (inWord) out.push_back(word);
    return out;
}

// Key::None is refused even when the name lookup yields it, because a command uses that value to
// mean it has no key.
Result<Key> keyArg(const std::string& name) {
    if (auto k = keyFromName(name); k && *k != Key::None) return *k;
    return Failure{
        cat("unknown key '", name, "' (key names: A..Z, 0..9, Space, Return, Escape, Up, F1 ...)")};
}

// Gives each text the commands use an index in the script's tables, one entry however many lines use it.
class Tables {
public:
    // Puts the empty text at index 0. ScriptCommand::text starts at 0, so a command that names
    // nothing resolves to "" and not to the first name in the script.
    explicit Tables(Script& script) : script_(script) { name(""); }

    // The index offered is the table's size before the push, which is where a new text lands. For
    // a known text try_emplace keeps the old index and nothing is pushed, so the map and the
    // vector stay in step: after "", a first `tap Play` gets 1, and so does the next.
    std::uint32_t name(const std::string& text) {
        auto [it, added] = names_.try_emplace(text, static_cast<std::uint32_t>(script_.names.size()));
        if (added) script_.names.push_back(text);
        return it->second;
    }
    // Events are matched by their text as written, so `scene=1` and `scene=01` take two entries.
    // Unlike names, this table has no reserved first entry: index 0 is the first event of the
    // script. The text must be taken before `c` is moved into the table.
    std::uint32_t condition(Condition c) {
        auto [it, added] =
            conditions_.try_emplace(c.text(), static_cast<std::uint32_t>(script_.conditions.size()));
        if (added) script_.conditions.push_back(std::move(c));
        return it->second;
    }

private:
    // Held by reference, so the script must outlive this object, and its two vectors must grow
    // through here alone or the stored indexes stop matching.
    Script& script_;
    std::unordered_map<std::string, std::uint32_t> names_;
    std::unordered_map<std::string, std::uint32_t> conditions_;
};

// Expects at least one word; parseScript skips empty lines before calling. Each branch checks the
// number of words before it reads them by index, and that order must hold in a new branch. The
// command's `line` is left at 0 for parseScript to fill in.
Result<ScriptCommand> parseLine(const std::vector<std::string>& w, Tables& tables) {
    const std::string& verb = w[0];
    const std::size_t args = w.size() - 1;
    ScriptCommand c;
    // Gives the failure, or nothing when the count is right, so a result that tests true means the
    // caller must return it.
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
        // The timeout may be left out, so expect(), which wants one exact count, does not fit
        // here.
        if (args != 1 && args != 2)
            return Failure{"'wait-for' takes an event and an optional timeout: wait-for EVENT [SECONDS]"};
        auto cond = parseCondition(w[1]);
        if (!cond) return Failure{cond.error()};
        c.op = ScriptOp::WaitFor;
        c.text = tables.condition(std::move(cond).value());
        // Set first and replaced when the line has a third word: `wait-for scene=1` waits up to 30
        // s, `wait-for scene=1 10` up to 10 s.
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
        c.text = tables.name(w[1]);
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
        c.text = tables.name(w[1]);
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
        c.text = tables.name(w[2]);
        return c;
    }
    if (verb == "hold") {
        if (auto f = expect(2, "hold BUTTON SECONDS")) return *f;
        auto s = secondsAt(2, "hold time");
        if (!s) return Failure{s.error()};
        c.op = ScriptOp::Hold;
        c.text = tables.name(w[1]);
        c.seconds = s.value();
        return c;
    }
    if (verb == "tilt") {
        if (auto f = expect(3, "tilt X Y Z (acceleration in g)")) return *f;
        Vec3 g{0.0f};
        // Word 0 is the verb, so component i comes from word i + 1.
        for (int i = 0; i < 3; ++i) {
            auto v = floatNumber(w[static_cast<std::size_t>(i) + 1]);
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
        c.text = tables.name(w[1]);
        // Tested before the number, since "off" would fail as one. The name is already stored in
        // c.text by then, and both forms need it.
        if (w[2] == "off") {
            c.op = ScriptOp::AxisOff;
            return c;
        }
        auto v = floatNumber(w[2]);
        // Both ends are allowed, so -1 and 1 are valid full deflections.
        if (!v || *v < -1.0f || *v > 1.0f)
            return Failure{cat("axis value must be a number from -1 to 1 or 'off', got '", w[2], "'")};
        c.op = ScriptOp::Axis;
        c.vector.x = *v;
        return c;
    }
    if (verb == "screenshot") {
        if (auto f = expect(1, "screenshot FILE.png")) return *f;
        c.op = ScriptOp::Screenshot;
        c.text = tables.name(w[1]);
        return c;
    }
    if (verb == "quit") {
        if (auto f = expect(0, "quit")) return *f;
        c.op = ScriptOp::Quit;
        return c;
    }
    // A screen point X Y in pixels, from the bottom left, at words i and i + 1.
    auto pointAt = [&](std::size_t i) -> std::optional<Failure> {
        auto x = floatNumber(w[i]);
        auto y = floatNumber(w[i + 1]);
        if (!x || !y)
            return Failure{
                cat("a screen point is two numbers of pixels X Y, got '", w[i], "' '", w[i + 1], "'")};
        c.vector = {*x, *y, 0.0f};
        return std::nullopt;
    };
    if (verb == "frame") {
        if (auto f = expect(1, "frame N")) return *f;
        // Frames count from 1, and plannedLength relies on it when it takes `number - 1` as the
        // frames that ran before.
        auto n = whole(w[1], 1, std::numeric_limits<long>::max());
        if (!n) return Failure{cat("frame must be a frame number (1 or more), got '", w[1], "'")};
        c.op = ScriptOp::Frame;
        c.number = *n;
        return c;
    }
    if (verb == "step") {
        if (auto f = expect(1, "step SECONDS")) return *f;
        auto v = number(w[1]);
        // Zero must stay out: plannedLength divides by the step to turn seconds into frames.
        if (!v || *v <= 0.0 || *v > kLongestStep)
            return Failure{cat("step must be the seconds of one frame, more than 0 and at most ",
                               kLongestStep, ", got '", w[1], "'")};
        c.op = ScriptOp::Step;
        c.seconds = *v;
        return c;
    }
    if (verb == "touch") {
        if (auto f = expect(4, "touch down|move|up|cancel FINGER X Y")) return *f;
        const std::string& how = w[1];
        if (how == "down") {
            c.op = ScriptOp::TouchDown;
        } else if (how == "move") {
            c.op = ScriptOp::TouchMove;
        } else if (how == "up") {
            c.op = ScriptOp::TouchUp;
        } else if (how == "cancel") {
            c.op = ScriptOp::TouchCancel;
        } else {
            return Failure{cat("'touch' takes down, move, up or cancel, got '", how, "'")};
        }
        // Checked after the down/move/up/cancel word, so a line with both wrong reports the word
        // first.
        auto finger = whole(w[2], 0, kMostFingers - 1);
        if (!finger)
            return Failure{cat("a finger is a number from 0 to ", kMostFingers - 1, ", got '", w[2], "'")};
        c.number = *finger;
        if (auto f = pointAt(3)) return *f;
        return c;
    }
    if (verb == "click") {
        if (auto f = expect(2, "click X Y")) return *f;
        c.op = ScriptOp::Click;
        if (auto f = pointAt(1)) return *f;
        return c;
    }
    if (verb == "pointer") {
        if (auto f = expect(2, "pointer X Y, or pointer down|up BUTTON")) return *f;
        // Both forms of the command have two arguments, so the first one decides: "down" and "up"
        // select a button, anything else must read as an X coordinate.
        if (w[1] == "down" || w[1] == "up") {
            auto button = whole(w[2], 0, 2);
            if (!button)
                return Failure{
                    cat("a pointer button is 0 (primary), 1 (secondary) or 2 (middle), got '", w[2], "'")};
            c.op = w[1] == "down" ? ScriptOp::PointerDown : ScriptOp::PointerUp;
            c.number = *button;
            return c;
        }
        c.op = ScriptOp::Pointer;
        if (auto f = pointAt(1)) return *f;
        return c;
    }
    if (verb == "reply") {
        if (auto f = expect(1, "reply N")) return *f;
        auto n = whole(w[1], 1, std::numeric_limits<long>::max());
        if (!n) return Failure{cat("a reply names its web request by number (1 or more), got '", w[1], "'")};
        c.op = ScriptOp::Reply;
        c.number = *n;
        return c;
    }
    if (verb == "window") {
        if (auto f = expect(2, "window WIDTH HEIGHT")) return *f;
        auto width = whole(w[1], 1, kLargestScreen);
        auto height = whole(w[2], 1, kLargestScreen);
        if (!width || !height)
            return Failure{cat("a window size is two whole numbers of pixels from 1 to ", kLargestScreen,
                               ", got '", w[1], "' '", w[2], "'")};
        c.op = ScriptOp::Screen;
        c.vector = {static_cast<float>(*width), static_cast<float>(*height), 0.0f};
        return c;
    }
    return Failure{cat("unknown command '", verb,
                       "' (commands: run, wait, at, wait-for, tap, drag, key, button, hold, tilt, axis, "
                       "screenshot, quit, frame, step, touch, click, pointer, window, reply)")};
}

// Leaves `out` untouched for any other word, and returns whether the word was understood, not what
// it said.
bool yesNo(std::string_view word, bool& out) {
    if (word == "yes" || word == "no") {
        out = word == "yes";
        return true;
    }
    return false;
}

// One `run ...` line of the header into `header`.
Status parseHeaderLine(const std::vector<std::string>& w, RunHeader& header) {
    constexpr std::string_view kForms =
        "run scene NAME|INDEX, run platform android|desktop, run offline yes|no, run window W H, "
        "run mouse touch|pointer, run replies held, run set KEY=VALUE, run seed KEY N";
    // Demands "run", the subject and one value, so the branches below may read w[2] at once; those
    // that take two values check `args` before reading w[3].
    if (w.size() < 3) return Failure{cat("'run' takes what the run was set up with: ", kForms)};
    const std::string& what = w[1];
    // Counts the words after the subject: `run window 1280 720` has four words and 2 arguments.
    const std::size_t args = w.size() - 2;
    auto one = [&]() -> Status {
        if (args == 1) return {};
        return Failure{cat("'run ", what, "' takes 1 argument")};
    };
    if (what == "scene") {
        if (Status s = one(); !s) return s;
        // A repeated line replaces the earlier value, while `run set` and `run seed` add to a
        // list. Whether the scene exists is not judged here but by the startScene check in
        // parseScript.
        header.scene = w[2];
    } else if (what == "platform") {
        if (Status s = one(); !s) return s;
        if (w[2] != "android" && w[2] != "desktop")
            return Failure{cat("'run platform' takes android or desktop, got '", w[2], "'")};
        header.platform = w[2];
    } else if (what == "offline") {
        bool offline = false;
        if (Status s = one(); !s) return s;
        if (!yesNo(w[2], offline)) return Failure{cat("'run offline' takes yes or no, got '", w[2], "'")};
        header.offline = offline;
    } else if (what == "mouse") {
        if (Status s = one(); !s) return s;
        if (w[2] != "touch" && w[2] != "pointer")
            return Failure{
                cat("'run mouse' takes touch (the mouse is finger 0 too) or pointer, got '", w[2], "'")};
        header.mouseIsTouch = w[2] == "touch";
    } else if (what == "replies") {
        if (Status s = one(); !s) return s;
        if (w[2] != "held") return Failure{cat("'run replies' takes held, got '", w[2], "'")};
        header.repliesHeld = true;
    } else if (what == "window") {
        if (args != 2) return Failure{"'run window' takes 2 arguments: run window WIDTH HEIGHT"};
        auto width = whole(w[2], 1, kLargestScreen);
        auto height = whole(w[3], 1, kLargestScreen);
        if (!width || !height)
            return Failure{cat("a window size is two whole numbers of pixels from 1 to ", kLargestScreen,
                               ", got '", w[2], "' '", w[3], "'")};
        header.window = std::pair{static_cast<int>(*width), static_cast<int>(*height)};
    } else if (what == "set") {
        if (Status s = one(); !s) return s;
        // Splits at the first '=', so `run set a=b=c` gives key "a" and value "b=c". The value may
        // be empty, the key may not. The pair is one word, so a value with spaces needs quotes.
        const auto eq = w[2].find('=');
        if (eq == std::string::npos || eq == 0)
            return Failure{cat("'run set' takes KEY=VALUE, got '", w[2], "'")};
        header.settings.emplace_back(w[2].substr(0, eq), w[2].substr(eq + 1));
    } else if (what == "seed") {
        if (args != 2) return Failure{"'run seed' takes 2 arguments: run seed KEY N"};
        if (!whole(w[3], 0, std::numeric_limits<std::uint32_t>::max()))
            return Failure{cat("a seed is a whole number from 0 to 4294967295, got '", w[3], "'")};
        // The number was parsed only to check its range; the text is stored as written, in the
        // same list as the `run set` pairs and in script order.
        header.settings.emplace_back(w[2], w[3]);
    } else {
        return Failure{cat("unknown 'run' line '", what, "' (", kForms, ")")};
    }
    return {};
}

}  // namespace

Result<Condition> parseCondition(std::string_view text) {
    // The one event without a '=', so it must be handled before the search for one.
    if (text == "quit") return Condition{Condition::Kind::Quit, {}, std::nullopt};
    const auto eq = text.find('=');
    // An event with nothing after the '=' is refused here. For `log=` this matters most, since an
    // empty text would be found in every log line.
    if (eq == std::string_view::npos || eq + 1 == text.size())
        return Failure{cat("unknown event '", text, "' (events: ", kConditionForms, ")")};
    const std::string_view kind = text.substr(0, eq);
    Condition c;
    c.value = std::string(text.substr(eq + 1));
    if (kind == "scene") {
        c.kind = Condition::Kind::Scene;
        int index = 0;
        auto [end, ec] = std::from_chars(c.value.data(), c.value.data() + c.value.size(), index);
        // Only a value that is a number to its last character becomes an index: `scene=2` sets
        // sceneIndex to 2, while `scene=2nd` stays a name. So does a number too large for int. A
        // scene whose name is all digits therefore cannot be awaited by name.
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

// Built from the stored value and not from sceneIndex, so `scene=01` keeps its zero. Tables uses
// this text as its key, so two different events must never give the same text.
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

// Click, Trace and Log look at this one frame's record, so they hold for that frame alone and are
// missed if a frame is not tested. Scene, Object and Quit ask the engine for its present state.
bool Condition::holds(Engine& engine, const FrameRecord& frame) const {
    switch (kind) {
        case Kind::Scene:
            // While a load is pending the answer is no, even if the active scene already matches;
            // otherwise a wait for a reload of the same scene could end before the reload
            // happened.
            if (engine.scenes().loadPending()) return false;
            // An index, when the event gave one, takes the place of the name; `value` then holds
            // just its digits.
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
            // Matches anywhere in the line and is case-sensitive, whereas a trace event must match
            // its whole name.
            return std::any_of(frame.logLines.begin(), frame.logLines.end(),
                               [&](const std::string& l) { return l.find(value) != std::string::npos; });
        case Kind::Object:
            return engine.world().find(value) != nullptr;
        case Kind::Quit:
            return engine.quitRequested();
    }
    return false;
}

// The op is tested because a wait-for's index belongs to the other table. The result refers into
// `names`, so it must not be kept while parsing goes on: a new name can make the vector move its
// strings.
const std::string& Script::name(const ScriptCommand& c) const {
    static const std::string kNone;
    return c.op != ScriptOp::WaitFor && c.text < names.size() ? names[c.text] : kNone;
}

// For a command other than a wait-for this gives a default Condition, whose kind is Quit, so look
// at the op before using the result.
const Condition& Script::condition(const ScriptCommand& c) const {
    static const Condition kNone;
    return c.op == ScriptOp::WaitFor && c.text < conditions.size() ? conditions[c.text] : kNone;
}

// Reads line by line and goes on after a mistake. The script copies the texts it keeps, so `text`
// need not outlive the call.
Result<Script> parseScript(std::string_view text, std::string_view origin, const ScriptCheck& check) {
    Script script;
    Tables tables(script);
    // A file of garbage would make one message a line; the first ones are what to fix, the rest are counted.
    constexpr std::size_t kShownErrors = 50;
    std::vector<std::string> errors;
    std::size_t moreErrors = 0;
    auto report = [&](int line, std::string_view what) {
        if (errors.size() < kShownErrors)
            errors.push_back(cat(origin, ":", line, ": ", what));
        else
            ++moreErrors;
    };
    // Room for one command a line that has any text: a script of many commands is not copied as it grows.
    std::size_t lines = 0;
    // Looks at the first character of each line, so `run` lines are counted and indented ones are
    // not. The count only sizes the reserve, and the vector still grows past it if needed.
    for (std::size_t at = 0; at < text.size(); ++at)
        if (text[at] != '\n' && text[at] != ' ' && text[at] != '\t' && text[at] != '\r' && text[at] != '#' &&
            (at == 0 || text[at - 1] == '\n'))
            ++lines;
    script.commands.reserve(lines);
    int lineNo = 0;
    long lastFrame = 0;
    int lastFrameLine = 0;
    int firstCommandLine = 0;  // also when the command was refused: the header is over all the same
    std::size_t pos = 0;
    // `<=` gives the empty rest after a final '\n' its own turn, which is then skipped as a line
    // without words. For "a\nb" the turns start at 0 and 2, and pos ends at 4, past the size of 3.
    while (pos <= text.size()) {
        // find gives npos on a last line without '\n'; min turns that into the end of the text,
        // which also keeps `end + 1` from wrapping to 0.
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before any `continue`, so blank, comment and bad lines keep the reported numbers
        // true to the file.
        ++lineNo;
        auto w = words(line);
        if (!w) {
            report(lineNo, w.error());
            continue;
        }
        if (w.value().empty()) continue;
        if (w.value().front() == "run") {
            // The set-up must be known before the run starts, so it heads the script.
            if (firstCommandLine != 0) {
                report(lineNo,
                       cat("'run' lines come before the first command (line ", firstCommandLine, ")"));
            } else if (Status s = parseHeaderLine(w.value(), script.header); !s) {
                report(lineNo, s.error());
            } else if (std::string problem = w.value()[1] == "scene" && check.startScene
                                                 ? check.startScene(script.header.scene)
                                                 : std::string();
                       !problem.empty()) {
                // Reached only once parseHeaderLine has accepted the line, so word 1 exists and
                // header.scene already holds the scene being checked.
                report(lineNo, problem);
            }
            continue;
        }
        if (firstCommandLine == 0) firstCommandLine = lineNo;
        auto command = parseLine(w.value(), tables);
        if (!command) {
            report(lineNo, command.error());
            continue;
        }
        if (command.value().op == ScriptOp::Frame) {
            // Equal numbers are fine, so one frame may be named twice. A refused line leaves
            // lastFrame alone: after `frame 42`, both `frame 40` and a following `frame 41` are
            // reported against 42.
            if (command.value().number < lastFrame) {
                report(lineNo, cat("frame ", command.value().number, " comes after frame ", lastFrame,
                                   " (line ", lastFrameLine, "): frame numbers never go back"));
                continue;
            }
            lastFrame = command.value().number;
            lastFrameLine = lineNo;
        }
        // Set before the check below runs, so the check sees a complete command. The command is
        // not yet in script.commands at that point, but its texts are already in the tables.
        command.value().line = lineNo;
        if (std::string problem = check.command ? check.command(command.value(), script) : std::string();
            !problem.empty()) {
            report(lineNo, problem);
            continue;
        }
        script.commands.push_back(std::move(command).value());
    }
    if (moreErrors > 0) errors.push_back(cat(origin, ": ", moreErrors, " more lines are wrong"));
    // One mistake is enough to withhold the whole script, so a caller never gets one with lines
    // left out.
    if (!errors.empty()) return Failure{join(errors, "\n")};
    return script;
}

// Plays the commands against a pretend clock without an engine, charging each one the frames it
// takes at least.
double plannedLength(const Script& script) {
    double clock = 0.0;
    long frames = 0;  // frames run so far
    double step = 1.0 / 60.0;
    // Adds up the clock instead of computing frames * step, so frames counted before a `step` line
    // keep their old length.
    auto run = [&](long n) {
        frames += n;
        clock += static_cast<double>(n) * step;
    };
    // Rounds up to whole frames: at 60 a second, 0.02 s is 1.2 frames and costs 2. The small
    // amount taken off keeps a rounding error from adding a frame, so 1.5 s stays at 90 even if
    // the division gives slightly more.
    auto runFor = [&](double seconds) { run(static_cast<long>(std::ceil(seconds / step - 1e-6))); };
    for (const ScriptCommand& c : script.commands) {
        switch (c.op) {
            case ScriptOp::Wait:
            case ScriptOp::Hold:
                runFor(c.seconds);
                break;
            case ScriptOp::At:
                // A time already passed costs nothing. With the clock at 2.0, `at 3.5` adds 1.5 s,
                // or 90 frames at the default step.
                if (c.seconds > clock) runFor(c.seconds - clock);
                break;
            case ScriptOp::Drag:
                runFor(c.seconds);
                run(2);
                break;
            case ScriptOp::Tap:
            case ScriptOp::Click:
                run(2);
                break;
            case ScriptOp::KeyTap:
                run(1);
                break;
            case ScriptOp::Frame:
                // Commands after `frame N` feed frame N, so N - 1 frames must have run: `frame 42`
                // at the start adds 41, about 0.68 s. Naming the same frame again adds none.
                if (c.number - 1 > frames) run(c.number - 1 - frames);
                break;
            case ScriptOp::Step:
                step = c.seconds;
                break;
            default:
                // The rest add no frames of their own: a wait-for has no known length, and
                // presses, touches, axis values and the like pass without moving this clock.
                break;
        }
    }
    return clock;
}

// The file name doubles as the origin, so messages from the parser begin with "FILE:LINE:".
Result<Script> loadScript(const std::string& file, const ScriptCheck& check) {
    auto text = readTextInput(file, "script", kMaxScriptBytes);
    if (!text) return Failure{text.error()};
    return parseScript(text.value(), file, check);
}

}  // namespace steelshift::app
