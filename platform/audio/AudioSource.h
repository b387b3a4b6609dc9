#pragma once
// AudioSource: plays clips from an object. Its own clip (play/stop/pause)
// is one voice; playOneShot adds voices that overlap it and each other.
// Time runs unscaled: a clip plays for length ÷ pitch seconds of real frame
// time whatever the time scale, and the pitch may change while it plays.
//
// A source plays its clip by itself each time it becomes active and enabled
// when playOnAwake is set (the default). Disabling or destroying a source
// stops everything it plays. `mute` keeps voices running silently (they are
// still started and recorded).

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace vt {

class AudioSource : public Behaviour {
public:
    AudioClipRef clip;
    float volume = 1;        // 0..1
    float pitch = 1;         // 0..3; 0 holds the clip where it is
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    float spatialBlend = 0;  // 0 flat, 1 placed at the object
    float minDistance = 1;
    float maxDistance = 500;

    // Starts the clip from its beginning (restarting it if it plays). Without a
    // clip, or on a source that is not active and enabled, logs a warning.
    void play();
    // Stops the clip and every one-shot of this source.
    void stop();
    void pause();
    void unPause();
    // The clip is playing (not paused, not ended); one-shots do not count.
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip; 0 when it does not play. Seeking moves a playing or paused clip.
    float time() const;
    void setTime(float seconds);

    // Plays `clip` once over whatever this source plays, at volume × volumeScale.
    void playOneShot(const AudioClipRef& clip, float volumeScale = 1);
    // Plays a clip once at a world position from a new object ("One shot
    // audio") that is removed when the clip ends. Returns that object, or
    // null when there is no clip.
    static Ref<GameObject> playClipAtPoint(const AudioClipRef& clip, Vector3 position, float volume = 1);

    static void reflect(Reflector<AudioSource>& r);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;
    bool canPlay(const AudioClipRef& what, const char* action) const;

    VoiceId voice_ = 0;       // the source's own clip; 0 when it does not play
    bool temporary_ = false;  // made by playClipAtPoint: goes when its clip ends
};

}  // namespace vt
