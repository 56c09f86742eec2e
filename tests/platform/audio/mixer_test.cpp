// The mixer a device backend feeds from: voices summed into stereo frames,
// resampled to the output rate, ended at their clip's end unless looping.

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/mixer.hpp"

namespace steelshift {
namespace {

AudioClipRef constant(float value, std::size_t frames, int rate = 48000, int channels = 1) {
    return std::make_shared<const AudioClip>(
        "dc", rate, channels, std::vector<float>(frames * static_cast<std::size_t>(channels), value));
}

TEST(Mixer, MixesVoicesIntoStereoAndEndsThemWithTheirClip) {
    Mixer mixer(48000);
    const VoiceId a = mixer.play(constant(0.25f, 100), 1.0f, false);
    const VoiceId b = mixer.play(constant(0.5f, 10), 0.5f, false);
    std::vector<float> out(2 * 50);
    mixer.render(out);
    EXPECT_FLOAT_EQ(out[0], 0.5f);        // 0.25 + 0.5 × 0.5, left
    EXPECT_FLOAT_EQ(out[1], 0.5f);        // mono goes to both sides
    EXPECT_FLOAT_EQ(out[2 * 20], 0.25f);  // b ended after its 10 frames
    EXPECT_FALSE(mixer.isPlaying(b));
    EXPECT_TRUE(mixer.isPlaying(a));
    mixer.render(out);
    EXPECT_FALSE(mixer.isPlaying(a));
    EXPECT_EQ(mixer.voiceCount(), 0u);
    mixer.render(out);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST(Mixer, LoopsResamplesClampsAndStops) {
    Mixer mixer(48000);
    // A 24 kHz clip lasts twice as many output frames.
    const VoiceId half = mixer.play(constant(0.1f, 100, 24000), 1.0f, false);
    mixer.skip(199);
    EXPECT_TRUE(mixer.isPlaying(half));
    mixer.skip(2);
    EXPECT_FALSE(mixer.isPlaying(half));

    const VoiceId loop = mixer.play(constant(0.9f, 10, 48000, 2), 1.0f, true);
    mixer.play(constant(0.9f, 1000), 1.0f, false);
    std::vector<float> out(2 * 100);
    mixer.render(out);
    EXPECT_FLOAT_EQ(out[2 * 95 + 1], 1.0f);  // 1.8 clamped
    EXPECT_TRUE(mixer.isPlaying(loop));
    mixer.skip(100000);
    EXPECT_TRUE(mixer.isPlaying(loop));
    mixer.stop(loop);
    EXPECT_FALSE(mixer.isPlaying(loop));
    mixer.stop(loop);  // stale ids are harmless
    EXPECT_EQ(mixer.voiceCount(), 0u);

    // A stale id never names the voice that reuses its slot.
    const VoiceId next = mixer.play(constant(0.1f, 10), 1.0f, true);
    EXPECT_TRUE(mixer.isPlaying(next));
    EXPECT_FALSE(mixer.isPlaying(loop));
}

TEST(Mixer, StopsEveryVoiceOfOneOwner) {
    Mixer mixer;
    const ComponentId door{3, 1};
    const ComponentId alarm{4, 1};
    mixer.play(constant(0.1f, 1000), 1.0f, true, door);
    mixer.play(constant(0.1f, 1000), 1.0f, false, door);
    const VoiceId siren = mixer.play(constant(0.1f, 1000), 1.0f, true, alarm);
    mixer.stopOwner(door);
    EXPECT_EQ(mixer.voiceCount(), 1u);
    EXPECT_TRUE(mixer.isPlaying(siren));
    EXPECT_FALSE(mixer.play(nullptr, 1.0f, false));  // nothing to play: no voice
}

}  // namespace
}  // namespace steelshift
