#pragma once
// Immediate-mode screen controls for the user-interface pass:
//
//   void SwitchView::onGui() {
//       auto& gui = engine().service<Ui>().gui();
//       if (gui.button({x, y, w, h}, "Camera01")) { ... }
//   }
//
// GUI rects are pixels with the origin at the TOP left, y down, as the
// engine these behaviours were written for lays out its immediate-mode
// controls. A button reports a click in the frame a pointer comes up inside
// its rect after going down inside it. Every call of a frame is also
// recorded in a draw list for the front end; the list is cleared when the
// next user-interface pass begins.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace steelshift {

class Input;

/// A GUI rectangle in pixels, origin top left, y down.
struct GuiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    /// True when the GUI point `p` lies inside (left and top edges count).
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const GuiRect&) const = default;
};

/// What one immediate-mode call drew.
enum class GuiKind : std::uint8_t { Button, Label, Box };

/// One entry of the frame's GUI draw list.
struct GuiDrawItem {
    GuiRect rect;
    GuiKind kind = GuiKind::Label;
    std::string label;
    bool pressed = false;  ///< a button held down by a pointer that went down inside it
};

/// The immediate-mode controls of one engine; owned by the Ui service. Call from onGui.
class Gui {
public:
    /// Draws a button; true in the frame it was clicked. Each release clicks at most one button.
    bool button(const GuiRect& rect, std::string_view label);
    /// Draws a text label.
    void label(const GuiRect& rect, std::string_view text);
    /// Draws a framed box with a caption.
    void box(const GuiRect& rect, std::string_view text);

    /// This frame's calls, in order. Valid until the next user-interface pass begins.
    std::span<const GuiDrawItem> drawList() const { return {items_.data(), count_}; }
    /// Converts a screen point (origin bottom left) to a GUI point on a screen `screenHeight` pixels high.
    static Vec2 toGui(Vec2 screen, float screenHeight) { return {screen.x, screenHeight - screen.y}; }

    /// Starts a pass: clears the draw list and reads this frame's presses and releases (the Ui calls it in
    /// beforeGui).
    void beginPass(const Input& input, float screenHeight);
    /// Forgets every held pointer (a scene load).
    void reset();

private:
    static constexpr std::size_t kMaxPointers = 11;  // ten fingers and the pointer

    struct Held {
        int id = 0;
        Vec2 press{0.0f};
        Vec2 position{0.0f};
        bool live = false;
    };
    struct Release {
        Vec2 press{0.0f};
        Vec2 position{0.0f};
        bool used = false;
    };

    Held* held(int id);
    void press(int id, Vec2 position);
    void release(int id, Vec2 position, bool cancelled);
    GuiDrawItem& record(const GuiRect& rect, GuiKind kind, std::string_view label);

    std::array<Held, kMaxPointers> held_{};
    std::array<Release, kMaxPointers> releases_{};
    std::size_t releaseCount_ = 0;
    // Entries are reused frame to frame (count_ of them are live) so their label strings keep their storage
    // and a steady GUI does not allocate.
    std::vector<GuiDrawItem> items_;
    std::size_t count_ = 0;
};

}  // namespace steelshift
