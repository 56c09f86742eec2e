/*
 * Turns object names into screen points and plays finger gestures there through the game's input,
 * running a frame after each touch change so the game sees every step. Both tap and drag start
 * from screenCentre, which records a test failure for a missing object yet still returns a point,
 * so the gesture runs to its end.
 */
#include "support/ui_driver.hpp"

#include <gtest/gtest.h>

#include <string>

namespace steelshift::testing {

namespace {

// Where a missing object "is": well off any screen, so a tap there presses nothing.
constexpr Vec2 kNowhere{-10000.0f, -10000.0f};

}  // namespace

Ui& installUi(TestGame& game) {
    if (Ui* ui = game.engine().findService<Ui>()) return *ui;
    return game.engine().addService<Ui>(game.engine());
}

Vec2 screenCentre(TestGame& game, std::string_view objectName) {
    GameObject* object = game.world().find(objectName);
    if (!object) {
        ADD_FAILURE() << "no active object named '" << objectName << "' to press";
        return kNowhere;
    }
    const std::optional<ScreenRect> rect = installUi(game).screenRectOf(*object);
    if (!rect) {
        ADD_FAILURE() << "'" << objectName
                      << "' is not in an active canvas tree; put it under an object with a Canvas";
        return kNowhere;
    }
    return rect->centre();
}

void tapAt(TestGame& game, Vec2 position, int fingerId) {
    game.input().beginTouch(fingerId, position);
    game.runFrames(1);
    game.input().endTouch(fingerId);
    game.runFrames(1);
}

void tap(TestGame& game, std::string_view objectName) {
    tapAt(game, screenCentre(game, objectName));
}

void drag(TestGame& game, std::string_view objectName, Vec2 delta, int frames) {
    const Vec2 start = screenCentre(game, objectName);
    game.input().beginTouch(0, start);
    game.runFrames(1);
    for (int i = 1; i <= frames; ++i) {
        // Measured from the start, not added up, so the last step lands on the full delta: 90
        // pixels in 3 frames gives 30, 60, 90.
        game.input().moveTouch(0, start + delta * (static_cast<float>(i) / static_cast<float>(frames)));
        game.runFrames(1);
    }
    game.input().endTouch(0);
    game.runFrames(1);
}

}  // namespace steelshift::testing
