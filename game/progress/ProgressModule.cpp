#include "game/progress/ProgressModule.h"

#include "platform/core/Registry.h"
#include "game/progress/LevelSelection.h"
#include "game/progress/PrefSetUpManager.h"

namespace vt {

void registerProgressModule() {
    Registry::add<LevelSelection>("LevelSelection");
    Registry::add<PrefSetUpManager>("PrefSetUpManager");
}

}  // namespace vt
