#include "game/progress/completion/CompletionModule.h"

#include "platform/core/Registry.h"

namespace vt {

void registerCompletionModule() {}

}  // namespace vt
