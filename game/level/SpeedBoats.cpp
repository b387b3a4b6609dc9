/*
 * Steers an object round a closed list of waypoints, one step a frame. update() first makes sure
 * the index and the cached target are usable, then turns and moves; on arrival takeNextWaypoint()
 * advances both together.
 */
#include "game/level/SpeedBoats.h"

#include "platform/core/Core.h"

namespace vt {

void SpeedBoats::update() {
    if (wayPointList.empty()) return;
    if (currentWayPoint < 0 || currentWayPoint >= static_cast<int>(wayPointList.size())) {
        Log::warn("boat '{}': waypoint {} is not on its route; starting again from 0", gameObject().name, currentWayPoint);
        currentWayPoint = 0;
        // The cached target went with the bad index; clearing it makes the fetch below take
        // waypoint 0.
        targetWayPoint = nullptr;
    }
    if (!targetWayPoint) targetWayPoint = wayPointList[static_cast<size_t>(currentWayPoint)];
    if (!targetWayPoint) {
        // A missing waypoint must not stop the boat: circle on to the next one.
        Log::warn("boat '{}': waypoint {} is missing; skipping it", gameObject().name, currentWayPoint);
        // Skips one entry a frame, so a list of nothing but missing waypoints cannot loop
        // endlessly here.
        takeNextWaypoint();
        return;
    }
    const float dt = Time::deltaTime();
    Transform& self = transform();
    const Vector3 goal = targetWayPoint->position();
    const Vector3 heading = Vector3::rotateTowards(self.forward(), goal - self.position(), rotationSpeed * dt, 0.1f);
    self.setRotation(Quaternion::lookRotation(heading));
    self.setPosition(Vector3::moveTowards(self.position(), goal, speed * dt));
    if (self.position() == goal) takeNextWaypoint();
}

// Needs a non-empty list, which update() has checked: the wrap to 0 reads an element. With three
// waypoints the index runs 0, 1, 2, 0.
void SpeedBoats::takeNextWaypoint() {
    currentWayPoint += 1;
    if (currentWayPoint >= static_cast<int>(wayPointList.size())) currentWayPoint = 0;
    targetWayPoint = wayPointList[static_cast<size_t>(currentWayPoint)];
}

void SpeedBoats::reflect(Reflector<SpeedBoats>& r) {
    r.field("wayPointList", &SpeedBoats::wayPointList);
    r.field("currentWayPoint", &SpeedBoats::currentWayPoint);
    r.field("targetWayPoint", &SpeedBoats::targetWayPoint);
    r.field("speed", &SpeedBoats::speed);
    r.field("rotationSpeed", &SpeedBoats::rotationSpeed);
    r.field("targetRotation", &SpeedBoats::targetRotation);
}

}  // namespace vt
