#include "game/progress/completion/CompletionModule.h"

#include "platform/core/Registry.h"
#include "game/progress/completion/LevelComplete.h"

namespace vt {

void registerCompletionModule() { Registry::add<LevelComplete>("LevelComplete"); }

}  // namespace vt
