/*
 * Makes sound clips in memory, either computed from a recipe or decoded from WAV bytes, and writes
 * clips back as 16-bit WAV. Both sources end in the same form: float samples from -1 to 1,
 * interleaved when stereo, held by a shared constant clip. Decoding first walks all chunks, then
 * checks the format, and converts samples only once every check has passed; a failure returns null
 * and fills the optional error text.
 */
#include "platform/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

#include "platform/core/text.hpp"

namespace steelshift {

// Any channel count other than 2 is treated as mono, without mixing the samples down. The rate is
// kept at 1 or more.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate < 1 ? 1 : sampleRate),
      channels_(channels == 2 ? 2 : 1),
      samples_(std::move(samples)) {
    // A stereo clip must hold whole frames; a stray last sample is dropped rather than read past.
    if (channels_ == 2 && samples_.size() % 2 != 0) samples_.pop_back();
}

// --- synthesis --------------------------------------------------------------------------------------------

namespace {

// Gives the loudness factor at time t: up to 1 during attack, down to the sustain level during
// decay, level until the release starts, then down to 0. A stage of length 0 is passed over by its
// own comparison, so nothing divides by zero.
float envelope(const SoundRecipe& s, float t, float duration) {
    float attack = std::max(s.attack, 0.0f);
    float decay = std::max(s.decay, 0.0f);
    float release = std::max(s.release, 0.0f);
    // Short sounds squeeze their envelope instead of cutting it off, so they still start and end at 0.
    const float total = attack + decay + release;
    // With attack 0.1, decay 0.1 and release 0.2 in a sound of 0.2 seconds, k is 0.5 and the
    // stages become 0.05, 0.05 and 0.1. They then fill the sound exactly, with no level part
    // between.
    if (total > duration && total > 0.0f) {
        const float k = duration / total;
        attack *= k;
        decay *= k;
        release *= k;
    }
    const float sustain = std::clamp(s.sustain, 0.0f, 1.0f);
    if (t < attack) return t / attack;
    if (t < attack + decay) return 1.0f - (1.0f - sustain) * ((t - attack) / decay);
    const float releaseStart = duration - release;
    if (t < releaseStart) return sustain;
    return release > 0.0f ? sustain * std::max(0.0f, (duration - t) / release) : 0.0f;
}

}  // namespace

// Out-of-range recipe values are pulled into range rather than refused, so this has no error path.
// The minimum duration also keeps the division by it below valid.
AudioClipRef AudioClip::synthesise(std::string name, const SoundRecipe& recipe) {
    const int rate = std::clamp(recipe.sampleRate, 8000, 192000);
    const float duration = std::max(recipe.duration, 0.001f);
    const auto frames = static_cast<std::size_t>(std::ceil(duration * static_cast<float>(rate)));
    // An end frequency of 0 or less means no sweep: the pitch stays at the start frequency.
    const float endFrequency = recipe.endFrequency > 0.0f ? recipe.endFrequency : recipe.frequency;
    const float volume = std::clamp(recipe.volume, 0.0f, 1.0f);
    std::vector<float> samples(frames);
    double phase = 0.0;  // in cycles; double so long sounds keep their pitch
    // The noise generator only shifts and XORs, so a state of 0 would stay 0 for the whole sound.
    // The same seed gives the same noise each time.
    std::uint32_t noise = recipe.seed ? recipe.seed : 1u;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // The pitch moves in a straight line: from 400 to 200 Hz it is 300 Hz halfway through.
        const float f = recipe.frequency + (endFrequency - recipe.frequency) * (t / duration);
        const auto p = static_cast<float>(phase - std::floor(phase));
        float v = 0.0f;
        switch (recipe.wave) {
            case Waveform::Sine:
                v = std::sin(2.0f * std::numbers::pi_v<float> * p);
                break;
            case Waveform::Square:
                v = p < 0.5f ? 1.0f : -1.0f;
                break;
            // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back; p = 0.25 and p = 0.75 both
            // give 0.
            case Waveform::Triangle:
                v = p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
                break;
            case Waveform::Saw:
                v = 2.0f * p - 1.0f;
                break;
            case Waveform::Noise:
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // Maps the 32-bit range onto -1 to 1, with 2147483648 in the middle at 0.
                v = static_cast<float>(noise) / 2147483648.0f - 1.0f;
                break;
        }
        samples[i] = v * volume * envelope(recipe, t, duration);
        // The phase is summed step by step instead of computed as frequency times time, so the
        // wave stays continuous while the pitch sweeps.
        phase += static_cast<double>(f) / rate;
    }
    return std::make_shared<const AudioClip>(std::move(name), rate, 1, std::move(samples));
}

// --- WAV
// ----------------------------------------------------------------------------------------------------

