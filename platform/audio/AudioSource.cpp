/*
 * Turns play, pause and seek calls on a component into operations on voices held by the
 * AudioSystem. The source remembers only the id of its own clip's voice; one-shots are found
 * through the owner stored in each voice. Position and paused state are looked up in the system on
 * each query, and the system sets voice_ back to 0 when it releases that voice.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace vt {

bool AudioSource::canPlay(const AudioClipRef& what, const char* action) const {
    if (!what) {
        Log::warn("{} on the AudioSource of '{}': no clip", action, gameObject().path());
        return false;
    }
    if (!isActiveAndEnabled()) {
        Log::warn("{} on the AudioSource of '{}': the source is not active and enabled", action, gameObject().path());
        return false;
    }
    return true;
}

void AudioSource::play() {
    if (!canPlay(clip, "play")) return;
    AudioSystem& audio = AudioSystem::get();
    // Replaced keeps a playClipAtPoint object alive when its clip is restarted; Stopped would
    // destroy it.
    if (voice_) audio.stop(voice_, AudioSystem::Release::Replaced);
    voice_ = audio.start(*this, clip, 1, false);
}

void AudioSource::stop() { AudioSystem::get().stopAll(*this); }

void AudioSource::pause() {
    AudioSystem& audio = AudioSystem::get();
    // Matches by owner, so one-shots pause too. setPaused() adds and removes no voices, which
    // keeps this loop over the vector valid.
    for (const auto& v : audio.voices_)
        if (v.owner == this) audio.setPaused(v.id, true);
}

void AudioSource::unPause() {
    AudioSystem& audio = AudioSystem::get();
    for (const auto& v : audio.voices_)
        if (v.owner == this) audio.setPaused(v.id, false);
}

bool AudioSource::isPlaying() const {
    // With voice_ at 0 the system is not asked for, so an idle source can be queried even without
    // a running engine.
    const auto* v = voice_ ? AudioSystem::get().find(voice_) : nullptr;
    return v && !v->paused;
}

bool AudioSource::isPaused() const {
    const auto* v = voice_ ? AudioSystem::get().find(voice_) : nullptr;
    return v && v->paused;
}

float AudioSource::time() const {
    const auto* v = voice_ ? AudioSystem::get().find(voice_) : nullptr;
    return v ? static_cast<float>(v->position) : 0.f;
}

void AudioSource::setTime(float seconds) {
    if (voice_) AudioSystem::get().seek(voice_, seconds);
}

void AudioSource::playOneShot(const AudioClipRef& what, float volumeScale) {
    // The returned id is dropped and voice_ stays as it was, so time() and setTime() keep
    // referring to the source's own clip.
    if (canPlay(what, "playOneShot")) AudioSystem::get().start(*this, what, volumeScale, true);
}

Ref<GameObject> AudioSource::playClipAtPoint(const AudioClipRef& what, Vector3 position, float volume) {
    if (!what) {
        Log::warn("playClipAtPoint: no clip");
        return {};
    }
    GameObject& g = Engine::current().createObject("One shot audio");
    g.transform().setPosition(position);
    AudioSource& s = g.addComponent<AudioSource>();
    // The clip is set only after the component is added: if onEnable() runs during addComponent(),
    // it finds no clip and starts nothing. playOnAwake is cleared below so that enabling the
    // object again does not replay the sound.
    s.clip = what;
    s.volume = volume;
    s.spatialBlend = 1;
    s.playOnAwake = false;
    s.temporary_ = true;
    s.play();
    return Ref<GameObject>(g);
}

void AudioSource::onEnable() {
    // The clip is tested here as well so that a source without one is enabled quietly, without the
    // warning from canPlay().
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { AudioSystem::get().stopAll(*this); }

void AudioSource::reflect(Reflector<AudioSource>& r) {
    r.field("clip", &AudioSource::clip);
    r.field("volume", &AudioSource::volume);
    r.field("pitch", &AudioSource::pitch);
    r.field("loop", &AudioSource::loop);
    r.field("mute", &AudioSource::mute);
    r.field("playOnAwake", &AudioSource::playOnAwake);
    r.field("spatialBlend", &AudioSource::spatialBlend);
    r.field("minDistance", &AudioSource::minDistance);
    r.field("maxDistance", &AudioSource::maxDistance);
    r.op("play", &AudioSource::play);
    r.op("stop", &AudioSource::stop);
    r.op("pause", &AudioSource::pause);
    r.op("unPause", &AudioSource::unPause);
}

}  // namespace vt
