#pragma once
// The desktop key map: which keys hold the game's virtual buttons, feed its axes and tilt the device, kept
// in the settings file's [keys] section where a player can change it (docs/frontend.md):
//
//   [keys]
//   button.Jump = Space          # virtual button <- one or more keys
//   axis.Steer = J L             # axis <- negative key, positive key
//   tilt.left = Num4 ...         # device acceleration while held
//   back = Escape Backspace      # keys the game sees as Escape, the phone's Back
//
// Pure data and arithmetic, no SDL: the window feeds it held keys, tests feed it anything.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/input.hpp"
#include "platform/core/settings.hpp"

namespace steelshift::app {

/// Keys of the desktop front end and what they do in the game.
struct KeyMap {
    struct ButtonKeys {
        std::string name;
        std::vector<Key> keys;
    };
    struct AxisKeys {
        std::string name;
        Key negative = Key::None;
        Key positive = Key::None;
    };

    std::vector<ButtonKeys> buttons;
    std::vector<AxisKeys> axes;
    Key tiltLeft = Key::None;
    Key tiltRight = Key::None;
    Key tiltForward = Key::None;
    Key tiltBack = Key::None;
    float tiltAmount = 0.6f;    ///< g along x or y while a tilt key is held
    std::vector<Key> back;      ///< keys fed to the game as Escape
    Key fullscreen = Key::F11;  ///< also Alt+Enter
    Key inspector = Key::F1;

    /// The defaults (Jump Space, Fire1..3 LeftControl, LeftAlt, LeftShift; tilt on I J K L; Back on Escape),
    /// overridden by the settings' "keys." entries. Bad entries are reported and skipped.
    static KeyMap fromSettings(const Settings& settings, std::vector<std::string>* errors = nullptr);

    /// Installs the virtual-button map into `input` (replacing its defaults).
    void install(Input& input) const;
    /// Feeds the axes and the tilt for the keys `held` now; call once per frame before the tick.
    void feed(Input& input, const std::function<bool(Key)>& held) const;
    /// The device acceleration for the tilt keys held (lying flat: (0, 0, -1)).
    Vec3 tilt(const std::function<bool(Key)>& held) const;
    /// True when `key` is one of the Back keys.
    bool isBack(Key key) const;
};

}  // namespace steelshift::app
