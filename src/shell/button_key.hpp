#pragma once
// A key that presses an on-screen button, for desktop players: while the button is on screen, interactable
// and not under another panel, the key going down clicks it, exactly as a tap would. The button's caption
// shows the key.

#include <cstdint>

#include "platform/core/engine.hpp"

namespace steelshift {

class Button;
class Ui;

/// On a button's object: `key` clicks `button`.
class ButtonKey : public Behaviour {
public:
    Key key = Key::Return;
    Ref<Button> button;

    /// Remembers the frame: a key that went down as the button appeared belongs to what made it appear.
    void onEnable() override;
    /// Clicks the button when the key went down this frame and the button can be clicked.
    void update() override;

private:
    static bool hiddenUnderAPanel(Ui& ui, const Button& target);

    std::int64_t enabledFrame_ = -1;
};

}  // namespace steelshift
