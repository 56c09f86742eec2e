/*
 * Collects key, pointer, touch, axis and button events as they arrive and turns them into a state
 * that holds still for a whole frame. The feeding calls record targets and pending edges and
 * notify only when something changes. beginFrame() then latches these, merges mapped keys into
 * named buttons, smooths the key axes and rebuilds the touch list. Fed axes and the acceleration
 * bypass the latch and take effect at once.
 */
#include "platform/core/input.hpp"

#include <algorithm>
#include <cmath>

namespace steelshift {

namespace {

// clang-format off
constexpr std::string_view kKeyNames[] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Return", "Escape", "Tab", "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt",
    "Up", "Down", "Left", "Right",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count), "one name per key");

// Key axes move towards their target at this many units per second, and
// snap to 0 first when the direction reverses, as players expect of them.
constexpr float kAxisSpeed = 3.0f;

// The result is clamped to the target, so it cannot overshoot. With step 0.06, going from 0.5 to
// -1 first drops to 0 and gives -0.06, while going from 0.5 to 0 has no reversal and gives 0.44.
float approach(float current, float target, float step) {
    if (target != 0.0f && current != 0.0f && (target > 0.0f) != (current > 0.0f)) current = 0.0f;
    if (current < target) return std::min(current + step, target);
    return std::max(current - step, target);
}

}  // namespace

std::string_view keyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}

// The search starts at 1, so "None" yields nullopt like an unknown name, and callers never get
// Key::None as a match.
std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 1; i < std::size(kKeyNames); ++i) {
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

Input::Input() {
    mapButton("Jump", Key::Space);
    mapButton("Fire1", Key::LeftControl);
    mapButton("Fire2", Key::LeftAlt);
    mapButton("Fire3", Key::LeftShift);
}

// Clearing the pending flags makes an edge last one frame. A key pressed and released between two
// frames leaves target false but both flags set, so that frame shows down and up with held false,
// and the tap is not lost.
void Input::latch(Edge& e) {
    e.down = e.pendingDown;
    e.up = e.pendingUp;
    e.held = e.target;
    e.pendingDown = e.pendingUp = false;
}

// target is the newest fed state, ahead of what the frame shows. Checking it means a repeated
// press of a key already down makes no second edge and no second notification.
void Input::pressKey(Key k) {
    Edge& e = keys_[index(k)];
    if (!e.target) {
        e.pendingDown = true;
        notify(InputFeed::Kind::KeyDown, k);
    }
    e.target = true;
}

void Input::releaseKey(Key k) {
    Edge& e = keys_[index(k)];
    if (e.target) {
        e.pendingUp = true;
        notify(InputFeed::Kind::KeyUp, k);
    }
    e.target = false;
}

void Input::pressPointer(int b) {
    if (b < 0 || b >= 3) return;
    if (!pointer_[b].target) {
        pointer_[b].pendingDown = true;
        notify(InputFeed::Kind::PointerDown, Key::None, b);
    }
    pointer_[b].target = true;
}

void Input::releasePointer(int b) {
    if (b < 0 || b >= 3) return;
    if (pointer_[b].target) {
        pointer_[b].pendingUp = true;
        notify(InputFeed::Kind::PointerUp, Key::None, b);
    }
    pointer_[b].target = false;
}

// Only the fed position changes here; pointerPosition_ follows in beginFrame(), so several moves
// in one frame add up to one delta.
void Input::movePointer(const Vec2& position) {
    if (position == pointerFed_) return;
    pointerFed_ = position;
    notify(InputFeed::Kind::PointerMove, Key::None, 0, Vec3(position, 0.0f));
}

// A record that has ended or been cancelled does not match, so a finger id that lifts and lands
// again before the next frame gets a second record, and both touches are shown.
void Input::beginTouch(int fingerId, const Vec2& position) {
    for (Finger& f : fingers_) {
        if (f.id == fingerId && !f.ended && !f.cancelled) {
            moveTouch(fingerId, position);  // already down: treat as a move
            return;
        }
    }
    fingers_.push_back({fingerId, position, position});
    notify(InputFeed::Kind::TouchDown, Key::None, fingerId, Vec3(position, 0.0f));
}

void Input::moveTouch(int fingerId, const Vec2& position) {
    for (Finger& f : fingers_) {
        if (f.id != fingerId || f.ended || f.cancelled || f.position == position) continue;
        f.position = position;
        notify(InputFeed::Kind::TouchMove, Key::None, fingerId, Vec3(position, 0.0f));
    }
}

// The record is only marked, because beginFrame() still has to show its last phase before erasing
// it. Whichever of end and cancel comes first wins, since each skips a record already marked by
// the other.
void Input::endTouch(int fingerId) {
    for (Finger& f : fingers_) {
        if (f.id != fingerId || f.cancelled || f.ended) continue;
        f.ended = true;
        notify(InputFeed::Kind::TouchUp, Key::None, fingerId, Vec3(f.position, 0.0f));
    }
}

void Input::cancelTouch(int fingerId) {
    for (Finger& f : fingers_) {
        if (f.id != fingerId || f.ended || f.cancelled) continue;
        f.cancelled = true;
        notify(InputFeed::Kind::TouchCancel, Key::None, fingerId, Vec3(f.position, 0.0f));
    }
}

void Input::setAcceleration(const Vec3& g) {
    if (g == acceleration_) return;
    acceleration_ = g;
    notify(InputFeed::Kind::Tilt, Key::None, 0, g);
}

// A fed value overrides keys and pointer for this name, even when it is 0, until clearAxis()
// removes the entry.
void Input::setAxis(std::string_view name, float value) {
    auto it = fedAxes_.find(name);
    if (it == fedAxes_.end()) {
        fedAxes_.emplace(std::string(name), value);
    } else if (it->second == value) {
        return;
    } else {
        it->second = value;
    }
    notify(InputFeed::Kind::Axis, Key::None, 0, Vec3(value, 0.0f, 0.0f), name);
}

void Input::clearAxis(std::string_view name) {
    auto it = fedAxes_.find(name);
    if (it == fedAxes_.end()) return;
    fedAxes_.erase(it);
    notify(InputFeed::Kind::AxisOff, Key::None, 0, Vec3(0.0f), name);
}

Input::Edge& Input::buttonEdge(std::string_view name) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Edge{}).first;
    return it->second;
}

