// The input model: per-frame edges of keys, buttons and touches, and axes.

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

using testing::TestGame;

// Feeds raw input into a test game and checks what a frame then sees of it. Presses, touches and
// pointer moves are made between frames, and the next frame turns them into edges, phases and axis
// values, so the tests run a frame before they look. An edge lasts for one frame, while held state
// stays until the release.
TEST(Input, KeysAndVirtualButtonsHaveOneFrameEdges) {
    TestGame game;
    Input& in = game.input();
    in.pressKey(Key::Space);
    game.runFrames(1);
    EXPECT_TRUE(in.keyDown(Key::Space));
    EXPECT_TRUE(in.key(Key::Space));
    EXPECT_TRUE(in.buttonDown("Jump"));  // Space is mapped to "Jump"
    EXPECT_TRUE(in.anyKeyDown());
    game.runFrames(1);
    EXPECT_FALSE(in.keyDown(Key::Space));
    EXPECT_TRUE(in.button("Jump"));
    in.releaseKey(Key::Space);
    game.runFrames(1);
    EXPECT_TRUE(in.keyUp(Key::Space));
    EXPECT_FALSE(in.key(Key::Space));
    EXPECT_TRUE(in.buttonUp("Jump"));

    // A scripted press of a button that no key maps.
    in.pressButton("Fly");
    game.runFrames(1);
    EXPECT_TRUE(in.buttonDown("Fly"));
    EXPECT_TRUE(in.button("Fly"));
    EXPECT_FALSE(in.button("Aim"));
    in.releaseButton("Fly");
    game.runFrames(1);
    EXPECT_TRUE(in.buttonUp("Fly"));
}

TEST(Input, APressAndReleaseBetweenTwoFramesIsStillSeen) {
    TestGame game;
    game.input().pressPointer(0);
    game.input().releasePointer(0);
    game.runFrames(1);
    EXPECT_TRUE(game.input().pointerButtonDown(0));
    EXPECT_TRUE(game.input().pointerButtonUp(0));
    // Both edges show in the same frame, yet the button does not count as held.
    EXPECT_FALSE(game.input().pointerButton(0));
}

TEST(Input, TouchesGoThroughTheirPhases) {
    TestGame game;
    Input& in = game.input();
    // 7 is the finger's id, while touch(0) below is an index into the current touches.
    in.beginTouch(7, {100, 50});
    game.runFrames(1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.touch(0).fingerId, 7);
    game.runFrames(1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    in.moveTouch(7, {130, 40});
    game.runFrames(1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    // Movement since the previous frame: 130 - 100 and 40 - 50.
    EXPECT_EQ(in.touch(0).deltaPosition, Vec2(30, -10));
    in.endTouch(7);
    game.runFrames(1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    game.runFrames(1);
    EXPECT_EQ(in.touchCount(), 0);

    // A quick tap inside one frame shows Began, then Ended.
    in.beginTouch(1, {5, 5});
    in.endTouch(1);
    game.runFrames(1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    // The end was already reported, but it is held back a frame so that Began is not lost.
    game.runFrames(1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    game.runFrames(1);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, AxesFromKeysPointerAndScripts) {
    TestGame game;
    Input& in = game.input();
    in.pressKey(Key::Right);
    game.runFrames(1, 0.1);
    EXPECT_NEAR(in.axis("Horizontal"), 0.3f, 1e-5f);  // smoothed towards 1 at 3 per second
    EXPECT_EQ(in.axisRaw("Horizontal"), 1.0f);
    // Five more steps of 0.3 would pass 1, so the value must stop exactly there.
    game.runFrames(5, 0.1);
    EXPECT_EQ(in.axis("Horizontal"), 1.0f);
    in.releaseKey(Key::Right);
    in.pressKey(Key::A);
    game.runFrames(1, 0.1);
    // From 1 the axis drops to 0 and then takes one step of 0.3; without the snap it would still
    // be at 0.7.
    EXPECT_NEAR(in.axis("Horizontal"), -0.3f, 1e-5f);  // reversing snaps through 0

    // This frame sets the starting position. The next move of (20, -10) then reads as 2 and -1, a
    // tenth of the distance.
    in.movePointer({100, 100});
    game.runFrames(1);
    in.movePointer({120, 90});
    game.runFrames(1);
    EXPECT_NEAR(in.axis("Mouse X"), 2.0f, 1e-5f);
    EXPECT_NEAR(in.axis("Mouse Y"), -1.0f, 1e-5f);

    in.setAxis("Vertical", 0.25f);
    game.runFrames(1);
    EXPECT_EQ(in.axis("Vertical"), 0.25f);
    in.clearAxis("Vertical");
    // Clearing works at once, without a frame in between.
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
    EXPECT_EQ(in.axis("No Such Axis"), 0.0f);

    game.tilt({0.5f, 0, -0.8f});
    EXPECT_EQ(in.acceleration(), Vec3(0.5f, 0, -0.8f));
}

TEST(Input, KeyNamesRoundTrip) {
    // Starts at 1, leaving out the value 0. Two keys sharing a name would fail here, as one name
    // can lead back to only one key.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const auto key = static_cast<Key>(k);
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
    EXPECT_FALSE(keyFromName("Banana"));
}

}  // namespace
}  // namespace steelshift
