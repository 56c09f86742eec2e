#pragma once
// The canvas tree: a Canvas at the root of a user-interface hierarchy, UiRect
// on the objects below it, and the base class of every element.
//
// Layout follows the rect-transform rules the screens were designed with:
// a UiRect's anchors pick a region of its parent's rect (0..1 on each axis),
// sizeDelta is added to that region's size, and anchoredPosition moves the
// pivot away from the anchors' pivot-weighted point. Offsets and sizes are in
// canvas units; the canvas scale turns them into pixels. The object's local
// scale (x, y) scales the rect and its children about its pivot; position
// and rotation of the transform play no part (the front end may rotate the
// drawing of an element about its pivot).
//
// Screen coordinates are pixels with (0, 0) at the bottom left, y up, as in
// platform/core/input.hpp.

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace steelshift {

class Ui;

/// An axis-aligned rectangle in screen pixels (origin bottom left, y up).
struct ScreenRect {
    Vec2 min{0.0f};   ///< bottom-left corner
    Vec2 size{0.0f};  ///< width and height, never negative

    Vec2 max() const { return min + size; }
    Vec2 centre() const { return min + size * 0.5f; }
    /// True when `p` lies inside; the bottom and left edges count, the top and right ones do not.
    bool contains(const Vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    bool operator==(const ScreenRect&) const = default;
};

/// An RGBA colour, each channel 0..1.
struct Colour {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    /// Channel-wise product (a tint applied to a colour).
    Colour operator*(const Colour& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Colour&) const = default;
};

inline constexpr Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Colour kClear{0.0f, 0.0f, 0.0f, 0.0f};

/// Which user-interface component a UiComponent is (saves the event system a cast per type).
enum class UiKind : std::uint8_t { Rect, Canvas, Image, Text, Button, Scrollbar, EventTrigger };

/// Base of the user-interface components. Tells the Ui service when the tree it caches changes (an element
/// switched on or off, added or removed); owned by its GameObject like any component.
class UiComponent : public Component {
public:
    /// The concrete type.
    UiKind kind() const { return kind_; }
    /// The element's own enabled flag: a disabled element is neither drawn nor hit, and a disabled control
    /// gets no pointer events. Any phase.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

protected:
    explicit UiComponent(UiKind kind) : kind_(kind) {}
    void onActivated() override;
    void onDeactivated() override;
    void onDetached() override;
    /// The engine's Ui service, or null when none is installed.
    Ui* ui() const;

private:
    UiKind kind_;
    bool enabled_ = true;
};

/// The five numbers that place a rect in its parent's rect (see the header comment). A value type, so layouts
/// can be made, copied and handed to addComponent<UiRect>.
struct RectLayout {
    /// A fixed-size rect of `size` whose pivot sits `position` away from an anchor point of the parent.
    static RectLayout anchored(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        return {anchor, anchor, pivot, position, size};
    }
    /// A rect that fills its parent.
    static RectLayout stretched() {
        return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    }

    Vec2 anchorMin{0.5f, 0.5f};         ///< lower-left anchor, fraction of the parent's rect
    Vec2 anchorMax{0.5f, 0.5f};         ///< upper-right anchor
    Vec2 pivot{0.5f, 0.5f};             ///< point of the rect the position refers to, fraction of its size
    Vec2 anchoredPosition{0.0f, 0.0f};  ///< pivot offset from the anchors, canvas units
    Vec2 sizeDelta{100.0f, 100.0f};     ///< size added to the anchors' region, canvas units
};

/// Where an element sits in its parent's rect. Plain data (the RectLayout fields); set it any time, the next
/// hit test and draw use it.
class UiRect : public UiComponent, public RectLayout {
public:
    UiRect() : UiComponent(UiKind::Rect) {}
    explicit UiRect(const RectLayout& layout) : UiComponent(UiKind::Rect), RectLayout(layout) {}

    /// Replaces all five numbers at once. Any phase.
    void setLayout(const RectLayout& layout) { static_cast<RectLayout&>(*this) = layout; }

    /// The rect's place on the screen now, in pixels; laid out against the whole screen at one pixel per unit
    /// when it is not under a canvas. Walks the parents: for one-off questions (a wheel's centre), not for
    /// every element every frame.
    ScreenRect screenRect() const;
};

/// How a canvas turns canvas units into pixels.
enum class CanvasScaleMode : std::uint8_t {
    ConstantPixelSize,    ///< scaleFactor pixels per unit
    ScaleWithScreenSize,  ///< the reference resolution stretched to the screen (log-average of width and
                          ///< height)
    /// The whole reference resolution fits on the screen: the smaller of the width and height ratios, so
    /// a screen of another shape gets more room at two sides and a layout made for the reference is never
    /// cut off (matchWidthOrHeight is not used).
    Expand,
};

/// The root of a user-interface tree, drawn over the world. Canvases draw (and take pointers) in order of
/// sortOrder, higher on top; within one, later objects in depth-first order are on top. A canvas below
/// another canvas is part of that one's tree.
class Canvas : public UiComponent {
public:
    Canvas() : UiComponent(UiKind::Canvas) {}
    /// A canvas scaled with the screen from `reference` (pixels), drawn in `order` among canvases.
    explicit Canvas(Vec2 reference, int order = 0)
        : UiComponent(UiKind::Canvas), referenceResolution(reference), sortOrder(order) {}

    /// Pixels per canvas unit on a screen of `screen` pixels.
    float scaleFactorFor(Vec2 screen) const;
    /// Pixels per canvas unit on the current screen (the Ui's screen size, 1280×720 without one).
    float scaleFactor() const;

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280.0f, 720.0f};  ///< pixels the layout was made for (ScaleWithScreenSize)
    /// 0 follows the width, 1 the height, 0.5 the log-average of both (ScaleWithScreenSize).
    float matchWidthOrHeight = 0.5f;
    float constantScale = 1.0f;  ///< pixels per unit (ConstantPixelSize)
    int sortOrder = 0;           ///< draw and hit order among canvases, higher on top
    /// Its buttons take the keyboard focus (arrows, Tab, Return, Space); off for a level's controls,
    /// where the arrows drive.
    bool keyboardNavigation = true;

protected:
    void onActivated() override;
};

// --- layout, shared by UiRect::screenRect and the Ui's cache ------------------

/// A laid-out node: its rect in its own (pre-scale, pivot-relative) units, and the map from those units to
/// screen pixels (screen = origin + scale * local).
struct UiFrame {
    Vec2 localMin{0.0f};
    Vec2 localSize{0.0f};
    Vec2 origin{0.0f};
    Vec2 scale{1.0f};

    /// The node's rect on the screen.
    ScreenRect screen() const;
};

/// The frame of a canvas root on a screen of `screen` pixels with `scaleFactor` pixels per unit.
UiFrame canvasFrame(Vec2 screen, float scaleFactor);
/// The frame of a child with `rect` and local scale `localScale` inside `parent`.
UiFrame childFrame(const UiFrame& parent, const RectLayout& rect, Vec2 localScale);

}  // namespace steelshift
