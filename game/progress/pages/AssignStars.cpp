/*
 * Shows a level's stored best as star objects: start hides the whole row, then switches on as many
 * as the key holds, from the left.
 */
#include "game/progress/pages/AssignStars.h"

#include "game/progress/PrefKeys.h"
#include "game/shell/Visibility.h"
#include "platform/core/Core.h"

namespace vt {

namespace {

constexpr int kMostStars = 3;

}  // namespace

void AssignStars::reflect(Reflector<AssignStars>& r) {
    r.field("currentLevel", &AssignStars::currentLevel);
    r.field("stars", &AssignStars::stars);
}

void AssignStars::start() {
    // Hidden first, so stars left on in the scene do not add to the count.
    for (const Ref<GameObject>& star : stars) setShown(star, false);
    const int stored = keys::levelStars(currentLevel).get();
    // Anything but 1 to 3 (a damaged or foreign value) shows no stars.
    const int shown = stored >= 1 && stored <= kMostStars ? stored : 0;
    for (int i = 0; i < shown; ++i) {
        if (static_cast<size_t>(i) >= stars.size()) {
            Log::warn("level button '{}' has {} star slots for {} stars; the rest are not shown", gameObject().path(),
                      stars.size(), shown);
            // One warning covers the shortfall: with 2 slots and 3 stars, two are shown and the
            // loop ends.
            return;
        }
        setShown(stars[static_cast<size_t>(i)], true);
    }
}

}  // namespace vt