// Unlike buttonEdge(), this adds no entry, so asking about an unknown button reads as false and
// leaves the map unchanged.
const Input::Edge* Input::findButton(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : &it->second;
}

void Input::pressButton(std::string_view name) {
    Edge& e = buttonEdge(name);
    if (!e.target) {
        e.pendingDown = true;
        notify(InputFeed::Kind::ButtonDown, Key::None, 0, Vec3(0.0f), name);
    }
    e.target = true;
}

void Input::releaseButton(std::string_view name) {
    Edge& e = buttonEdge(name);
    if (e.target) {
        e.pendingUp = true;
        notify(InputFeed::Kind::ButtonUp, Key::None, 0, Vec3(0.0f), name);
    }
    e.target = false;
}

// Mappings are appended, so one button can have several keys. The edge entry is made even before
// any press.
void Input::mapButton(std::string_view name, Key key) {
    buttonEdge(name);
    buttonMap_.emplace_back(std::string(name), key);
}

// The entries in buttons_ stay, so pressButton() and releaseButton() go on working for these
// names.
void Input::clearButtonMap() {
    buttonMap_.clear();
}

bool Input::button(std::string_view name) const {
    const Edge* e = findButton(name);
    return e && e->held;
}
bool Input::buttonDown(std::string_view name) const {
    const Edge* e = findButton(name);
    return e && e->down;
}
bool Input::buttonUp(std::string_view name) const {
    const Edge* e = findButton(name);
    return e && e->up;
}

