#pragma once
// SilentAudioBackend: plays nothing and writes every start and stop to the
// event log, so tests and the driver's "events" command can see what sounded:
//   "audio.play"   {voice, clip, source, volume, pitch, loop, mute,
//                   spatialBlend, oneShot, startTime, position}
//   "audio.stop", "audio.pause", "audio.resume"   {voice, clip, source}
// Clips that end by themselves and parameter changes are not recorded.

#include <map>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace vt {

class SilentAudioBackend final : public AudioBackend {
public:
    void play(const PlayRequest& request) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void update(VoiceId, const VoiceParams&) override {}
    void seek(VoiceId, float) override {}
    void finished(VoiceId voice) override { voices_.erase(voice); }
    void setListener(const ListenerPose&) override {}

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
