/*
 * Turns play, stop and one-shot requests on an object into mixer voices, looking the Audio service
 * up on every call. mayPlay gates both ways of starting a sound, while the three hooks at the end
 * start or silence the source as its object changes state. voice_ names only the sound begun by
 * play(), so later volume and loop changes pass one-shots by.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>

#include "platform/audio/audio.hpp"

namespace steelshift {

AudioSource::~AudioSource() = default;

Audio* AudioSource::audio() {
    return engine().findService<Audio>();
}
const Audio* AudioSource::audio() const {
    return engine().findService<Audio>();
}

bool AudioSource::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

bool AudioSource::mayPlay(std::string_view call) {
    std::string_view why;
    if (!audio())
        why = "no Audio service is installed (add one at start-up)";
    else if (!gameObject().activeInHierarchy())
        why = "its object is inactive";
    else if (!enabled_)
        why = "it is disabled";
    if (why.empty()) return true;
    if (!warned_) {
        warned_ = true;
        engine().log().debug("audio source on '", gameObject().name(), "' cannot ", call, ": ", why);
    }
    return false;
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    // Before the first play() voice_ holds slot UINT32_MAX, for which the mixer finds no voice, so
    // only the stored flag changes.
    if (Audio* a = audio()) a->mixer().setLoop(voice_, loop);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (Audio* a = audio()) a->mixer().setVolume(voice_, volume_);
}

void AudioSource::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; onActivated reads it when the object comes
    // back.
    if (!gameObject().activeInHierarchy()) return;
    if (!enabled)
        stop();
    else if (playOnAwake)
        play();
}

void AudioSource::play() {
    if (!mayPlay("play")) return;
    if (!clip_) {
        engine().log().debug("audio source on '", gameObject().name(), "' has no clip to play");
        return;
    }
    Audio& a = *audio();
    // Ends the previous run so the clip does not overlap itself. One-shots go on, as this stops a
    // single voice.
    a.mixer().stop(voice_);
    voice_ = a.start(*this, clip_, volume_, loop_, false);
}

void AudioSource::stop() {
    // Stopping by owner reaches one-shots too, whose ids were not kept.
    if (Audio* a = audio()) a->mixer().stopOwner(componentId());
    voice_ = {};
}

void AudioSource::playOneShot(AudioClipRef clip, float volumeScale) {
    if (!mayPlay("playOneShot")) return;
    if (!clip) {
        engine().log().debug("audio source on '", gameObject().name(), "' was given no clip for a one-shot");
        return;
    }
    // A negative scale becomes 0: at volume 0.5, scale -1 gives 0 and scale 0.5 gives 0.25.
    audio()->start(*this, std::move(clip), volume_ * std::max(volumeScale, 0.0f), false, true);
}

bool AudioSource::isPlaying() const {
    const Audio* a = audio();
    return a && a->mixer().isPlaying(voice_);
}

void AudioSource::onActivated() {
    if (enabled_ && playOnAwake) play();
}

void AudioSource::onDeactivated() {
    stop();
}

void AudioSource::onDetached() {
    stop();
}

}  // namespace steelshift
