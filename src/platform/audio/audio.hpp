#pragma once
// The audio service: the mixer of every playing voice, the backend that
// carries the mix to a device, and the record of what was played.
//
// Every play and one-shot is written to the trace as
//   {"event":"sound","object":"char_shadow","clip":"KickSound","op":"oneshot","loop":false}
// whatever the backend, so a headless run shows its sounds too.
//
// Sounds run on real time: a dialog that freezes game time still plays its
// jingle. Install at start-up: engine.addService<Audio>(engine) gives the
// headless recorder; the desktop front end passes its device backend.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/mixer.hpp"
#include "platform/core/engine.hpp"

namespace steelshift {

class AudioSource;

/// One start of a clip by a source, as backends see it (views valid during the call only).
struct SoundEvent {
    std::string_view object;  ///< the source's object name
    std::string_view clip;    ///< the clip's name
    bool oneShot = false;     ///< playOneShot rather than play
    bool loop = false;
    ComponentId source;
};

/// Carries the mix to where it is heard. Owned by the Audio service; main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// A source started a clip.
    virtual void played(const SoundEvent& event) { (void)event; }
    /// Once per frame, at its end: take `realSeconds` worth of frames from the mixer (render them into the
    /// device, or skip them when there is none).
    virtual void present(Mixer& mixer, float realSeconds) = 0;
};

/// The headless backend: counts what each source played and moves the voices on in real time.
class RecordingBackend : public AudioBackend {
public:
    /// One recorded start, oldest first.
    struct Record {
        std::string object;
        std::string clip;
        bool oneShot;
        bool loop;
    };
    /// Records kept in order (counts go on beyond it); long headless runs stay bounded.
    static constexpr std::size_t kMaxRecords = 10000;

    void played(const SoundEvent& event) override;
    void present(Mixer& mixer, float realSeconds) override;

    /// Starts of `clip` by sources on objects named `object`.
    int count(std::string_view object, std::string_view clip) const;
    /// Starts of anything by sources on objects named `object`.
    int count(std::string_view object) const;
    /// Every start so far.
    int total() const { return total_; }
    const std::vector<Record>& records() const { return records_; }
    void clear();

private:
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> byObjectClip_;  // "object\x1fclip"
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> byObject_;
    std::vector<Record> records_;
    std::string key_;  // reused look-up buffer
    int total_ = 0;
    double owed_ = 0.0;  // output frames not yet skipped (fractions carry over)
};

/// The audio service. Owned by the engine.
class Audio : public EngineSystem {
public:
    /// A service mixing at `sampleRate` into `backend` (the recorder when null).
    explicit Audio(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr, int sampleRate = 48000);
    ~Audio() override;

    Mixer& mixer() { return mixer_; }
    const Mixer& mixer() const { return mixer_; }
    AudioBackend& backend() { return *backend_; }
    /// The recorder when it is the backend, else null.
    RecordingBackend* recorder() { return dynamic_cast<RecordingBackend*>(backend_.get()); }
    /// Swaps the backend (the front end does it once its device opens).
    void setBackend(std::unique_ptr<AudioBackend> backend);

    /// Starts a clip for a source: mixer voice, trace event, backend note. Called by AudioSource.
    VoiceId start(const AudioSource& source, AudioClipRef clip, float volume, bool loop, bool oneShot);

    void endFrame() override;
    void shutdown() override { mixer_.stopAll(); }

private:
    Engine* engine_;
    Mixer mixer_;
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace steelshift
