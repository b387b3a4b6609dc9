#include "game/shell/ShellModule.h"

#include "platform/core/Registry.h"
#include "game/shell/BgFade.h"
#include "game/shell/ButtonCanvasEvents.h"
#include "game/shell/ExitPopHandler.h"
#include "game/shell/Loading.h"
#include "game/shell/MainMenu.h"
#include "game/shell/NavigateBack.h"
#include "game/shell/MenuBgSound.h"
#include "game/shell/MusicBgCheck.h"
#include "game/shell/MusicMute.h"
#include "game/shell/ObjectRotateTo.h"
#include "game/shell/QuitPage.h"
#include "game/shell/ScreenResolution.h"
#include "game/shell/Settings.h"
#include "game/shell/SoundMute.h"
#include "game/shell/playBgSound.h"

namespace vt {

void registerShellModule() {
    Registry::add<BgFade>("BgFade");
    Registry::add<ButtonCanvasEvents>("ButtonCanvasEvents");
    Registry::add<ExitPopHandler>("ExitPopHandler");
    Registry::add<Loading>("Loading");
    Registry::add<MainMenu>("MainMenu");
    Registry::add<NavigateBack>("NavigateBack");
    Registry::add<MenuBgSound>("MenuBgSound");
    Registry::add<MusicBgCheck>("MusicBgCheck");
    Registry::add<MusicMute>("MusicMute");
    Registry::add<ObjectRotateTo>("ObjectRotateTo");
    Registry::add<QuitPage>("QuitPage");
    Registry::add<ScreenResolution>("ScreenResolution");
    Registry::add<shell::Settings>("Settings");
    Registry::add<SoundMute>("SoundMute");
    Registry::add<playBgSound>("playBgSound");
}

}  // namespace vt
