/*
 * Builds five short sounds in code from waveform, pitch and envelope numbers. Each accessor passes
 * its own recipe to make on the first call and keeps the clip in a function-local static, so later
 * calls return a reference to the same clip. C++ runs that first build once even if threads race
 * to it.
 */
#include "app/sound_bank.hpp"

namespace steelshift::app {

namespace {

AudioClipRef make(const char* name, Waveform wave, float from, float to, float duration, float volume,
                  float attack, float decay, float sustain, float release) {
    SoundRecipe r;
    r.wave = wave;
    r.frequency = from;
    r.endFrequency = to;
    r.duration = duration;
    r.volume = volume;
    r.attack = attack;
    r.decay = decay;
    r.sustain = sustain;
    r.release = release;
    r.sampleRate = 48000;
    return AudioClip::synthesise(name, r);
}

}  // namespace

const AudioClipRef& SoundBank::click() {
    static const AudioClipRef clip =
        make("Click", Waveform::Square, 1400.0f, 900.0f, 0.045f, 0.35f, 0.001f, 0.02f, 0.3f, 0.015f);
    return clip;
}

const AudioClipRef& SoundBank::whoosh() {
    static const AudioClipRef clip =
        make("Whoosh", Waveform::Noise, 0.0f, 0.0f, 0.4f, 0.3f, 0.12f, 0.1f, 0.5f, 0.16f);
    return clip;
}

// Full sustain with no decay keeps the level flat between the edges, each of which lasts 0.002 s,
// or 96 samples at 48000 a second.
const AudioClipRef& SoundBank::engine() {
    // Attack and release are tiny so the loop point does not click.
    static const AudioClipRef clip =
        make("Engine", Waveform::Saw, 72.0f, 0.0f, 1.0f, 0.25f, 0.002f, 0.0f, 1.0f, 0.002f);
    return clip;
}

const AudioClipRef& SoundBank::hit() {
    static const AudioClipRef clip =
        make("Hit", Waveform::Square, 140.0f, 40.0f, 0.2f, 0.6f, 0.002f, 0.06f, 0.4f, 0.08f);
    return clip;
}

const AudioClipRef& SoundBank::pickup() {
    static const AudioClipRef clip =
        make("Pickup", Waveform::Sine, 660.0f, 1320.0f, 0.16f, 0.5f, 0.004f, 0.04f, 0.7f, 0.05f);
    return clip;
}

}  // namespace steelshift::app
