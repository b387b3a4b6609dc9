/*
 * Enters the behaviours of the game's shell (menus, settings pages, loading, sound switches and
 * small scene helpers) in the Registry. Each call pairs a C++ type, given as the template
 * argument, with the string it is known by. No entry depends on another, so a new behaviour needs
 * its header included above and one more call.
 */
#include "game/shell/ShellModule.h"

#include "platform/core/Registry.h"
#include "game/shell/BarFillAnimation.h"
#include "game/shell/BgFade.h"
#include "game/shell/ButtonCanvasEvents.h"
#include "game/shell/ButtonEventCaller.h"
#include "game/shell/ButtonHighLightScript.h"
#include "game/shell/ClaimButton.h"
#include "game/shell/DestroyObjectInTime.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/ExitPopHandler.h"
#include "game/shell/Loading.h"
#include "game/shell/MainMenu.h"
#include "game/shell/MenuBgSound.h"
#include "game/shell/MusicBgCheck.h"
#include "game/shell/MusicMute.h"
#include "game/shell/NavigateBack.h"
#include "game/shell/Notifynow.h"
#include "game/shell/ObjectRotateTo.h"
#include "game/shell/playBgSound.h"
#include "game/shell/QuitPage.h"
#include "game/shell/RandomlyActivate.h"
#include "game/shell/ScreenResolution.h"
#include "game/shell/ControlsSettings.h"
#include "game/shell/GraphicsSettings.h"
#include "game/shell/Settings.h"
#include "game/shell/SortingHandler.h"
#include "game/shell/SoundMute.h"

namespace vt {

// Each string repeats its class name letter for letter, including odd capitals such as the small p
// of "playBgSound". Renaming a class therefore need not touch the string, while changing the
// string changes the name that scenes must use.
void registerShellModule() {
    Registry::add<BarFillAnimation>("BarFillAnimation");
    Registry::add<BgFade>("BgFade");
    Registry::add<ButtonCanvasEvents>("ButtonCanvasEvents");
    Registry::add<ButtonEventCaller>("ButtonEventCaller");
    Registry::add<ButtonHighLightScript>("ButtonHighLightScript");
    Registry::add<ClaimButton>("ClaimButton");
    // The types in namespace shell are registered without the namespace, so the string alone does
    // not show where the class lives.
    Registry::add<shell::ControlsSettings>("ControlsSettings");
    Registry::add<shell::GraphicsSettings>("GraphicsSettings");
    Registry::add<DestroyObjectInTime>("DestroyObjectInTime");
    Registry::add<DontDestroy>("DontDestroy");
    Registry::add<ExitPopHandler>("ExitPopHandler");
    Registry::add<Loading>("Loading");
    Registry::add<MainMenu>("MainMenu");
    Registry::add<MenuBgSound>("MenuBgSound");
    Registry::add<MusicBgCheck>("MusicBgCheck");
    Registry::add<MusicMute>("MusicMute");
    Registry::add<NavigateBack>("NavigateBack");
    Registry::add<Notifynow>("Notifynow");
    Registry::add<ObjectRotateTo>("ObjectRotateTo");
    Registry::add<playBgSound>("playBgSound");
    Registry::add<QuitPage>("QuitPage");
    Registry::add<RandomlyActivate>("RandomlyActivate");
    Registry::add<ScreenResolution>("ScreenResolution");
    // The qualifier picks the settings page rather than the Settings of platform/core.
    Registry::add<shell::Settings>("Settings");
    Registry::add<SortingHandler>("SortingHandler");
    Registry::add<SoundMute>("SoundMute");
}

}  // namespace vt
