#pragma once
// AudioBackend: where the audio system's voices go. The system keeps the
// game-side truth (what plays, where in its clip, whether it has ended, on
// the engine's unscaled clock); a backend only turns that into sound — the
// silent backend records it as events, a mixing backend plays it.
//
// Every call comes from the main thread. Clips are immutable and shared, so
// a backend may hand them to a mixing thread as they are.

#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/math/Math.h"

namespace vt {

using VoiceId = uint64_t;  // never reused in a run; 0 is no voice

// What may change while a voice plays.
struct VoiceParams {
    float volume = 1;        // 0..1, the source's volume times a one-shot's scale
    float pitch = 1;         // playback speed, 0..3
    bool mute = false;       // plays on silently, keeping its place
    bool loop = false;
    float spatialBlend = 0;  // 0 flat, 1 placed in the world
    float minDistance = 1;   // spatial voices: full volume inside this distance
    float maxDistance = 500; // and no further fall-off beyond this one
    Vector3 position;        // world position of the source
    bool operator==(const VoiceParams&) const = default;
};

struct PlayRequest {
    VoiceId voice = 0;
    AudioClipRef clip;
    VoiceParams params;
    float startTime = 0;   // seconds into the clip
    bool oneShot = false;  // playOneShot / playClipAtPoint rather than the source's own clip
    std::string source;    // path of the source's object, for records and logs
};

struct ListenerPose {
    bool present = false;  // no active listener: spatial voices play flat
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    bool operator==(const ListenerPose&) const = default;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(const PlayRequest& request) = 0;
    // Cut short by the game (stop, a disabled or destroyed source).
    virtual void stop(VoiceId voice) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual void update(VoiceId voice, const VoiceParams& params) = 0;
    virtual void seek(VoiceId voice, float seconds) = 0;
    // Reached its end on the engine's clock; nothing more will be said about it.
    virtual void finished(VoiceId voice) = 0;
    virtual void setListener(const ListenerPose& pose) = 0;
};

}  // namespace vt
