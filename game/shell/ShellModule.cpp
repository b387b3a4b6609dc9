#include "game/shell/ShellModule.h"

#include "platform/core/Registry.h"
#include "game/shell/BgFade.h"
#include "game/shell/ButtonCanvasEvents.h"
#include "game/shell/ExitPopHandler.h"
#include "game/shell/Loading.h"
#include "game/shell/MainMenu.h"
#include "game/shell/NavigateBack.h"
#include "game/shell/ObjectRotateTo.h"
#include "game/shell/QuitPage.h"

namespace vt {

void registerShellModule() {
    Registry::add<BgFade>("BgFade");
    Registry::add<ButtonCanvasEvents>("ButtonCanvasEvents");
    Registry::add<ExitPopHandler>("ExitPopHandler");
    Registry::add<Loading>("Loading");
    Registry::add<MainMenu>("MainMenu");
    Registry::add<NavigateBack>("NavigateBack");
    Registry::add<ObjectRotateTo>("ObjectRotateTo");
    Registry::add<QuitPage>("QuitPage");
}

}  // namespace vt
