#include "game/progress/pages/LevelSelection.h"

#include "platform/core/Core.h"
#include "platform/ui/Text.h"

namespace vt {

void LevelSelection::reflect(Reflector<LevelSelection>& r) {
    r.field("totalCoinsTxt", &LevelSelection::totalCoinsTxt);
    r.statics("selectedLevel", &selectedLevel);
    r.statics("_instance", &_instance);
}

void LevelSelection::awake() { _instance = this; }

}  // namespace vt
