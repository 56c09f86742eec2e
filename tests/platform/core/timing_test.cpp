// Frame-exact timing rules of the core, each held by a table of cases: a delayed destruction happens in the
// frame whose game time reaches it, a wait of t seconds ends in the frame whose clock (game or real) reaches
// it, and fixed steps keep pace with the frames over long runs, under time scales 0, 0.5 and 1. The frame
// lengths are chosen so the clocks land exactly on the due times: "a frame late" is then a plain failure.

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

using testing::TestGame;

constexpr int kNever = -1;

enum class Timed { Destroy, GameWait, RealWait };

struct DueCase {
    Timed what;
    double frameSeconds;  // real seconds per frame
    float scale;
    float delay;
    int frames;  // frames after the call in which it takes effect, or kNever within 40 frames
};

std::string describe(const DueCase& c) {
    const char* names[] = {"destroy", "seconds", "realSeconds"};
    return cat(names[static_cast<int>(c.what)], "(", c.delay, ") at scale ", c.scale, " with ", c.frameSeconds,
               " s frames");
}

class DueInItsFrame : public ::testing::TestWithParam<DueCase> {};

TEST_P(DueInItsFrame, TakesEffectInTheFrameTheClockReachesIt) {
    struct Timer : Behaviour {
        std::int64_t firedFrame = -1;
        Sequence Wait(WaitSeconds wait) {
            co_await wait;
            firedFrame = time().frame();
        }
    };
    const DueCase c = GetParam();
    SCOPED_TRACE(describe(c));
    TestGame game({}, {}, testing::Platform::none);
    Timer* timer = nullptr;
    game.build([&](World& w) { timer = &w.create("Spark").addComponent<Timer>(); });
    game.time().setScale(c.scale);
    game.runFrames(3, c.frameSeconds);  // some time on the clocks first
    const std::int64_t called = game.time().frame();
    Ref<GameObject> spark = &timer->gameObject();
    switch (c.what) {
        case Timed::Destroy:
            game.world().destroy(*spark, c.delay);
            break;
        case Timed::GameWait:
            timer->startSequence("Wait", timer->Wait(seconds(c.delay)));
            break;
        case Timed::RealWait:
            timer->startSequence("Wait", timer->Wait(realSeconds(c.delay)));
            break;
    }
    int tookEffect = kNever;
    for (int k = 1; k <= 40 && tookEffect == kNever; ++k) {
        game.runFrames(1, c.frameSeconds);
        const bool done = c.what == Timed::Destroy ? !spark : timer->firedFrame >= 0;
        if (done) tookEffect = k;
    }
    EXPECT_EQ(tookEffect, c.frames);
    if (c.what != Timed::Destroy && tookEffect != kNever) {
        EXPECT_EQ(timer->firedFrame, called + c.frames);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DueInItsFrame,
    ::testing::Values(
        // Delayed destruction: at the end of the frame whose game time reaches the due time.
        DueCase{Timed::Destroy, 0.25, 1.0f, 0.5f, 2}, DueCase{Timed::Destroy, 0.125, 1.0f, 1.0f, 8},
        DueCase{Timed::Destroy, 0.25, 0.5f, 0.5f, 4}, DueCase{Timed::Destroy, 0.25, 0.0f, 0.5f, kNever},
        DueCase{Timed::Destroy, 0.25, 1.0f, 0.0f, 1},  // no delay: at the end of the next frame
        // Game-time waits follow the scale; real-time waits ignore it, frozen time included.
        DueCase{Timed::GameWait, 0.25, 1.0f, 0.5f, 2}, DueCase{Timed::GameWait, 0.25, 0.5f, 0.5f, 4},
        DueCase{Timed::GameWait, 0.25, 0.0f, 0.5f, kNever}, DueCase{Timed::GameWait, 0.25, 1.0f, 0.0f, 1},
        DueCase{Timed::RealWait, 0.25, 1.0f, 0.5f, 2}, DueCase{Timed::RealWait, 0.25, 0.5f, 0.5f, 2},
        DueCase{Timed::RealWait, 0.25, 0.0f, 0.5f, 2}, DueCase{Timed::RealWait, 0.125, 0.0f, 1.0f, 8}));

struct StepCase {
    double frameSeconds;
    float fixedStep;
    float scale;
    int frames;
    // Every `cycleFrames` frames owe exactly `cycleSteps` steps (60 Hz frames of a 0.02 s step: 6 and 5).
    int cycleFrames;
    int cycleSteps;
};

class FixedStepsKeepPace : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepsKeepPace, OverLongRunsOfFrames) {
    const StepCase c = GetParam();
    SCOPED_TRACE(cat(c.frames, " frames of ", c.frameSeconds, " s, step ", c.fixedStep, ", scale ", c.scale));
    TestGame game({}, {}, testing::Platform::none);
    game.engine().trace().setRecording(false);
    game.time().setFixedStep(c.fixedStep);
    game.time().setScale(c.scale);
    // Checked at every frame, not only at the end: a step that comes a frame late and catches up in the
    // next is a fault too.
    for (std::int64_t f = 1; f <= c.frames; ++f) {
        game.runFrames(1, c.frameSeconds);
        ASSERT_EQ(game.time().fixedSteps(), f * c.cycleSteps / c.cycleFrames) << "after frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedStepsKeepPace,
                         ::testing::Values(StepCase{1.0 / 60.0, 0.02f, 1.0f, 36000, 6, 5},  // ten minutes
                                           StepCase{1.0 / 60.0, 1.0f / 60.0f, 1.0f, 36000, 1, 1},
                                           StepCase{1.0 / 30.0, 1.0f / 30.0f, 1.0f, 3600, 1, 1},
                                           StepCase{1.0 / 120.0, 1.0f / 120.0f, 1.0f, 7200, 1, 1},
                                           StepCase{1.0 / 50.0, 0.02f, 1.0f, 3000, 1, 1},
                                           StepCase{1.0 / 60.0, 0.02f, 0.5f, 3600, 12, 5},
                                           StepCase{1.0 / 60.0, 1.0f / 60.0f, 0.5f, 3600, 2, 1},
                                           StepCase{1.0 / 60.0, 0.02f, 0.0f, 600, 1, 0}));

}  // namespace
}  // namespace steelshift
