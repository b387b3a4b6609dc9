#pragma once
// AS_BulletHiter: the base of every hit receiver (soldier body and head,
// vehicles, props, boxes, boards). The player's bullets find it on the hit
// collider's object, or on that hierarchy's root, and call OnHit once per hit.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/physics/RaycastHit.h"

namespace vt {

class AS_Bullet;

class AS_BulletHiter : public Behaviour {
public:
    Vector3 PositionFocusOffset;     // written by the bullet: hit point relative to this object
    PrefabRef ParticleHit;           // impact effect the bullet spawns on a hit here
    Ref<GameObject> RootObject;      // owner of the hit points; unset: this object
    std::vector<AudioClipRef> Sounds;
    PrefabRef Blood;                 // blood effect the bullet spawns with ParticleHit
    static inline Ref<AS_BulletHiter> mee;  // the receiver created last

    virtual void OnHit(const RaycastHit& hit, AS_Bullet& bullet);
    // A one-shot emitter at `point` playing one of Sounds at random; gone
    // after 3 s. Silent while the sound switch is off ("soundKey" not 0).
    void AddAudio(const Vector3& point);

    static void reflect(Reflector<AS_BulletHiter>& r);

protected:
    void awake() override;
    // A bullet on a prop (board, prop, box): the hit sound, then 1 off
    // `health` while any is left. True once none is left, and on every later hit.
    bool wearDownByHit(const RaycastHit& hit, AS_Bullet& bullet, int& health);
};

}  // namespace vt