// Opposite keys cancel out to 0, and two keys for the same side still give 1, not 2.
float Input::keyAxis(Key negA, Key negB, Key posA, Key posB) const {
    float v = 0.0f;
    if (key(posA) || key(posB)) v += 1.0f;
    if (key(negA) || key(negB)) v -= 1.0f;
    return v;
}

float Input::axis(std::string_view name) const {
    if (auto it = fedAxes_.find(name); it != fedAxes_.end()) return it->second;
    if (name == "Horizontal") return horizontal_;
    if (name == "Vertical") return vertical_;
    if (name == "Mouse X") return pointerDelta_.x * pointerSensitivity_;
    if (name == "Mouse Y") return pointerDelta_.y * pointerSensitivity_;
    return 0.0f;
}

// Skips the smoothing for the two key axes, so holding Right reads 1 in the first frame. Other
// names fall through to axis().
float Input::axisRaw(std::string_view name) const {
    if (auto it = fedAxes_.find(name); it != fedAxes_.end()) return it->second;
    if (name == "Horizontal") return keyAxis(Key::Left, Key::A, Key::Right, Key::D);
    if (name == "Vertical") return keyAxis(Key::Down, Key::S, Key::Up, Key::W);
    return axis(name);
}

void Input::beginFrame(float frameTime) {
    anyDown_ = false;
    for (Edge& e : keys_) {
        latch(e);
        anyDown_ = anyDown_ || e.down;
    }
    for (Edge& e : pointer_) {
        latch(e);
        anyDown_ = anyDown_ || e.down;
    }
    // Keys must be latched by now, and each button before the merge: latch() overwrites held, down
    // and up from the button's own feed, which also clears what a mapped key added last frame.
    for (auto& [name, e] : buttons_) latch(e);
    for (const auto& [name, k] : buttonMap_) {
        Edge& e = buttons_[name];
        const Edge& ke = keys_[index(k)];
        e.held = e.held || ke.held;
        e.down = e.down || ke.down;
        e.up = e.up || ke.up;
    }

    // Taken before pointerPosition_ is overwritten: a pointer shown at (10, 5) and since fed (12,
    // 5) and (14, 5) gives (4, 0).
    pointerDelta_ = pointerFed_ - pointerPosition_;
    pointerPosition_ = pointerFed_;

    // A frame of 0.02 s gives a step of 0.06, so a held key takes about a third of a second to
    // reach full deflection.
    const float step = kAxisSpeed * frameTime;
    horizontal_ = approach(horizontal_, keyAxis(Key::Left, Key::A, Key::Right, Key::D), step);
    vertical_ = approach(vertical_, keyAxis(Key::Down, Key::S, Key::Up, Key::W), step);

    // Fingers shown as Ended or Canceled last frame are gone now.
    std::erase_if(fingers_, [](const Finger& f) { return f.reported && (f.ended || f.cancelled); });
    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        if (f.fresh) {
            // Began is always shown, even for a tap that lifted before the frame: Ended follows next frame.
            f.fresh = false;
            t.phase = TouchPhase::Began;
            f.latched = f.position;
            f.reported = false;
            touches_.push_back(t);
            continue;
        }
        // Measured from the position last shown, so all moves since the previous frame count once.
        // An ended or cancelled touch still carries its final movement.
        t.deltaPosition = f.position - f.latched;
        f.latched = f.position;
        if (f.cancelled)
            t.phase = TouchPhase::Canceled;
        else if (f.ended)
            t.phase = TouchPhase::Ended;
        else
            t.phase = t.deltaPosition != Vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
        // Set only once the last phase is in touches_, which lets the next frame erase the record.
        // A tap that lifts before its first frame shows Began in frame 1, Ended in frame 2 and is
        // gone in frame 3.
        f.reported = f.ended || f.cancelled;
        touches_.push_back(t);
    }
}

}  // namespace steelshift
