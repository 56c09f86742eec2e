#pragma once
// Scripted taps and drags on canvas elements, found by object name, for tests
// that play screens the way a player's fingers would.

#include <string_view>

#include "platform/ui/ui.hpp"
#include "support/test_game.hpp"

namespace steelshift::testing {

/// The game's Ui service, installed first when it is missing.
Ui& installUi(TestGame& game);
/// The centre of the named active object's rect on the screen, in pixels. Fails the test (and gives a point
/// off the screen) when no such object is in an active canvas tree.
Vec2 screenCentre(TestGame& game, std::string_view objectName);
/// A finger goes down at `position`, one frame, lifts, one frame.
void tapAt(TestGame& game, Vec2 position, int fingerId = 0);
/// A tap at the centre of the named object.
void tap(TestGame& game, std::string_view objectName);
/// A finger goes down at the named object's centre (one frame), moves by `delta` in `frames` equal steps (one
/// frame each), and lifts (one frame).
void drag(TestGame& game, std::string_view objectName, Vec2 delta, int frames);

}  // namespace steelshift::testing
