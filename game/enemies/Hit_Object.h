#pragma once
// Hit_Object: a destructible prop (tagged "blastObject"). Shot down to 0
// health, or touched by a launcher blast or an exploding box, it bursts and
// is thrown; every further hit bursts it again. Not counted as a kill.

#include "game/enemies/AS_BulletHiter.h"
#include "platform/visual/Material.h"

namespace vt {

class Hit_Object : public AS_BulletHiter {
public:
    Ref<GameObject> blastParticle;  // shown at the explosion
    int objectHealth = 0;
    float radius = 1000;  // the strength of its own blast
    float power = 1000;   // the reach of its own blast
    Material objectBlastMaterial;

    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override;
    void BlastObject();

    static void reflect(Reflector<Hit_Object>& r);
};

}  // namespace vt
