#include "platform/render/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"

namespace vt {

namespace {

struct Gains {
    float left = 0, right = 0;
    bool audible() const { return left > 0 || right > 0; }
};

// Inverse-distance fall-off, flat inside minDistance and beyond maxDistance,
// and a linear balance from the source's side of the listener; both fade
// in with spatialBlend. A flat voice plays at its volume on both sides.
Gains gainsFor(const VoiceParams& p, const ListenerPose& listener) {
    const float volume = p.mute ? 0.f : std::clamp(p.volume, 0.f, 1.f);
    const float blend = std::clamp(p.spatialBlend, 0.f, 1.f);
    if (!listener.present || blend <= 0) return {volume, volume};
    const Vector3 local = Quaternion::inverse(listener.rotation) * (p.position - listener.position);
    const float distance = local.magnitude();
    const float minD = std::max(p.minDistance, 1e-3f);
    const float maxD = std::max(p.maxDistance, minD);
    const float falloff = minD / std::clamp(distance, minD, maxD);
    const float side = distance > 1e-4f ? std::clamp(local.x / distance, -1.f, 1.f) : 0.f;
    const float gain = volume * std::lerp(1.f, falloff, blend);
    const float pan = side * blend;
    return {gain * std::min(1.f, 1.f - pan), gain * std::min(1.f, 1.f + pan)};
}

}  // namespace

struct SdlAudioMixer {
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double position = 0;  // in clip samples
        bool paused = false;
        bool ended = false;   // ran off the end of a clip that does not loop

        // Places the voice `seconds` into its clip.
        void seekTo(float seconds) {
            const auto n = static_cast<double>(clip->sampleCount());
            position = std::max(0.0, static_cast<double>(seconds) * clip->sampleRate());
            if (params.loop && n > 0) position = std::fmod(position, n);
            ended = position >= n;
        }

        // Linear interpolation towards the next sample; a loop's last sample
        // leads back into its first, an ending clip holds its last.
        float sampleAt(double pos) const {
            const std::vector<float>& s = clip->samples();
            const auto i = static_cast<size_t>(pos);
            const auto frac = static_cast<float>(pos - static_cast<double>(i));
            const size_t next = i + 1 < s.size() ? i + 1 : (params.loop ? 0 : i);
            return s[i] + (s[next] - s[i]) * frac;  // std::lerp's exactness checks made the mix three times slower
        }

        void mix(float* out, int frames, int deviceRate, Gains g) {
            const double n = static_cast<double>(clip->sampleCount());
            const double step = static_cast<double>(clip->sampleRate()) / deviceRate * std::max(0.f, params.pitch);
            if (n <= 0) {
                ended = true;
                return;
            }
            if (step <= 0) return;  // pitch 0 holds the voice where it is
            const bool audible = g.audible();
            for (int f = 0; f < frames; ++f) {
                if (audible) {
                    const float s = sampleAt(position);
                    out[f * SdlAudioBackend::kChannels] += s * g.left;
                    out[f * SdlAudioBackend::kChannels + 1] += s * g.right;
                }
                // Silent voices move on too: mute keeps the voice's place in time.
                position += step;
                if (position < n) continue;
                if (!params.loop) {
                    ended = true;
                    return;
                }
                position = std::fmod(position, n);
            }
        }
    };

    mutable std::mutex mutex;
    std::map<VoiceId, Voice> voices;
    ListenerPose listener;

    template <class F> void with(VoiceId id, F&& f) {
        std::lock_guard lock(mutex);
        auto it = voices.find(id);
        if (it != voices.end()) f(it->second);
    }
};

