#pragma once
// The mixer: every playing voice, rendered into interleaved stereo float
// frames on demand. A device backend asks it for as many frames as the
// device wants; the headless backend just moves the voices on in real time,
// so a clip that is not looped ends when it would have ended aloud.
//
// Main thread only: a front end feeds its device from the frame loop
// (queueing rendered frames), never from an audio callback thread.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/ids.hpp"

namespace steelshift {

/// Names a voice; stale ids name nothing.
struct VoiceId {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != UINT32_MAX; }
};

/// Mixes playing clips into stereo output at a fixed sample rate.
class Mixer {
public:
    /// A mixer producing `sampleRate` stereo frames per second.
    explicit Mixer(int sampleRate = 48000);

    int sampleRate() const { return sampleRate_; }
    /// Gain applied to the whole mix (0..1).
    float masterVolume() const { return master_; }
    void setMasterVolume(float volume) { master_ = volume < 0.0f ? 0.0f : volume; }

    /// Starts `clip` at `volume` (0..1), looping or not, on behalf of `owner` (the source component).
    VoiceId play(AudioClipRef clip, float volume, bool loop, ComponentId owner = {});
    /// Stops one voice (a no-op when it has ended).
    void stop(VoiceId id);
    /// Stops every voice of `owner`.
    void stopOwner(ComponentId owner);
    /// Stops everything.
    void stopAll();
    /// True while the voice plays.
    bool isPlaying(VoiceId id) const;
    /// Changes a playing voice's volume or looping.
    void setVolume(VoiceId id, float volume);
    void setLoop(VoiceId id, bool loop);
    /// Voices playing now.
    std::size_t voiceCount() const { return live_; }

    /// Mixes the next frames into `out` (interleaved stereo: out.size() / 2 frames), clamped to [-1, 1].
    void render(std::span<float> out);
    /// Moves every voice on by `frames` output frames without producing sound (the headless output).
    void skip(std::size_t frames);

private:
    struct Voice {
        AudioClipRef clip;
        double position = 0.0;  // in clip frames; fractional because clip and output rates differ
        double step = 1.0;      // clip frames per output frame
        float volume = 1.0f;
        bool loop = false;
        bool live = false;
        std::uint32_t generation = 0;
        ComponentId owner;
    };

    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    void end(std::uint32_t slot);
    /// Moves a voice on by `frames`, ending it at the clip's end unless it loops; false once it ended.
    bool advance(Voice& v, double frames);

    int sampleRate_;
    float master_ = 1.0f;
    std::vector<Voice> voices_;  // slots; ended ones are reused
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace steelshift
