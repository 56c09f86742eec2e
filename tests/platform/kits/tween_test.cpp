// Easing curves and the position tween of the camera rigs.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/kits/position_tween.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

TEST(Easing, CurvesKeepTheirEndsAndShapes) {
    struct Case {
        Ease curve;
        float half;  // value at t = 0.5
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},
        {Ease::InSine, 1.0f - std::cos(std::numbers::pi_v<float> / 4.0f)},
        {Ease::OutSine, std::sin(std::numbers::pi_v<float> / 4.0f)},
        {Ease::InOutSine, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.curve));
        EXPECT_FLOAT_EQ(ease(c.curve, 0.0f), 0.0f);
        EXPECT_NEAR(ease(c.curve, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(ease(c.curve, 0.5f), c.half, 1e-6f);
        EXPECT_FLOAT_EQ(ease(c.curve, -1.0f), 0.0f);  // clamped
        EXPECT_NEAR(ease(c.curve, 2.0f), 1.0f, 1e-6f);
        float last = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            const float v = ease(c.curve, static_cast<float>(i) / 100.0f);
            ASSERT_GE(v, last - 1e-6f) << "not monotonic at " << i;
            last = v;
        }
    }
}

class PositionTweenTest : public ::testing::Test {
protected:
    PositionTweenTest() {
        rig = &game.world().create("truckCam1");
        tween = &rig->addComponent<PositionTween>();
        tween->from = {0, 0, 0};
        tween->to = {10, 0, 0};
        tween->duration = 2.0f;
        tween->onFinished.add([this] { ++finished; });
    }
    float x() const { return rig->transform().localPosition().x; }

    testing::TestGame game;
    GameObject* rig = nullptr;
    PositionTween* tween = nullptr;
    int finished = 0;
};

TEST_F(PositionTweenTest, PlaysOnceThenSwitchesItselfOff) {
    game.runFor(1.0);
    EXPECT_NEAR(x(), 5.0f, 0.1f);
    game.runFor(1.1);
    EXPECT_FLOAT_EQ(x(), 10.0f);
    EXPECT_FALSE(tween->enabled());
    EXPECT_EQ(finished, 1);
    game.runFor(0.5);
    EXPECT_EQ(finished, 1);
}

TEST_F(PositionTweenTest, ResetToTheBeginningPlaysAgainButAPlainReEnableDoesNot) {
    game.runFor(2.1);
    ASSERT_FALSE(tween->enabled());
    // Enabled again without a reset, a finished tween stays at its end.
    tween->setEnabled(true);
    game.runFor(0.5);
    EXPECT_FLOAT_EQ(x(), 10.0f);
    EXPECT_FALSE(tween->enabled());

    // Reset puts the rig back at the start at once, and the next enable plays the whole shot again.
    tween->resetToBeginning();
    EXPECT_FLOAT_EQ(x(), 0.0f);
    EXPECT_FLOAT_EQ(tween->progress(), 0.0f);
    tween->setEnabled(true);
    game.runFor(1.0);
    EXPECT_NEAR(x(), 5.0f, 0.1f);
    game.runFor(1.1);
    EXPECT_FLOAT_EQ(x(), 10.0f);
}

TEST_F(PositionTweenTest, PausesWhileDisabledOrFrozenAndHonoursDelayAndEasing) {
    tween->delay = 0.5f;
    tween->easing = Ease::InQuad;
    game.runFor(0.45);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    game.runFor(1.05);
    EXPECT_NEAR(x(), 2.5f, 0.2f);  // halfway in time, a quarter of the way on the curve
    tween->setEnabled(false);
    game.runFor(1.0);
    EXPECT_NEAR(x(), 2.5f, 0.2f);
    tween->setEnabled(true);
    game.time().setScale(0.0f);
    game.runFor(1.0);
    EXPECT_NEAR(x(), 2.5f, 0.2f);
    tween->ignoreTimeScale = true;  // a rig that must move during a pause
    game.runFor(1.1);
    EXPECT_FLOAT_EQ(x(), 10.0f);
}

TEST_F(PositionTweenTest, LoopAndPingPongKeepPlaying) {
    tween->style = TweenStyle::PingPong;
    game.runFor(3.0);  // out in 2 s, half way back
    EXPECT_NEAR(x(), 5.0f, 0.2f);
    EXPECT_TRUE(tween->enabled());
    EXPECT_EQ(finished, 1);
    tween->style = TweenStyle::Loop;
    tween->resetToBeginning();
    game.runFor(2.5);
    EXPECT_NEAR(x(), 2.5f, 0.2f);
    EXPECT_EQ(finished, 2);
}

}  // namespace
}  // namespace steelshift
