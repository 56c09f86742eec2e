// Clips: synthesis from a description, and WAV decoding that turns away
// anything malformed with a sentence instead of crashing or reading past
// the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "support/temp_dir.hpp"

namespace steelshift {
namespace {

// Checks clips from two directions: synthesised ones by measuring their samples, decoded ones by
// exact values or by the wording of the error. The synthesis tests measure loudness and sign
// changes instead of comparing whole waveforms. For decoding, small helpers build a WAV image in
// memory, so a case can vary format, channels, rate, depth and payload on their own. Several
// malformed cases are made by shortening or altering such an image, and the last test sends the
// same kind of bytes through real files.
float peak(const AudioClip& clip) {
    float p = 0.0f;
    for (float s : clip.samples()) p = std::max(p, std::abs(s));
    return p;
}

// Sign changes in samples [begin, end): twice the frequency of a clean tone, per span.
int crossings(const std::vector<float>& s, std::size_t begin, std::size_t end) {
    int n = 0;
    // Zero counts as non-negative, so a step from -0.1 to 0 is a crossing and one from 0 to 0.1 is
    // not. Starting at begin + 1 keeps s[i - 1] inside the span.
    for (std::size_t i = begin + 1; i < end; ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return n;
}

TEST(AudioClipSynthesis, EveryWaveHasItsLengthLevelAndEnvelope) {
    for (Waveform wave :
         {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
        SCOPED_TRACE(static_cast<int>(wave));
        SoundRecipe recipe;
        recipe.wave = wave;
        recipe.duration = 0.25f;
        recipe.volume = 0.5f;
        recipe.sampleRate = 22050;
        AudioClipRef clip = AudioClip::synthesise("beep", recipe);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), "beep");
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->sampleRate(), 22050);
        // 0.25 s at 22050 Hz is 5512.5 samples, which no clip can hold exactly, hence the
        // tolerance of one sample.
        EXPECT_NEAR(clip->length(), 0.25, 1.0 / 22050);
        // The level is bounded on both sides: nothing above the volume of 0.5, and something above
        // 0.25, which a sustain of 0.7 × 0.5 = 0.35 clears.
        EXPECT_LE(peak(*clip), 0.5f + 1e-6f);
        EXPECT_GT(peak(*clip), 0.25f);  // sustain 0.7 of the volume is reached
        // Attack and release: the sound starts and ends at silence, so it never clicks.
        EXPECT_NEAR(clip->samples().front(), 0.0f, 1e-6f);
        // Looser than the check on the first sample, since the last one may lie just before the
        // release reaches zero.
        EXPECT_LT(std::abs(clip->samples().back()), 0.01f);
    }
}

TEST(AudioClipSynthesis, ToneSweepAndNoiseAreWhatTheyDescribe) {
    SoundRecipe tone;
    tone.frequency = 1000.0f;
    tone.duration = 1.0f;
    tone.sampleRate = 44100;
    AudioClipRef a = AudioClip::synthesise("tone", tone);
    // 1000 Hz: about 2000 sign changes per second (the envelope does not move zero crossings).
    EXPECT_NEAR(crossings(a->samples(), 0, a->samples().size()), 2000, 4);

    // This recipe and the noise one are copies of the tone, so they differ from it only in the
    // fields set here.
    SoundRecipe sweep = tone;
    sweep.frequency = 200.0f;
    sweep.endFrequency = 2000.0f;
    AudioClipRef b = AudioClip::synthesise("sweep", sweep);
    // Comparing the outer tenths avoids fixing the shape of the sweep. With a linear rise they
    // average 290 and 1910 Hz, about 58 and 382 crossings, and 382 is well above 4 × 58 = 232.
    const std::size_t tenth = b->samples().size() / 10;
    EXPECT_GT(crossings(b->samples(), 9 * tenth, 10 * tenth), 4 * crossings(b->samples(), 0, tenth));

    SoundRecipe noise = tone;
    noise.wave = Waveform::Noise;
    AudioClipRef n1 = AudioClip::synthesise("n", noise);
    AudioClipRef n2 = AudioClip::synthesise("n", noise);
    // Equal recipes must give identical noise, sample for sample, and only the seed may change it.
    // The last check needs a default seed other than 7.
    noise.seed = 7;
    AudioClipRef n3 = AudioClip::synthesise("n", noise);
    EXPECT_EQ(n1->samples(), n2->samples());
    EXPECT_NE(n1->samples(), n3->samples());
}

// --- WAV -------------------------------------------------------------------------------------------------

std::vector<std::uint8_t> wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                              std::uint16_t bits, const std::vector<std::uint8_t>& data,
                              std::uint32_t dataSizeField = UINT32_MAX) {
    std::vector<std::uint8_t> out;
    // Copies exactly four characters, so a tag must be at least that long; "fmt " needs its
    // trailing space.
    auto put = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    // Shifting the low byte out first gives the little-endian fields of RIFF whatever the byte
    // order of the host.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // Bytes per frame: 2 channels of 16 bits give 4. The 4-bit mono case divides down to 0.
    const auto block = static_cast<std::uint16_t>(channels * bits / 8);
    put("RIFF");
    u32(static_cast<std::uint32_t>(36 + data.size()));
    put("WAVE");
    put("LIST");  // an unrelated chunk first, as editors write them
    // The size says 3 though four bytes follow. A decoder that skips just 3 would look for the
    // next tag one byte early and miss "fmt ".
    u32(3);
    out.insert(out.end(), {'a', 'b', 'c', 0});  // odd size: padded
    put("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    u32(rate * block);
    u16(block);
    u16(bits);
    put("data");
    u32(dataSizeField == UINT32_MAX ? static_cast<std::uint32_t>(data.size()) : dataSizeField);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<std::uint8_t> floats(std::initializer_list<float> values) {
    std::vector<std::uint8_t> out;
    for (float v : values) {
        std::uint8_t b[4];
        // memcpy takes the bit pattern of the float without breaking the aliasing rules. The bytes
        // come out in host order.
        std::memcpy(b, &v, 4);
        out.insert(out.end(), b, b + 4);
    }
    return out;
}

TEST(AudioClipWav, DecodesEverySupportedFormat) {
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        int channels;
        std::vector<float> expected;
    };
    // 8-bit samples are centred on 128, so 255 gives (255 - 128) / 128 and 0 gives -1. The 16-bit
    // bytes 00 40 are 0x4000, and 16384 / 32768 = 0.5. The float 2.0 is out of range and must be
    // clamped to 1.
    const std::vector<Case> cases = {
        {"8-bit mono (unsigned)",
         wav(1, 1, 8000, 8, {128, 255, 0, 192}),
         1,
         {0.0f, 127 / 128.0f, -1.0f, 0.5f}},
        {"16-bit stereo", wav(1, 2, 44100, 16, {0x00, 0x40, 0x00, 0xC0}), 2, {0.5f, -0.5f}},
        {"float mono", wav(3, 1, 48000, 32, floats({0.25f, -0.75f, 2.0f})), 1, {0.25f, -0.75f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        AudioClipRef clip = AudioClip::decodeWav("clip", c.bytes, &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->channels(), c.channels);
        ASSERT_EQ(clip->samples().size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(clip->samples()[i], c.expected[i], 1e-6f);
    }
}

TEST(AudioClipWav, RoundTripsASynthesisedClip) {
    SoundRecipe recipe;
    recipe.wave = Waveform::Triangle;
    recipe.sampleRate = 16000;
    AudioClipRef original = AudioClip::synthesise("horn", recipe);
    std::string error;
    AudioClipRef back = AudioClip::decodeWav("horn", encodeWav16(*original), &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->sampleRate(), 16000);
    ASSERT_EQ(back->frameCount(), original->frameCount());
    for (std::size_t i = 0; i < back->samples().size(); ++i) {
        // Going through 16 bits loses precision: one step is 1/32768, so the tolerance is about
        // two steps. ASSERT stops at the first bad sample instead of reporting thousands.
        ASSERT_NEAR(back->samples()[i], original->samples()[i], 1.0f / 16000.0f) << "sample " << i;
    }
}

TEST(AudioClipWav, MalformedFilesAreRefusedWithAClearReason) {
    const std::vector<std::uint8_t> good = wav(1, 1, 8000, 16, {1, 0, 2, 0});
    // The data chunk still announces 4 bytes but only 3 are left.
    std::vector<std::uint8_t> cutShort(good.begin(), good.end() - 1);
    // Twelve bytes are the tag, the size and two 16-bit samples, so the file ends cleanly after
    // its format chunk.
    std::vector<std::uint8_t> noData(good.begin(), good.end() - 12);  // "data", size and samples gone
    std::vector<std::uint8_t> garbage(64);
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    std::vector<std::uint8_t> riffGarbage = {'R', 'I', 'F', 'F', 0,   0,   0,    0,    'W',  'A',
                                             'V', 'E', 'j', 'u', 'n', 'k', 0xff, 0xff, 0xff, 0x7f};
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // The payloads are chosen so that just one thing is wrong. Six bytes are one whole frame of
    // three 16-bit channels, so that case must fail on the channel count; the same six bytes in
    // stereo are one and a half frames.
    const std::vector<Case> cases = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"garbage", garbage, "not a RIFF/WAVE"},
        {"chunk larger than the file", riffGarbage, "truncated"},
        {"truncated samples", cutShort, "truncated"},
        {"no data chunk", noData, "no 'data' chunk"},
        {"24-bit PCM", wav(1, 1, 8000, 24, {0, 0, 0}), "supported are PCM 8 or 16 bit"},
        {"compressed", wav(2, 1, 8000, 4, {0, 0}), "supported are PCM 8 or 16 bit"},
        {"three channels", wav(1, 3, 8000, 16, {0, 0, 0, 0, 0, 0}), "3 channels"},
        {"half a frame", wav(1, 2, 8000, 16, {0, 0, 0, 0, 0, 0}), "whole frames"},
        {"empty data", wav(1, 1, 8000, 16, {}), "no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_EQ(AudioClip::decodeWav("bad", c.bytes, &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find("'bad'"), std::string::npos) << "the message names the clip: " << error;
    }
}

TEST(AudioClipWav, LoadsFilesAndReportsUnreadableOnes) {
    testing::TempDir dir;
    const std::vector<std::uint8_t> good = wav(1, 1, 8000, 16, {0, 0x40});
    {
        // Both streams live in this inner block, so they are flushed and closed before loadWav
        // opens the files.
        std::ofstream out(dir / "KickSound.wav", std::ios::binary);
        out.write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
        std::ofstream cut(dir / "cut.wav", std::ios::binary);
        cut.write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size() - 1));
    }
    std::string error;
    AudioClipRef clip = AudioClip::loadWav(dir / "KickSound.wav", &error);
    ASSERT_NE(clip, nullptr) << error;
    // The clip takes its name from the file name without folder or extension.
    EXPECT_EQ(clip->name(), "KickSound");
    EXPECT_FLOAT_EQ(clip->samples()[0], 0.5f);
    EXPECT_EQ(AudioClip::loadWav(dir / "cut.wav", &error), nullptr);
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
    EXPECT_EQ(AudioClip::loadWav(dir / "missing.wav", &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace steelshift
