#pragma once
// The audio service's device backend: an SDL2 output queue, topped up from the mixer once per frame on the
// main thread (SDL_QueueAudio, no callback thread), a little ahead of what the device has left.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.hpp"

namespace steelshift::app {

/// Plays the mix on the default output device. Owned by the Audio service once installed.
class SdlAudioBackend : public AudioBackend {
public:
    /// Opens the default device for stereo float at `sampleRate`, keeping about `latencySeconds` queued.
    /// Null (and a reason) when there is no device; the caller keeps the recorder then. What the sound
    /// libraries print to standard error while looking for a device goes to `chatter` instead (when given).
    static std::unique_ptr<SdlAudioBackend> open(int sampleRate, float latencySeconds, std::string* error,
                                                 std::string* chatter = nullptr);
    ~SdlAudioBackend() override;

    void played(const SoundEvent& event) override { (void)event; }
    void present(Mixer& mixer, float realSeconds) override;
    /// Silences the device at once (focus lost) or lets it play again.
    void setMuted(bool muted);

private:
    SdlAudioBackend() = default;

    std::uint32_t device_ = 0;
    std::size_t targetFrames_ = 0;
    std::vector<float> buffer_;
    bool muted_ = false;
};

}  // namespace steelshift::app
