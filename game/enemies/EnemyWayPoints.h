#pragma once
// EnemyWayPoints: moves its object once along a list of points when the
// scene sets isRunRandomly, then stands still.

#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class EnemyWayPoints : public Behaviour {
public:
    bool isRunRandomly = false;  // follow the path
    int speed = 0;
    std::vector<Ref<Transform>> wayPointList;
    Ref<Transform> targetWayPoint;
    float rotationSpeed = 10;  // radians per second
    int currentWayPoint = 0;

    static void reflect(Reflector<EnemyWayPoints>& r);

private:
    void update() override;
    void passWayPoint();
};

}  // namespace vt
