/*
 * Turns script commands into calls on the engine's input and services, one command at a time.
 * Before a frame, a loop runs the current command's step and moves on while steps report done, so
 * a row of instant commands lands ahead of the same frame; the first step that reports false ends
 * the feeding until the next frame. A command that spans frames keeps its place in a shared phase
 * and start clock, which begin afresh with each command. After a frame, only a pending wait-for is
 * tested, and the result is kept for its next step.
 */
#include "app/script_player.hpp"

#include "platform/core/engine.hpp"
#include "platform/net/net.hpp"
#include "platform/render/render_world.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift::app {

namespace {

// Clocks are sums of 1/60; a hair of slack keeps "wait 1" at exactly 60 frames.
constexpr double kSlack = 1e-6;
// The finger scripts use; the window front end's mouse is finger 0 as well.
constexpr int kFinger = 0;

// Gives nothing when the object is missing, when there is no Ui service, or when the Ui has no
// rectangle for the object; tap and drag report all three as the same script failure.
std::optional<Vec2> centreOf(Engine& engine, const std::string& name) {
    GameObject* object = engine.world().find(name);
    Ui* ui = engine.findService<Ui>();
    if (!object || !ui) return std::nullopt;
    const auto rect = ui->screenRectOf(*object);
    if (!rect) return std::nullopt;
    return rect->centre();
}

// What the trace names as the command's target: the object, key, event or file; the numbers of the others.
std::string targetOf(const Script& script, const ScriptCommand& c) {
    switch (c.op) {
        case ScriptOp::WaitFor:
            return script.condition(c).text();
        case ScriptOp::Wait:
        case ScriptOp::At:
        case ScriptOp::Step:
            return cat(c.seconds);
        case ScriptOp::Frame:
        case ScriptOp::Reply:
        case ScriptOp::PointerDown:
        case ScriptOp::PointerUp:
            return cat(c.number);
        case ScriptOp::TouchDown:
        case ScriptOp::TouchMove:
        case ScriptOp::TouchUp:
        case ScriptOp::TouchCancel:
            return cat(c.number, " ", c.vector.x, " ", c.vector.y);
        case ScriptOp::Click:
        case ScriptOp::Pointer:
        case ScriptOp::Screen:
            return cat(c.vector.x, " ", c.vector.y);
        default:
            // A set key wins over the name, so a command shows its name only when its key is None.
            return c.key != Key::None ? std::string(keyName(c.key)) : script.name(c);
    }
}

}  // namespace

// Either service may be absent, and the other still gets the size.
void setScreenSize(Engine& engine, Vec2 pixels) {
    if (Ui* ui = engine.findService<Ui>()) ui->setScreenSize(pixels.x, pixels.y);
    if (RenderWorld* world = engine.findService<RenderWorld>()) world->setScreenSize(pixels);
}

// The views point at string literals, so a caller may keep them. Error texts use these words as
// well as the trace.
std::string_view opName(ScriptOp op) {
    switch (op) {
        case ScriptOp::Wait:
            return "wait";
        case ScriptOp::At:
            return "at";
        case ScriptOp::WaitFor:
            return "wait-for";
        case ScriptOp::Tap:
            return "tap";
        case ScriptOp::Drag:
            return "drag";
        case ScriptOp::KeyDown:
            return "key down";
        case ScriptOp::KeyUp:
            return "key up";
        case ScriptOp::KeyTap:
            return "key tap";
        case ScriptOp::ButtonDown:
            return "button down";
        case ScriptOp::ButtonUp:
            return "button up";
        case ScriptOp::Hold:
            return "hold";
        case ScriptOp::Tilt:
            return "tilt";
        case ScriptOp::Axis:
            return "axis";
        case ScriptOp::AxisOff:
            return "axis off";
        case ScriptOp::Screenshot:
            return "screenshot";
        case ScriptOp::Quit:
            return "quit";
        case ScriptOp::Frame:
            return "frame";
        case ScriptOp::Step:
            return "step";
        case ScriptOp::TouchDown:
            return "touch down";
        case ScriptOp::TouchMove:
            return "touch move";
        case ScriptOp::TouchUp:
            return "touch up";
        case ScriptOp::TouchCancel:
            return "touch cancel";
        case ScriptOp::Click:
            return "click";
        case ScriptOp::Pointer:
            return "pointer";
        case ScriptOp::PointerDown:
            return "pointer down";
        case ScriptOp::PointerUp:
            return "pointer up";
        // Screen is spelled `window` in a script, which is also what the recorder writes when the
        // size changes.
        case ScriptOp::Screen:
            return "window";
        case ScriptOp::Reply:
            return "reply";
    }
    return "?";
}

