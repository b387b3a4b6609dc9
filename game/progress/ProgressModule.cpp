/*
 * Adds this folder's component type to the registry under its name.
 */
#include "game/progress/ProgressModule.h"

#include "platform/core/Registry.h"
#include "game/progress/PrefSetUpManager.h"

namespace vt {

void registerProgressModule() {
    Registry::add<PrefSetUpManager>("PrefSetUpManager");
}

}  // namespace vt
