/*
 * Moves an object between two positions a little each frame: update waits out the delay, turns
 * frame time into progress and hands that to sample, which eases it and places the object.
 * Progress, waited time and direction carry over from frame to frame until resetToBeginning clears
 * them.
 */
#include "platform/kits/position_tween.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"

namespace steelshift {

void PositionTween::resetToBeginning() {
    progress_ = 0.0f;
    waited_ = 0.0f;
    forward_ = true;
    sample(0.0f);
}

void PositionTween::sample(float t) {
    const Vec3 p = glm::mix(from, to, ease(easing, t));
    if (worldSpace)
        transform().setPosition(p);
    else
        transform().setLocalPosition(p);
}

void PositionTween::update() {
    const float dt = ignoreTimeScale ? time().realFrameTime() : time().frameTime();
    if (waited_ < delay) {
        waited_ += dt;
        if (waited_ < delay) return;
    }
    const float step = dt / std::max(duration, 0.001f);
    bool ended = false;
    switch (style) {
        case TweenStyle::Once:
            progress_ = std::min(1.0f, progress_ + step);
            ended = progress_ >= 1.0f;
            break;
        case TweenStyle::Loop:
            progress_ += step;
            if (progress_ >= 1.0f) {
                // Keeps the overshoot so laps stay even: 2.3 becomes 0.3, with one onFinished for
                // that frame.
                progress_ -= static_cast<float>(static_cast<int>(progress_));
                ended = true;
            }
            break;
        case TweenStyle::PingPong:
            progress_ += forward_ ? step : -step;
            if (progress_ >= 1.0f || progress_ <= 0.0f) {
                progress_ = std::clamp(progress_, 0.0f, 1.0f);
                forward_ = !forward_;
                ended = true;
            }
            break;
    }
    sample(progress_);
    if (!ended) return;
    // Disabled before the listeners run, so one that resets and enables the tween again is not
    // switched off afterwards.
    if (style == TweenStyle::Once) setEnabled(false);
    onFinished.emit();
}

}  // namespace steelshift
