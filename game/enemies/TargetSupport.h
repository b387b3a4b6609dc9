#pragma once
// The small rules every hit receiver shares: which gun the player holds,
// how a floating health bar shrinks, what a kill adds to the level counters,
// and how to reach behaviours that are known only by their registered name.

#include <optional>
#include <string_view>

#include "platform/core/Core.h"

namespace vt {

class GuiTexture;
class MeshRenderer;

namespace targets {

// The gun now in the player's hands, as the level's weapon set (under
// GameManager.allPlayerGuns, else the first active one) tells it; none when
// the scene has no weapon set (logged as a warning).
std::optional<int> currentGun();

// Narrows the bar's inset by `amount`; once its width is 0 or less the whole
// inset becomes (0, 0, 0, 0), so the bar is gone rather than drawn inside out.
void shrinkBar(GuiTexture* bar, float amount);
void emptyBar(GuiTexture* bar);

// One hit or blast on a vehicle: `healthTaken` off its health and `barTaken`
// off its bar; a vehicle still standing loses 1 more. True when it is done for.
bool damageVehicle(int& health, GuiTexture* bar, int healthTaken, float barTaken);

// A counted kill: EnemyCount and enemiesKilled +1, `reward` coins to
// levelReward, then the level controller's area check.
void countKill(int reward);

// The first component registered as `typeName` on `object` (or, with
// `children`, on it and its active descendants); null when that type is not
// part of this build or nothing carries it.
Component* findByTypeName(GameObject& object, std::string_view typeName, bool children);

// The object's own mesh, else the first among its children.
MeshRenderer* firstMesh(GameObject& object);

// A receiver or behaviour on the object, else on one of its parents.
template <class T> T* onSelfOrParents(GameObject& object) { return object.getComponentInParent<T>(); }

}  // namespace targets
}  // namespace vt
