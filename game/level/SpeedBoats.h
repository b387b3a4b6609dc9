#pragma once
// SpeedBoats: a boat that circles its waypoints for ever, turning and moving
// the way the player's route does.

#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class SpeedBoats : public Behaviour {
public:
    std::vector<Ref<Transform>> wayPointList;
    int currentWayPoint = 0;
    Ref<Transform> targetWayPoint;
    float speed = 4;
    float rotationSpeed = 10;  // radians per second
    Vector3 targetRotation;    // not used

    static void reflect(Reflector<SpeedBoats>& r);

private:
    void update() override;
    void takeNextWaypoint();
};

}  // namespace vt
