#include "game/enemies/EnemyVehicleSupport.h"

#include "game/level/CameraShakeNew.h"
#include "game/level/HUD.h"
#include "game/progress/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

namespace vt::vehicles {

namespace {
constexpr int kShortestReload = 4;
constexpr int kLongestReload = 7;
constexpr float kShakeDuration = 1;
constexpr float kShakeAmount = 0.05f;
constexpr float kShakeDecreaseFactor = 2;
}  // namespace

int randomShootTime() { return Random::range(kShortestReload, kLongestReload + 1); }

void shakeMainCamera() {
    GameObject* cam = GameObject::findWithTag("MainCamera");
    auto* shake = cam ? cam->getComponent<CameraShakeNew>() : nullptr;
    if (!shake) return;
    shake->shakeDuration = kShakeDuration;
    shake->shakeAmount = kShakeAmount;
    shake->decreaseFactor = kShakeDecreaseFactor;
}

void playTankShoot() {
    if (keys::soundKey.get() != 0) return;
    if (GameObject* sound = GameObject::find("tankShoot"))
        if (auto* source = sound->getComponent<AudioSource>()) source->play();
}

void hurtPlayer(float value, const GameObject& source) {
    HUD* hud = HUD::_instance.get();
    if (!hud) {
        Log::warn("'{}' hurts the player by {} but the level has no HUD", source.path(), value);
        return;
    }
    hud->HurtPlayer(value);
}

}  // namespace vt::vehicles
