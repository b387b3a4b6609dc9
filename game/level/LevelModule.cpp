/*
 * Enters the level's behaviour types in the registry, each under a string equal to its class name.
 */
#include "game/level/LevelModule.h"

#include "platform/core/Registry.h"
#include "game/level/CameraShakeNew.h"
#include "game/level/GameManager.h"
#include "game/level/GroundCheck.h"
#include "game/level/HUD.h"
#include "game/level/HelicopterManager.h"
#include "game/level/HitFeedback.h"
#include "game/level/JeepMovement.h"
#include "game/level/Pause.h"
#include "game/level/PlayerAnimationEvents.h"
#include "game/level/QuitIngame.h"
#include "game/level/SpeedBoats.h"
#include "game/level/TextTyper.h"
#include "game/level/TrainMovement.h"
#include "game/level/TutorialComplete.h"
#include "game/level/VictoryAnimations.h"

namespace vt {

// Nothing here is registered until this function is called. The string is written by hand beside
// the type, so renaming a class leaves its registered name unchanged until its line is edited too.
// A new behaviour needs both its include above and a line here.
void registerLevelModule() {
    Registry::add<CameraShakeNew>("CameraShakeNew");
    Registry::add<GameManager>("GameManager");
    Registry::add<GroundCheck>("GroundCheck");
    Registry::add<HUD>("HUD");
    Registry::add<HelicopterManager>("HelicopterManager");
    Registry::add<HitFeedback>("HitFeedback");
    Registry::add<JeepMovement>("JeepMovement");
    Registry::add<Pause>("Pause");
    Registry::add<PlayerAnimationEvents>("PlayerAnimationEvents");
    Registry::add<QuitIngame>("QuitIngame");
    Registry::add<SpeedBoats>("SpeedBoats");
    Registry::add<TextTyper>("TextTyper");
    Registry::add<TrainMovement>("TrainMovement");
    Registry::add<TutorialComplete>("TutorialComplete");
    Registry::add<VictoryAnimations>("VictoryAnimations");
}

}  // namespace vt
