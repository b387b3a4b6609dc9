#pragma once
// SilentAudioBackend: plays nothing and writes every start and stop to the
// event log (see AudioEventRecorder), so tests and the driver's "events"
// command can see what sounded.

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioEventRecorder.h"

namespace vt {

class SilentAudioBackend final : public AudioBackend {
public:
    void play(const PlayRequest& request) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void update(VoiceId, const VoiceParams&) override {}
    void seek(VoiceId, float) override {}
    void finished(VoiceId voice) override { recorder_.forget(voice); }
    void setListener(const ListenerPose&) override {}

    size_t voiceCount() const { return recorder_.voiceCount(); }

private:
    AudioEventRecorder recorder_;
};

}  // namespace vt
