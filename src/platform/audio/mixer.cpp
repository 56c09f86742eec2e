/*
 * Keeps playing clips in a table of slots and sums them into stereo output. play() fills a freed
 * slot or adds one, render() and skip() move the live voices on through advance(), and end()
 * returns a finished voice's slot to free_. Calls given a VoiceId go through find(), which checks
 * slot and generation, so an outdated id does nothing. live_ and free_ stay right only while every
 * ending goes through end().
 */
#include "platform/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace steelshift {

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate < 1000 ? 1000 : sampleRate) {}

VoiceId Mixer::play(AudioClipRef clip, float volume, bool loop, ComponentId owner) {
    // With empty clips refused, the length in advance() is never zero and fmod stays defined.
    if (!clip || clip->frameCount() == 0) return {};
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(voices_.size());
        voices_.emplace_back();
    }
    // Taken after emplace_back, which may move the whole vector and leave an earlier reference
    // dangling.
    Voice& v = voices_[slot];
    // Must come before the clip is moved from. A 24000 Hz clip on a 48000 Hz mixer gets step 0.5,
    // so it advances one clip frame every two output frames.
    v.step = static_cast<double>(clip->sampleRate()) / sampleRate_;
    v.clip = std::move(clip);
    v.position = 0.0;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.loop = loop;
    v.live = true;
    v.owner = owner;
    ++live_;
    return {slot, v.generation};
}

Mixer::Voice* Mixer::find(VoiceId id) {
    if (id.slot >= voices_.size()) return nullptr;
    Voice& v = voices_[id.slot];
    return v.live && v.generation == id.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    if (id.slot >= voices_.size()) return nullptr;
    const Voice& v = voices_[id.slot];
    return v.live && v.generation == id.generation ? &v : nullptr;
}

void Mixer::end(std::uint32_t slot) {
    Voice& v = voices_[slot];
    // Keeps a slot from entering free_ twice; stopAll relies on this, as it passes ended slots
    // too.
    if (!v.live) return;
    v.live = false;
    v.clip.reset();
    // Makes ids of the ended voice stale: after {3, 0} ends, the next voice in slot 3 is {3, 1}.
    ++v.generation;
    free_.push_back(slot);
    --live_;
}

void Mixer::stop(VoiceId id) {
    if (find(id)) end(id.slot);
}

void Mixer::stopOwner(ComponentId owner) {
    for (std::uint32_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].live && voices_[i].owner == owner) end(i);
    }
}

void Mixer::stopAll() {
    for (std::uint32_t i = 0; i < voices_.size(); ++i) end(i);
}

bool Mixer::isPlaying(VoiceId id) const {
    return find(id) != nullptr;
}

void Mixer::setVolume(VoiceId id, float volume) {
    if (Voice* v = find(id)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::setLoop(VoiceId id, bool loop) {
    if (Voice* v = find(id)) v->loop = loop;
}

bool Mixer::advance(Voice& v, double frames) {
    v.position += frames * v.step;
    const auto length = static_cast<double>(v.clip->frameCount());
    if (v.position < length) return true;
    if (!v.loop) return false;
    // Keeps the overshoot, even past several lengths: position 250 in a 100-frame clip becomes 50.
    v.position = std::fmod(v.position, length);
    return true;
}

void Mixer::skip(std::size_t frames) {
    for (std::uint32_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].live && !advance(voices_[i], static_cast<double>(frames))) end(i);
    }
}

void Mixer::render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const std::size_t frames = out.size() / 2;
    for (std::uint32_t slot = 0; slot < voices_.size(); ++slot) {
        Voice& v = voices_[slot];
        if (!v.live) continue;
        const auto& samples = v.clip->samples();
        const std::size_t length = v.clip->frameCount();
        const bool stereo = v.clip->channels() == 2;
        const float gain = v.volume * master_;
        bool playing = true;
        for (std::size_t f = 0; f < frames && playing; ++f) {
            // Linear interpolation between neighbouring clip frames; the last frame pairs with the first
            // when looping, else with silence.
            const auto i0 = static_cast<std::size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(i0));
            // For a 100-frame clip at position 99.25, i1 is 0 when looping, else 100, which at()
            // reads as silence.
            const std::size_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : length);
            auto at = [&](std::size_t frame, int channel) -> float {
                if (frame >= length) return 0.0f;
                // Mono ignores the channel, so both sides get the same sample; in stereo, frame 5
                // on the right is index 11.
                return samples[frame * (stereo ? 2 : 1) + (stereo ? static_cast<std::size_t>(channel) : 0)];
            };
            const float left = at(i0, 0) + (at(i1, 0) - at(i0, 0)) * frac;
            const float right = at(i0, 1) + (at(i1, 1) - at(i0, 1)) * frac;
            out[2 * f] += left * gain;
            out[2 * f + 1] += right * gain;
            playing = advance(v, 1.0);
        }
        // Ending resets the clip that samples refers into, so it waits until the frame loop is
        // done.
        if (!playing) end(slot);
    }
    // Clamped only after all voices are summed: 0.8 and 0.7 add up to 1.5 and leave as 1.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

}  // namespace steelshift
