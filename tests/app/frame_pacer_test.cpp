// Frame pacing: the window sleeps out the rest of each frame to the cap, a late frame does not make the next
// ones short, and vsync that the driver accepted caps at the display's rate.

#include <gtest/gtest.h>

#include "app/frame_pacer.hpp"

namespace steelshift::app {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacer, SleepsTheRestOfEachFrameAndStartsAgainAfterALateOne) {
    FramePacer pacer(50.0);  // 20 ms frames
    const Clock::time_point t0{};
    EXPECT_EQ(pacer.remaining(t0), 0ms) << "the first frame starts the schedule";
    // Frames that take 5 ms sleep 15 ms: the next is due 20 ms after the previous one was.
    EXPECT_EQ(pacer.remaining(t0 + 5ms), 15ms);
    EXPECT_EQ(pacer.remaining(t0 + 25ms), 15ms);
    EXPECT_EQ(pacer.remaining(t0 + 59ms), 1ms);
    // A frame of 100 ms: no sleep, and the ones after it are not squeezed to catch up.
    EXPECT_EQ(pacer.remaining(t0 + 160ms), 0ms);
    EXPECT_EQ(pacer.remaining(t0 + 165ms), 15ms);
}

TEST(FramePacer, NoCapNeverSleeps) {
    FramePacer pacer(0.0);
    const Clock::time_point t0{};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pacer.remaining(t0 + i * 1ms), 0ms);
}

TEST(FramePacer, WaitHoldsTheRate) {
    FramePacer pacer(200.0);
    const auto start = Clock::now();
    for (int i = 0; i < 11; ++i) pacer.wait();
    // Ten intervals of 5 ms after the first frame, at the least.
    EXPECT_GE(Clock::now() - start, 50ms);
}

TEST(FramePacer, TheCapFollowsVsyncOrTheSetting) {
    struct Case {
        bool vsync;
        int refresh;
        double maxFps;
        double cap;
    };
    const Case cases[] = {
        {true, 144, 60, 144},  // vsync decides; the cap only catches drivers that do not wait
        {true, 0, 60, 60},     // refresh rate unknown
        {false, 144, 60, 60},  // no vsync: the setting
        {false, 60, 30, 30},  {false, 60, 0, 0},  // 0 takes the cap away
    };
    for (const Case& c : cases)
        EXPECT_EQ(frameCapFor(c.vsync, c.refresh, c.maxFps), c.cap)
            << c.vsync << " " << c.refresh << " " << c.maxFps;
}

}  // namespace
}  // namespace steelshift::app
