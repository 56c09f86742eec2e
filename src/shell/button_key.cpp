#include "shell/button_key.hpp"

#include "platform/ui/controls.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift {

void ButtonKey::onEnable() {
    enabledFrame_ = time().frame();
}

void ButtonKey::update() {
    if (!input().keyDown(key) || time().frame() == enabledFrame_) return;
    // A full-screen ad over the canvas takes the keys as it takes the taps.
    if (const Ui* ui = engine().findService<Ui>(); ui && ui->covered()) return;
    Button* target = button.get();
    if (!target || !target->interactable() || !target->enabled() || !target->gameObject().activeInHierarchy())
        return;
    target->onClick.invoke();
}

}  // namespace steelshift
