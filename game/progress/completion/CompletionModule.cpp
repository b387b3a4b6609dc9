/*
 * Registers the completion page, the free-gift countdown and the gift pop-up, which find one
 * another at run time once their scenes create them.
 */
#include "game/progress/completion/CompletionModule.h"

#include "platform/core/Registry.h"
#include "game/progress/completion/FreeGiftTimer.h"
#include "game/progress/completion/GiftPage.h"
#include "game/progress/completion/LevelComplete.h"

namespace vt {

void registerCompletionModule() {
    Registry::add<LevelComplete>("LevelComplete");
    Registry::add<FreeGiftTimer>("FreeGiftTimer");
    Registry::add<GiftPage>("GiftPage");
}

}  // namespace vt
