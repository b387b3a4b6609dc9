/*
 * Offers a gun for a watched video and waits for one of three ways out: the close button, the back
 * key or a completed video, which all end in Closebuttonfunction. Open picks the gun and the
 * layout, shows them and starts the timer; lateUpdate then brings the buttons in. The gun flags,
 * the equipped gun and the next layout are kept in stored keys, so they outlast the object. awake
 * has to run before the first Open, since it restores the layout index and hides everything.
 */
#include "game/progress/pages/Watchvideoupgradescript.h"

#include "game/progress/PrefKeys.h"
#include "game/progress/pages/GunSelection.h"
#include "game/shell/Visibility.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "promo/AdManager.h"

namespace vt {

void Watchvideoupgradescript::reflect(Reflector<Watchvideoupgradescript>& r) {
    r.field("_iLCItems", &Watchvideoupgradescript::_iLCItems);
    r.field("Allweaponsimgs", &Watchvideoupgradescript::Allweaponsimgs);
    r.field("Allgunimagesinpopup", &Watchvideoupgradescript::Allgunimagesinpopup);
    r.field("Rewardpopuptypes", &Watchvideoupgradescript::Rewardpopuptypes);
    r.field("Popuptype", &Watchvideoupgradescript::Popuptype);
    r.field("Allclaimsbuttons", &Watchvideoupgradescript::Allclaimsbuttons);
    r.field("_val", &Watchvideoupgradescript::_val);
    r.field("_tempchar", &Watchvideoupgradescript::_tempchar);
    r.field("Popupopened", &Watchvideoupgradescript::Popupopened);
    r.field("timervalue", &Watchvideoupgradescript::timervalue);
    r.statics("Obj", &Obj);
    r.op("Open", &Watchvideoupgradescript::Open);
    r.op("EnableWatchvideoupgradepopup", &Watchvideoupgradescript::EnableWatchvideoupgradepopup);
    r.op("WatchvideoUpgradebuttonfunction", &Watchvideoupgradescript::WatchvideoUpgradebuttonfunction);
    r.op("Closebuttonfunction", &Watchvideoupgradescript::Closebuttonfunction);
}

namespace {

constexpr float kButtonsAfter = 3;
constexpr char kOwned = '1';

// A gun number outside the flags, negative or too large, counts as not owned.
bool owned(const std::string& flags, int gun) {
    return gun >= 0 && static_cast<size_t>(gun) < flags.size() && flags[static_cast<size_t>(gun)] == kOwned;
}

// Owns and equips `gun`. The flags are read again just before the write, so
// a gun bought meanwhile stays bought.
void ownAndEquip(int gun) {
    std::string flags = GunSelection::_sUnlockeGuns.get();
    // The flags are never lengthened here: with "1000" guns 0 to 3 can be written, and gun 4 is
    // refused with the store untouched.
    if (gun < 0 || static_cast<size_t>(gun) >= flags.size()) {
        Log::warn("video unlock: gun {} has no place in the owned-guns flags; nothing unlocked", gun);
        return;
    }
    flags[static_cast<size_t>(gun)] = kOwned;
    GunSelection::_sUnlockeGuns.set(flags);
    keys::currentGunSelected.set(gun);
}

}  // namespace

void Watchvideoupgradescript::awake() {
    // A copy in the first scene opened again goes with its scheduler copy; the offer that came first stays.
    if (!Obj) Obj = this;
    // Read from the store, so the turn of the layouts goes on where the last run left it.
    Popuptype = keys::Watchvideoupgradepopup.get();
    // A stored variant this layout does not have (or no variants at all) starts over.
    if (Popuptype < 0 || Popuptype >= variantCount()) Popuptype = 0;
    for (const Ref<GameObject>& variant : Rewardpopuptypes) setShown(variant, false);
    Popupopened = false;
    gameObject().setActive(false);
}

void Watchvideoupgradescript::onDestroy() {
    // Only the registered offer clears the static; a copy being destroyed leaves the first one
    // reachable.
    if (Obj.get() == this) Obj.reset();
}

bool Watchvideoupgradescript::Open(int /*type*/) {
    // Cleared before the search, so an Open that fails leaves no gun for the video button to
    // unlock.
    _val = -1;
    _tempchar = GunSelection::_sUnlockeGuns.get();
    size_t entry = 0;
    // With guns {1, 2, 3} and flags "1100", gun 1 is owned and gun 2 is not, so the search stops
    // at entry 1. Reaching the end means every listed gun is owned and there is nothing to offer.
    for (; entry < _iLCItems.size(); ++entry) {
        if (!owned(_tempchar, _iLCItems[entry])) break;
    }
    if (entry == _iLCItems.size()) return false;
    if (variantCount() == 0) {
        Log::warn("video unlock offer: no layout variants; the offer does not open");
        return false;
    }
    if (Popuptype < 0 || Popuptype >= variantCount()) Popuptype = 0;
    _val = _iLCItems[entry];
    // The pictures go by the position in the list, not by the gun number: gun 2 at entry 1 shows
    // picture 1.
    for (size_t i = 0; i < Allweaponsimgs.size(); ++i) setShown(Allweaponsimgs[i], i == entry);
    if (!Allgunimagesinpopup.empty()) setShown(Allgunimagesinpopup.front(), true);

    gameObject().setActive(true);
    Popupopened = true;
    timervalue = 0;
    // The layout of an earlier opening may still be on, so all are hidden before one is shown.
    for (const Ref<GameObject>& variant : Rewardpopuptypes) setShown(variant, false);
    if (const Ref<GameObject>& shown = Rewardpopuptypes[static_cast<size_t>(Popuptype)]) {
        shown->setActive(true);
        shown->transform().setLocalPosition({0, 0, 0});
        Tween::moveFrom(*shown, tweenArgs().y(1000).time(0.4f).ease("spring").local(true));
    }
    for (const Ref<GameObject>& button : Allclaimsbuttons) {
        if (!button) continue;
        // Hidden again at each opening; showClaimButtons only brings in buttons that are inactive.
        button->setActive(false);
        button->transform().setLocalScale({1, 1, 1});
    }

    // From here `Popuptype` names the next layout, not the one on screen: with three layouts, 2
    // wraps to 0. It is stored at once, so the turn advances however the offer ends.
    Popuptype = (Popuptype + 1) % variantCount();
    keys::Watchvideoupgradepopup.set(Popuptype);
    if (AdManager::instance) AdManager::instance->Sessionpopupopened = true;
    return true;
}

void Watchvideoupgradescript::EnableWatchvideoupgradepopup() { Open(UpgradeOfferPopUp::None); }

// The buttons wait while the house ad covers the screen.
void Watchvideoupgradescript::lateUpdate() {
    if (!Popupopened) return;
    // The timer is held, not reset: with 2 s already counted, the buttons need 1 s more once the
    // ad is gone.
    if (AdManager::instance && AdManager::instance->IsMenuadloaded) return;
    timervalue += Time::deltaTime();
    if (timervalue < kButtonsAfter) return;
    showClaimButtons();
    // Counting starts over while the offer stays open, so the buttons are looked at again every 3
    // s; those already active are passed over.
    timervalue = 0;
}

void Watchvideoupgradescript::showClaimButtons() {
    for (const Ref<GameObject>& button : Allclaimsbuttons) {
        if (!button || button->activeSelf()) continue;
        button->setActive(true);
        button->transform().setLocalScale({1, 1, 1});
        Tween::scaleFrom(*button, tweenArgs().scale({0, 0, 0}).time(0.4f).ease("spring"));
    }
}

void Watchvideoupgradescript::WatchvideoUpgradebuttonfunction() {
    if (!AdManager::instance || _val < 0) return;
    // The video may end after the offer is gone: the gun is still the player's.
    AdManager::instance->ShowRewardVideoWithCallback([self = Ref<Watchvideoupgradescript>(this), gun = _val](bool rewarded) {
        if (!rewarded) return;
        // `gun` was copied when the button was pressed, so a later Open that changes `_val` does
        // not change what this video pays.
        ownAndEquip(gun);
        // An offer already closed is not closed again, which would report to the scheduler a
        // second time.
        if (self && self->Popupopened) self->Closebuttonfunction();
    });
}

void Watchvideoupgradescript::Closebuttonfunction() {
    // Cleared before the scheduler is told, so lateUpdate and the back key already treat the offer
    // as closed.
    Popupopened = false;
    gameObject().setActive(false);
    if (AdManager::instance) AdManager::instance->UpgradeUnlockPopupCheckDone();
}

bool Watchvideoupgradescript::OnBackKey() {
    if (!Popupopened || !gameObject().activeInHierarchy()) return false;
    Closebuttonfunction();
    return true;
}

}  // namespace vt
