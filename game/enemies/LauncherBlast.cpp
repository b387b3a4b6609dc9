/*
 * Sorts one touched collider by its tag and hands the blast to the matching receiver. Soldiers
 * lose all health, props and explosive boxes burst whatever their health, and tanks and
 * helicopters take many hits' worth of damage. A known tag returns true even when its receiver is
 * absent, which is only logged.
 */
#include "game/enemies/LauncherBlast.h"

#include "game/enemies/DamageManager.h"
#include "game/enemies/Hit_Helicopter.h"
#include "game/enemies/Hit_Object.h"
#include "game/enemies/Hit_Rdx.h"
#include "game/enemies/Hit_Tank.h"
#include "game/enemies/TargetSupport.h"
#include "platform/physics/Collider.h"
#include "platform/ui/GuiTexture.h"

namespace vt {
namespace {

// The tagged collider may sit on a child, so the parents are searched too.
template <class T> T* receiverOf(GameObject& touched) {
    T* found = targets::onSelfOrParents<T>(touched);
    if (!found) Log::warn("launcher blast: '{}' is tagged \"{}\" but carries no {}", touched.path(), touched.tag,
                          Registry::ensure<T>().name);
    return found;
}

}  // namespace

bool applyLauncherBlast(Collider& touched) {
    GameObject& g = touched.gameObject();
    if (g.compareTag("Enemy")) {
        // The soldier dies on its own next frame, so hits of this frame are not counted twice.
        if (auto* soldier = receiverOf<DamageManager>(g)) {
            soldier->hp = 0;
            targets::emptyBar(soldier->healthBar.get());
        }
    } else if (g.compareTag("blastObject")) {
        if (auto* prop = receiverOf<Hit_Object>(g)) prop->BlastObject();
    } else if (g.compareTag("rdxBox")) {
        if (auto* box = receiverOf<Hit_Rdx>(g)) box->BlastObject();
    } else if (g.compareTag("TankAi")) {
        if (auto* tank = receiverOf<Hit_Tank>(g)) tank->DamageTank(30);
    } else if (g.compareTag("HelicopterAi")) {
        if (auto* heli = receiverOf<Hit_Helicopter>(g)) {
            // With a healthDecreaseFactor of 2 this takes 600 health; the factor is the receiver's
            // own, not one for the launcher.
            heli->DamageHeli(300);
            Log::info("+++ hitting helicopter");
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace vt
