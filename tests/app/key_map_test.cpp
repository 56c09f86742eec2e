// The desktop key map read from the settings file: buttons, axes, tilt and Back, and clear words for a
// player's typos.

#include <gtest/gtest.h>

#include <set>

#include "app/key_map.hpp"

namespace steelshift::app {
namespace {

// Two frames are stepped. The first takes key presses made on Input itself, through the names that
// install gave it; the second takes the axis and the tilt from feed, which asks a callback which
// keys are down.
TEST(KeyMap, SettingsRemapButtonsAddAxesAndMoveTheTilt) {
    Settings settings;
    settings.loadText(
        "[keys]\n"
        "button.Jump = W Up\n"
        "button.Brake = B\n"
        "axis.Steer = J L\n"
        "tilt.left = A\n"
        "tilt.right = N\n"
        "tilt.amount = 0.5\n"
        "back = Escape Backspace\n",
        "test");
    std::vector<std::string> errors;
    const KeyMap map = KeyMap::fromSettings(settings, &errors);
    EXPECT_TRUE(errors.empty());

    Input input;
    map.install(input);
    input.pressKey(Key::Up);
    input.pressKey(Key::B);
    input.pressKey(Key::Space);  // no longer Jump
    input.beginFrame(1.0f / 60.0f);
    EXPECT_TRUE(input.button("Jump"));
    EXPECT_TRUE(input.button("Brake"));
    EXPECT_TRUE(input.button("Fire1") == false);

    const std::set<Key> held = {Key::L, Key::A};
    // L is the second key of "J L", so Steer reads +1, and A is tilt.left, so x becomes minus
    // tilt.amount.
    map.feed(input, [&](Key k) { return held.count(k) > 0; });
    input.beginFrame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input.axisRaw("Steer"), 1.0f);
    EXPECT_FLOAT_EQ(input.acceleration().x, -0.5f);
    // The tilt turns gravity and does not add to it: with x at -0.5, the other components make up
    // about 0.866 to keep the length 1.
    EXPECT_NEAR(glm::length(input.acceleration()), 1.0f, 1e-5f);
    EXPECT_TRUE(map.isBack(Key::Backspace));
    EXPECT_TRUE(map.isBack(Key::Escape));

    // Released, the axis lets go instead of sticking at its last value.
    map.feed(input, [](Key) { return false; });
    input.beginFrame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input.axisRaw("Steer"), 0.0f);
    EXPECT_EQ(input.acceleration(), Vec3(0.0f, 0.0f, -1.0f));
}

TEST(KeyMap, BadEntriesAreNamedAndTheDefaultsStay) {
    Settings settings;
    settings.loadText(
        "[keys]\n"
        "button.Jump = Spacebar\n"
        "axis.Steer = J\n"
        "tilt.amount = 3\n"
        "tilt.left = A B\n"
        "turbo = T\n",
        "test");
    std::vector<std::string> errors;
    const KeyMap map = KeyMap::fromSettings(settings, &errors);
    ASSERT_EQ(errors.size(), 5u);
    // Matches a part of each message, so the checks do not depend on what stands around it or on
    // the order of the errors.
    auto said = [&](std::string_view text) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(said("keys.button.Jump: unknown key 'Spacebar'"));
    EXPECT_TRUE(said("keys.axis.Steer: expects two keys"));
    EXPECT_TRUE(said("keys.tilt.amount: expects g from 0 to 1"));
    EXPECT_TRUE(said("keys.tilt.left: expects one key"));
    EXPECT_TRUE(said("keys.turbo: not a key map entry"));
    EXPECT_EQ(map.buttons.front().keys, std::vector<Key>{Key::Space});
    // Neither A nor B is taken from the entry with two keys, and the amount 3 is dropped, not
    // clamped to 1.
    EXPECT_EQ(map.tiltLeft, Key::J);
    EXPECT_FLOAT_EQ(map.tiltAmount, 0.6f);
}

}  // namespace
}  // namespace steelshift::app
