#include "game/progress/pages/PagesModule.h"

#include "platform/core/Registry.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/progress/pages/Timer.h"
#include "game/progress/pages/TutorialCompleteClaim.h"

namespace vt {

void registerPagesModule() {
    Registry::add<LevelSelection>("LevelSelection");
    Registry::add<TutorialCompleteClaim>("TutorialCompleteClaim");
    Registry::add<Timer>("Timer");
}

}  // namespace vt
