#include "shell/button_key.hpp"

#include "platform/ui/controls.hpp"

namespace steelshift {

void ButtonKey::onEnable() {
    enabledFrame_ = time().frame();
}

void ButtonKey::update() {
    if (!input().keyDown(key) || time().frame() == enabledFrame_) return;
    Button* target = button.get();
    if (!target || !target->interactable() || !target->enabled() || !target->gameObject().activeInHierarchy())
        return;
    target->onClick.invoke();
}

}  // namespace steelshift
