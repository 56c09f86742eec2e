/*
 * Turns each start of a clip into a trace event, a note to the backend and a mixer voice, and once
 * per frame lets the backend take its share of the mix. The default backend has no device: it
 * counts starts per object and per pair of object and clip, and skips frames so that voices still
 * run on.
 */
#include "platform/audio/audio.hpp"

#include <cmath>

#include "platform/audio/audio_source.hpp"

namespace steelshift {

// --- recorder -------------------------------------------------------------------------------------------

namespace {

void bump(std::unordered_map<std::string, int, StringHash, std::equal_to<>>& counts, const std::string& key) {
    if (auto it = counts.find(std::string_view(key)); it != counts.end()) {
        ++it->second;
    } else {
        counts.emplace(key, 1);
    }
}

}  // namespace

void RecordingBackend::played(const SoundEvent& event) {
    ++total_;
    // One buffer serves both look-ups: first the object's name alone, then extended to the pair.
    // The separator keeps "ab" with "c" apart from "a" with "bc".
    key_.assign(event.object);
    bump(byObject_, key_);
    key_.push_back('\x1f');
    key_.append(event.clip);
    bump(byObjectClip_, key_);
    if (records_.size() < kMaxRecords) {
        records_.push_back({std::string(event.object), std::string(event.clip), event.oneShot, event.loop});
    }
}

void RecordingBackend::present(Mixer& mixer, float realSeconds) {
    // Only whole frames can be skipped, so the fraction is kept: 0.0167 seconds at 48000 Hz is
    // 801.6 frames, which skips 801 and leaves 0.6 for the next call. Dropping it would let voices
    // fall behind real time.
    owed_ += static_cast<double>(realSeconds) * mixer.sampleRate();
    const double whole = std::floor(owed_);
    owed_ -= whole;
    if (whole > 0.0) mixer.skip(static_cast<std::size_t>(whole));
}

int RecordingBackend::count(std::string_view object, std::string_view clip) const {
    std::string key(object);
    key.push_back('\x1f');
    key.append(clip);
    auto it = byObjectClip_.find(std::string_view(key));
    return it == byObjectClip_.end() ? 0 : it->second;
}

int RecordingBackend::count(std::string_view object) const {
    auto it = byObject_.find(object);
    return it == byObject_.end() ? 0 : it->second;
}

void RecordingBackend::clear() {
    byObjectClip_.clear();
    byObject_.clear();
    records_.clear();
    total_ = 0;
}

// --- service --------------------------------------------------------------------------------------------

Audio::Audio(Engine& engine, std::unique_ptr<AudioBackend> backend, int sampleRate)
    : engine_(&engine),
      mixer_(sampleRate),
      backend_(backend ? std::move(backend) : std::make_unique<RecordingBackend>()) {}

Audio::~Audio() = default;

// Null installs a fresh recorder, so backend() can always dereference. Voices live in the mixer
// and outlast the swap; the old backend's counts do not.
void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingBackend>();
}

VoiceId Audio::start(const AudioSource& source, AudioClipRef clip, float volume, bool loop, bool oneShot) {
    const std::string_view object = source.gameObject().name();
    const std::string_view clipName = clip->name();
    engine_->trace().emit(
        "sound",
        {{"object", object}, {"clip", clipName}, {"op", oneShot ? "oneshot" : "play"}, {"loop", loop}});
    backend_->played(SoundEvent{object, clipName, oneShot, loop, source.componentId()});
    // The clip is given away last, after the trace and the backend have used its name.
    return mixer_.play(std::move(clip), volume, loop, source.componentId());
}

void Audio::endFrame() {
    backend_->present(mixer_, engine_->time().realFrameTime());
}

}  // namespace steelshift
