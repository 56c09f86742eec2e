#pragma once
// Prefabs: a function per kind of thing a scene is made of. Each builds a named, tagged object tree with the
// kit and returns a struct of Refs to its parts (`root` first), so the scene wires the parts it needs and
// the names and tags behaviours compare live here, once.
//
//     kit::Dialog exit = kit::dialog(c, kExitDialog, {"BtnExitYes", "Yes", kit::on(menu,
//     &MainMenu::ButtonYes)},
//                                    {"BtnExitNo", "No", kit::on(menu, &MainMenu::ButtonNo)});
//     menu.dialogexit = exit.root;

#include <string_view>

#include "content/kit.hpp"

namespace steelshift::content::kit {

/// The tag of the loading dial a screen's handler switches on by finding it ("Healthbar").
inline constexpr std::string_view kHealthbarTag = "Healthbar";

/// One button of a dialog.
struct DialogButton {
    std::string_view name;  ///< empty: no button
    std::string caption;
    OnClick onClick;
    ButtonStyle style = kPrimary;
};

/// The shape of a dialog: a panel centred on the screen, a message at the top, a row of up to two buttons.
struct DialogLook {
    std::string_view name;
    Vec2 size{640.0f, 340.0f};
    std::string_view textName;
    std::string_view message;
    int textSize = 40;
    float textTop = -80.0f;  ///< the message's centre below the panel's top edge
    Vec2 textBox{600.0f, 80.0f};
    Vec2 buttonSize{200.0f, 80.0f};
    float buttonY = -90.0f;       ///< the buttons' centre from the panel's centre
    float buttonSpread = 130.0f;  ///< two buttons sit this far left and right of the centre
};

/// A dialog's parts.
struct Dialog {
    Ref<GameObject> root;
    Ref<Text> message;
    Ref<Button> first;
    Ref<Button> second;
};

/// A dialog panel with its message and buttons (the first on the left), switched off until shown.
Dialog dialog(Parent parent, const DialogLook& look, DialogButton first, DialogButton second = {});

/// How a loading panel looks: a full-screen shade and its "Loading..." line.
struct LoadingLook {
    Colour shade;
    RectLayout text;
    int textSize;
};
/// The menus' loading panel: the line near the bottom, under a dial in the middle.
inline const LoadingLook kLoadingUnderDial{
    Colour{0.05f, 0.06f, 0.09f, 0.92f}, RectLayout::anchored({0.5f, 0.0f}, {0.0f, 140.0f}, {600.0f, 50.0f}),
    32};
/// The selection screens' loading panel: the line in the middle.
inline const LoadingLook kLoadingCentred{Colour{0.05f, 0.06f, 0.09f, 0.95f},
                                         RectLayout::anchored({0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 60.0f}),
                                         40};

/// A loading panel's parts.
struct LoadingPanel {
    Ref<GameObject> root;
    Ref<Image> shade;
    Ref<Text> text;
};

/// A full-screen loading panel ("LoadingText" says "Loading..."), switched off unless `hidden` is false (a
/// scene that puts more on it switches it off itself).
LoadingPanel loadingPanel(Parent parent, std::string_view name, const LoadingLook& look, bool hidden = true);

/// A waiting dial's parts.
template <class Filler>
struct WaitingDial {
    Ref<GameObject> root;
    Ref<Image> face;
    Ref<Filler> filler;
};

/// The dial a screen's handler switches on while it waits `seconds`: in the middle of the screen, tagged
/// "Healthbar", off, its filler disabled until the handler enables it.
template <DialFiller Filler>
WaitingDial<Filler> waitingDial(Parent parent, std::string_view name, float seconds) {
    Filler& filler = dial<Filler>(parent, name, {0.0f, 0.0f}, 140.0f, seconds);
    GameObject& root = filler.gameObject();
    root.setTag(kHealthbarTag);
    filler.setEnabled(false);
    root.setActive(false);
    return {root, filler.circularSilder, filler};
}

}  // namespace steelshift::content::kit
