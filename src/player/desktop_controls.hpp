#pragma once
// What stands in for a phone's fingers on a desktop, for the player's panels and the orbit camera:
//   LookDragArea      the screen area behind the buttons: dragging on it (finger or held mouse) feeds the
//                     "Mouse X" / "Mouse Y" axes the orbit camera reads, as do the arrow keys; a bare pointer
//                     move or a press on a button never does
//   VirtualButtonKey  a key (through a virtual button of the key map) clicks an on-screen button
//   VirtualButtonPad  an on-screen button that holds a virtual button ("Jump") while it is pressed

#include <string>

#include "platform/core/engine.hpp"

namespace steelshift {

struct PointerEventData;

/// Feeds the drag axes from drags that began on its own canvas element (an EventTrigger is added when the
/// object has none) and from the arrow keys. Runs in update, before the cameras' lateUpdate.
class LookDragArea : public Behaviour {
public:
    /// Axis units per pixel of drag (the engine's pointer axes use the same 0.1).
    float sensitivity = 0.1f;
    /// Axis value while an arrow key is held (the orbit camera clamps "Mouse Y" to 0.1 itself).
    float keyValue = 1.0f;

    void awake() override;
    void update() override;
    void onDisable() override;

private:
    void onDrag(const PointerEventData& data);
    Vec2 dragged_{0.0f};  // pixels dragged since the last update
};

/// Clicks the Button on its object when the virtual button `virtualButton` goes down, while the button is
/// on screen and interactable: the key map maps the keys to the virtual button.
class VirtualButtonKey : public Behaviour {
public:
    std::string virtualButton;
    void onEnable() override;
    void update() override;

private:
    std::int64_t shownFrame_ = -1;
};

/// Holds the virtual button `virtualButton` while a pointer is down on its object (an EventTrigger is
/// added when the object has none).
class VirtualButtonPad : public Behaviour {
public:
    std::string virtualButton;
    void awake() override;
    void onDisable() override;

private:
    void press(const PointerEventData& data);
    void release(const PointerEventData& data);
    bool held_ = false;
};

}  // namespace steelshift
