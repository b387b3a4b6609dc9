/*
 * Holds the voices that are playing or paused and drives an audio backend from them. sampleInput()
 * moves each voice along and releases those that ended or lost their source; endOfFrame() sends
 * the backend only what changed since it was last told. This clock decides when a clip is over,
 * and the backend is informed through finished(). Voices leave the list through release() alone,
 * which also clears the source's voice_, and their ascending ids let find() search by halves.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace vt {

namespace {

// A clip whose end is this close counts as played out (sums of frame times are inexact).
constexpr double kEndEpsilon = 1e-6;
constexpr float kMaxPitch = 3;

// NaN and negatives read as 0.
float atLeastZero(float x, float top) { return x > 0 ? std::min(x, top) : 0.f; }

double lengthOf(const AudioClipRef& clip) {
    return clip ? static_cast<double>(clip->sampleCount()) / clip->sampleRate() : 0.0;
}

}  // namespace

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::get() { return Engine::current().system<AudioSystem>(); }

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) throw std::invalid_argument("an audio backend is needed");
    // The old backend is silenced before it is replaced; each voice then starts on the new one at
    // its current position and is paused again if it was.
    for (const Voice& v : voices_) backend_->stop(v.id);
    backend_ = std::move(backend);
    for (const Voice& v : voices_) {
        if (const AudioSource* owner = v.owner.get()) backend_->play(requestFor(v, *owner));
        if (v.paused) backend_->pause(v.id);
    }
    // endOfFrame() sends a pose only when it changes, so a listener that stands still would
    // otherwise stay unknown to the new backend.
    if (listenerSent_.present) backend_->setListener(listenerSent_);
}

// ---- voices -------------------------------------------------------------------

VoiceParams AudioSystem::paramsOf(const AudioSource& owner, const Voice& v) {
    VoiceParams p;
    // Each factor is clamped first and the product last, so a scale above 1 can lift a quiet
    // source: volume 0.2 with scale 3 gives 0.6, while 0.5 with scale 3 gives 1.5 and is sent as
    // 1.
    p.volume = atLeastZero(atLeastZero(owner.volume, 1) * atLeastZero(v.volumeScale, 1e6f), 1);
    p.pitch = atLeastZero(owner.pitch, kMaxPitch);
    p.mute = owner.mute;
    p.loop = !v.oneShot && owner.loop;
    p.spatialBlend = atLeastZero(owner.spatialBlend, 1);
    p.minDistance = atLeastZero(owner.minDistance, 1e9f);
    // Keeps the range from turning inside out: a minimum of 10 with a maximum of 5 yields 10 for
    // both.
    p.maxDistance = std::max(p.minDistance, atLeastZero(owner.maxDistance, 1e9f));
    p.position = owner.transform().position();
    return p;
}

PlayRequest AudioSystem::requestFor(const Voice& v, const AudioSource& owner) const {
    PlayRequest r;
    r.voice = v.id;
    r.clip = v.clip;
    // Uses the stored parameters, not fresh ones, so that what the backend gets equals v.sent and
    // endOfFrame() notices any later difference. start() must therefore fill v.sent first.
    r.params = v.sent;
    r.startTime = static_cast<float>(v.position);
    r.oneShot = v.oneShot;
    r.source = owner.gameObject().path();
    return r;
}

VoiceId AudioSystem::start(AudioSource& owner, const AudioClipRef& clip, float volumeScale, bool oneShot) {
    Voice v;
    // Ids only rise and new voices go to the back, which keeps voices_ sorted for the binary
    // search in find().
    v.id = nextId_++;
    v.owner = Ref<AudioSource>(&owner);
    v.clip = clip;
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    v.startFrame = Time::frameCount();
    v.sent = paramsOf(owner, v);
    voices_.push_back(v);
    backend_->play(requestFor(v, owner));
    return v.id;
}

const AudioSystem::Voice* AudioSystem::find(VoiceId id) const {
    // The pointer returned is good only until a voice is added or removed.
    auto it = std::lower_bound(voices_.begin(), voices_.end(), id, [](const Voice& v, VoiceId i) { return v.id < i; });
    return it != voices_.end() && it->id == id ? &*it : nullptr;
}

AudioSystem::Voice* AudioSystem::find(VoiceId id) { return const_cast<Voice*>(std::as_const(*this).find(id)); }

void AudioSystem::release(size_t index, Release why) {
    // A copy, because the erase below destroys the element while its id and owner are still
    // needed. The voice leaves the list before the backend or the owner's object is touched, so a
    // stopAll() set off by destroying that object does not meet it again.
    const Voice v = voices_[index];
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
    if (why == Release::Ended) backend_->finished(v.id);
    else backend_->stop(v.id);
    AudioSource* owner = v.owner.get();
    // One-shots leave here: their id is not the one in voice_, so the source's own clip is
    // unaffected.
    if (!owner || owner->voice_ != v.id) return;
    owner->voice_ = 0;
    // A playClipAtPoint object has done its job once its clip is over.
    if (owner->temporary_ && why != Release::Replaced && !owner->beingDestroyed()) destroy(owner->gameObject());
}

void AudioSystem::stop(VoiceId id, Release why) {
    if (const Voice* v = find(id)) release(static_cast<size_t>(v - voices_.data()), why);
}

void AudioSystem::stopAll(const AudioSource& owner) {
    for (size_t i = 0; i < voices_.size();) {
        // release() erases index i and the next voice slides into its place, so i moves on only
        // when nothing was removed.
        if (voices_[i].owner == &owner) release(i, Release::Stopped);
        else ++i;
    }
}

void AudioSystem::setPaused(VoiceId id, bool paused) {
    Voice* v = find(id);
    // A repeated pause or resume stops here and is not passed to the backend.
    if (!v || v->paused == paused) return;
    v->paused = paused;
    if (paused) backend_->pause(id);
    else backend_->resume(id);
}

void AudioSystem::seek(VoiceId id, float seconds) {
    Voice* v = find(id);
    if (!v) return;
    // NaN and negative times become 0, and times past the end become the clip's length: seeking to
    // 5 in a 2 second clip gives 2, where the next advance ends or wraps it.
    v->position = std::clamp(static_cast<double>(seconds > 0 ? seconds : 0.f), 0.0, lengthOf(v->clip));
    backend_->seek(id, static_cast<float>(v->position));
}

// ---- the frame ------------------------------------------------------------------

void AudioSystem::sampleInput() {
    const double dt = Time::unscaledDeltaTime();
    const int64_t frame = Time::frameCount();
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        const AudioSource* owner = v.owner.get();
        if (!owner) {  // its source went without stopping it
            release(i, Release::Stopped);
            continue;
        }
        // A voice started in this same frame keeps its start position, since dt covers time from
        // before it began.
        if (v.paused || v.startFrame == frame) {
            ++i;
            continue;
        }
        const double length = lengthOf(v.clip);
        v.position += dt * atLeastZero(owner->pitch, kMaxPitch);
        if (v.position + kEndEpsilon >= length) {
            // A loop needs a length above 0, because fmod() by 0 would make the position NaN.
            if (!(!v.oneShot && owner->loop && length > 0)) {
                release(i, Release::Ended);
                continue;
            }
            // Keeps the overshoot so loops hold their timing: 2.03 in a 2 second clip becomes
            // 0.03. A position just short of the end passes through fmod() unchanged, and the next
            // line sets it to 0.
            v.position = std::fmod(v.position, length);
            if (v.position + kEndEpsilon >= length) v.position = 0;
        }
        ++i;
    }
}

void AudioSystem::endOfFrame() {
    for (Voice& v : voices_) {
        const AudioSource* owner = v.owner.get();
        if (!owner) continue;
        const VoiceParams p = paramsOf(*owner, v);
        if (p == v.sent) continue;
        v.sent = p;
        backend_->update(v.id, p);
    }
    // Listeners whose object is gone are dropped first, since back() is dereferenced below. If
    // none remain, the default pose is what gets compared and sent.
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    ListenerPose pose;
    if (!listeners_.empty()) {
        const Transform& t = listeners_.back()->transform();
        pose = {true, t.position(), t.rotation()};
    }
    if (pose == listenerSent_) return;
    listenerSent_ = pose;
    backend_->setListener(pose);
}

void AudioSystem::onDestroying(Component& c) {
    if (auto* s = dynamic_cast<AudioSource*>(&c)) stopAll(*s);
    else if (auto* l = dynamic_cast<AudioListener*>(&c)) removeListener(*l);
}

void AudioSystem::addListener(AudioListener& l) {
    // Removing first prevents duplicates and moves a listener that is added again to the back, the
    // place of the one in use.
    removeListener(l);
    listeners_.emplace_back(&l);
}

void AudioSystem::removeListener(const AudioListener& l) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return r.get() == &l; });
}

}  // namespace vt
