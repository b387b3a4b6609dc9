#include "game/enemies/AS_BulletHiter.h"

#include <algorithm>

#include "game/progress/PrefKeys.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

namespace vt {

void AS_BulletHiter::reflect(Reflector<AS_BulletHiter>& r) {
    r.field("PositionFocusOffset", &AS_BulletHiter::PositionFocusOffset);
    r.field("ParticleHit", &AS_BulletHiter::ParticleHit);
    r.field("RootObject", &AS_BulletHiter::RootObject);
    r.field("Sounds", &AS_BulletHiter::Sounds);
    r.field("Blood", &AS_BulletHiter::Blood);
    r.statics("mee", &mee);
}

void AS_BulletHiter::awake() {
    mee = this;
    if (!RootObject) RootObject = gameObject();
}

void AS_BulletHiter::OnHit(const RaycastHit&, AS_Bullet&) {}

bool AS_BulletHiter::wearDownByHit(const RaycastHit& hit, AS_Bullet& bullet, int& health) {
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
    Log::info("hitted");
    if (health > 0) health -= 1;
    return health <= 0;
}

void AS_BulletHiter::AddAudio(const Vector3& point) {
    if (Sounds.empty()) return;
    const AudioClipRef& clip = Sounds[static_cast<size_t>(Random::range(0, static_cast<int>(Sounds.size())))];
    // The clip is drawn first, so that a run takes the same random numbers with the sound on or off.
    if (!clip || keys::soundKey.get() != 0) return;
    GameObject& emitter = Engine::current().createObject("HitAudio");
    emitter.transform().setPosition(point);
    AudioSource& source = emitter.addComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = clip;
    source.spatialBlend = 1;
    // Slow motion lowers the hit sound with the game, but never below half pitch.
    source.pitch = std::max(Time::timeScale(), 0.5f);
    source.play();
    destroy(emitter, 3);
}

}  // namespace vt
