#include "game/enemies/EnemyWayPoints.h"

#include "platform/core/Core.h"

namespace vt {

void EnemyWayPoints::reflect(Reflector<EnemyWayPoints>& r) {
    r.field("isRunRandomly", &EnemyWayPoints::isRunRandomly);
    r.field("speed", &EnemyWayPoints::speed);
    r.field("wayPointList", &EnemyWayPoints::wayPointList);
    r.field("targetWayPoint", &EnemyWayPoints::targetWayPoint);
    r.field("rotationSpeed", &EnemyWayPoints::rotationSpeed);
    r.field("currentWayPoint", &EnemyWayPoints::currentWayPoint);
}

void EnemyWayPoints::update() {
    if (!isRunRandomly || currentWayPoint >= static_cast<int>(wayPointList.size())) return;
    if (!targetWayPoint) targetWayPoint = wayPointList[static_cast<size_t>(currentWayPoint)];
    if (!targetWayPoint) {
        // A missing point would hold the object here for good; go on to the next one.
        Log::warn("path of '{}': point {} is missing; skipping it", gameObject().path(), currentWayPoint);
        passWayPoint();
        return;
    }
    const float dt = Time::deltaTime();
    Transform& self = transform();
    const Vector3 goal = targetWayPoint->position();
    const Vector3 heading = Vector3::rotateTowards(self.forward(), goal - self.position(), rotationSpeed * dt, 0);
    if (heading.sqrMagnitude() > 0) self.setRotation(Quaternion::lookRotation(heading));
    self.setPosition(Vector3::moveTowards(self.position(), goal, static_cast<float>(speed) * dt));
    if (self.position() == goal) passWayPoint();
}

void EnemyWayPoints::passWayPoint() {
    currentWayPoint += 1;
    if (currentWayPoint < static_cast<int>(wayPointList.size())) {
        targetWayPoint = wayPointList[static_cast<size_t>(currentWayPoint)];
        return;
    }
    isRunRandomly = false;
    currentWayPoint = 0;
    // The path's end used to ask a soldier among the children for a routine
    // named "CurrentSecondTypeAnimations", which no soldier has; a soldier
    // carried here simply goes on with whatever it was doing.
}

}  // namespace vt
