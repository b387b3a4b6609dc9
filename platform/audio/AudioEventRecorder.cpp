/*
 * Writes voice starts, stops, pauses and resumes to the event log. Each play stores the clip name
 * and source path under the voice id, and later entries for that voice are filled from this copy,
 * so their callers pass only the id. Once a voice is stopped or forgotten it leaves the map, and
 * further calls for it log nothing.
 */
#include "platform/audio/AudioEventRecorder.h"

#include "platform/core/EventLog.h"

namespace vt {

void AudioEventRecorder::play(const PlayRequest& r) {
    voices_[r.voice] = Known{r.clip.name(), r.source};
    const VoiceParams& p = r.params;
    EventLog::record("audio.play", {{"voice", r.voice},
                                    {"clip", r.clip.name()},
                                    {"source", r.source},
                                    {"volume", p.volume},
                                    {"pitch", p.pitch},
                                    {"loop", p.loop},
                                    {"mute", p.mute},
                                    {"spatialBlend", p.spatialBlend},
                                    {"oneShot", r.oneShot},
                                    {"startTime", r.startTime},
                                    {"position", {p.position.x, p.position.y, p.position.z}}});
}

void AudioEventRecorder::stop(VoiceId voice) {
    // Logged before the erase, because record() looks the voice up in the map and would find
    // nothing afterwards.
    record("audio.stop", voice);
    voices_.erase(voice);
}

void AudioEventRecorder::record(const char* kind, VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;  // never started here: nothing to report
    EventLog::record(kind, {{"voice", voice}, {"clip", it->second.clip}, {"source", it->second.source}});
}

}  // namespace vt
