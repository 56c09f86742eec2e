/*
 * Plays an object's named clips by keeping one state per clip and blending the active ones into a
 * pose. The play, fade and stop calls only edit those states (enabled, time, weight, fade target
 * and rate). The pose changes later, when advance() ages each enabled state, hands its sample to
 * the mixer and applies the mix once at the end. A state that has run out or faded out is rewound
 * there.
 */
#include "platform/animation/legacy_animation.hpp"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.hpp"
#include "platform/core/engine.hpp"

namespace steelshift {

Animation::~Animation() {
    if (system_) system_->remove(*this);
}

void Animation::addClip(AnimationClip clip) {
    addClip(std::make_shared<const AnimationClip>(std::move(clip)));
}

// The clip is moved into the state before the look-up because name() reads it from there.
// Replacing a clip resets its whole state: it stops, its speed goes back to 1 and its tracks are
// bound again. A null clip is ignored.
void Animation::addClip(AnimationClipRef clip) {
    if (!clip) return;
    AnimationState fresh;
    fresh.wrapMode = clip->wrapMode();
    fresh.clip = std::move(clip);
    if (AnimationState* existing = find(fresh.name())) {
        *existing = std::move(fresh);
        return;
    }
    if (defaultClip_.empty()) defaultClip_ = fresh.name();
    states_.push_back(std::move(fresh));
}

AnimationState* Animation::find(std::string_view name) {
    for (AnimationState& s : states_)
        if (s.name() == name) return &s;
    return nullptr;
}

const AnimationState* Animation::find(std::string_view name) const {
    for (const AnimationState& s : states_)
        if (s.name() == name) return &s;
    return nullptr;
}

// The pointer leads into states_, so adding a clip under a new name can invalidate it.
AnimationState* Animation::state(std::string_view name) {
    return find(name);
}

AnimationState* Animation::require(std::string_view name, std::string_view call) {
    AnimationState* s = find(name);
    if (!s) {
        std::vector<std::string_view> known;
        for (const auto& k : states_) known.push_back(k.name());
        engine().log().debug("animation on '", gameObject().name(), "' has no clip '", name, "'; ", call,
                             " is ignored (clips: ", join(known, ", "), ")");
    }
    return s;
}

void Animation::setSpeed(std::string_view name, float speed) {
    if (AnimationState* s = require(name, "setSpeed")) s->speed = speed;
}

void Animation::rewind(AnimationState& s) {
    s.enabled = false;
    s.time = 0.0f;
    s.weight = 0.0f;
    s.targetWeight_ = 0.0f;
    s.fadeRate_ = 0.0f;
}

bool Animation::play() {
    return !defaultClip_.empty() && play(defaultClip_);
}

bool Animation::play(std::string_view name) {
    AnimationState* target = require(name, "play");
    if (!target) return false;
    // The target is left out of the rewind so that a clip already playing carries on from its
    // current time.
    for (AnimationState& s : states_) {
        if (&s != target) rewind(s);
    }
    target->enabled = true;
    target->weight = target->targetWeight_ = 1.0f;
    target->fadeRate_ = 0.0f;
    return true;
}

void Animation::crossFade(std::string_view name, float seconds) {
    AnimationState* target = require(name, "crossFade");
    if (!target) return;
    // Zero or negative seconds would give no usable rate below, so the fade becomes a hard switch.
    if (seconds <= 0.0f) {
        play(name);
        return;
    }
    // The rate is for a full change from 0 to 1. With 0.5 seconds it is 2 per second, so a clip
    // caught at weight 0.75 fades out in 0.375 seconds.
    const float rate = 1.0f / seconds;
    for (AnimationState& s : states_) {
        if (&s == target) continue;
        if (s.enabled) {
            s.targetWeight_ = 0.0f;
            s.fadeRate_ = rate;
        }
    }
    // A target that still plays, even while fading out, keeps its time and weight and just turns
    // back towards 1.
    if (!target->enabled) {
        target->enabled = true;
        target->time = 0.0f;
        target->weight = 0.0f;
    }
    target->targetWeight_ = 1.0f;
    target->fadeRate_ = rate;
}

void Animation::stop() {
    for (AnimationState& s : states_) rewind(s);
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = require(name, "stop")) rewind(*s);
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

bool Animation::isPlaying(std::string_view name) const {
    const AnimationState* s = find(name);
    return s && s->enabled;
}

void Animation::advance(float seconds) {
    if (!enabled_) return;
    // Tried once per activation, whether or not there is a clip to play. While the component is
    // disabled the attempt stays pending.
    if (autoPlayDue_) {
        autoPlayDue_ = false;
        if (playAutomatically && !isPlaying()) play();
    }
    mixer_.begin();
    bool posed = false;
    for (AnimationState& s : states_) {
        if (!s.enabled) continue;
        s.time += seconds * s.speed;
        if (s.fadeRate_ > 0.0f) {
            const float step = s.fadeRate_ * seconds;
            // min and max land exactly on the target, so the equality test that ends the fade can
            // be relied on.
            s.weight = s.weight < s.targetWeight_ ? std::min(s.targetWeight_, s.weight + step)
                                                  : std::max(s.targetWeight_, s.weight - step);
            if (s.weight == s.targetWeight_) s.fadeRate_ = 0.0f;
        }
        const float length = s.clip->length();
        // A clip played once shows its last pose on the frame it ends, then stops and rewinds.
        const bool ended = s.wrapMode == WrapMode::Once && (s.time >= length || s.time <= -length);
        float clipTime = 0.0f;
        switch (s.wrapMode) {
            case WrapMode::Loop: {
                // fmod keeps the sign of the time, so reversed playback needs the shift: with
                // length 2, time -0.5 becomes 1.5.
                clipTime = std::fmod(s.time, length);
                if (clipTime < 0.0f) clipTime += length;
                break;
            }
            case WrapMode::PingPong: {
                // One cycle is there and back. With length 2, time 3 lies on the way back and
                // samples 4 - 3 = 1.
                float t = std::fmod(s.time, 2.0f * length);
                if (t < 0.0f) t += 2.0f * length;
                clipTime = t <= length ? t : 2.0f * length - t;
                break;
            }
            case WrapMode::Once:
            case WrapMode::ClampForever:
                clipTime = std::clamp(s.time, 0.0f, length);
                break;
        }
        if (!s.clip->tracks().empty() && s.weight > 0.0f) {
            if (!s.binding_.bound()) s.binding_.bind(*s.clip, transform(), engine().log());
            mixer_.add(*s.clip, s.binding_, clipTime, s.weight);
            posed = true;
        }
        // Must follow the mixing, because rewind() clears the weight that the mixer was given.
        if (ended || (s.targetWeight_ == 0.0f && s.weight == 0.0f)) rewind(s);
    }
    if (posed) mixer_.apply();
}

// --- activation -----------------------------------------------------------------------------------------

void Animation::onActivated() {
    if (AnimationSystem* system = engine().findService<AnimationSystem>()) {
        system->add(*this);
    } else if (!warnedNoSystem_) {
        warnedNoSystem_ = true;
        engine().log().warning(
            "the animation on '", gameObject().name(),
            "' does not advance: no AnimationSystem is installed; add one at start-up with "
            "engine.addService<AnimationSystem>(engine)");
    }
    autoPlayDue_ = true;
}

void Animation::onDeactivated() {
    if (system_) system_->remove(*this);
}

void Animation::onDetached() {
    if (system_) system_->remove(*this);
}

}  // namespace steelshift