void ScriptPlayer::beforeFrame(Engine& engine, double clock) {
    // Nothing resets a failure or a quit, so after either one no further command is fed.
    while (!finished() && !failed() && !quit_) {
        const ScriptCommand& c = script_.commands[next_];
        // Runs once per command. A waiting command comes back here each frame and must keep its
        // first start clock, or a `wait 1` would never end.
        if (!begun_) {
            begun_ = true;
            started_ = clock;
            Trace& trace = engine.trace();
            if (trace.enabled())
                trace.emit("script",
                           {{"line", c.line}, {"op", opName(c.op)}, {"target", targetOf(script_, c)}});
        }
        // False covers waiting, failure and quit alike, and the command stays current in each
        // case.
        if (!step(engine, c, clock)) return;
        advance();
    }
}

void ScriptPlayer::afterFrame(Engine& engine, const FrameRecord& frame) {
    last_ = &frame;
    // The finished check also keeps the index below within the command list.
    if (finished() || failed()) return;
    const ScriptCommand& c = script_.commands[next_];
    // Latched, because an event may show in one frame's record only; the next step reads the flag
    // before that command's deadline.
    if (c.op == ScriptOp::WaitFor && phase_ == 1 && script_.condition(c).holds(engine, frame))
        satisfied_ = true;
}

// The phase has to go back to 0: a tap ends at phase 2, and a second tap starting there would
// count as done without touching anything.
void ScriptPlayer::advance() {
    ++next_;
    phase_ = 0;
    begun_ = false;
    satisfied_ = false;
}

// A non-empty error_ is what failed() tests, so setting it stops the script. Callers still return
// false, since true would advance past the failed command.
void ScriptPlayer::fail(const ScriptCommand& c, const std::string& why) {
    error_ = cat("script line ", c.line, " (", opName(c.op), "): ", why);
}

