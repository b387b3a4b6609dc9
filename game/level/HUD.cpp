/*
 * Shows the player what a hit does. HurtPlayer() lowers the health kept by the level controller,
 * redraws the bar, reports defeat at zero and flashes the blood splatter, which DisableBlood()
 * fades out later.
 */
#include "game/level/HUD.h"

#include "game/level/GameManager.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace vt {

void HUD::reflect(Reflector<HUD>& r) {
    r.field("healthBar", &HUD::healthBar);
    r.field("bloodSplatter", &HUD::bloodSplatter);
    r.field("bulletShoot", &HUD::bulletShoot);
    r.field("granadeShoot", &HUD::granadeShoot);
    r.field("gunDisplay", &HUD::gunDisplay);
    r.field("launcherDisplay", &HUD::launcherDisplay);
    r.field("shootButton", &HUD::shootButton);
    r.field("weaponDisplay", &HUD::weaponDisplay);
    r.field("gunChangeButton", &HUD::gunChangeButton);
    r.field("zoomBtn", &HUD::zoomBtn);
    r.field("cursor1", &HUD::cursor1);
    r.field("cursor2", &HUD::cursor2);
    r.field("cursor3", &HUD::cursor3);
    r.field("bulletsText", &HUD::bulletsText);
    r.statics("_instance", &_instance);
    r.op("HurtPlayer", &HUD::HurtPlayer);
    r.op("DisableBlood", &HUD::DisableBlood);
    r.op("ClearBlood", &HUD::ClearBlood);
}

namespace {

// The fade-out is timed from the hit, not from the end of the fade-in: the splatter holds its full
// alpha for 0.4 seconds and is gone 0.8 seconds after a single hit.
constexpr float kBloodFadeInSeconds = 0.1f;
constexpr float kBloodShownSeconds = 0.5f;
constexpr float kBloodFadeOutSeconds = 0.3f;

}  // namespace

HUD* HUD::ofLevel() {
    if (_instance) return _instance.get();
    const GameManager* level = GameManager::_instance.get();
    // Searches inactive children too, since a HUD that has not been shown yet has not run start().
    return level && level->_hud ? level->_hud->getComponentInChildren<HUD>(true) : nullptr;
}

void HUD::awake() { ClearBlood(); }

void HUD::start() { _instance = this; }

float HUD::bloodAlphaFor(float health) {
    // The lower bound belongs to the milder step: 50 gives 0.1, 49.5 gives 0.3.
    if (health >= 50 && health <= 100) return 0.1f;
    if (health >= 20 && health < 50) return 0.3f;
    // Below 20 (zero and below included) and, oddly, above 100.
    return 0.5f;
}

void HUD::HurtPlayer(float hurtValue) {
    GameManager* level = GameManager::_instance.get();
    if (!level) {
        Log::warn("HUD on '{}': a hit of {} with no level controller running is ignored", gameObject().path(), hurtValue);
        return;
    }
    level->playerHealth -= hurtValue;
    const float health = level->playerHealth;
    // A health of 35 fills 0.35 of the bar.
    if (healthBar) healthBar->setFillAmount(health / 100);
    // Called on every hit at or below zero; GameOver() ignores the repeats.
    if (health <= 0) level->GameOver();
    if (bloodSplatter) bloodSplatter->crossFadeAlpha(bloodAlphaFor(health), kBloodFadeInSeconds, false);
    // Every hit schedules its own fade-out; an earlier one may clear a later splatter.
    invoke("DisableBlood", kBloodShownSeconds);
}

void HUD::DisableBlood() {
    if (bloodSplatter) bloodSplatter->crossFadeAlpha(0, kBloodFadeOutSeconds, false);
}

void HUD::ClearBlood() {
    if (bloodSplatter) bloodSplatter->crossFadeAlpha(0, 0.01f, false);
}

}  // namespace vt
