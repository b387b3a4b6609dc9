#include "game/enemies/OnDestroyEnemy.h"

#include "game/level/TrainMovement.h"
#include "platform/core/Core.h"

namespace vt {

void OnDestroyEnemy::reflect(Reflector<OnDestroyEnemy>&) {}

// Every removal counts, a scene change included. Leaving a scene touches no
// train, because lookups no longer see the scene being left, and the count
// itself starts again at 0 when the next train starts.
void OnDestroyEnemy::onDestroy() {
    TrainMovement::enemyCount += 1;
    GameObject* train = GameObject::findWithTag("enemiesTrain");
    if (!train) return;
    if (auto* movement = train->getComponent<TrainMovement>()) movement->CheckTargets();
    else Log::warn("'{}' is tagged enemiesTrain but has no TrainMovement", train->path());
}

}  // namespace vt
