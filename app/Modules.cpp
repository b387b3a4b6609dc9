/*
 * Runs the register function of each platform, promo and game module listed and then adds the
 * driver commands for input, aiming, UI clicks and screenshots. The work sits in the initialiser
 * of a function-local static, so it happens on the first call, and a module added to the list
 * needs no guard of its own.
 */
#include "app/Modules.h"

#include "app/Driver.h"
#include "game/enemies/EnemiesModule.h"
#include "game/level/LevelModule.h"
#include "game/progress/ProgressModule.h"
#include "game/progress/completion/CompletionModule.h"
#include "game/progress/pages/PagesModule.h"
#include "game/sample/SampleModule.h"
#include "game/shell/ShellModule.h"
#include "game/weapons/WeaponsModule.h"
#include "platform/anim/AnimModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/CoreModule.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/services/ServicesModule.h"
#include "platform/ui/UiModule.h"
#include "platform/visual/VisualModule.h"
#include "promo/PromoModule.h"

namespace vt {

void registerAllModules() {
    // C++ runs this initialiser once even if several threads call together; the others wait until
    // the list is done. The lambda returns a value only to have something to initialise.
    static const bool done = [] {
        registerCoreModule();
        registerInputModule();
        registerPhysicsModule();
        registerAnimModule();
        registerAudioModule();
        registerUiModule();
        registerVisualModule();
        registerServicesModule();
        registerPromoModule();
        registerProgressModule();
        registerShellModule();
        registerPagesModule();
        registerLevelModule();
        registerEnemiesModule();
        registerWeaponsModule();
        registerCompletionModule();
        registerSampleModule();
        addInputCommands();
        addAimCommand();
        addUiCommands();
        addRenderCommands();
        return true;
    }();
    (void)done;
}

}  // namespace vt
