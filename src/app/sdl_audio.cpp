/*
 * Feeds the mixer's stereo float sound to an SDL output device by topping up SDL's queue. Opening
 * the device sets the target fill in frames, from sample rate and latency; each present call then
 * renders just what the queue is short of. Muting empties the queue and pauses the device, and
 * nothing is rendered until it is unmuted. While a device is being opened, standard error can be
 * diverted into a caller's string.
 */
#include "app/sdl_audio.hpp"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>

#include "platform/core/text.hpp"

namespace steelshift::app {

namespace {

// ALSA and its plug-ins print a screenful to standard error when a machine has no sound card. The player
// gets one line from the window instead; the libraries' own words go to the log file.
class StderrCapture {
public:
    explicit StderrCapture(std::string* into) : into_(into) {
        if (!into_) return;
        // Text already buffered has to leave first, or it would land in the temporary file.
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ ? ::dup(STDERR_FILENO) : -1;
        if (saved_ >= 0) ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() {
        // Nothing was redirected: no string was given, or the file or the descriptor copy could
        // not be made.
        if (saved_ < 0) {
            if (file_) std::fclose(file_);
            return;
        }
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        std::rewind(file_);
        char chunk[512];
        std::size_t n = 0;
        // The size is tested before appending, so the string can pass 16384 by up to 511 bytes.
        while ((n = std::fread(chunk, 1, sizeof chunk, file_)) > 0 && into_->size() < 16384)
            into_->append(chunk, n);
        std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

private:
    std::string* into_;
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(int sampleRate, float latencySeconds,
                                                       std::string* error, std::string* chatter) {
    // Ends when open returns, so chatter is filled only then, on the failure paths too.
    const StderrCapture capture(chatter);
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = cat("no audio: ", SDL_GetError());
        return nullptr;
    }
    // The zeroed spec has no callback, so SDL plays from the queue that present fills.
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        if (error) *error = cat("no audio device: ", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    backend->device_ = device;
    backend->targetFrames_ = static_cast<std::size_t>(static_cast<float>(sampleRate) * latencySeconds);
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void SdlAudioBackend::setMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    // Otherwise the old sound left in the queue would play on unmuting.
    if (muted) SDL_ClearQueuedAudio(device_);
    SDL_PauseAudioDevice(device_, muted ? 1 : 0);
}

void SdlAudioBackend::present(Mixer& mixer, float realSeconds) {
    (void)realSeconds;  // the device's own clock decides how much it needs
    if (muted_) return;
    constexpr std::size_t kFrameBytes = 2 * sizeof(float);
    // With a target of 2400 frames and 14400 bytes queued, 1800 frames are waiting, so 600 are
    // rendered into 1200 floats.
    const std::size_t queued = SDL_GetQueuedAudioSize(device_) / kFrameBytes;
    if (queued >= targetFrames_) return;
    const std::size_t frames = targetFrames_ - queued;
    buffer_.resize(frames * 2);
    mixer.render(buffer_);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<std::uint32_t>(buffer_.size() * sizeof(float)));
}

}  // namespace steelshift::app
