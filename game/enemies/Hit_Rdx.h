#pragma once
// Hit_Rdx: an explosive box (tagged "rdxBox"). Shot down to 0 health, or
// touched by a launcher blast, it blows up once: it bursts, vanishes, and
// its collider becomes a large trigger volume for a moment. Soldiers caught
// in it die on their next frame, props in it burst, and neighbouring boxes
// are thrown (not blown up). Not counted as a kill itself.

#include <vector>

#include "game/enemies/AS_BulletHiter.h"
#include "platform/visual/Material.h"

namespace vt {

class Hit_Rdx : public AS_BulletHiter {
public:
    Ref<GameObject> blastParticle;                   // shown at the blast
    std::vector<Ref<GameObject>> multiBlastParticles;  // three bursts shown one after another
    int objectHealth = 0;
    float radius = 1000;  // the strength of its blast
    float power = 1000;   // the reach of its blast
    Material objectBlastMaterial;
    bool objectBlasted = false;  // the box has blown up
    bool multiBlast = false;     // scene setting, not read
    bool isAlive = true;         // true from start until the blast

    static constexpr float kGrowth = 5;                      // added to each side of the collider at the blast
    static inline const Vector3 kRestoredSize{1, 1, 1};      // the collider after the blast volume is spent

    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override;
    void BlastObject();
    // Shrinks the collider back to the box's size.
    void NormaliseObject();
    void onTriggerEnter(Collider& other) override;

    static void reflect(Reflector<Hit_Rdx>& r);

private:
    void start() override;
    Routine DoMultiBlast();
    void showMultiBlast(size_t index);
};

}  // namespace vt
