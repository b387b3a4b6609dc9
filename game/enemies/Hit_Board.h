#pragma once
// Hit_Board: a board that bursts and shows its damaged face when shot down to
// 0 health, and again on every further hit. Not counted as a kill.

#include <vector>

#include "game/enemies/AS_BulletHiter.h"
#include "platform/visual/Material.h"

namespace vt {

class Hit_Board : public AS_BulletHiter {
public:
    Ref<GameObject> blastParticle;  // shown at the burst
    int objectHealth = 0;
    std::vector<Material> objectBlastMaterial;  // replaces the board's materials

    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override;
    void BlastObject();

    static void reflect(Reflector<Hit_Board>& r);
};

}  // namespace vt
