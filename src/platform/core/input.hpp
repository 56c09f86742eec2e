#pragma once
// The input model: touches, keys, the pointer, device acceleration, named
// axes and virtual buttons. Whatever drives the engine (a front end, a
// script, a test) feeds events between frames; the engine latches them at
// the start of each frame, so a whole frame sees one consistent state.
//
// Screen coordinates are pixels with (0, 0) at the bottom left, y up.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/text.hpp"

namespace steelshift {

/// Keyboard keys the game and the key map know.
// clang-format off
enum class Key : std::uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Return, Escape, Tab, Backspace, LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

/// The key's name as the key map writes it ("A", "Space", "Escape", "Up", "F1" ...).
std::string_view keyName(Key key);
/// The key with this name, or nullopt.
std::optional<Key> keyFromName(std::string_view name);

/// Phase of a touch this frame.
enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame.
struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};  ///< movement since the last frame, in pixels
    TouchPhase phase = TouchPhase::Began;
};

/// One change fed to the input between frames, as a recorder of a play-through sees it.
struct InputFeed {
    enum class Kind : std::uint8_t {
        KeyDown,
        KeyUp,
        PointerDown,
        PointerUp,
        PointerMove,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Tilt,
        Axis,
        AxisOff,
        ButtonDown,
        ButtonUp,
    };
    Kind kind = Kind::KeyDown;
    Key key = Key::None;    ///< key kinds
    int index = 0;          ///< pointer button or finger id
    Vec3 value{0.0f};       ///< position (x, y), acceleration, axis value in x
    std::string_view name;  ///< axis or button; valid during the call only
};

/// Input state for the current frame, and the feed that fills the next one. Main thread only.
class Input {
public:
    Input();

    // --- reading (game code) ----------------------------------------------
    /// Touches this frame, in the order their fingers went down.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_[static_cast<std::size_t>(i)]; }

    /// Key held this frame / pressed this frame / released this frame.
    bool key(Key k) const { return keys_[index(k)].held; }
    bool keyDown(Key k) const { return keys_[index(k)].down; }
    bool keyUp(Key k) const { return keys_[index(k)].up; }
    /// True when any key or pointer button went down this frame.
    bool anyKeyDown() const { return anyDown_; }

    /// Pointer (mouse) buttons 0 = primary, 1 = secondary, 2 = middle.
    bool pointerButton(int b) const { return b >= 0 && b < 3 && pointer_[b].held; }
    bool pointerButtonDown(int b) const { return b >= 0 && b < 3 && pointer_[b].down; }
    bool pointerButtonUp(int b) const { return b >= 0 && b < 3 && pointer_[b].up; }
    /// Pointer position in screen pixels.
    Vec2 pointerPosition() const { return pointerPosition_; }
    /// Pointer movement since the last frame, in pixels.
    Vec2 pointerDelta() const { return pointerDelta_; }

    /// Named axis value: "Horizontal", "Vertical" (keys, smoothed, -1..1, or a fed value),
    /// "Mouse X", "Mouse Y" (pointer delta × sensitivity), or any axis a driver sets. Unknown: 0.
    float axis(std::string_view name) const;
    /// Same without smoothing (-1, 0 or 1 for key axes).
    float axisRaw(std::string_view name) const;
    /// Device acceleration in g (x right, y up the screen, z out of it); (0, 0, -1) lying flat.
    Vec3 acceleration() const { return acceleration_; }

    /// Virtual button held this frame / pressed this frame / released this frame ("Jump", "Fire1" ...).
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;

    // --- feeding (front end, scripts, tests), between frames -----------------
    void pressKey(Key k);
    void releaseKey(Key k);
    void pressPointer(int b);
    void releasePointer(int b);
    void movePointer(const Vec2& position);
    /// A finger goes down, moves, lifts, or is cancelled (by the system).
    void beginTouch(int fingerId, const Vec2& position);
    void moveTouch(int fingerId, const Vec2& position);
    void endTouch(int fingerId);
    void cancelTouch(int fingerId);
    void setAcceleration(const Vec3& g);
    /// Holds a named axis at a value until cleared (a scripted tilt, a joystick); overrides the keys.
    void setAxis(std::string_view name, float value);
    void clearAxis(std::string_view name);
    void pressButton(std::string_view name);
    void releaseButton(std::string_view name);
    /// Key map: holding `key` holds virtual button `name`. Defaults map Space to "Jump", Left Control to
    /// "Fire1", Left Alt to "Fire2", Left Shift to "Fire3".
    void mapButton(std::string_view name, Key key);
    /// Forgets the key map.
    void clearButtonMap();
    /// Pointer-delta multiplier of "Mouse X" and "Mouse Y" (default 0.1).
    void setPointerSensitivity(float s) { pointerSensitivity_ = s; }

    /// Sees every feed call that changes what the next frame latches (a repeated press, a move to where the
    /// finger already is, are not shown), in the order they come; empty to stop.
    void setFeedListener(std::function<void(const InputFeed&)> listener) { listener_ = std::move(listener); }

    /// Latches what was fed since the last frame (the engine calls it first in every frame).
    void beginFrame(float frameTime);

private:
    struct Edge {
        bool held = false;
        bool down = false;
        bool up = false;
        bool pendingDown = false;
        bool pendingUp = false;
        bool target = false;  // state fed for the next frame
    };
    struct Finger {
        int id;
        Vec2 position;
        Vec2 latched;
        bool fresh = true;  // began since the last frame
        bool ended = false;
        bool cancelled = false;
        bool reported = false;  // Began has been shown
    };
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    static void latch(Edge& e);
    Edge& buttonEdge(std::string_view name);
    const Edge* findButton(std::string_view name) const;
    float keyAxis(Key negA, Key negB, Key posA, Key posB) const;
    void notify(InputFeed::Kind kind, Key key = Key::None, int index = 0, Vec3 value = Vec3(0.0f),
                std::string_view name = {}) const {
        if (listener_) listener_(InputFeed{kind, key, index, value, name});
    }

    std::array<Edge, static_cast<std::size_t>(Key::Count)> keys_{};
    std::array<Edge, 3> pointer_{};
    Vec2 pointerPosition_{0.0f};
    Vec2 pointerFed_{0.0f};
    Vec2 pointerDelta_{0.0f};
    float pointerSensitivity_ = 0.1f;
    Vec3 acceleration_{0.0f, 0.0f, -1.0f};
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::unordered_map<std::string, Edge, StringHash, std::equal_to<>> buttons_;
    std::unordered_map<std::string, float, StringHash, std::equal_to<>> fedAxes_;
    std::vector<std::pair<std::string, Key>> buttonMap_;
    float horizontal_ = 0.0f;  // smoothed key axes
    float vertical_ = 0.0f;
    bool anyDown_ = false;
    std::function<void(const InputFeed&)> listener_;
};

}  // namespace steelshift
