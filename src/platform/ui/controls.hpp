#pragma once
// The elements a player presses: buttons, scroll bars, and event triggers
// that pass raw pointer events (down, drag, up) to behaviours, as the
// steering wheel and the press-and-hold pedals use them.
//
// The Ui service dispatches to them in the beforeUpdate phase of a frame. A
// control reacts to pointers that hit its object or one of its descendants
// (a button's label), as long as the control is enabled and its object active.

#include <cstdint>
#include <deque>

#include "platform/core/ref.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_event.hpp"

namespace steelshift {

/// What a pointer is doing to an element, as event-trigger handlers receive it. Valid for the call only.
struct PointerEventData {
    int pointerId = 0;             ///< finger id of a touch; -1 for the primary pointer button
    Vec2 position{0.0f};           ///< screen pixels now
    Vec2 delta{0.0f};              ///< movement since the last event of this pointer, pixels
    Vec2 pressPosition{0.0f};      ///< where the pointer went down
    Ref<GameObject> pointerPress;  ///< the element that took the press (null: none)
    bool dragging = false;         ///< the pointer has moved since it went down
};

/// Tints of a control's own image by state (multiplied with the image colour when drawn).
struct ControlTints {
    Colour normal = kWhite;                         ///< interactable, not held
    Colour pressed{0.784f, 0.784f, 0.784f, 1.0f};   ///< held by a pointer
    Colour disabled{0.784f, 0.784f, 0.784f, 0.5f};  ///< not interactable
};

/// A push button: clicks when a pointer that went down on it comes up over it again.
class Button : public UiComponent {
public:
    Button() : UiComponent(UiKind::Button) {}
    /// False: the button shows as disabled and ignores pointers, but its image still blocks what is below.
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    /// True while a pointer that went down on it is still down (for drawing).
    bool pressed() const { return pressCount_ > 0; }
    /// The tint to draw its image with now.
    Colour tint() const;

    /// Handlers of a click, in order. The Ui calls them in the beforeUpdate phase.
    UiEvent<> onClick;
    /// How its image is tinted by state.
    ControlTints tints;

private:
    friend class Ui;
    void onDeactivated() override;

    bool interactable_ = true;
    int pressCount_ = 0;
};

/// Which way a scroll bar's value grows.
enum class ScrollbarDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A handle that slides along its rect; its value (0..1) is the handle's place.
class Scrollbar : public UiComponent {
public:
    Scrollbar() : UiComponent(UiKind::Scrollbar) {}
    /// Position of the handle, 0..1 (snapped to steps when numberOfSteps > 1).
    float value() const { return value_; }
    /// Sets the value (kept within 0..1, NaN gives 0, snapped to steps) and calls onValueChanged when it
    /// changes. Any phase.
    void setValue(float value);
    /// Same without calling onValueChanged.
    void setValueWithoutNotify(float value);
    /// Length of the handle as a fraction of the bar, 0..1.
    float size() const { return size_; }
    void setSize(float size);
    /// Discrete positions the value snaps to; 0 or 1: continuous.
    int numberOfSteps() const { return numberOfSteps_; }
    void setNumberOfSteps(int steps);
    /// False: the bar shows as disabled and ignores pointers.
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }

    /// The handle's rect inside the bar's rect `bar` (screen pixels).
    ScreenRect handleRect(const ScreenRect& bar) const;
    /// The value that puts the handle's centre at `point` on a bar at `bar` (before snapping).
    float valueAt(const ScreenRect& bar, Vec2 point) const;

    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    /// Called with the new value whenever it changes (by a drag or by setValue).
    UiEvent<float> onValueChanged;
    /// How it is tinted by state (pressed is not used: a bar shows its handle moving instead).
    ControlTints tints;

private:
    float snapped(float value) const;

    float value_ = 0.0f;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
    bool interactable_ = true;
};

/// Pointer events an event trigger passes on.
enum class EventTriggerType : std::uint8_t {
    PointerDown,   ///< a pointer went down on the element
    Drag,          ///< a pointer that went down on it moved (wherever it is now)
    PointerUp,     ///< that pointer came up (wherever it is now)
    PointerClick,  ///< it came up over the element it went down on
};

/// Passes pointer events on the element to handlers, one list per event type, in the order entries were
/// added. Also a control in its own right: an element with an event trigger takes presses.
class EventTrigger : public UiComponent {
public:
    struct Entry {
        EventTriggerType type;
        UiEvent<const PointerEventData&> callback;
    };

    EventTrigger() : UiComponent(UiKind::EventTrigger) {}

    /// Appends an entry for `type` and returns its handler list (add handlers to it).
    UiEvent<const PointerEventData&>& addEntry(EventTriggerType type);
    /// Appends an entry for `type` calling `op` of `target` with the event data.
    template <class T, class Op>
    void add(EventTriggerType type, T& target, Op op) {
        addEntry(type).add(target, op);
    }
    /// Entries in order (several may share a type).
    const std::deque<Entry>& entries() const { return entries_; }
    /// Removes every entry (after the event being raised, when called from a handler).
    void clear();
    /// True when some entry has this type.
    bool has(EventTriggerType type) const;
    /// Calls the handlers of every entry of `type`, in order. Entries added meanwhile take part.
    void raise(EventTriggerType type, const PointerEventData& data);

private:
    // A deque, so an entry stays where it is while its handlers run even when one of them adds entries.
    std::deque<Entry> entries_;
    bool raising_ = false;
    bool clearPending_ = false;
};

}  // namespace steelshift
