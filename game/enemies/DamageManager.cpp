#include "game/enemies/DamageManager.h"

#include <array>

#include "game/enemies/HitReaction.h"
#include "game/enemies/TargetSupport.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/core/Camera.h"
#include "platform/core/Core.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/GuiTexture.h"

namespace vt {

void DamageManager::reflect(Reflector<DamageManager>& r) {
    r.field("deadbody", &DamageManager::deadbody);
    r.field("hitsound", &DamageManager::hitsound);
    r.field("hp", &DamageManager::hp);
    r.field("Score", &DamageManager::Score);
    r.field("distancedamage", &DamageManager::distancedamage);
    r.field("healthBar", &DamageManager::healthBar);
    r.field("EnemyType", &DamageManager::EnemyType);
    r.op("Dead", &DamageManager::Dead);
    r.op("HurtAnimation", &DamageManager::HurtAnimation);
}

std::string_view DamageManager::reactionTypeName(int enemyType) {
    static constexpr std::array<std::string_view, 6> kNames{"", "Enemy", "EnemyMachineGun", "EnemyPatrol", "EnemyHiding",
                                                            "EnemyHideShoot"};
    if (enemyType < 1 || enemyType >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<size_t>(enemyType)];
}

void DamageManager::start() {
    hp = 10;
    if (deadbody.empty())
        Log::error("soldier '{}' has no ragdoll in deadbody, so it can never die and its area may never be cleared",
                   gameObject().path());
}

// Death is decided here, once per frame, so that every hit of a frame lands first.
void DamageManager::update() {
    if (hp <= 0) Dead(Random::range(0, static_cast<int>(deadbody.size())));
}

void DamageManager::HurtAnimation() {
    // Asked before this hit's hit points come off: the killing hit still makes the soldier flinch.
    if (hp <= 0) return;
    const std::string_view reactor = reactionTypeName(EnemyType);
    if (reactor.empty()) return;
    if (EnemyType == 1) Log::info("hurt and started again");
    if (auto* reaction = dynamic_cast<HitReaction*>(targets::findByTypeName(gameObject(), reactor, false)))
        reaction->HurtAndShootAgain();
}

void DamageManager::Dead(int suffix) {
    if (dead_ || suffix < 0 || suffix >= static_cast<int>(deadbody.size())) return;
    dead_ = true;
    targets::countKill(kKillReward);

    GameObject& soldier = gameObject();
    if (const PrefabRef& ragdoll = deadbody[static_cast<size_t>(suffix)]) {
        Transform& at = soldier.transform();
        GameObject& body = instantiate(ragdoll, at.position(), at.rotation(), at.parent());
        copyPose(at, body.transform());
        topple(body);
        destroy(body, 8);
    } else {
        Log::error("soldier '{}': deadbody entry {} is empty; it dies without a ragdoll", soldier.path(), suffix);
    }
    destroy(soldier, 1);
    soldier.setActive(false);
}

// Left to itself an upright body stays standing; a shove at the shoulders,
// away from the player's view, makes it fall over backwards where it stood.
void DamageManager::topple(GameObject& body) {
    const Camera* view = Camera::main();
    Vector3 away = view ? body.transform().position() - view->transform().position() : body.transform().forward() * -1.f;
    away.y = 0;
    away = away.sqrMagnitude() > 1e-6f ? away.normalized() : Vector3::forward();
    const Vector3 shoulders = body.transform().position() + Vector3::up() * kToppleHeight;
    for (Rigidbody* part : body.getComponentsInChildren<Rigidbody>(false))
        part->addForceAtPosition(away * (part->mass * kToppleSpeed), part == body.getComponent<Rigidbody>() ? shoulders : part->transform().position(),
                                 ForceMode::Impulse);
}

// The ragdoll's parts take the pose of the soldier's parts of the same name,
// level by level, so the body falls from where the soldier stood.
void DamageManager::copyPose(const Transform& from, Transform& to) {
    to.setPosition(from.position());
    to.setRotation(from.rotation());
    for (Transform* part : to.children()) {
        for (Transform* source : from.children())
            if (source->gameObject().name == part->gameObject().name) {
                copyPose(*source, *part);
                break;
            }
    }
}

}  // namespace vt
