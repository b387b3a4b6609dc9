/*
 * Gives the tank and helicopter one way to time reloads, shake the camera, sound a shot and hurt
 * the player; it keeps no state, so a drawn reload time lives in the caller's own field.
 */
#include "game/enemies/EnemyVehicleSupport.h"

#include "game/enemies/SceneSound.h"
#include "game/level/CameraShakeNew.h"
#include "game/level/HUD.h"
#include "game/level/HitFeedback.h"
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

// The upper bound is exclusive, hence the + 1: range(4, 8) can give 7.
int randomShootTime() { return Random::range(kShortestReload, kLongestReload + 1); }

Routine reload(int& shootTime) {
    shootTime = randomShootTime();
    co_await wait(static_cast<float>(shootTime));
}

void shakeMainCamera() {
    CameraShakeNew* shake = CameraShakeNew::onMainCamera();
    if (!shake) return;
    shake->shake(kShakeDuration, kShakeAmount);
    // Set after shake(), so this value stands whatever shake() leaves in the field.
    shake->decreaseFactor = kShakeDecreaseFactor;
}

void playTankShoot() { playSceneSound("tankShoot"); }

void hurtPlayer(float value, const GameObject& source) {
    HUD* hud = HUD::_instance.get();
    if (!hud) {
        Log::warn("'{}' hurts the player by {} but the level has no HUD", source.path(), value);
        return;
    }
    hud->HurtPlayer(value);
    // Takes the attacker's position, and is reached only when there was a HUD to take the damage.
    HitFeedback::HurtFrom(source.transform().position());
}

}  // namespace vt::vehicles
