#pragma once
// GunSelection: the gun shop ("GunSelection"). A strip of gun cards, each
// showing PLAY when the gun is owned and BUY with its price when not.
// Pressing one equips it, buying it first when it is not owned, and starts
// the selected level through the energy check of ButtonCanvasEvents.
//
// Ownership has two stored forms that never update each other: the flag
// string "UnlockedGuns" (SelectGun, CheckGunStatus, the video unlock) and
// the per-gun keys "gunUnlocked<n>" (SelectGunA, Gun0Selection, LockAllGuns,
// the failure page's hints).

#include <string_view>

#include "game/shell/LevelStart.h"
#include "platform/core/Behaviour.h"

namespace vt {

class Text;

class GunSelection : public Behaviour, public LevelStartPage {
public:
    // The flag string of owned guns: one character per gun 0..7, '1' owned.
    // Read padded with '0' to eight characters (a short or damaged store
    // owns nothing more than it says); written back as given.
    struct UnlockedGunsProperty {
        std::string get() const;
        void set(std::string_view flags) const;
    };
    static inline const UnlockedGunsProperty _sUnlockeGuns{};
    static inline Ref<GunSelection> _instance;

    int gunIndex = 0;                        // the gun of the current action
    Ref<Transform> content;                  // the strip; its local x is kept in "CurrentPosition"
    Ref<Text> totalMoneyTxt;
    std::vector<Ref<Text>> allEquipTexts;    // per gun 0..7: "PLAY" or "BUY"
    std::vector<Ref<GameObject>> _gPriceTags;  // per gun 0..7, hidden when owned
    std::vector<int> allCosts;               // per gun, in coins
    Ref<GameObject> energyBarParticle;       // the burst by the energy bar when a level starts
    Ref<GameObject> refillPopUp;

    void SelectGun(int id);   // through the flag string
    void SelectGunA(int id);  // through the per-gun keys
    void Gun0Selection();
    void LockAllGuns();       // takes bought guns back: no player-facing button may call it
    void CheckGunStatus();

    int SelectedLevel() const override;
    void ShowRefillPopUp() override;
    void ShowEnergyEffect() override;

    static void reflect(Reflector<GunSelection>& r);

private:
    void awake() override;
    void start() override;
    void update() override;
    void startLevel();
    void showBalance();
    void setEquipText(int id, const char* text);
    void showPriceTag(int id, bool shown);
};

}  // namespace vt
