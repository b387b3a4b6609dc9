#include "game/enemies/EnemyHiding.h"

#include "game/enemies/SceneSound.h"
#include "game/enemies/SoldierSupport.h"
#include "game/level/GameManager.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

namespace vt {

void EnemyHiding::reflect(Reflector<EnemyHiding>& r) {
    r.field("Myself", &EnemyHiding::Myself);
    r.field("target1", &EnemyHiding::target1);
    r.field("target2", &EnemyHiding::target2);
    r.field("runningTarget", &EnemyHiding::runningTarget);
    r.field("speed", &EnemyHiding::speed);
    r.field("rotationSpeed", &EnemyHiding::rotationSpeed);
    r.field("yRot", &EnemyHiding::yRot);
    r.field("distance", &EnemyHiding::distance);
    r.field("isAlert", &EnemyHiding::isAlert);
    r.field("isReached", &EnemyHiding::isReached);
    r.field("area", &EnemyHiding::area);
    r.field("currentWayPoint", &EnemyHiding::currentWayPoint);
    r.field("targetWayPoint", &EnemyHiding::targetWayPoint);
    r.field("wayPointList", &EnemyHiding::wayPointList);
    r.field("area1TweenObj", &EnemyHiding::area1TweenObj);
    r.field("wayPointListArea2", &EnemyHiding::wayPointListArea2);
    r.field("area2TweenObj", &EnemyHiding::area2TweenObj);
    r.field("wayPointListArea3", &EnemyHiding::wayPointListArea3);
    r.field("area3TweenObj", &EnemyHiding::area3TweenObj);
    r.field("totalAreas", &EnemyHiding::totalAreas);
    r.field("isRunning", &EnemyHiding::isRunning);
    r.field("isChanging", &EnemyHiding::isChanging);
    r.field("isWalkingLeft", &EnemyHiding::isWalkingLeft);
    r.field("isWalkingRight", &EnemyHiding::isWalkingRight);
    r.field("shootStartTime", &EnemyHiding::shootStartTime);
    r.op("HurtAndShootAgain", &EnemyHiding::HurtAndShootAgain);
    r.routine("IdleRight", &EnemyHiding::IdleRight);
    r.routine("IdleLeft", &EnemyHiding::IdleLeft);
    r.routine("StartShooting", &EnemyHiding::StartShooting);
}

namespace {
constexpr int kShotsPerHalf = 6;
constexpr float kHidingCoverSeconds = 5;
constexpr float kSprintFactor = 3;  // sprint, path walk and turning at a firing spot
constexpr float kCoverTweenSeconds = 1;
constexpr int kCoverAreas = 3;
constexpr float kHeadingSlack = 0.01f;  // degrees
}  // namespace

void EnemyHiding::start() {
    if (!Myself) Myself = transform();
    isWalkingRight = true;
    isWalkingLeft = false;
    isAlert = false;
    isReached = false;
    isRunning = false;
    area = 1;
    shootStartTime = 2.5f;
    if (!target1 || !target2)
        Log::warn("hiding soldier '{}' lacks an end point (target1/target2); it stands where it reaches none",
                  gameObject().path());
    if (!runningTarget)
        Log::warn("hiding soldier '{}' has no runningTarget; on the alert it fires from where it stands",
                  gameObject().path());
    if (totalAreas > kCoverAreas)
        Log::warn("hiding soldier '{}': totalAreas {} is more than its {} cover areas; it stops after area 3",
                  gameObject().path(), totalAreas, kCoverAreas);
}

void EnemyHiding::update() {
    if (GameManager::sendAlert && !isAlert) takeAlert();
    patrol();
    if (isRunning && !isReached) sprint();
    if (distance == 0 && isRunning) arriveAtFiringSpot();
    if (!isWalkingLeft && !isWalkingRight && isReached)
        soldiers::turnTowardsYaw(transform(), yRot, rotationSpeed * kSprintFactor);
    if (isChanging) changeCover();
}

// ---- before the alert -------------------------------------------------------------------

void EnemyHiding::patrol() {
    if (isWalkingRight && target2 && walkTowards(*target2)) {
        isWalkingRight = false;
        startRoutine("IdleRight");
    }
    if (isWalkingLeft && target1 && walkTowards(*target1)) {
        isWalkingLeft = false;
        startRoutine("IdleLeft");
    }
}

// The distance is taken before the step, so the pause begins in the frame after
// the soldier lands on the end point.
bool EnemyHiding::walkTowards(const Transform& end) {
    distance = Vector3::distance(transform().position(), end.position());
    soldiers::runTowards(transform(), end, speed, rotationSpeed);
    return distance == 0;
}

Routine EnemyHiding::IdleRight() { return soldiers::pauseAtPatrolEnd(Myself, isWalkingLeft); }

Routine EnemyHiding::IdleLeft() { return soldiers::pauseAtPatrolEnd(Myself, isWalkingRight); }

// ---- to the first firing spot -----------------------------------------------------------

void EnemyHiding::takeAlert() {
    isWalkingLeft = false;
    isWalkingRight = false;
    isAlert = true;
    soldiers::turnTowardsYaw(transform(), yRot, speed);
    stopRoutine("IdleRight");
    stopRoutine("IdleLeft");
    isRunning = true;
    trigger("run");
    soldiers::switchBodyTiltOn(gameObject());
}

void EnemyHiding::sprint() {
    if (!runningTarget) {
        distance = 0;
        return;
    }
    const float dt = Time::deltaTime();
    Transform& self = transform();
    const Vector3 goal = runningTarget->position();
    distance = Vector3::distance(self.position(), goal);
    self.setPosition(Vector3::moveTowards(self.position(), goal, kSprintFactor * speed * dt));
    // Standing on the spot there is no way to face; keep the heading it came with.
    const Vector3 ahead = goal - self.position();
    if (ahead.sqrMagnitude() > 0)
        self.setRotation(
            Quaternion::slerp(self.rotation(), Quaternion::lookRotation(ahead), dt * rotationSpeed * kSprintFactor));
}

void EnemyHiding::arriveAtFiringSpot() {
    isReached = true;
    trigger("shootIdle");
    soldiers::switchBodyTiltOn(gameObject());
    if (facesFiringHeading()) {
        isRunning = false;
        // A hit during the sprint may already have started a cycle; one cycle at a time.
        restartShooting();
    }
}

// The heading counts within the degree below yRot. A turn that closes in
// from above only ever comes within rounding of yRot, and yaw is reported in
// [0, 360), so the comparison goes the short way round with a hair of slack
// above; otherwise such a soldier would stand at its spot and never fire.
bool EnemyHiding::facesFiringHeading() const {
    const float off = Mathf::deltaAngle(yRot, transform().localEulerAngles().y);
    return off >= -1 && off <= kHeadingSlack;
}

// ---- firing -----------------------------------------------------------------------------

Routine EnemyHiding::StartShooting() {
    co_await wait(shootStartTime);
    co_await halfBurst();
    fire("hide");
    co_await wait(kHidingCoverSeconds);
    co_await halfBurst();
    trigger("reload");
    stopRoutine("StartShooting");
    isChanging = true;
    trigger("run");
    isReached = false;
}

// The shots on either side of the duck into cover; the last one hurts.
Routine EnemyHiding::halfBurst() {
    for (int shot = 1; shot <= kShotsPerHalf; ++shot) {
        fire("shoot");
        if (shot == kShotsPerHalf) soldiers::hurtPlayerByEnemyShot(gameObject());
        co_await wait(soldiers::kBurstShotGap);
    }
}

void EnemyHiding::fire(std::string_view triggerName) {
    trigger(triggerName);
    soldiers::fireMuzzle(gameObject());
    playSceneSound("enemyFire1");
}

void EnemyHiding::HurtAndShootAgain() {
    shootStartTime = 2.5f;
    if (isRunning && isChanging) return;
    trigger("hurt");
    stopRoutine("StartShooting");
    if (gameObject().activeInHierarchy()) startRoutine("StartShooting");
}

void EnemyHiding::trigger(std::string_view name) { soldiers::trigger(Myself.get(), name); }

void EnemyHiding::restartShooting() {
    stopRoutine("StartShooting");
    startRoutine("StartShooting");
}

// ---- to the next cover position ---------------------------------------------------------

std::vector<Ref<Transform>>& EnemyHiding::pathOf(int coverArea) {
    switch (coverArea) {
        case 2: return wayPointListArea2;
        case 3: return wayPointListArea3;
        default: return wayPointList;
    }
}

Ref<GameObject>& EnemyHiding::markerOf(int coverArea) {
    switch (coverArea) {
        case 2: return area2TweenObj;
        case 3: return area3TweenObj;
        default: return area1TweenObj;
    }
}

void EnemyHiding::changeCover() {
    // An area past the last cover area has no path: the soldier holds where it is.
    if (area < 1 || area > kCoverAreas) return;
    std::vector<Ref<Transform>>& path = pathOf(area);
    const int length = static_cast<int>(path.size());
    if (currentWayPoint < length) stepAlongPath(path);
    // With only two cover areas the end of the area-3 path is never taken: the
    // soldier stays on its last point, still changing.
    if (currentWayPoint >= length && (area < 3 || totalAreas > 2)) endPath();
}

void EnemyHiding::stepAlongPath(const std::vector<Ref<Transform>>& path) {
    const int length = static_cast<int>(path.size());
    if (!targetWayPoint) targetWayPoint = path[static_cast<size_t>(currentWayPoint)];
    if (!targetWayPoint) {
        // A missing point would hold the soldier here for good; go on to the next one.
        Log::warn("hiding soldier '{}': point {} of the area-{} path is missing; skipping it", gameObject().path(),
                  currentWayPoint, area);
        currentWayPoint += 1;
        return;
    }
    const float dt = Time::deltaTime();
    Transform& self = transform();
    const Vector3 goal = targetWayPoint->position();
    const Vector3 heading = Vector3::rotateTowards(self.forward(), goal - self.position(), rotationSpeed * dt, 0.1f);
    if (heading.sqrMagnitude() > 0) self.setRotation(Quaternion::lookRotation(heading));
    self.setPosition(Vector3::moveTowards(self.position(), goal, speed * dt * kSprintFactor));
    if (self.position() != goal) return;
    currentWayPoint += 1;
    // The last point stays the target after the path ends: the next area's walk
    // first comes back to it.
    if (currentWayPoint < length) targetWayPoint = path[static_cast<size_t>(currentWayPoint)];
}

void EnemyHiding::endPath() {
    const int ended = area;
    area += 1;
    if (ended == 3 && area >= totalAreas) area = 1;
    currentWayPoint = 0;
    if (const Ref<GameObject>& marker = markerOf(ended)) {
        const Transform& at = marker->transform();
        Tween::moveTo(gameObject(),
                      tweenArgs().position(at.position()).time(kCoverTweenSeconds).delay(0).ease("easeOutExpo"));
        Tween::rotateTo(gameObject(),
                        tweenArgs().rotation(at.eulerAngles()).time(kCoverTweenSeconds).delay(0).ease("easeOutExpo"));
    } else {
        Log::warn("hiding soldier '{}' has no marker for cover area {}; it fires from the end of the path",
                  gameObject().path(), ended);
    }
    if (ended == 1) isReached = true;
    trigger("shootIdle");
    soldiers::switchBodyTiltOn(gameObject());
    isChanging = false;
    restartShooting();
}

}  // namespace vt
