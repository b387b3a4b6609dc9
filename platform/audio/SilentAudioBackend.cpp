/*
 * Hands each start, stop, pause and resume to the recorder, so requests are noted and no sound is
 * made.
 */
#include "platform/audio/SilentAudioBackend.h"

namespace vt {

void SilentAudioBackend::play(const PlayRequest& request) { recorder_.play(request); }

void SilentAudioBackend::stop(VoiceId voice) { recorder_.stop(voice); }

void SilentAudioBackend::pause(VoiceId voice) { recorder_.pause(voice); }

void SilentAudioBackend::resume(VoiceId voice) { recorder_.resume(voice); }

}  // namespace vt
