#pragma once
// AudioSource: where an object's sounds come from. A behaviour sets its clip
// and plays it, or fires one-shots of other clips over it.
//
// A source plays only while it is enabled and its object is active in the
// hierarchy: play() on an inactive object or a disabled source does nothing
// (one debug line), and switching either off silences what it was playing.

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/mixer.hpp"
#include "platform/core/component.hpp"

namespace steelshift {

class Audio;

/// A sound emitter on one object. Owned by its object; main thread only.
class AudioSource : public Component {
public:
    AudioSource() = default;
    /// A source with a clip set (content shorthand).
    explicit AudioSource(AudioClipRef clip, bool loop = false) : clip_(std::move(clip)), loop_(loop) {}
    ~AudioSource() override;

    /// Plays the clip whenever the source becomes active and enabled (an ambience, an alarm).
    bool playOnAwake = false;

    /// The clip play() starts; changing it leaves a playing sound alone until the next play().
    const AudioClipRef& clip() const { return clip_; }
    void setClip(AudioClipRef clip) { clip_ = std::move(clip); }
    /// Whether play() loops; applies to the playing clip at once.
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    /// Volume 0..1; applies to the playing clip at once.
    float volume() const { return volume_; }
    void setVolume(float volume);

    /// The component's enabled flag; disabling stops every sound of the source.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// True when enabled and the object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Starts the clip from the beginning (again, when it already plays).
    void play();
    /// Stops the clip and every one-shot of this source.
    void stop();
    /// Plays `clip` once at volume × `volumeScale`, over whatever else plays.
    void playOneShot(AudioClipRef clip, float volumeScale = 1.0f);
    /// True while the clip started by play() is sounding (one-shots do not count).
    bool isPlaying() const;

protected:
    void onActivated() override;
    void onDeactivated() override;
    void onDetached() override;

private:
    Audio* audio();
    const Audio* audio() const;
    bool mayPlay(std::string_view call);

    AudioClipRef clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool enabled_ = true;
    bool warned_ = false;  // one debug line per source, however often a behaviour calls
    VoiceId voice_;
};

}  // namespace steelshift
