#include "game/progress/pages/BonusAlertManager.h"

#include "game/progress/PrefKeys.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

namespace vt {

void BonusAlertManager::reflect(Reflector<BonusAlertManager>& r) {
    r.field("prefToSave", &BonusAlertManager::prefToSave);
    r.field("anim", &BonusAlertManager::anim);
    r.field("pulseScale", &BonusAlertManager::pulseScale);
    r.field("pulseTime", &BonusAlertManager::pulseTime);
    r.op("GainSomethingByTime", &BonusAlertManager::GainSomethingByTime);
    r.op("TimeResetUpdateYourStuff", &BonusAlertManager::TimeResetUpdateYourStuff);
    r.op("IsGain", &BonusAlertManager::IsGain);
}

void BonusAlertManager::awake() {
    if (anim) restScale_ = anim->transform().localScale();
}

// The stored flag outlives the run: a bonus that waited when the game was
// closed shows its badge from the first frame, not a refresh later.
void BonusAlertManager::start() {
    if (IsGain()) {
        showAlert();
    } else {
        hideAlert();
    }
}

void BonusAlertManager::GainSomethingByTime() {
    if (keyIsNamed()) keys::bonusAlert(prefToSave).set(1);
    showAlert();
}

void BonusAlertManager::TimeResetUpdateYourStuff() {
    if (keyIsNamed()) keys::bonusAlert(prefToSave).set(0);
    hideAlert();
}

bool BonusAlertManager::IsGain() { return keyIsNamed() && keys::bonusAlert(prefToSave).get() > 0; }

// The countdown repeats its message every refresh while the bonus waits; a
// badge that already pulses keeps its beat instead of jumping back to rest.
void BonusAlertManager::showAlert() {
    if (!anim) return;
    if (anim->activeSelf() && Tween::isTweening(*anim)) return;
    Tween::stop(*anim);
    anim->transform().setLocalScale(restScale_);
    anim->setActive(true);
    Tween::scaleTo(*anim, tweenArgs()
                              .scale(restScale_ * pulseScale)
                              .time(pulseTime)
                              .ease("easeInOutSine")
                              .loop(LoopType::PingPong));
}

void BonusAlertManager::hideAlert() {
    if (!anim) return;
    Tween::stop(*anim);
    anim->transform().setLocalScale(restScale_);
    anim->setActive(false);
}

bool BonusAlertManager::keyIsNamed() {
    if (!prefToSave.empty()) return true;
    if (!warnedAboutKey_) {
        warnedAboutKey_ = true;
        Log::error("bonus alert '{}' names no key (prefToSave): its bonus cannot be claimed", gameObject().path());
    }
    return false;
}

}  // namespace vt
