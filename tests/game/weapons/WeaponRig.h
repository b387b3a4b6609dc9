#pragma once
// The player's side of a level as the shipped scenes have it: the real
// helicopter (its nine guns, the weapon set, the gunner and his state
// machine), the real HUD, and a level controller pointing at them. The fire
// button is held by calling Shoot() and released by StopShoot(), as the
// HUD's pointer trigger does.

#include <string>

#include "game/level/GameManager.h"
#include "game/level/HUD.h"
#include "game/progress/PrefKeys.h"
#include "game/weapons/CurrentGunHandling.h"
#include "game/weapons/Gun.h"
#include "game/weapons/GunReloadImage.h"
#include "platform/anim/Anim.h"
#include "platform/ui/Ui.h"
#include "support/GameTest.h"

namespace vt::test {

class WeaponRig : public GameTest {
protected:
    // Stores `equipped` as the shop does (unless it is negative), then builds
    // the level and runs its set-up delays.
    void build(int equipped = 0) {
        if (equipped >= 0) keys::currentGunSelected.set(equipped);
        GameObject& levelObject = make("GameManager");
        levelObject.setActive(false);
        level_ = &levelObject.addComponent<GameManager>();
        level_->allTargetsList = {1};
        helicopter_ = &instantiate(PrefabRef::load("Helicopter"));
        GameObject& hudObject = instantiate(PrefabRef::load("Hud"));
        hud_ = hudObject.getComponent<HUD>();
        Transform* gunner = helicopter_->transform().find("Turret/Gunner");
        Transform* guns = helicopter_->transform().find("Turret/AllPlayerGuns");
        ASSERT_TRUE(gunner && guns && hud_);
        level_->mainPlayer = &gunner->gameObject();
        level_->allPlayerGuns = &guns->gameObject();
        Transform* ring = hudObject.transform().find("ReloadRing");
        ASSERT_TRUE(ring) << "the HUD has a reload ring";
        level_->reloadImage = ring->gameObject().getComponent<Image>();
        weapons_ = guns->gameObject().getComponent<CurrentGunHandling>();
        animator_ = gunner->gameObject().getComponent<Animator>();
        ASSERT_TRUE(weapons_ && animator_);
        levelObject.setActive(true);
        frames(1);
        advance(0.3);  // the per-gun values, the crosshair and the counter
    }

    Gun& gun(int n) {
        Gun* g = weapons_->gunAt(n);
        EXPECT_TRUE(g) << "gun " << n;
        return *g;
    }
    Gun& held() { return gun(weapons_->selectedGun); }
    std::string counter() const { return hud_->bulletsText ? hud_->bulletsText->text : std::string(); }
    std::string pose() { return animator_->currentState().name; }
    bool shown(const Ref<GameObject>& object) const { return object && object->activeInHierarchy(); }
    GunReloadImage* ring() const { return level_->reloadImage->getComponent<GunReloadImage>(); }

    // Runs single frames until `done` holds (at most `limit` frames); true if it did.
    template <class F> bool runUntil(F done, int limit = 60 * 30) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    GameManager* level_ = nullptr;
    GameObject* helicopter_ = nullptr;
    HUD* hud_ = nullptr;
    CurrentGunHandling* weapons_ = nullptr;
    Animator* animator_ = nullptr;
};

}  // namespace vt::test
