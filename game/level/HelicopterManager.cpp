#include "game/level/HelicopterManager.h"

#include <stdexcept>
#include <string>

#include "game/level/GameManager.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

namespace vt {

void HelicopterManager::reflect(Reflector<HelicopterManager>& r) {
    r.field("wayPointList", &HelicopterManager::wayPointList);
    r.field("area1TweenObj", &HelicopterManager::area1TweenObj);
    r.field("wayPointListArea2", &HelicopterManager::wayPointListArea2);
    r.field("area2TweenObj", &HelicopterManager::area2TweenObj);
    r.field("wayPointListArea3", &HelicopterManager::wayPointListArea3);
    r.field("area3TweenObj", &HelicopterManager::area3TweenObj);
    r.field("wayPointListArea4", &HelicopterManager::wayPointListArea4);
    r.field("area4TweenObj", &HelicopterManager::area4TweenObj);
    r.field("wayPointListArea5", &HelicopterManager::wayPointListArea5);
    r.field("area5TweenObj", &HelicopterManager::area5TweenObj);
    r.field("area", &HelicopterManager::area);
    r.field("totalAreas", &HelicopterManager::totalAreas);
    r.field("currentWayPoint", &HelicopterManager::currentWayPoint);
    r.field("targetWayPoint", &HelicopterManager::targetWayPoint);
    r.field("speed", &HelicopterManager::speed);
    r.field("rotationSpeed", &HelicopterManager::rotationSpeed);
    r.statics("_instance", &_instance);
    r.field("reachedInArea", &HelicopterManager::reachedInArea);
    r.field("targetRotation", &HelicopterManager::targetRotation);
}

void HelicopterManager::awake() { _instance = this; }

// The route step: fly towards the current waypoint of the area being flown to.
// The areas are looked at in rising order, so an arrival in one area lets the
// next area's first waypoint pull the vehicle once more in the same frame.
void HelicopterManager::update() {
    for (int k = 1; k <= kMaxAreas; ++k) {
        if (area != k || currentWayPoint >= static_cast<int>(waypointsOf(k).size())) continue;
        if (!targetWayPoint) targetWayPoint = waypointAt(k, currentWayPoint);
        if (!targetWayPoint) {
            // A missing waypoint would hold the vehicle here for good; fly on to the next one.
            Log::warn("waypoint {} of area {} is missing; skipping it", currentWayPoint, k);
            passWaypoint();
            continue;
        }
        const Vector3 goal = targetWayPoint->position();
        flyTowards(goal);
        if (transform().position() == goal) passWaypoint();
    }
}

std::vector<Ref<Transform>>& HelicopterManager::waypointsOf(int k) {
    switch (k) {
        case 1: return wayPointList;
        case 2: return wayPointListArea2;
        case 3: return wayPointListArea3;
        case 4: return wayPointListArea4;
        case 5: return wayPointListArea5;
        default: throw std::out_of_range("route area " + std::to_string(k));
    }
}

Ref<GameObject>& HelicopterManager::firingPositionOf(int k) {
    switch (k) {
        case 1: return area1TweenObj;
        case 2: return area2TweenObj;
        case 3: return area3TweenObj;
        case 4: return area4TweenObj;
        case 5: return area5TweenObj;
        default: throw std::out_of_range("route area " + std::to_string(k));
    }
}

Ref<Transform> HelicopterManager::waypointAt(int k, int index) {
    const std::vector<Ref<Transform>>& list = waypointsOf(k);
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)];
}

void HelicopterManager::flyTowards(Vector3 goal) {
    const float dt = Time::deltaTime();
    Transform& self = transform();
    const Vector3 heading = Vector3::rotateTowards(self.forward(), goal - self.position(), rotationSpeed * dt, 0.1f);
    self.setRotation(Quaternion::lookRotation(heading));
    self.setPosition(Vector3::moveTowards(self.position(), goal, speed * dt));
}

// The waypoint is behind us: take the next one of the area, or arrive.
void HelicopterManager::passWaypoint() {
    currentWayPoint += 1;
    for (int j = 1; j <= kMaxAreas; ++j) {
        const int listed = static_cast<int>(waypointsOf(j).size());
        if (area == j && currentWayPoint < listed) {
            targetWayPoint = waypointAt(j, currentWayPoint);
            if (j >= 3) Log::info("in area {} now", j);
        }
        // Areas 3 to 5 are only reached where the scene has an enemy group for them.
        const bool hasGroup = j < 3 || static_cast<int>(totalAreas.size()) >= j;
        if (area == j && currentWayPoint == listed && hasGroup) arriveInArea(j);
    }
}

void HelicopterManager::arriveInArea(int j) {
    GameManager::sendAlert = false;  // the first shot here alerts this area's enemies
    showEnemiesOf(j);
    area = j + 1;
    raiseLevelArea();
    currentWayPoint = 0;
    setEnabled(false);  // held here until the level controller sees the area's target met
    if (j == 1) reachedInArea = true;
    if (j == 2) Log::info("reached succefully in area 2");
    Log::info("arrived in area {}", j);
    glideIntoFiringPosition(j);
}

void HelicopterManager::showEnemiesOf(int j) {
    const size_t index = static_cast<size_t>(j - 1);
    if (index >= totalAreas.size() || !totalAreas[index]) {
        Log::warn("no enemy group for area {} in totalAreas; nothing to switch on", j);
        return;
    }
    totalAreas[index]->setActive(true);
}

void HelicopterManager::raiseLevelArea() {
    if (!GameManager::_instance) {
        Log::warn("no level controller; the reached area is not counted");
        return;
    }
    GameManager::_instance->currentArea += 1;
}

void HelicopterManager::glideIntoFiringPosition(int j) {
    const Ref<GameObject>& spot = firingPositionOf(j);
    if (!spot) {
        Log::warn("no firing position for area {}; the vehicle holds where it arrived", j);
        return;
    }
    // The spot's world pose goes in as the vehicle's local pose: the route's
    // vehicle sits at the scene root, where the two are the same.
    const Transform& at = spot->transform();
    Tween::moveTo(gameObject(), tweenArgs().position(at.position()).time(5).ease("easeOutExpo").local(true));
    Tween::rotateTo(gameObject(), tweenArgs().rotation(at.eulerAngles()).time(5).ease("easeOutExpo").local(true));
}

}  // namespace vt
