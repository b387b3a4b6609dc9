#include "game/progress/pages/RefillEnergyPopUp.h"

#include <algorithm>
#include <string>

#include "game/progress/PrefKeys.h"
#include "game/progress/Wallet.h"
#include "game/shell/LevelStart.h"
#include "game/shell/Visibility.h"
#include "platform/core/Core.h"
#include "platform/services/VideoNetwork.h"
#include "platform/ui/Text.h"

namespace vt {

void RefillEnergyPopUp::reflect(Reflector<RefillEnergyPopUp>& r) {
    r.field("BuyEnergyStuff", &RefillEnergyPopUp::BuyEnergyStuff);
    r.field("EnergyFilledStuff", &RefillEnergyPopUp::EnergyFilledStuff);
    r.field("totalMoneyTxt", &RefillEnergyPopUp::totalMoneyTxt);
    r.statics("_instance", &_instance);
    r.statics("refillPopUpIsShowing", &refillPopUpIsShowing);
    r.op("ShowPopUp", &RefillEnergyPopUp::ShowPopUp);
    r.op("ClosePopUp", &RefillEnergyPopUp::ClosePopUp);
    r.op("WatchVideoToFillEnergy", &RefillEnergyPopUp::WatchVideoToFillEnergy);
    r.op("RefillWithCash", &RefillEnergyPopUp::RefillWithCash);
}

namespace {

constexpr int kRefillPrice = 1000;
constexpr int kRefillEnergy = 2;   // what the coin refill brings a low count up to, or adds
constexpr int kEnergyCap = 10;     // the coin refill never goes past the display's maximum
constexpr int kVideoEnergy = 1;

bool energyFull() { return keys::NoOfEnergies.get() > 9; }

void refreshEnergyDisplay() {
    GameObject* bar = GameObject::find("EnergyBar");
    if (EnergyDisplay* display = bar ? bar->getComponent<EnergyDisplay>() : nullptr) display->AssignHealth();
}

}  // namespace

void RefillEnergyPopUp::awake() {
    _instance = this;
    ClosePopUp();
}

void RefillEnergyPopUp::onEnable() {
    refillPopUpIsShowing = true;
    showContentForEnergy();
}

// Also when the page goes with the pop-up open: the next page's back key must not see it.
void RefillEnergyPopUp::onDisable() { refillPopUpIsShowing = false; }

void RefillEnergyPopUp::showContentForEnergy() {
    const bool full = energyFull();
    setShown(EnergyFilledStuff, full);
    setShown(BuyEnergyStuff, !full);
}

void RefillEnergyPopUp::ShowPopUp() {
    if (gameObject().activeSelf()) {
        showContentForEnergy();
        return;
    }
    gameObject().setActive(true);
}

void RefillEnergyPopUp::ClosePopUp() {
    gameObject().setActive(false);
    refillPopUpIsShowing = false;
}

bool RefillEnergyPopUp::OnBackKey() {
    if (!gameObject().activeInHierarchy()) return false;
    ClosePopUp();
    return true;
}

void RefillEnergyPopUp::WatchVideoToFillEnergy() {
    const std::string_view placement = VideoNetwork::kRewardedPlacement;
    if (!VideoNetwork::isReady(placement)) return;
    // The placement that was checked is the one shown: the default one may
    // not be the one that is ready.
    VideoNetwork::show(placement, [self = Ref<RefillEnergyPopUp>(this)](VideoNetwork::ShowResult result) {
        if (result != VideoNetwork::ShowResult::Finished) return;
        // The player watched it: the energy is theirs even if the page has gone meanwhile.
        wallet::credit(keys::NoOfEnergies, kVideoEnergy);
        if (!self) return;
        refreshEnergyDisplay();
        if (self->gameObject().activeInHierarchy()) self->showContentForEnergy();
    });
}

void RefillEnergyPopUp::RefillWithCash(Ref<GameObject> button) {
    if (keys::totalMoney.get() < kRefillPrice || energyFull() || !wallet::spend(keys::totalMoney, kRefillPrice)) {
        SceneManager::loadScene("Store");
        return;
    }
    // Brings a low count up to 2, else adds 2, never past the cap: a refill never takes energy away.
    const int energy = keys::NoOfEnergies.get();
    const int target = energy < kRefillEnergy ? kRefillEnergy : std::min(energy + kRefillEnergy, kEnergyCap);
    wallet::credit(keys::NoOfEnergies, target - energy);
    if (totalMoneyTxt) totalMoneyTxt->text = std::to_string(keys::totalMoney.get());
    if (button) {
        if (Text* label = button->getComponentInChildren<Text>(true)) label->text = "EnergyFull";
    }
    refreshEnergyDisplay();
    ClosePopUp();
}

}  // namespace vt
