#pragma once
// SdlAudioBackend: the audible backend. Mixes the game's voices (mono clips)
// into SDL's audio device as float32 stereo: volume, mute, pitch (linear
// interpolation between samples), loops, pause, seek, and for spatial voices
// a fall-off with distance from the listener and a left/right pan. Every
// play, stop, pause and resume is recorded exactly as the silent backend
// records it, so the driver's events do not depend on the sound card.
//
// SDL's audio thread calls mixInto() under a mutex the game's calls share.
// Opened with `start = false` the device never calls back, and whoever owns
// the backend mixes by hand (tests, offline rendering).
//
//   audio.setBackend(SdlAudioBackend::openOrSilent());

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioEventRecorder.h"

namespace vt {

// SDL could not start audio or open a device.
class AudioDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SdlAudioOptions {
    int sampleRate = 48000;   // asked for; the device may settle on another
    int bufferFrames = 1024;  // per callback
    bool start = true;        // false: opened but never called back
};

struct SdlAudioMixer;

class SdlAudioBackend final : public AudioBackend {
public:
    static constexpr int kChannels = 2;  // interleaved left, right

    // Opens SDL's default device (SDL_AUDIODRIVER picks the driver).
    // Throws AudioDeviceError when there is none to open.
    explicit SdlAudioBackend(const SdlAudioOptions& options = {});
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // This backend when a device opens, else the silent one (saying why in the log).
    static std::unique_ptr<AudioBackend> openOrSilent(const SdlAudioOptions& options = {});

    void play(const PlayRequest& request) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void update(VoiceId voice, const VoiceParams& params) override;
    void seek(VoiceId voice, float seconds) override;
    void finished(VoiceId voice) override;
    void setListener(const ListenerPose& pose) override;

    // Writes the next `frames` stereo frames of the mix over `out`
    // (frames × kChannels floats, clamped to -1..1) and moves the voices on.
    void mixInto(float* out, int frames);

    // Silences the device and holds every voice where it is (a window that
    // lost focus); unmuting lets them play on.
    void setMuted(bool muted);
    bool muted() const { return muted_; }

    int sampleRate() const { return sampleRate_; }
    const std::string& driverName() const { return driver_; }
    // Voices started and neither stopped nor reported finished.
    size_t voiceCount() const;
    // Whether the voice still gives samples: known, not paused, and not run
    // off the end of a clip that does not loop.
    bool sounding(VoiceId voice) const;

private:
    std::unique_ptr<SdlAudioMixer> mixer_;
    AudioEventRecorder recorder_;  // main thread only
    uint32_t device_ = 0;          // SDL_AudioDeviceID
    bool started_ = false, muted_ = false;
    int sampleRate_ = 0;
    std::string driver_;
};

}  // namespace vt
