/*
 * Sells and equips guns, then starts the level. A press checks ownership, takes the price through
 * the wallet if needed, stores the gun as owned and current, updates its label and hands over to
 * ButtonCanvasEvents. Ownership has two separate records: SelectGun and CheckGunStatus use one
 * flag string, while SelectGunA, Gun0Selection and LockAllGuns use a text key per gun, and nothing
 * here copies one to the other. The lists set in the scene are indexed by gun number, so their
 * order must match.
 */
#include "game/progress/pages/GunSelection.h"

#include <cmath>
#include <string>

#include "game/progress/PrefKeys.h"
#include "game/progress/Wallet.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/progress/pages/RefillEnergyPopUp.h"
#include "game/shell/ButtonCanvasEvents.h"
#include "game/shell/MainMenu.h"
#include "game/shell/Visibility.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "promo/AdManager.h"

namespace vt {

namespace {

constexpr int kShopGuns = 8;        // the flag string covers guns 0..7
constexpr int kPerGunKeys = 9;      // "gunUnlocked0".."gunUnlocked8"
constexpr char kOwned = '1';
constexpr float kBurstTime = 0.45f;

// The entry of a scene-configured list for a gun, or null (with a log
// line) when the list is too short, so that step is left out.
template <class T> const T* entryFor(const std::vector<T>& list, int id, const char* listName) {
    // The sign is tested before the cast, because a negative id would turn into a huge index. The
    // pointer returned points into the list and is good only until that list changes.
    if (id >= 0 && static_cast<size_t>(id) < list.size()) return &list[static_cast<size_t>(id)];
    Log::warn("gun shop: {} has no entry for gun {}; that step is skipped", listName, id);
    return nullptr;
}

}  // namespace

// Returns at least 8 characters, which lets callers index guns 0 to 7 without a check of their
// own. A stored "11" comes back as "11000000"; the padding is in the returned copy, and the store
// changes only when a purchase writes the flags.
std::string GunSelection::UnlockedGunsProperty::get() const {
    std::string flags = keys::UnlockedGuns.get();
    if (flags.size() < kShopGuns) {
        Log::warn("gun shop: the owned-guns flags '{}' are short; the missing guns count as not owned", flags);
        flags.resize(kShopGuns, '0');
    }
    return flags;
}

void GunSelection::UnlockedGunsProperty::set(std::string_view flags) const { keys::UnlockedGuns.set(flags); }

void GunSelection::reflect(Reflector<GunSelection>& r) {
    r.field("gunIndex", &GunSelection::gunIndex);
    r.field("content", &GunSelection::content);
    r.field("totalMoneyTxt", &GunSelection::totalMoneyTxt);
    r.field("allEquipTexts", &GunSelection::allEquipTexts);
    r.field("_gPriceTags", &GunSelection::_gPriceTags);
    r.field("allCosts", &GunSelection::allCosts);
    r.field("energyBarParticle", &GunSelection::energyBarParticle);
    r.field("refillPopUp", &GunSelection::refillPopUp);
    r.op("SelectGun", &GunSelection::SelectGun);
    r.op("SelectGunA", &GunSelection::SelectGunA);
    r.op("Gun0Selection", &GunSelection::Gun0Selection);
    r.op("LockAllGuns", &GunSelection::LockAllGuns);
    r.op("CheckGunStatus", &GunSelection::CheckGunStatus);
    r.statics("_instance", &_instance);
}

void GunSelection::awake() { _instance = this; }

void GunSelection::start() {
    showBalance();
    const float stored = keys::CurrentPosition.get();
    // Tested first because a NaN also compares unequal to 0 and would otherwise be applied as a
    // position.
    if (!std::isfinite(stored)) {
        Log::warn("gun shop: the stored strip position is not a number; the layout's is kept");
    } else if (stored != 0.f && content) {
        // Only x is replaced; y and z stay as laid out. A stored 0 counts as no saved position.
        Vector3 p = content->localPosition();
        p.x = stored;
        content->setLocalPosition(p);
    }
    MainMenu::currentSceneLoaded = SceneManager::activeSceneName();
    CheckGunStatus();
    if (AdManager* ads = AdManager::instance.get()) ads->RunActions(AdManager::PageType::Upgrade, 0, 0);
}

void GunSelection::update() {
    if (!content) return;
    const float x = content->localPosition().x;
    // Compared first, so a strip at rest causes no write each frame. This is the value start puts
    // back when the shop opens again.
    if (keys::CurrentPosition.get() != x) keys::CurrentPosition.set(x);
}

void GunSelection::SelectGun(int id) {
    if (id < 0 || id >= kShopGuns) {
        Log::warn("gun shop: SelectGun({}) is outside guns 0 to {}; nothing happens", id, kShopGuns - 1);
        return;
    }
    // Records the gun pressed, even when the purchase below is refused; the stored
    // currentGunSelected changes only once the gun is owned.
    gunIndex = id;
    if (_sUnlockeGuns.get()[static_cast<size_t>(id)] == kOwned) {
        keys::currentGunSelected.set(id);
        setEquipText(id, "PLAY");
    } else {
        const int* price = entryFor(allCosts, id, "allCosts");
        // The price is looked up before any coins move, so a gun without one costs nothing. With
        // 400 coins and a price of 500, spend refuses, and the return leaves the flags, the
        // selection and the scene as they were.
        if (!price || !wallet::spend(keys::totalMoney, *price)) return;
        // Read again just before the write, so only this gun's character changes.
        std::string flags = _sUnlockeGuns.get();
        flags[static_cast<size_t>(id)] = kOwned;
        _sUnlockeGuns.set(flags);
        keys::currentGunSelected.set(id);
        // Only after the spend, as the label is filled from the stored balance.
        showBalance();
        setEquipText(id, "PLAY");
        showPriceTag(id, false);
    }
    startLevel();
}

// The counterpart of SelectGun for the per-gun keys, which reach one gun further (0 to 8). It
// leaves the flag string and the price tags alone.
void GunSelection::SelectGunA(int id) {
    if (id < 0 || id >= kPerGunKeys) {
        Log::warn("gun shop: SelectGunA({}) is outside guns 0 to {}; nothing happens", id, kPerGunKeys - 1);
        return;
    }
    gunIndex = id;
    const keys::TextKey key = keys::gunUnlocked(id);
    // Any other text, an empty one included, counts as locked and leads to the purchase.
    if (key.get() != "unlocked") {
        const int* price = entryFor(allCosts, id, "allCosts");
        if (!price || !wallet::spend(keys::totalMoney, *price)) return;
        key.set("unlocked");
        keys::currentGunSelected.set(id);
        showBalance();
    } else {
        keys::currentGunSelected.set(id);
    }
    setEquipText(id, "PLAY");
    startLevel();
}

// Gun 0 has no price on this path: it is marked unlocked without a look at the wallet, so a player
// with no coins can still start.
void GunSelection::Gun0Selection() {
    gunIndex = 0;
    keys::currentGunSelected.set(0);
    keys::gunUnlocked(0).set("unlocked");
    setEquipText(0, "PLAY");
    startLevel();
}

void GunSelection::LockAllGuns() {
    // Starts at 1 so that gun 0 stays usable. The flag string behind the PLAY and BUY labels is
    // not touched.
    for (int n = 1; n < kPerGunKeys; ++n) keys::gunUnlocked(n).set("locked");
}

// Brings labels and tags in line with the flag string: "10000000" gives PLAY without a tag for gun
// 0, and BUY with a price for guns 1 to 7.
void GunSelection::CheckGunStatus() {
    const std::string flags = _sUnlockeGuns.get();
    for (int id = 0; id < kShopGuns; ++id) {
        const bool owned = flags[static_cast<size_t>(id)] == kOwned;
        setEquipText(id, owned ? "PLAY" : "BUY");
        showPriceTag(id, !owned);
    }
}

// As it is, 0 when none was chosen in this run: the energy check sends the
// player to choose one rather than spend energy on a level they did not pick.
int GunSelection::SelectedLevel() const { return LevelSelection::selectedLevel; }

void GunSelection::ShowRefillPopUp() {
    if (!refillPopUp) {
        Log::warn("gun shop: no refill pop-up to offer");
        return;
    }
    // The pop-up's own way of showing also refreshes it when it is already open.
    if (RefillEnergyPopUp* popUp = refillPopUp->getComponent<RefillEnergyPopUp>()) popUp->ShowPopUp();
    else refillPopUp->setActive(true);
}

void GunSelection::ShowEnergyEffect() {
    if (!energyBarParticle) return;
    GameObject& burst = *energyBarParticle;
    // The burst fades as a whole, so its parts keep their own alphas for the next time.
    CanvasGroup* group = burst.getComponent<CanvasGroup>();
    // Added on first use and found again by later calls, so the object gets a single group.
    if (!group) group = &burst.addComponent<CanvasGroup>();
    // A burst may be asked for while the last one still fades. Its tweens are stopped first, then
    // alpha and scale are reset, because the last run left alpha at or near 0 and the scale tween
    // ends at the scale it finds.
    Tween::stop(burst);
    group->setAlpha(1);
    burst.transform().setLocalScale(Vector3::one());
    burst.setActive(true);
    Tween::scaleFrom(burst, tweenArgs().x(0.3f).y(0.3f).time(kBurstTime).ease("easeOutExpo"));
    // The fade starts 0.1 s late and ends at about 0.55 s, just after the growth. The object then
    // stays switched on but transparent.
    Tween::fadeTo(burst, 0, tweenArgs().time(kBurstTime).delay(0.1f).ease("linear").includeChildren(false));
}

void GunSelection::startLevel() {
    // An instance found in the scene comes first; the static reference is the fallback. With
    // neither, the gun stays bought and selected but no level starts.
    ButtonCanvasEvents* events = findObjectOfType<ButtonCanvasEvents>();
    if (!events) events = ButtonCanvasEvents::mee.get();
    if (!events) {
        Log::error("gun shop: no ButtonCanvasEvents in the scene to start the level");
        return;
    }
    events->LoadGame();
}

void GunSelection::showBalance() {
    if (totalMoneyTxt) totalMoneyTxt->text = std::to_string(keys::totalMoney.get());
}

void GunSelection::setEquipText(int id, const char* text) {
    // Two gaps are handled: a list that is too short is logged by entryFor, while an entry left
    // unset is passed over silently.
    if (const Ref<Text>* label = entryFor(allEquipTexts, id, "allEquipTexts"); label && *label) (*label)->text = text;
}

void GunSelection::showPriceTag(int id, bool shown) {
    const Ref<GameObject>* tag = entryFor(_gPriceTags, id, "_gPriceTags");
    if (!tag || !*tag) return;
    setShown(*tag, shown);
    // The tag shows the price the shop charges, so the two never disagree.
    if (!shown) return;
    // Looked up only for a tag being shown, so hiding one does not warn about a missing price.
    const int* price = entryFor(allCosts, id, "allCosts");
    Text* figure = (*tag)->getComponentInChildren<Text>();
    if (price && figure) figure->text = std::to_string(*price);
}

}  // namespace vt
