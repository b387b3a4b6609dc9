#pragma once
// EnemyHiding: a soldier that patrols like EnemyPatrol until the alert, then
// sprints to a firing spot and fires; after every shooting cycle it runs a
// path to its next cover position (up to three of its own) and fires again
// from there, round and round.

#include <vector>

#include "game/enemies/HitReaction.h"
#include "platform/core/Behaviour.h"

namespace vt {

class EnemyHiding : public Behaviour, public HitReaction {
public:
    Ref<Transform> Myself;   // carries the animation state machine; the own object when unset
    Ref<Transform> target1;  // left end of the patrol walk
    Ref<Transform> target2;  // right end
    Ref<Transform> runningTarget;  // first firing spot, sprinted to on the alert
    float speed = 0;               // walk speed; sprint and path speed are three times it
    float rotationSpeed = 0;
    float yRot = 0;        // firing heading at the first spot, local yaw in degrees
    float distance = 0;    // to the current destination
    bool isAlert = false;
    bool isReached = false;  // standing at a firing position
    int area = 1;            // cover area whose path is walked next
    int currentWayPoint = 0;
    Ref<Transform> targetWayPoint;
    std::vector<Ref<Transform>> wayPointList;  // area 1
    Ref<GameObject> area1TweenObj;             // pose taken at the end of the area-1 path
    std::vector<Ref<Transform>> wayPointListArea2;
    Ref<GameObject> area2TweenObj;
    std::vector<Ref<Transform>> wayPointListArea3;
    Ref<GameObject> area3TweenObj;
    int totalAreas = 0;
    bool isRunning = false;   // sprinting to runningTarget or turning there
    bool isChanging = false;  // walking to the next cover position
    bool isWalkingLeft = false;
    bool isWalkingRight = false;
    float shootStartTime = 2.5f;  // 2.5 from start and after every hit

    void HurtAndShootAgain() override;

    static void reflect(Reflector<EnemyHiding>& r);

private:
    void start() override;
    void update() override;

    void patrol();
    // One walking step towards `end`; true once standing exactly on it.
    bool walkTowards(const Transform& end);
    void takeAlert();
    void sprint();
    void arriveAtFiringSpot();
    bool facesFiringHeading() const;
    void changeCover();
    std::vector<Ref<Transform>>& pathOf(int coverArea);
    Ref<GameObject>& markerOf(int coverArea);
    void stepAlongPath(const std::vector<Ref<Transform>>& path);
    void endPath();
    void fire(std::string_view triggerName);
    void trigger(std::string_view name);
    void restartShooting();

    Routine IdleRight();
    Routine IdleLeft();
    Routine StartShooting();
    Routine halfBurst();
};

}  // namespace vt
