#pragma once
// Audio clips: named blocks of float samples. The game's sounds are
// synthesised from a small description (a tone, noise or a sweep with an
// envelope) so the build needs no sound files; WAV files load too, for
// content that brings its own.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace steelshift {

/// Shape of a synthesised sound's wave.
enum class Waveform : std::uint8_t { Sine, Square, Triangle, Saw, Noise };

/// A synthesised sound: a wave at a frequency (gliding to `endFrequency` for a sweep) under an
/// attack-decay-sustain-release envelope. Times in seconds, frequencies in hertz, levels 0..1.
struct SoundRecipe {
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;
    float endFrequency = 0.0f;  ///< sweep target; 0: no sweep
    float duration = 0.2f;
    float volume = 0.8f;
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;  ///< level held after the decay
    float release = 0.05f;
    int sampleRate = 44100;
    std::uint32_t seed = 1;  ///< noise is repeatable: the same seed gives the same samples
};

class AudioClip;
/// Shared, immutable clip: behaviours' clip fields and playing voices hold it.
using AudioClipRef = std::shared_ptr<const AudioClip>;

/// PCM sound in memory: interleaved float samples in [-1, 1], one or two channels.
class AudioClip {
public:
    /// A clip of `samples` (interleaved when stereo). Channels other than 1 or 2 and rates below 1 Hz are
    /// refused by the factories below, never made.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    /// Frames per second.
    int sampleRate() const { return sampleRate_; }
    /// 1 (mono) or 2 (stereo).
    int channels() const { return channels_; }
    /// Samples per channel.
    std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    /// Length in seconds.
    double length() const { return static_cast<double>(frameCount()) / sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }

    /// Synthesises a mono clip from `recipe` (durations below 1 ms are raised to it).
    static AudioClipRef synthesise(std::string name, const SoundRecipe& recipe);
    /// Decodes a RIFF/WAVE file in memory: PCM 8 or 16 bit, or float 32 bit, mono or stereo. Returns null
    /// and a sentence in `error` for anything else or anything malformed.
    static AudioClipRef decodeWav(std::string name, std::span<const std::uint8_t> bytes, std::string* error);
    /// Reads and decodes a WAV file; the clip is named after the file's stem.
    static AudioClipRef loadWav(const std::filesystem::path& file, std::string* error);

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

/// Encodes a clip as 16-bit PCM WAV bytes (tools and tests; the inverse of decodeWav).
std::vector<std::uint8_t> encodeWav16(const AudioClip& clip);

}  // namespace steelshift
