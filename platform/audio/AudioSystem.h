#pragma once
// AudioSystem: every voice that plays in this engine, on the unscaled
// clock. At the start of each frame (the input step) voices advance by the
// frame's unscaled time × their pitch, and those that reached the end of a
// clip that does not loop end there. At the end of the frame, changes the
// game made to sources (volume, pitch, mute, loop, position) and to the
// listener go to the backend.
//
// The backend is the silent one unless the app sets another:
//   Engine::current().system<AudioSystem>().setBackend(std::make_unique<...>());

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"

namespace vt {

class AudioSource;
class AudioListener;

class AudioSystem final : public System {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Audio;

    AudioSystem();
    ~AudioSystem() override;

    // The running engine's audio system; throws std::logic_error without an engine.
    static AudioSystem& get();

    // Voices that play on the old backend move to the new one where they are.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    size_t voiceCount() const { return voices_.size(); }  // playing or paused

    void sampleInput() override;
    void endOfFrame() override;
    void onDestroying(Component& c) override;

private:
    friend class AudioSource;
    friend class AudioListener;

    struct Voice {
        VoiceId id = 0;
        Ref<AudioSource> owner;
        AudioClipRef clip;
        float volumeScale = 1;
        bool oneShot = false;
        bool paused = false;
        double position = 0;  // seconds into the clip
        int64_t startFrame = 0;
        VoiceParams sent;     // what the backend last heard
    };

    enum class Release { Ended, Stopped, Replaced };

    VoiceId start(AudioSource& owner, const AudioClipRef& clip, float volumeScale, bool oneShot);
    void stop(VoiceId id, Release why = Release::Stopped);
    void stopAll(const AudioSource& owner);
    void setPaused(VoiceId id, bool paused);
    void seek(VoiceId id, float seconds);
    const Voice* find(VoiceId id) const;
    Voice* find(VoiceId id);

    void addListener(AudioListener& l);
    void removeListener(const AudioListener& l);

    static VoiceParams paramsOf(const AudioSource& owner, const Voice& v);
    void release(size_t index, Release why);
    PlayRequest requestFor(const Voice& v, const AudioSource& owner) const;

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;  // in the order they started (ascending id)
    VoiceId nextId_ = 1;
    std::vector<Ref<AudioListener>> listeners_;  // the last is the one in use
    ListenerPose listenerSent_;
};

}  // namespace vt
