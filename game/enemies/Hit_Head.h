#pragma once
// Hit_Head: the receiver on a soldier's head collider. Any head hit kills the
// soldier at once, whatever its hit points, and pays the head-shot bonus.

#include "game/enemies/AS_BulletHiter.h"

namespace vt {

class Hit_Head : public AS_BulletHiter {
public:
    static inline bool isheadhit = false;  // set on every head shot; nothing reads it
    Ref<GameObject> HeadShotTxt;            // declared, not used
    Ref<GameObject> headSkull;              // declared, not used

    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override;

    static void reflect(Reflector<Hit_Head>& r);
};

}  // namespace vt
