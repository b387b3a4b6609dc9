#pragma once
// HelicopterManager: flies the player's vehicle along the level's route, one
// waypoint list per area (at most five). At the end of an area's list the
// vehicle glides into its firing position, the area's enemies switch on and
// the controller switches itself off until the level controller sees the
// area's target met.

#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class HelicopterManager : public Behaviour {
public:
    static constexpr int kMaxAreas = 5;

    std::vector<Ref<Transform>> wayPointList;  // area 1
    Ref<GameObject> area1TweenObj;
    std::vector<Ref<Transform>> wayPointListArea2;
    Ref<GameObject> area2TweenObj;
    std::vector<Ref<Transform>> wayPointListArea3;
    Ref<GameObject> area3TweenObj;
    std::vector<Ref<Transform>> wayPointListArea4;
    Ref<GameObject> area4TweenObj;
    std::vector<Ref<Transform>> wayPointListArea5;
    Ref<GameObject> area5TweenObj;
    int area = 1;                             // the area being flown to
    std::vector<Ref<GameObject>> totalAreas;  // enemy group per area; index 0 = area 1
    int currentWayPoint = 0;
    Ref<Transform> targetWayPoint;
    float speed = 4;
    float rotationSpeed = 10;  // radians per second
    static inline Ref<HelicopterManager> _instance;
    bool reachedInArea = false;
    Vector3 targetRotation;  // not used

    static void reflect(Reflector<HelicopterManager>& r);

private:
    void awake() override;
    void update() override;
    std::vector<Ref<Transform>>& waypointsOf(int k);
    Ref<GameObject>& firingPositionOf(int k);
    // Element `index` of area k's list; null when it is missing or out of range.
    Ref<Transform> waypointAt(int k, int index);
    void flyTowards(Vector3 goal);
    void passWaypoint();
    void arriveInArea(int j);
    void showEnemiesOf(int j);
    void raiseLevelArea();
    void glideIntoFiringPosition(int j);
};

}  // namespace vt
