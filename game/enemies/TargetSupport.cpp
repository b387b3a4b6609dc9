/*
 * The shared steps behind the hit receivers: finding the held gun, changing bars, taking vehicle
 * damage and booking kills. damageVehicle only reports that the health is used up; the caller
 * decides whether to blow up. countKill has no guard against repeats, so callers must call it once
 * per kill.
 */
#include "game/enemies/TargetSupport.h"

#include "game/level/GameManager.h"
#include "game/level/HitFeedback.h"
#include "game/level/PlayerControls.h"
#include "platform/core/Core.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/ui/GuiTexture.h"

namespace vt::targets {

std::optional<int> currentGun() {
    const WeaponSet* weapons = nullptr;
    if (GameManager::_instance && GameManager::_instance->allPlayerGuns)
        weapons = GameManager::_instance->allPlayerGuns->getComponentInChildren<WeaponSet>(true);
    if (!weapons) weapons = findObjectOfType<WeaponSet>();
    if (!weapons) {
        Log::warn("no weapon set (CurrentGunHandling) in the scene; targets take the damage of an unknown gun");
        return std::nullopt;
    }
    return weapons->heldGun();
}

void shrinkBar(GuiTexture* bar, float amount) {
    if (!bar) return;
    Rect inset = bar->pixelInset;
    inset.width -= amount;
    bar->pixelInset = inset;
    // At 4 per hit a width of 10 goes to 6, then 2, then -2, which is replaced by the empty rect.
    if (bar->pixelInset.width <= 0) bar->pixelInset = Rect(0, 0, 0, 0);
}

void emptyBar(GuiTexture* bar) {
    if (bar) bar->pixelInset = Rect(0, 0, 0, 0);
}

bool damageVehicle(int& health, GuiTexture* bar, int healthTaken, float barTaken) {
    health -= healthTaken;
    shrinkBar(bar, barTaken);
    // From 10, a hit of 3 leaves 6. From 4 it leaves 1, and the extra point brings that to 0, so
    // the result is true.
    if (health > 0) health -= 1;
    return health <= 0;
}

void countKill(int reward) {
    // The counters go up before CheckTargets, so that the check already sees this kill.
    GameManager::EnemyCount += 1;
    GameManager::enemiesKilled += 1;
    GameManager::levelReward += reward;
    HitFeedback::Kill(reward, false);
    if (GameManager::_instance) GameManager::_instance->CheckTargets();
    else Log::warn("a kill with no level controller in the scene; no area check");
}

Component* findByTypeName(GameObject& object, std::string_view typeName, bool children) {
    if (!Registry::find(typeName)) return nullptr;
    if (!children) return object.getComponent(typeName);
    Component* found = nullptr;
    object.forEachInTree(
        [&](GameObject& g) {
            // The walk goes on after a match, so the test keeps the first one from being
            // overwritten.
            if (!found) found = g.getComponent(typeName);
        },
        false);
    return found;
}

MeshRenderer* firstMesh(GameObject& object) {
    if (auto* own = object.getComponent<MeshRenderer>()) return own;
    return object.getComponentInChildren<MeshRenderer>();
}

}  // namespace vt::targets
