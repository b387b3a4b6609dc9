/*
 * Hides all listed objects and displays before showing the picked pair, so the result does not
 * depend on what the scene left visible.
 */
#include "game/shell/RandomlyActivate.h"

#include "game/shell/Visibility.h"
#include "platform/core/Core.h"

namespace vt {

void RandomlyActivate::reflect(Reflector<RandomlyActivate>& r) {
    r.field("allObjects", &RandomlyActivate::allObjects);
    r.field("allHealthGui", &RandomlyActivate::allHealthGui);
    r.field("randomObjectNumber", &RandomlyActivate::randomObjectNumber);
}

void RandomlyActivate::start() {
    for (const auto& o : allObjects) setShown(o, false);
    for (const auto& o : allHealthGui) setShown(o, false);
    // Checked before the draw, since an empty list has no valid index to pick.
    if (allObjects.empty()) {
        Log::warn("RandomlyActivate on '{}': no objects to pick from", gameObject().path());
        return;
    }
    // The pick is used as an index unchecked, which relies on the upper bound being left out:
    // three objects give 0, 1 or 2.
    randomObjectNumber = Random::range(0, static_cast<int>(allObjects.size()));
    const auto pick = static_cast<size_t>(randomObjectNumber);
    setShown(allObjects[pick], true);
    // A shorter health list leaves the pick without a display rather than reading past it.
    if (pick < allHealthGui.size()) setShown(allHealthGui[pick], true);
    else Log::warn("RandomlyActivate on '{}': no health display for pick {}", gameObject().path(), pick);
}

}  // namespace vt
