/*
 * Plays a scene object's AudioSource by name, looking it up afresh on each call, so no reference
 * outlives a scene change.
 */
#include "game/enemies/SceneSound.h"

#include "game/progress/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

namespace vt {

void playSceneSound(std::string_view objectName) {
    if (keys::soundKey.get() != 0) return;
    if (GameObject* sound = GameObject::find(objectName))
        if (auto* source = sound->getComponent<AudioSource>()) source->play();
}

}  // namespace vt
