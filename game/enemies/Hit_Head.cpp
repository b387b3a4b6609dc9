/*
 * Makes a head hit fatal by calling the soldier's DamageManager directly, then empties the bar,
 * passes the hit to the base class and books the bonus.
 */
#include "game/enemies/Hit_Head.h"

#include "game/enemies/DamageManager.h"
#include "game/enemies/TargetSupport.h"
#include "game/level/GameManager.h"
#include "game/level/HitFeedback.h"
#include "platform/ui/GuiTexture.h"

namespace vt {
namespace {

constexpr int kHeadShotBonus = 150;  // on top of the kill

}  // namespace

void Hit_Head::reflect(Reflector<Hit_Head>& r) {
    r.base<AS_BulletHiter>();
    r.statics("isheadhit", &isheadhit);
    r.field("HeadShotTxt", &Hit_Head::HeadShotTxt);
    r.field("headSkull", &Hit_Head::headSkull);
}

void Hit_Head::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    Log::info("die here");
    DamageManager* soldier = RootObject ? RootObject->getComponent<DamageManager>() : nullptr;
    if (!soldier) {
        Log::error("Hit_Head on '{}': no DamageManager on its RootObject; the head shot does nothing",
                   gameObject().path());
        // Leaves before the sound, the base handling and the reward, so a hit without a soldier
        // behind it pays nothing.
        return;
    }
    soldier->Dead(0);
    targets::emptyBar(soldier->healthBar.get());
    isheadhit = true;
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
    GameManager::headShot += 1;
    // Only the 150 bonus is added here, while the feedback below is given the kill reward and the
    // bonus as one sum.
    GameManager::levelReward += kHeadShotBonus;
    HitFeedback::Kill(DamageManager::kKillReward + kHeadShotBonus, true);
}

}  // namespace vt
