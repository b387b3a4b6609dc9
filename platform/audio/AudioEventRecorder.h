#pragma once
// AudioEventRecorder: the event-log record of what a backend was asked to
// play, shared by every backend so the driver's "events" read the same
// whether the game is silent or audible:
//   "audio.play"   {voice, clip, source, volume, pitch, loop, mute,
//                   spatialBlend, oneShot, startTime, position}
//   "audio.stop", "audio.pause", "audio.resume"   {voice, clip, source}
// Clips that end by themselves and parameter changes are not recorded.

#include <map>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace vt {

class AudioEventRecorder {
public:
    void play(const PlayRequest& request);
    void stop(VoiceId voice);
    void pause(VoiceId voice) const { record("audio.pause", voice); }
    void resume(VoiceId voice) const { record("audio.resume", voice); }
    // Ended by itself: nothing more will be said about it.
    void forget(VoiceId voice) { voices_.erase(voice); }

    size_t voiceCount() const { return voices_.size(); }

private:
    struct Known {
        std::string clip;
        std::string source;
    };
    void record(const char* kind, VoiceId voice) const;
    std::map<VoiceId, Known> voices_;
};

}  // namespace vt
