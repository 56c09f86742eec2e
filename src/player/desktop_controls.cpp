#include "player/desktop_controls.hpp"

#include "platform/ui/controls.hpp"

namespace steelshift {

namespace {
EventTrigger& triggerOn(GameObject& object) {
    if (auto* trigger = object.getComponent<EventTrigger>()) return *trigger;
    return object.addComponent<EventTrigger>();
}
}  // namespace

// --- LookDragArea ------------------------------------------------------------------------------------------

void LookDragArea::awake() {
    triggerOn(gameObject()).add(EventTriggerType::Drag, *this, &LookDragArea::onDrag);
}

void LookDragArea::onDrag(const PointerEventData& data) {
    dragged_ += data.delta;
}

void LookDragArea::update() {
    const Input& in = input();
    Vec2 axes = dragged_ * sensitivity;
    dragged_ = Vec2(0.0f);
    if (in.key(Key::Right)) axes.x += keyValue;
    if (in.key(Key::Left)) axes.x -= keyValue;
    if (in.key(Key::Up)) axes.y += keyValue;
    if (in.key(Key::Down)) axes.y -= keyValue;
    // Written every frame: the engine's own pointer-delta axes would turn the camera on any pointer move.
    input().setAxis("Mouse X", axes.x);
    input().setAxis("Mouse Y", axes.y);
}

void LookDragArea::onDisable() {
    // The axes go back to the engine's own, so a scene without a drag area is not left turning.
    dragged_ = Vec2(0.0f);
    input().clearAxis("Mouse X");
    input().clearAxis("Mouse Y");
}

// --- VirtualButtonKey
// -----------------------------------------------------------------------------------------------

void VirtualButtonKey::onEnable() {
    shownFrame_ = time().frame();
}

void VirtualButtonKey::update() {
    // Not in the frame it came on screen: the key that swapped the panels would press its new button too.
    if (time().frame() == shownFrame_) return;
    if (virtualButton.empty() || !input().buttonDown(virtualButton)) return;
    auto* button = gameObject().getComponent<Button>();
    if (!button || !button->isActiveAndEnabled() || !button->interactable()) return;
    button->onClick.invoke();
}

// --- VirtualButtonPad
// ----------------------------------------------------------------------------------------

void VirtualButtonPad::awake() {
    EventTrigger& trigger = triggerOn(gameObject());
    trigger.add(EventTriggerType::PointerDown, *this, &VirtualButtonPad::press);
    trigger.add(EventTriggerType::PointerUp, *this, &VirtualButtonPad::release);
}

void VirtualButtonPad::press(const PointerEventData&) {
    held_ = true;
    input().pressButton(virtualButton);
}

void VirtualButtonPad::release(const PointerEventData&) {
    held_ = false;
    input().releaseButton(virtualButton);
}

void VirtualButtonPad::onDisable() {
    if (held_) input().releaseButton(virtualButton);
    held_ = false;
}

}  // namespace steelshift
