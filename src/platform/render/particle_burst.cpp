/*
 * Derives the state of a burst from one start time on the game clock, so nothing needs updating
 * per frame. play() stamps that time, and the queries compute from the difference.
 */
#include "platform/render/particle_burst.hpp"

#include <cmath>

#include "platform/core/engine.hpp"

namespace steelshift {

double ParticleBurst::now() const {
    return engine().time().now();
}

void ParticleBurst::play() {
    playing_ = true;
    startedAt_ = now();
}

bool ParticleBurst::isPlaying() const {
    if (!playing_ || !isActiveAndEnabled()) return false;
    return looping_ || elapsed() < duration_;
}

float ParticleBurst::elapsed() const {
    return playing_ ? static_cast<float>(now() - startedAt_) : 0.0f;
}

float ParticleBurst::progress() const {
    if (!isPlaying()) return 0.0f;
    // With a duration of 2 and 5 seconds elapsed, t is 2.5 and a looping burst reports 0.5.
    const float t = elapsed() / duration_;
    return looping_ ? t - std::floor(t) : t;
}

void ParticleBurst::onActivated() {
    RenderComponent::onActivated();
    if (playOnActivate_) play();
}

void ParticleBurst::onDeactivated() {
    stop();
    RenderComponent::onDeactivated();
}

}  // namespace steelshift
