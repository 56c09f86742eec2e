/*
 * Builds dialogs and loading screens from kit pieces and hands back Refs to their parts. In both,
 * the backing panel is the root and the rest hangs under it, so switching that one object hides or
 * shows the whole.
 */
#include "content/prefabs.hpp"

namespace steelshift::content::kit {

namespace {

Ref<Button> dialogButton(Parent panel, const DialogLook& look, DialogButton&& b, float x) {
    // An unnamed button yields an empty Ref, so a one-button dialog's `second` must be tested
    // before use.
    if (b.name.empty()) return {};
    return button(panel, b.name, {x, look.buttonY}, look.buttonSize, std::move(b.caption),
                  std::move(b.onClick), b.style);
}

}  // namespace

Dialog dialog(Parent parent, const DialogLook& look, DialogButton first, DialogButton second) {
    Image& panelImage =
        panel(parent, look.name, RectLayout::anchored({0.5f, 0.5f}, {0.0f, 0.0f}, look.size), kPanel);
    GameObject& root = panelImage.gameObject();
    Dialog d;
    d.root = root;
    d.message =
        label(root, look.textName, RectLayout::anchored({0.5f, 1.0f}, {0.0f, look.textTop}, look.textBox),
              std::string(look.message), look.textSize);
    // A lone first button sits at x 0; with the default spread of 130, a pair sits at -130 and
    // 130.
    const bool pair = !second.name.empty();
    d.first = dialogButton(root, look, std::move(first), pair ? -look.buttonSpread : 0.0f);
    d.second = dialogButton(root, look, std::move(second), look.buttonSpread);
    root.setActive(false);
    return d;
}

LoadingPanel loadingPanel(Parent parent, std::string_view name, const LoadingLook& look, bool hidden) {
    Image& shade = panel(parent, name, RectLayout::stretched(), look.shade);
    GameObject& root = shade.gameObject();
    Text& text = label(root, "LoadingText", look.text, "Loading...", look.textSize);
    if (hidden) root.setActive(false);
    return {root, shade, text};
}

}  // namespace steelshift::content::kit