// Called again each frame until it returns true; phase_ says which part of the command is due.
bool ScriptPlayer::step(Engine& engine, const ScriptCommand& c, double clock) {
    Input& input = engine.input();
    switch (c.op) {
        // Counts from the command's own start: a `wait 1` begun at clock 2 passes before the first
        // frame that starts at 3.
        case ScriptOp::Wait:
            return clock + kSlack >= started_ + c.seconds;
        // Counts from the run's zero, so a time that has already gone by passes at once.
        case ScriptOp::At:
            return clock + kSlack >= c.seconds;
        case ScriptOp::WaitFor:
            if (phase_ == 0) {
                // A state (the loaded scene, an object) may hold already, and so may an event of the frame
                // that ended the previous command (a click's handler logging): both count.
                satisfied_ = script_.condition(c).holds(engine, last_ ? *last_ : FrameRecord{});
                phase_ = 1;
            }
            // Tested ahead of the deadline, so a condition met in the last frame allowed still
            // counts.
            if (satisfied_) return true;
            if (clock + kSlack >= started_ + c.seconds) {
                fail(c, cat("'", script_.condition(c).text(), "' did not happen within ", c.seconds, " s"));
            }
            return false;
        case ScriptOp::Tap:
            if (phase_ == 0) {
                const auto at = centreOf(engine, script_.name(c));
                // Looked up once, when the tap starts; an object that appears later needs a
                // wait-for before the tap.
                if (!at) {
                    fail(c, cat("no active canvas object named '", script_.name(c), "' to tap"));
                    return false;
                }
                // Touch and lift are fed before separate frames, so one whole frame runs with the
                // finger down.
                input.beginTouch(kFinger, *at);
                phase_ = 1;
                return false;
            }
            if (phase_ == 1) {
                input.endTouch(kFinger);
                phase_ = 2;
                return false;
            }
            return true;  // the frame after the lift has run: the click's handlers are done
        case ScriptOp::Drag: {
            if (phase_ == 0) {
                const auto at = centreOf(engine, script_.name(c));
                if (!at) {
                    fail(c, cat("no active canvas object named '", script_.name(c), "' to drag"));
                    return false;
                }
                // Later moves are offsets from this point, so the path stays the same even if the
                // object follows the finger.
                from_ = *at;
                input.beginTouch(kFinger, from_);
                phase_ = 1;
                return false;
            }
            if (phase_ == 1) {
                const double span = c.seconds > 0.0 ? c.seconds : 1.0;
                // A drag of 0.5 s begun at clock 2 has t = 0.5 at clock 2.25, half the vector.
                // With zero seconds t is 1 at once and a single move covers it all.
                const double t = c.seconds > 0.0 ? std::min(1.0, (clock - started_) / span) : 1.0;
                input.moveTouch(kFinger, from_ + Vec2(c.vector) * static_cast<float>(t));
                // The lift waits for the next feed, so the end position gets a frame with the
                // finger still down.
                if (t + kSlack >= 1.0) phase_ = 2;
                return false;
            }
            if (phase_ == 2) {
                input.endTouch(kFinger);
                phase_ = 3;
                return false;
            }
            return true;
        }
        case ScriptOp::KeyDown:
            input.pressKey(c.key);
            return true;
        case ScriptOp::KeyUp:
            input.releaseKey(c.key);
            return true;
        case ScriptOp::KeyTap:
            if (phase_ == 0) {
                input.pressKey(c.key);
                phase_ = 1;
                return false;
            }
            // Unlike a tap, no frame is waited for after the release, so the next command may be
            // fed ahead of the same frame.
            input.releaseKey(c.key);
            return true;
        case ScriptOp::ButtonDown:
            input.pressButton(script_.name(c));
            return true;
        case ScriptOp::ButtonUp:
            input.releaseButton(script_.name(c));
            return true;
        case ScriptOp::Hold:
            // The press does not return: it falls through to the time test, which is false here
            // because the clock still equals the start.
            if (phase_ == 0) {
                input.pressButton(script_.name(c));
                phase_ = 1;
            }
            // Held for at least one frame, however short the hold.
            if (clock <= started_ || clock + kSlack < started_ + c.seconds) return false;
            input.releaseButton(script_.name(c));
            return true;
        case ScriptOp::Tilt:
            input.setAcceleration(c.vector);
            return true;
        case ScriptOp::Axis:
            input.setAxis(script_.name(c), c.vector.x);
            return true;
        case ScriptOp::AxisOff:
            input.clearAxis(script_.name(c));
            return true;
        case ScriptOp::Screenshot:
            screenshots_.push_back(script_.name(c));
            return true;
        case ScriptOp::Quit:
            // Returning false leaves next_ on this command, so finished() stays false even when
            // quit is the last line.
            quit_ = true;
            return false;
        // `frame 42` passes when the engine's frame count reads 41. A frame already behind passes
        // at once.
        case ScriptOp::Frame:
            // Done once the frames before N have run: what follows is latched by frame N.
            return engine.time().frame() + 1 >= c.number;
        case ScriptOp::Step:
            step_ = c.seconds;
            return true;
        case ScriptOp::TouchDown:
            input.beginTouch(static_cast<int>(c.number), Vec2(c.vector));
            return true;
        case ScriptOp::TouchMove:
            input.moveTouch(static_cast<int>(c.number), Vec2(c.vector));
            return true;
        case ScriptOp::TouchUp:
            // endTouch takes no position, so the final point has to be given by a move first.
            input.moveTouch(static_cast<int>(c.number), Vec2(c.vector));
            input.endTouch(static_cast<int>(c.number));
            return true;
        case ScriptOp::TouchCancel:
            input.moveTouch(static_cast<int>(c.number), Vec2(c.vector));
            input.cancelTouch(static_cast<int>(c.number));
            return true;
        case ScriptOp::Click:
            // Same rhythm as a tap, but at a given point: no object is looked up, so it cannot
            // fail for a missing one.
            if (phase_ == 0) {
                input.beginTouch(kFinger, Vec2(c.vector));
                phase_ = 1;
                return false;
            }
            if (phase_ == 1) {
                input.endTouch(kFinger);
                phase_ = 2;
                return false;
            }
            return true;
        case ScriptOp::Pointer:
            input.movePointer(Vec2(c.vector));
            return true;
        case ScriptOp::PointerDown:
            input.pressPointer(static_cast<int>(c.number));
            return true;
        case ScriptOp::PointerUp:
            input.releasePointer(static_cast<int>(c.number));
            return true;
        case ScriptOp::Screen:
            setScreenSize(engine, Vec2(c.vector));
            return true;
        case ScriptOp::Reply:
            // Without a Net service the command does nothing and still counts as done.
            if (Net* net = engine.findService<Net>()) net->letReply(static_cast<std::uint64_t>(c.number));
            return true;
    }
    return true;
}

}  // namespace steelshift::app