namespace {

// WAV numbers are little-endian. Joining single bytes works on any host byte order and at any
// alignment; the caller must make sure that four bytes are there.
std::uint32_t readU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t readU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Returns null so that callers can report and leave in one statement; a null error pointer just
// drops the message.
AudioClipRef fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return nullptr;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

AudioClipRef AudioClip::decodeWav(std::string name, std::span<const std::uint8_t> bytes, std::string* error) {
    const std::string what = cat("WAV '", name, "'");
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return fail(error, cat(what, " is not a RIFF/WAVE file (it must start with 'RIFF', size, 'WAVE')"));
    }
    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::size_t at = 12;
    // Unknown chunks are stepped over, and fewer than 8 bytes left at the end cannot hold a header
    // and are ignored. The format and data chunks may come in either order, since they are judged
    // only after the loop.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* header = bytes.data() + at;
        const std::uint32_t size = readU32(header + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees that body is within the input, so the subtraction cannot
        // wrap. Later reads of this chunk rely on this check.
        if (size > bytes.size() - body) {
            return fail(error, cat(what, " is truncated: chunk '",
                                   std::string_view(reinterpret_cast<const char*>(header), 4), "' says ",
                                   size, " bytes but only ", bytes.size() - body, " remain"));
        }
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (size < 16)
                return fail(error,
                            cat(what, ": the 'fmt ' chunk is ", size, " bytes, at least 16 are needed"));
            const std::uint8_t* f = bytes.data() + body;
            format = readU16(f);
            channels = readU16(f + 2);
            rate = readU32(f + 4);
            blockAlign = readU16(f + 12);
            bits = readU16(f + 14);
            if (format == kFormatExtensible) {
                if (size < 40) return fail(error, cat(what, ": extensible 'fmt ' chunk is too short"));
                format = readU16(f + 24);  // the sub-format GUID starts with the plain format tag
            }
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            data = bytes.subspan(body, size);
            haveData = true;
        }
        // A chunk of 5 bytes whose header is at 12 has its body at 20, and the next header is at
        // 26, not 25.
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) return fail(error, cat(what, " has no 'fmt ' chunk"));
    if (!haveData) return fail(error, cat(what, " has no 'data' chunk"));
    if (channels != 1 && channels != 2) {
        return fail(error, cat(what, " has ", channels, " channels; only mono and stereo are supported"));
    }
    if (rate < 1000 || rate > 384000) return fail(error, cat(what, " has a sample rate of ", rate, " Hz"));
    const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16);
    const bool flt = format == kFormatFloat && bits == 32;
    if (!pcm && !flt) {
        return fail(error, cat(what, " is format ", format, " with ", bits,
                               "-bit samples; supported are PCM 8 or 16 bit and float 32 bit (convert it)"));
    }
    const std::size_t bytesPerSample = bits / 8u;
    // This also proves that blockAlign is not 0, because channels and bits have been checked, so
    // the remainder below is valid.
    if (blockAlign != channels * bytesPerSample) {
        return fail(error, cat(what, ": block align ", blockAlign, " does not match ", channels, " × ", bits,
                               " bits"));
    }
    if (data.size() % blockAlign != 0) {
        return fail(error, cat(what, " is truncated: the data holds ", data.size(),
                               " bytes, not whole frames of ", blockAlign));
    }
    if (data.empty()) return fail(error, cat(what, " holds no samples"));
    const std::size_t count = data.size() / bytesPerSample;
    std::vector<float> samples(count);
    const std::uint8_t* p = data.data();
    for (std::size_t i = 0; i < count; ++i, p += bytesPerSample) {
        if (bits == 8) {
            // Byte 0 becomes -1, 128 becomes 0 and 255 becomes about 0.992.
            samples[i] = (static_cast<float>(*p) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        } else if (bits == 16) {
            samples[i] = static_cast<float>(static_cast<std::int16_t>(readU16(p))) / 32768.0f;
        } else {
            const std::uint32_t raw = readU32(p);
            // The bits are copied with memcpy because reading an integer through a float pointer
            // is undefined in C++.
            float v;
            std::memcpy(&v, &raw, sizeof v);
            // The finite test has to come first: clamp would let a NaN through, and it would then
            // spread through any sum it enters.
            samples[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        }
    }
    return std::make_shared<const AudioClip>(std::move(name), static_cast<int>(rate), channels,
                                             std::move(samples));
}

// The clip is named after the file without folder or extension, so "sounds/kick.wav" becomes
// "kick". An empty file opens normally and is then refused by the decoder.
AudioClipRef AudioClip::loadWav(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(error, cat("cannot open sound file '", file.string(), "'"));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeWav(file.stem().string(), bytes, error);
}

// The helpers below share one write position, so the order of the calls is the file layout. Two
// bytes per sample keep the data size even, so no padding byte is needed.
std::vector<std::uint8_t> encodeWav16(const AudioClip& clip) {
    const auto& samples = clip.samples();
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    const auto channels = static_cast<std::uint32_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
    // Sized once and written by position: the header is fixed, 44 bytes.
    std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(dataSize));
    std::size_t at = 0;
    // Taking an array of five characters makes the compiler refuse a tag that is not four letters
    // plus the terminator.
    auto tag = [&](const char(&t)[5]) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(t[i]);
    };
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto u16 = [&](std::uint32_t v) {
        out[at++] = static_cast<std::uint8_t>(v);
        out[at++] = static_cast<std::uint8_t>(v >> 8);
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
    u32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(kFormatPcm);
    u16(channels);
    u32(rate);
    u32(rate * channels * 2);
    u16(channels * 2);
    u16(16);
    tag("data");
    u32(dataSize);
    for (float s : samples) {
        // Clamping first keeps the result within 16 bits: 1 gives 32767, -1 gives -32767 and 0.5
        // rounds to 16384. The decoder divides by 32768, so a full-scale sample comes back very
        // slightly quieter.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<std::uint16_t>(v));
    }
    return out;
}

}  // namespace steelshift
