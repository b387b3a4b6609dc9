#include "game/enemies/EnemyShoot.h"

#include "platform/core/Core.h"
#include "platform/physics/Rigidbody.h"

namespace vt {

void EnemyShoot::reflect(Reflector<EnemyShoot>& r) {
    r.field("player", &EnemyShoot::player);
    r.field("range", &EnemyShoot::range);
    r.field("bulletImpulse", &EnemyShoot::bulletImpulse);
    r.field("onRange", &EnemyShoot::onRange);
    r.field("projectile", &EnemyShoot::projectile);
    r.op("Shoot", &EnemyShoot::Shoot);
}

namespace {

// The shots only show; a short life keeps a long fight from filling the scene.
constexpr float kProjectileLifeSeconds = 1;

}  // namespace

// Prefabs cannot point at the level's player, so a muzzle placed without one
// follows whatever the level tags "Player" (the player's vehicle).
void EnemyShoot::start() {
    if (player) return;
    if (GameObject* tagged = GameObject::findWithTag("Player")) player = tagged->transform();
}

void EnemyShoot::update() {
    if (!player) {
        onRange = false;
        return;
    }
    const Vector3 at = player->position();
    onRange = Vector3::distance(transform().position(), at) < range;
    if (onRange) transform().lookAt(at);
}

void EnemyShoot::Shoot() {
    if (!onRange) return;
    if (!projectile) {
        if (!warnedNoProjectile_)
            Log::warn("muzzle '{}' has no projectile; its shots stay invisible", gameObject().path());
        warnedNoProjectile_ = true;
        return;
    }
    const Transform& muzzle = transform();
    const Vector3 forward = muzzle.forward();
    GameObject& shot = instantiate(projectile, muzzle.position() + forward, muzzle.rotation());
    if (auto* body = shot.getComponent<Rigidbody>()) body->addForce(forward * bulletImpulse, ForceMode::Impulse);
    destroy(shot, kProjectileLifeSeconds);
}

}  // namespace vt
