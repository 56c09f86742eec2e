/*
 * Turns the "keys." settings into key bindings and applies them to an Input. fromSettings starts
 * from defaults and lays the settings over them; install then writes the button bindings, while
 * feed turns the keys held at that moment into axis values and, through tilt, an acceleration.
 * Held keys arrive through a callback, and nothing is remembered between calls. A change to the
 * map's buttons therefore needs another install, whereas axes and tilt follow at the next feed.
 */
#include "app/key_map.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/text.hpp"

namespace steelshift::app {

namespace {

// Spaces, tabs and commas all separate, and runs of them yield no empty words: "J, L" gives "J"
// and "L", a blank value gives an empty list.
std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == ',') {
            // The exchange hands the finished word over and leaves an empty one to collect the
            // next.
            if (!word.empty()) out.push_back(std::exchange(word, {}));
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

// All or nothing: keys gather in a local list and reach `out` only once every word is known, so a
// bad word leaves the caller's earlier binding as it was. An empty value succeeds with no keys.
bool parseKeys(const std::string& setting, const std::string& value, std::vector<Key>& out,
               std::vector<std::string>* errors) {
    std::vector<Key> keys;
    for (const std::string& w : splitWords(value)) {
        const auto k = keyFromName(w);
        if (!k || *k == Key::None) {
            if (errors)
                errors->push_back(
                    cat("keys.", setting, ": unknown key '", w, "' (names as in docs/frontend.md)"));
            return false;
        }
        keys.push_back(*k);
    }
    out = std::move(keys);
    return true;
}

// Builds on parseKeys but insists on exactly one key, so an empty value is an error here; `out`
// keeps its default on failure.
bool parseOneKey(const std::string& setting, const std::string& value, Key& out,
                 std::vector<std::string>* errors) {
    std::vector<Key> keys;
    if (!parseKeys(setting, value, keys, errors)) return false;
    if (keys.size() != 1) {
        if (errors) errors->push_back(cat("keys.", setting, ": expects one key, got '", value, "'"));
        return false;
    }
    out = keys.front();
    return true;
}

}  // namespace

KeyMap KeyMap::fromSettings(const Settings& settings, std::vector<std::string>* errors) {
    KeyMap map;
    map.buttons = {{"Jump", {Key::Space}},
                   {"Fire1", {Key::LeftControl}},
                   {"Fire2", {Key::LeftAlt}},
                   {"Fire3", {Key::LeftShift}}};
    map.tiltLeft = Key::J;
    map.tiltRight = Key::L;
    map.tiltForward = Key::I;
    map.tiltBack = Key::K;
    map.back = {Key::Escape};

    constexpr std::string_view kPrefix = "keys.";
    for (const std::string& full : settings.keys()) {
        if (!full.starts_with(kPrefix)) continue;
        const std::string key = full.substr(kPrefix.size());
        const std::string value = settings.getString(full);
        if (key.starts_with("button.")) {
            const std::string name = key.substr(7);
            std::vector<Key> keys;
            if (name.empty() || !parseKeys(key, value, keys, errors)) continue;
            // An entry for a known button replaces its keys instead of adding to them:
            // "button.Jump = Z" drops Space. An empty list leaves the button without keys.
            auto it = std::find_if(map.buttons.begin(), map.buttons.end(),
                                   [&](const ButtonKeys& b) { return b.name == name; });
            if (it != map.buttons.end()) {
                it->keys = keys;
            } else {
                map.buttons.push_back({name, keys});
            }
        } else if (key.starts_with("axis.")) {
            std::vector<Key> keys;
            if (!parseKeys(key, value, keys, errors)) continue;
            // Order matters: the first key drives the axis to -1, the second to +1.
            if (keys.size() != 2) {
                if (errors)
                    errors->push_back(
                        cat("keys.", key, ": expects two keys (negative positive), got '", value, "'"));
                continue;
            }
            map.axes.push_back({key.substr(5), keys[0], keys[1]});
        } else if (key == "tilt.left") {
            parseOneKey(key, value, map.tiltLeft, errors);
        } else if (key == "tilt.right") {
            parseOneKey(key, value, map.tiltRight, errors);
        } else if (key == "tilt.forward") {
            parseOneKey(key, value, map.tiltForward, errors);
        } else if (key == "tilt.back") {
            parseOneKey(key, value, map.tiltBack, errors);
        } else if (key == "tilt.amount") {
            // The fallback of -1 lies outside the accepted range, so a value that yields it is
            // reported like any other bad amount.
            const float amount = settings.getFloat(full, -1.0f);
            if (amount < 0.0f || amount > 1.0f) {
                if (errors)
                    errors->push_back(cat("keys.tilt.amount: expects g from 0 to 1, got '", value, "'"));
            } else {
                map.tiltAmount = amount;
            }
        } else if (key == "back") {
            // The result can be ignored, since a failed parse leaves the default Back key in
            // place.
            parseKeys(key, value, map.back, errors);
        } else if (key == "fullscreen") {
            parseOneKey(key, value, map.fullscreen, errors);
        } else if (key == "inspector") {
            parseOneKey(key, value, map.inspector, errors);
        } else if (errors) {
            errors->push_back(cat("keys.", key,
                                  ": not a key map entry (button.NAME, axis.NAME, "
                                  "tilt.left|right|forward|back|amount, back, fullscreen, inspector)"));
        }
    }
    return map;
}

void KeyMap::install(Input& input) const {
    // Clearing first keeps bindings already in `input` from staying active beside the map's own.
    input.clearButtonMap();
    for (const ButtonKeys& b : buttons)
        for (Key k : b.keys) input.mapButton(b.name, k);
}

Vec3 KeyMap::tilt(const std::function<bool(Key)>& held) const {
    // An unbound direction holds Key::None, which must not be passed to `held`.
    auto down = [&](Key k) { return k != Key::None && held(k); };
    const float x = (down(tiltRight) ? tiltAmount : 0.0f) - (down(tiltLeft) ? tiltAmount : 0.0f);
    // Tipping the top edge down turns gravity towards it, up the screen.
    const float y = (down(tiltForward) ? tiltAmount : 0.0f) - (down(tiltBack) ? tiltAmount : 0.0f);
    // z fills the vector up to length 1: one tilt key at 0.6 gives -0.8, two at right angles about
    // -0.53. With an amount of 1 and two such keys the difference is -1, so the clamp to 0 keeps
    // the square root from returning NaN.
    const float z = -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
    return {x, y, z};
}

void KeyMap::feed(Input& input, const std::function<bool(Key)>& held) const {
    for (const AxisKeys& a : axes) {
        // Holding both keys cancels to 0, which is handled below exactly like holding neither.
        const float v = (held(a.positive) ? 1.0f : 0.0f) - (held(a.negative) ? 1.0f : 0.0f);
        // Released: the axis goes back to whatever else drives it (the built-in key axes).
        if (v != 0.0f) {
            input.setAxis(a.name, v);
        } else {
            input.clearAxis(a.name);
        }
    }
    // Set on each call, even with no tilt key held, so that releasing the keys returns the device
    // to lying flat.
    input.setAcceleration(tilt(held));
}

bool KeyMap::isBack(Key key) const {
    return std::find(back.begin(), back.end(), key) != back.end();
}

}  // namespace steelshift::app
