#pragma once
// Keeps the window's frames from running faster than the display can show them. With vsync the swap waits
// for the display; where the driver offers no vsync (or says it does and does not wait, as software GL
// under a virtual display does), the pacer sleeps out the rest of each frame so the game never spins a
// core at hundreds of frames per second.
//
//   FramePacer pacer(60);
//   for (;;) { runAndDrawOneFrame(); pacer.wait(); }

#include <chrono>

namespace steelshift::app {

/// Sleeps between frames to hold at most `fps` frames per second (0: no cap). Main thread only.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(double fps = 60.0) { setRate(fps); }
    /// Frames per second at most; 0 or less takes the cap away.
    void setRate(double fps);
    double rate() const { return fps_; }

    /// How long to sleep at `now` so that the frame that began at the previous wait's end lasts one
    /// interval; zero when the frame took that long already. A frame that ran late does not make the next
    /// ones short: the schedule starts again from `now`.
    Clock::duration remaining(Clock::time_point now);
    /// Sleeps the remaining time of this frame and starts the next one.
    void wait();

private:
    double fps_ = 0.0;
    Clock::duration interval_{0};
    Clock::time_point next_{};
    bool started_ = false;
};

/// The frame cap of a window: the display's refresh rate when vsync is on and was accepted (a safety net
/// for drivers that do not wait), else `maxFps` (window.max_fps); 60 when the refresh rate is unknown.
double frameCapFor(bool vsyncAccepted, int displayRefreshHz, double maxFps);

}  // namespace steelshift::app