namespace {

void SDLCALL fillDevice(void* self, Uint8* stream, int bytes) {
    const int frames = bytes / static_cast<int>(sizeof(float) * SdlAudioBackend::kChannels);
    static_cast<SdlAudioBackend*>(self)->mixInto(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(const SdlAudioOptions& o) : mixer_(std::make_unique<SdlAudioMixer>()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw AudioDeviceError(std::string("SDL cannot start audio: ") + SDL_GetError());
    SDL_AudioSpec want{};
    want.freq = o.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = static_cast<Uint16>(std::clamp(o.bufferFrames, 64, 8192));
    want.callback = fillDevice;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The rate may differ (voices are resampled to it); SDL converts anything else.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        const std::string err = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw AudioDeviceError("cannot open an audio device: " + err);
    }
    sampleRate_ = have.freq;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    started_ = o.start;
    if (o.start) SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioBackend::setMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    if (started_) SDL_PauseAudioDevice(device_, muted ? 1 : 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing waits for a running callback, so the mixer outlives every call into it.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioBackend> SdlAudioBackend::openOrSilent(const SdlAudioOptions& options) {
    try {
        auto backend = std::make_unique<SdlAudioBackend>(options);
        Log::info("audio: SDL driver '{}' at {} Hz", backend->driverName(), backend->sampleRate());
        return backend;
    } catch (const AudioDeviceError& e) {
        Log::warn("audio: {}; playing silently", e.what());
        return std::make_unique<SilentAudioBackend>();
    }
}

void SdlAudioBackend::play(const PlayRequest& r) {
    recorder_.play(r);
    if (!r.clip) return;  // recorded as asked; nothing to hear
    (void)r.clip->samples();  // a deferred clip is made here, never on the mixing thread
    SdlAudioMixer::Voice v;
    v.clip = r.clip.shared();
    v.params = r.params;
    v.seekTo(r.startTime);
    std::lock_guard lock(mixer_->mutex);
    mixer_->voices[r.voice] = std::move(v);
}

void SdlAudioBackend::stop(VoiceId voice) {
    recorder_.stop(voice);
    std::lock_guard lock(mixer_->mutex);
    mixer_->voices.erase(voice);
}

void SdlAudioBackend::pause(VoiceId voice) {
    recorder_.pause(voice);
    mixer_->with(voice, [](SdlAudioMixer::Voice& v) { v.paused = true; });
}

void SdlAudioBackend::resume(VoiceId voice) {
    recorder_.resume(voice);
    mixer_->with(voice, [](SdlAudioMixer::Voice& v) { v.paused = false; });
}

void SdlAudioBackend::update(VoiceId voice, const VoiceParams& params) {
    mixer_->with(voice, [&](SdlAudioMixer::Voice& v) { v.params = params; });
}

void SdlAudioBackend::seek(VoiceId voice, float seconds) {
    mixer_->with(voice, [&](SdlAudioMixer::Voice& v) { v.seekTo(seconds); });
}

void SdlAudioBackend::finished(VoiceId voice) {
    recorder_.forget(voice);
    std::lock_guard lock(mixer_->mutex);
    mixer_->voices.erase(voice);
}

void SdlAudioBackend::setListener(const ListenerPose& pose) {
    std::lock_guard lock(mixer_->mutex);
    mixer_->listener = pose;
}

void SdlAudioBackend::mixInto(float* out, int frames) {
    if (frames <= 0) return;
    const auto count = static_cast<size_t>(frames) * kChannels;
    std::fill(out, out + count, 0.f);
    std::lock_guard lock(mixer_->mutex);
    for (auto& [id, v] : mixer_->voices) {
        if (v.paused || v.ended) continue;
        v.mix(out, frames, sampleRate_, gainsFor(v.params, mixer_->listener));
    }
    std::for_each(out, out + count, [](float& s) { s = std::clamp(s, -1.f, 1.f); });
}

size_t SdlAudioBackend::voiceCount() const {
    std::lock_guard lock(mixer_->mutex);
    return mixer_->voices.size();
}

bool SdlAudioBackend::sounding(VoiceId voice) const {
    std::lock_guard lock(mixer_->mutex);
    auto it = mixer_->voices.find(voice);
    return it != mixer_->voices.end() && !it->second.paused && !it->second.ended;
}

}  // namespace vt
