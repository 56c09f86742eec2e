#include "shell/button_key.hpp"

#include <optional>

#include "platform/ui/controls.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift {

void ButtonKey::onEnable() {
    enabledFrame_ = time().frame();
}

// A panel shown over the button (the first-time instructions over the direction panel) takes its key as it
// would take a tap on it: the player cannot see what the key would press.
bool ButtonKey::hiddenUnderAPanel(Ui& ui, const Button& target) {
    const std::optional<ScreenRect> rect = ui.screenRectOf(target.gameObject());
    if (!rect) return false;
    const GameObject* top = ui.hitTest(rect->centre());
    return top && !top->transform().isChildOf(target.gameObject().transform());
}

void ButtonKey::update() {
    if (!input().keyDown(key) || time().frame() == enabledFrame_) return;
    // A full-screen ad over the canvas takes the keys as it takes the taps.
    Ui* ui = engine().findService<Ui>();
    if (ui && ui->covered()) return;
    Button* target = button.get();
    if (!target || !target->interactable() || !target->enabled() || !target->gameObject().activeInHierarchy())
        return;
    if (ui && hiddenUnderAPanel(*ui, *target)) return;
    target->onClick.invoke();
}

}  // namespace steelshift
