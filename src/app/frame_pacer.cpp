/*
 * Turns a frame rate into a schedule of due times and sleeps until each one.
 */
#include "app/frame_pacer.hpp"

#include <thread>

namespace steelshift::app {

void FramePacer::setRate(double fps) {
    fps_ = fps > 0.0 ? fps : 0.0;
    interval_ = fps_ > 0.0
                    ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_))
                    : Clock::duration{0};
    // Drops the old due time, which was spaced by the previous interval.
    started_ = false;
}

FramePacer::Clock::duration FramePacer::remaining(Clock::time_point now) {
    if (interval_ == Clock::duration{0}) return Clock::duration{0};
    if (!started_ || now >= next_) {
        // The first frame, or one that ran late: the next frame is due one interval from now.
        started_ = true;
        next_ = now + interval_;
        return Clock::duration{0};
    }
    const Clock::duration left = next_ - now;
    // Steps from the due time, not from now, so small timing errors do not add up. With a 20 ms
    // interval, a frame due at 100 and finished at 95 waits 5, and the next is due at 120.
    next_ += interval_;
    return left;
}

void FramePacer::wait() {
    const Clock::duration left = remaining(Clock::now());
    if (left > Clock::duration{0}) std::this_thread::sleep_for(left);
}

double frameCapFor(bool vsyncAccepted, int displayRefreshHz, double maxFps) {
    if (vsyncAccepted) return displayRefreshHz > 0 ? static_cast<double>(displayRefreshHz) : 60.0;
    return maxFps > 0.0 ? maxFps : 0.0;
}

}  // namespace steelshift::app
