/*
 * Moves a projectile and finds its hits by casting rays ahead of it. start() checks the first
 * stretch and gives the push; update() and fixedUpdate() then repeat hitCheck(), which hands each
 * newly met object to processHit(). That step moves the bullet to the hit point, informs the
 * receiver, spawns effects and sets `destroyed` and `hited`, from which hitCheck() requests the
 * removal. `objectHittedList` limits hits to one per object, and `touched_` limits the blast to
 * one per collider, whether physics or the bullet's own overlap test reports the contact.
 */
#include "game/weapons/AS_Bullet.h"

#include <algorithm>
#include <cmath>

#include "game/enemies/AS_BulletHiter.h"
#include "game/enemies/LauncherBlast.h"
#include "game/level/CameraShakeNew.h"
#include "game/level/HitFeedback.h"
#include "platform/core/Camera.h"
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/visual/MeshRenderer.h"

namespace vt {

void AS_Bullet::reflect(Reflector<AS_Bullet>& r) {
    r.field("ParticleHit", &AS_Bullet::ParticleHit);
    r.field("ForceShoot", &AS_Bullet::ForceShoot);
    r.field("LifeTime", &AS_Bullet::LifeTime);
    r.field("HitForce", &AS_Bullet::HitForce);
    r.field("HitCountMax", &AS_Bullet::HitCountMax);
    r.field("IgnoreLocalPlayer", &AS_Bullet::IgnoreLocalPlayer);
    r.field("DestroyWhenHit", &AS_Bullet::DestroyWhenHit);
    r.field("BulletRaylength", &AS_Bullet::BulletRaylength);
    r.field("RunningRaylength", &AS_Bullet::RunningRaylength);
    r.field("FirstRaylength", &AS_Bullet::FirstRaylength);
    r.field("IgnoreTag", &AS_Bullet::IgnoreTag);
    r.field("DestroyerTag", &AS_Bullet::DestroyerTag);
    r.field("destroyed", &AS_Bullet::destroyed);
    r.field("TargetLocked", &AS_Bullet::TargetLocked);
    r.field("objectHittedList", &AS_Bullet::objectHittedList);
    r.field("targetLookat", &AS_Bullet::targetLookat);
    r.field("targetLookatOffset", &AS_Bullet::targetLookatOffset);
    r.field("hited", &AS_Bullet::hited);
    r.field("cameraLook", &AS_Bullet::cameraLook);
    r.field("hitcount", &AS_Bullet::hitcount);
    r.field("targetcount", &AS_Bullet::targetcount);
    r.field("runningLength", &AS_Bullet::runningLength);
    r.field("pointShoot", &AS_Bullet::pointShoot);
}

namespace {

constexpr float kMinRayLength = 0.5f;
constexpr float kImpactSeconds = 2.f;
constexpr float kBloodSeconds = 1.5f;
constexpr float kDestroyedSeconds = 2.f;
constexpr float kHiddenNearCamera = 5.f;
constexpr float kGranadeShakeDuration = 0.5f;
constexpr float kGranadeShakeAmount = 0.05f;
// Compared with the bullet object's whole name, suffix included, so renaming that object ends the
// camera shake.
constexpr const char* kGranadeName = "AS_Granade(Clone)";

bool contains(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace

// ---- queries ----------------------------------------------------------------

float AS_Bullet::hitRayLength() const { return std::max(BulletRaylength * Time::timeScale(), kMinRayLength); }

// The search goes from the object straight to the root; a receiver on a parent in between is not
// found.
AS_BulletHiter* AS_Bullet::receiverOf(GameObject& object) {
    if (auto* own = object.getComponent<AS_BulletHiter>()) return own;
    return object.transform().root().gameObject().getComponent<AS_BulletHiter>();
}

// Climbs through all parents, so an untagged part below an object tagged "TankAi" still counts as
// enemy.
bool AS_Bullet::isEnemy(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const std::string& tag = t->gameObject().tag;
        if (tag == "Enemy" || tag == "TankAi" || tag == "HelicopterAi") return true;
    }
    return false;
}

bool AS_Bullet::isTerrain(const Collider& collider) {
    return collider.isTerrain || collider.gameObject().compareTag("GroundCollider");
}

// Sharing the bullet's own tag is enough to be passed over, which keeps bullets with the same tag
// from hitting each other.
bool AS_Bullet::skips(const Collider& collider) const {
    const std::string& tag = collider.gameObject().tag;
    return tag == "Player" || tag == gameObject().tag;
}

// ---- launch -----------------------------------------------------------------

void AS_Bullet::start() {
    // Taken before the launch check, which may already move the bullet to a
    // hit point: runningLength is measured from where the shot left.
    pointShoot = transform().position();
    // The long launch ray is needed only when nothing stood within reach of the first hit check.
    if (!hitCheck()) launchDetection();
    if (auto* body = getComponent<Rigidbody>()) body->addForce(transform().forward() * ForceShoot, ForceMode::Force);
    // Bounds the life of a shot that meets nothing: 3 seconds by default.
    destroy(gameObject(), static_cast<float>(LifeTime));
    // The meshes start hidden and are turned on by showRendererAwayFromCamera() once the bullet is
    // clear of the view.
    for (MeshRenderer* renderer : getComponentsInChildren<MeshRenderer>(true)) renderer->setEnabled(false);
    rendererShown_ = false;
    // Resets the flag only. If the check above already ended the bullet, its removal stays
    // scheduled and `hited` still stops the flight.
    destroyed = false;
}

void AS_Bullet::launchDetection() {
    const Vector3 origin = transform().position();
    // `targetcount` rises per collider, so two colliders that lead to one receiver count twice.
    // The look-at fields are overwritten each time and keep the last target in the order the cast
    // returns.
    for (const RaycastHit& hit : Physics::raycastAll(origin, transform().forward(), FirstRaylength, ignoreWalkThru)) {
        Collider* collider = hit.collider.get();
        if (!collider || skips(*collider)) continue;
        AS_BulletHiter* target = receiverOf(collider->gameObject());
        if (!target) continue;
        ++targetcount;
        // Kept relative to the target so that it can be added to a later position: a target at
        // (10, 0, 0) hit at (10, 1.5, 0) stores (0, 1.5, 0).
        target->PositionFocusOffset = hit.point - target->transform().position();
        targetLookat = &target->gameObject();
        targetLookatOffset = target->PositionFocusOffset;
    }
}

// ---- flight -----------------------------------------------------------------

void AS_Bullet::update() {
    if (hited) return;
    // The check looks along the heading the bullet has had so far; followVelocity() turns it only
    // afterwards.
    hitCheck();
    lookAheadDetection();
    followVelocity();
    showRendererAwayFromCamera();
}

void AS_Bullet::fixedUpdate() {
    steerToTarget();
    // A finished bullet is gone at the end of this frame; the fixed steps
    // still to come in it must not hit anything more.
    if (!destroyed && !hited) hitCheck();
    if (!hited) lookAheadDetection();
}

void AS_Bullet::followVelocity() {
    const auto* body = getComponent<Rigidbody>();
    // Below a speed of 0.0001 (squared, 1e-8) the velocity gives no usable direction, so the last
    // heading is kept.
    if (!body || body->velocity.sqrMagnitude() < 1e-8f) return;
    const Vector3 heading = body->velocity.normalized();
    // A turn moves the transform, and every moved transform makes the next
    // ray cast of every bullet bring the physics world up to date first.
    if (transform().forward() == heading) return;
    transform().setRotation(Quaternion::lookRotation(heading));
}

void AS_Bullet::showRendererAwayFromCamera() {
    if (rendererShown_) return;
    const Camera* cam = Camera::main();
    // Without a main camera the meshes appear at once; with one, the distance must exceed 5. Once
    // shown they stay shown, as `rendererShown_` ends later calls early.
    if (cam && Vector3::distance(cam->transform().position(), transform().position()) <= kHiddenNearCamera) return;
    rendererShown_ = true;
    for (MeshRenderer* renderer : getComponentsInChildren<MeshRenderer>(true)) renderer->setEnabled(true);
}

void AS_Bullet::steerToTarget() {
    if (!TargetLocked || !targetLookat) return;
    const Vector3 toTarget = targetLookat->transform().position() + targetLookatOffset - transform().position();
    if (toTarget.sqrMagnitude() < 1e-8f) return;
    transform().setRotation(Quaternion::lookRotation(toTarget.normalized()));
    // Only the direction changes: a speed of 30 stays 30 along the new heading.
    if (auto* body = getComponent<Rigidbody>()) body->velocity = transform().forward() * body->velocity.magnitude();
}

void AS_Bullet::lookAheadDetection() {
    RaycastHit hit;
    if (!Physics::raycast(transform().position(), transform().forward(), hit, RunningRaylength, ignoreWalkThru)) return;
    Collider* collider = hit.collider.get();
    // `cameraLook` closes this search after the first collider that is not skipped, even one
    // without a receiver. Skipped colliders leave it open.
    if (!collider || skips(*collider) || cameraLook) return;
    cameraLook = true;
    AS_BulletHiter* target = receiverOf(collider->gameObject());
    if (!target) return;
    target->PositionFocusOffset = hit.point - target->transform().position();
    targetLookat = &target->gameObject();
    targetLookatOffset = target->PositionFocusOffset;
}

// ---- hits -------------------------------------------------------------------

bool AS_Bullet::hitCheck() {
    // Hits are taken from one cast: the bullet moves to each hit point, but
    // every collider the segment passed through is handled in this check.
    const std::vector<RaycastHit> hits =
        Physics::raycastAll(transform().position(), transform().forward(), hitRayLength(), ignoreWalkThru);
    bool processed = false;
    for (const RaycastHit& hit : hits) {
        Collider* collider = hit.collider.get();
        if (!collider || skips(*collider)) continue;
        // Homing ends at any collider that is not skipped, including one already on the hit list,
        // because this comes before the duplicate test.
        TargetLocked = false;
        targetLookat.reset();
        GameObject& object = collider->gameObject();
        // Duplicates are judged by game object, not by receiver, so two body parts that are
        // separate objects under one root each deliver a hit.
        if (std::find(objectHittedList.begin(), objectHittedList.end(), &object) != objectHittedList.end()) continue;
        objectHittedList.emplace_back(&object);
        processed = true;
        processHit(hit);
    }
    // hitCheck() can run several times before the object is gone, so the request is made once. A
    // hit that ends the bullet sets both flags, and the immediate removal then overtakes the
    // two-second one; terrain alone sets only `hited`.
    if ((destroyed || hited) && !removalScheduled_) {
        removalScheduled_ = true;
        if (destroyed) destroy(gameObject(), kDestroyedSeconds);
        if (hited) destroy(gameObject());
    }
    return processed;
}

void AS_Bullet::processHit(const RaycastHit& hit) {
    Collider& collider = *hit.collider;
    // Read before OnHit: a receiver may remove what was hit.
    const std::string tag = collider.gameObject().tag;
    const bool terrain = isTerrain(collider);
    const bool enemy = isEnemy(collider.gameObject());

    // The move comes first because the travelled distance and the trigger overlap below are both
    // measured from the hit point.
    transform().setPosition(hit.point);
    if (Rigidbody* body = hit.rigidbody.get())
        body->addForceAtPosition(transform().forward() * static_cast<float>(HitForce), hit.point, ForceMode::Force);

    // A receiver's own effect replaces the bullet's, and its blood is spawned only together with
    // that effect. A receiver with no effect set gets none, as the bullet's `ParticleHit` is for
    // objects without a receiver.
    if (AS_BulletHiter* target = receiverOf(collider.gameObject())) {
        target->PositionFocusOffset = hit.point - target->transform().position();
        if (target->ParticleHit) {
            spawnEffect(target->ParticleHit, hit, kImpactSeconds);
            if (target->Blood) spawnEffect(target->Blood, hit, kBloodSeconds);
        }
        target->OnHit(hit, *this);
        if (enemy) HitFeedback::Hit();
        runningLength = Vector3::distance(pointShoot, transform().position());
    } else if (ParticleHit) {
        if (gameObject().name == kGranadeName) shakeMainCamera();
        spawnEffect(ParticleHit, hit, kImpactSeconds);
    }
    // Wherever it lands (a wall or the ground included, which end the flight
    // before the physics step could report a contact) the blast touches what
    // its trigger overlaps there.
    touchWhatTheTriggerOverlaps();

    // With `DestroyWhenHit` on, the first hit ends the bullet. With it off, the bullet flies on
    // through ordinary objects until it meets a tag in `DestroyerTag` or terrain.
    const bool ends = DestroyWhenHit || hitcount >= HitCountMax || contains(DestroyerTag, tag);
    if (ends) destroyed = true;
    if (ends || terrain) hited = true;
}

void AS_Bullet::spawnEffect(const PrefabRef& effect, const RaycastHit& hit, float lifetime) const {
    const Collider* collider = hit.collider.get();
    // On the ground the effect sprays on along the shot; elsewhere it bounces
    // off the surface.
    const Vector3 facing = collider && isTerrain(*collider) ? transform().forward() : hit.normal;
    // A zero-length facing cannot be turned into a rotation, so the effect then keeps the identity
    // orientation.
    const Quaternion rotation =
        facing.sqrMagnitude() > 1e-8f ? Quaternion::lookRotation(facing.normalized()) : Quaternion::identity();
    GameObject& spawned = instantiate(effect, hit.point, rotation);
    destroy(spawned, lifetime);
}

void AS_Bullet::shakeMainCamera() const {
    if (CameraShakeNew* shake = CameraShakeNew::onMainCamera())
        shake->shake(kGranadeShakeDuration, kGranadeShakeAmount);
}

// ---- trigger contact ------------------------------------------------------------

void AS_Bullet::onTriggerEnter(Collider& other) {
    // Physics contacts and the overlap test both arrive here, so whichever comes first delivers
    // the blast. The stored pointers are only compared, never followed, so an entry may outlive
    // its collider.
    if (std::find(touched_.begin(), touched_.end(), &other) != touched_.end()) return;
    touched_.push_back(&other);
    applyLauncherBlast(other);
}

void AS_Bullet::touchWhatTheTriggerOverlaps() {
    const auto* sphere = getComponent<SphereCollider>();
    // Bullets without a trigger sphere stop here and have no blast to deliver.
    if (!sphere || !sphere->isTrigger) return;
    const Vector3 scale = transform().lossyScale();
    // The sphere takes the largest axis scale, without sign: radius 0.5 at scale (1, -2, 1)
    // becomes 1.
    const float radius = sphere->radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    Physics::syncTransforms();  // the hit check has just moved the bullet onto its hit point
    for (Collider* other : Physics::overlapSphere(transform().transformPoint(sphere->center), radius)) {
        // The bullet's own collider lies inside the sphere and must not be blasted.
        if (!other || &other->gameObject() == &gameObject()) continue;
        onTriggerEnter(*other);
    }
}

}  // namespace vt
