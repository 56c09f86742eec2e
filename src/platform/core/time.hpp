#pragma once
// Game time. The engine advances it once per frame; behaviours read it
// through time(). While a fixed step runs, frameTime() is the step length,
// so code written for either phase reads the time it should.

#include <cmath>
#include <cstdint>

namespace steelshift {

/// Frame and physics-step timing, scaled and real. Main thread only.
class Time {
public:
    /// Seconds of game time this frame (scaled and capped); the fixed step length inside a fixed step.
    float frameTime() const { return inFixedStep_ ? fixedStep_ : frameTime_; }
    /// Seconds of real time this frame, capped but unscaled.
    float realFrameTime() const { return realFrameTime_; }
    /// Length of one physics step in game seconds (default 0.02).
    float fixedStep() const { return fixedStep_; }
    /// Sets the physics step length; values below 0.0001 s are raised to it, NaN and infinity are ignored
    /// (a NaN step is never "owed", so the step loop would never end).
    void setFixedStep(float seconds) {
        if (std::isfinite(seconds)) fixedStep_ = seconds < 0.0001f ? 0.0001f : seconds;
    }
    /// How fast game time runs: 0 frozen, 1 normal.
    float scale() const { return scale_; }
    /// Sets the time scale; negative values become 0.
    void setScale(float scale) { scale_ = scale < 0.0f ? 0.0f : scale; }
    /// Game seconds since start (at the start of this frame; the step's time inside a fixed step).
    double now() const { return inFixedStep_ ? fixedNow_ : now_; }
    /// Real seconds since start, as fed by the driver of the engine.
    double realNow() const { return realNow_; }
    /// Frames since start; the first frame is 1.
    std::int64_t frame() const { return frame_; }
    /// Longest real frame the game is allowed to see (default 1/3 s), so a stall never makes a giant step.
    float frameTimeCap() const { return frameTimeCap_; }
    /// Sets the frame-time cap in seconds; zero, negative, NaN and infinite values are ignored.
    void setFrameTimeCap(float seconds) {
        if (std::isfinite(seconds) && seconds > 0.0f) frameTimeCap_ = seconds;
    }
    /// True while fixed steps run.
    bool inFixedStep() const { return inFixedStep_; }
    /// Physics steps run since start.
    std::int64_t fixedSteps() const { return fixedSteps_; }

private:
    friend class Engine;

    void beginFrame(double realSeconds);
    /// True and advances when a fixed step is owed.
    bool beginFixedStep();
    void endFixedStep() { inFixedStep_ = false; }

    float frameTime_ = 0.0f;
    float realFrameTime_ = 0.0f;
    float fixedStep_ = 0.02f;
    float scale_ = 1.0f;
    float frameTimeCap_ = 1.0f / 3.0f;
    double now_ = 0.0;
    double realNow_ = 0.0;
    double fixedNow_ = 0.0;
    double owed_ = 0.0;  // game seconds not yet covered by fixed steps
    std::int64_t frame_ = 0;
    std::int64_t fixedSteps_ = 0;
    bool inFixedStep_ = false;
};

inline void Time::beginFrame(double realSeconds) {
    if (!(realSeconds >= 0.0)) realSeconds = 0.0;  // also catches NaN
    realNow_ += realSeconds;
    const double capped = realSeconds < frameTimeCap_ ? realSeconds : frameTimeCap_;
    realFrameTime_ = static_cast<float>(capped);
    // Sums stay in double so long runs and trace stamps don't drift by float rounding.
    const double scaled = capped * scale_;
    frameTime_ = static_cast<float>(scaled);
    now_ += scaled;
    owed_ += scaled;
    ++frame_;
}

inline bool Time::beginFixedStep() {
    // Frames are summed in double and the step is a float, so a step meant to match the frames (0.02 s, or
    // 1/60 s at 60 Hz) differs from them by a rounding. Owing a step to within a hundred-thousandth of its
    // length counts as owing it, and the rounding overshoot is dropped rather than carried: carried, it
    // piles up (about 1e-9 s a frame) until a step comes a frame late, every two seconds at 60 Hz.
    if (owed_ + fixedStep_ * 1e-5 < fixedStep_) return false;
    owed_ -= fixedStep_;
    if (owed_ < 0.0) owed_ = 0.0;
    fixedNow_ += fixedStep_;
    ++fixedSteps_;
    inFixedStep_ = true;
    return true;
}

}  // namespace steelshift
