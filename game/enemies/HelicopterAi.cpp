#include "game/enemies/HelicopterAi.h"

#include "game/enemies/EnemyShoot.h"
#include "game/enemies/EnemyVehicleSupport.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

namespace vt {

namespace {
constexpr float kArrivalDistance = 3;
constexpr float kHelicopterHurt = 4;
constexpr float kBankDegrees = 20;
constexpr float kLevelOutDelay = 2;  // the bank is held this long into a slide
constexpr float kFirstShotLead = 4;  // the cycle's first shot comes this long before the slide ends
constexpr float kSalvoShotGap = 0.5f;
constexpr float kAfterSalvo = 2;  // before the slide to the other hover position
constexpr const char* kEase = "easeOutExpo";
}  // namespace

void HelicopterAi::reflect(Reflector<HelicopterAi>& r) {
    r.field("target", &HelicopterAi::target);
    r.field("reachedTarget", &HelicopterAi::reachedTarget);
    r.field("changeTarget", &HelicopterAi::changeTarget);
    r.field("player", &HelicopterAi::player);
    r.field("isRunning", &HelicopterAi::isRunning);
    r.field("isReached", &HelicopterAi::isReached);
    r.field("distance", &HelicopterAi::distance);
    r.field("smoothPosition", &HelicopterAi::smoothPosition);
    r.field("smoothRotation", &HelicopterAi::smoothRotation);
    r.field("speed", &HelicopterAi::speed);
    r.field("guns", &HelicopterAi::guns);
    r.field("isActive", &HelicopterAi::isActive);
    r.op("Shoot", &HelicopterAi::Shoot);
    r.op("ShakeScreen", &HelicopterAi::ShakeScreen);
    r.routine("HelicopterBehaviour", &HelicopterAi::HelicopterBehaviour);
}

void HelicopterAi::start() {
    isActive = true;
    isRunning = true;
    isReached = false;
    if (!target) Log::warn("helicopter '{}' has no target to fly to; it stays where it is", gameObject().path());
}

void HelicopterAi::update() {
    if (!target) return;
    Transform& self = transform();
    if (isRunning && !isReached) {
        self.setPosition(Vector3::moveTowards(self.position(), target->position(), speed * Time::deltaTime()));
        self.setRotation(Quaternion::slerp(self.rotation(), target->rotation(), Time::deltaTime() * speed));
    }
    distance = Vector3::distance(self.position(), target->position());
    if (distance > kArrivalDistance || !isRunning) return;
    isRunning = false;
    if (reachedTarget) {
        Tween::moveTo(gameObject(), tweenArgs().position(reachedTarget->position()).time(smoothPosition).ease(kEase));
        Tween::rotateTo(gameObject(), tweenArgs().rotation(reachedTarget->eulerAngles()).time(smoothRotation).ease(kEase));
    } else {
        Log::warn("helicopter '{}' has no reachedTarget; it hovers where it arrived", gameObject().path());
    }
    startRoutine("HelicopterBehaviour");
}

// Switching the behaviour off (the blow-up does) ends the cycle at once;
// routines would otherwise run on in a switched-off behaviour.
void HelicopterAi::onDisable() { stopRoutine("HelicopterBehaviour"); }

Routine HelicopterAi::HelicopterBehaviour() {
    // With smoothPosition 4 or less the first shot comes at once.
    if (smoothPosition - kFirstShotLead > 0) co_await wait(smoothPosition - kFirstShotLead);
    if (!isActive) co_return;
    isReached = true;
    co_await salvo();
    if (changeTarget) slideTo(*changeTarget, kBankDegrees);
    co_await wait(3);
    co_await salvo();
    if (reachedTarget) slideTo(*reachedTarget, -kBankDegrees);
    startRoutine("HelicopterBehaviour");
}

// Three shots half a second apart, then a pause before the helicopter moves on.
Routine HelicopterAi::salvo() {
    shot();
    co_await wait(kSalvoShotGap);
    shot();
    co_await wait(kSalvoShotGap);
    shot();
    co_await wait(kAfterSalvo);
}

// Slides to a hover position banked by `bank` degrees about z, levelling out
// once the bank has been held a while.
void HelicopterAi::slideTo(const Transform& hover, float bank) {
    GameObject& self = gameObject();
    const Vector3 angles = hover.eulerAngles();
    Tween::moveTo(self, tweenArgs().position(hover.position()).time(smoothPosition).ease(kEase));
    Tween::rotateTo(self, tweenArgs().rotation({angles.x, angles.y, angles.z + bank}).time(smoothRotation).ease(kEase));
    Tween::rotateTo(self, tweenArgs().rotation(angles).time(smoothRotation).delay(kLevelOutDelay).ease(kEase));
}

void HelicopterAi::shot() {
    if (!isActive) return;
    Shoot();
    invoke("ShakeScreen", vehicles::kHurtDelay);
}

void HelicopterAi::Shoot() {
    vehicles::playTankShoot();
    for (const Ref<GameObject>& gun : guns) {
        auto* muzzle = gun ? gun->getComponent<EnemyShoot>() : nullptr;
        if (muzzle) muzzle->Shoot();
        else if (gun) Log::warn("helicopter '{}': gun '{}' has no EnemyShoot", gameObject().path(), gun->name);
    }
}

// A shot still in the air when the helicopter blows up does no harm.
void HelicopterAi::ShakeScreen() {
    if (!isActive) return;
    vehicles::shakeMainCamera();
    vehicles::hurtPlayer(kHelicopterHurt, gameObject());
}

}  // namespace vt
