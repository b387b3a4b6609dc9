#pragma once
// AS_Bullet: one projectile of the player's guns. Pushed forward once at
// launch; while it flies it casts short rays ahead of itself and hands every
// object they find to that object's hit receiver (AS_BulletHiter::OnHit),
// each object at most once. Rockets and grenades carry a trigger collider as
// well and blast what they touch by its tag.
//
// The optional cinematic bullet camera is not part of this game: it never
// takes over the view, and the bullet behaves the same without it, so the
// bullet keeps no camera preset.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/physics/RaycastHit.h"

namespace vt {

class AS_BulletHiter;
class Collider;

class AS_Bullet : public Behaviour {
public:
    // Every layer but 2, 4, 26, 27 and 29 (things bullets pass through).
    static constexpr int32_t ignoreWalkThru = -738197525;

    PrefabRef ParticleHit;  // impact effect where the hit object has no receiver
    float ForceShoot = 1500;
    int LifeTime = 3;
    int HitForce = 3000;
    int HitCountMax = 10;
    bool IgnoreLocalPlayer = true;  // not consulted: the checks skip "Player" themselves
    bool DestroyWhenHit = true;
    float BulletRaylength = 20;
    float RunningRaylength = 40;
    float FirstRaylength = 2000;
    std::vector<std::string> IgnoreTag{"Player"};  // not consulted, as IgnoreLocalPlayer
    std::vector<std::string> DestroyerTag{"scene"};
    bool destroyed = false;
    bool TargetLocked = false;  // homing towards targetLookat; nothing turns it on
    std::vector<Ref<GameObject>> objectHittedList;
    Ref<GameObject> targetLookat;
    Vector3 targetLookatOffset;
    bool hited = false;
    bool cameraLook = false;
    int hitcount = 0;  // compared with HitCountMax, never raised
    int targetcount = 0;
    float runningLength = 0;
    Vector3 pointShoot;

    // The hit ray's length now: BulletRaylength scaled by the time scale, at
    // least 0.5 (so a paused bullet still sees what it touches).
    float hitRayLength() const;

    // Looks for the receiver of a hit on `object`: on the object itself, else
    // on the root of its hierarchy.
    static AS_BulletHiter* receiverOf(GameObject& object);
    // Terrain: a collider flagged as terrain, or the level's ground (an object
    // tagged "GroundCollider").
    static bool isTerrain(const Collider& collider);
    // A soldier or an enemy vehicle, or a part of one (what the hit marker answers to).
    static bool isEnemy(const GameObject& object);

    static void reflect(Reflector<AS_Bullet>& r);

    void onTriggerEnter(Collider& other) override;

private:
    void start() override;
    void update() override;
    void fixedUpdate() override;

    // One ray of hitRayLength() ahead; processes every new object it meets.
    // Returns whether any hit was processed.
    bool hitCheck();
    void processHit(const RaycastHit& hit);
    // The ray at launch that only looks for targets ahead; it damages nothing.
    void launchDetection();
    void lookAheadDetection();
    bool skips(const Collider& collider) const;
    void spawnEffect(const PrefabRef& effect, const RaycastHit& hit, float lifetime) const;
    void shakeMainCamera() const;
    void showRendererAwayFromCamera();
    void followVelocity();
    void steerToTarget();

    // A rocket moved onto a target by a hit check may end in the same check
    // (on the wall behind) and never get the physics step that would let its
    // trigger touch the target: it touches what it overlaps there at once.
    void touchWhatTheTriggerOverlaps();

    bool removalScheduled_ = false;
    bool rendererShown_ = false;
    std::vector<const Collider*> touched_;  // each collider takes the blast once
};

}  // namespace vt
