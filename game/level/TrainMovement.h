#pragma once
// TrainMovement: the enemy weapons train of the train levels. It waits, then
// runs along its track carrying the player's vehicle, and keeps its own area
// scheme: when a train area's kills are met it stops, the vehicle glides to
// the next firing position, and the next enemy group opens a little later.

#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class TrainMovement : public Behaviour {
public:
    Ref<Transform> target;  // end of the track
    float speed = 0;
    float reachTime = 0;  // seconds before the train starts
    Ref<GameObject> Helicopter;  // the player's vehicle
    Ref<GameObject> jeep;        // shown from train area 2 on
    static inline int enemyCount = 0;  // train kills towards the current train area
    std::vector<int> allTargetList;              // kills required per train area
    std::vector<Ref<Transform>> allPositionsList;  // the vehicle's firing position per train area
    std::vector<Ref<GameObject>> allEnemies;     // enemy group per train area
    int currentArea = 1;
    float smoothPosition = 0;  // seconds of the glide to the next firing position
    float smoothRotation = 0;

    // Called by the kill sites after adding 1 to enemyCount.
    void CheckTargets();
    void StartTrain();         // delayed call: reachTime after the scene starts
    void OpenNextTrainArea();  // delayed call: smoothPosition - 3 s after an area is met

    static void reflect(Reflector<TrainMovement>& r);

private:
    void start() override;
    void update() override;
    bool areaTargetMet() const;
    void glideToFiringPosition();
    void glideToSeat(float moveSeconds, float turnSeconds);
    bool carrying() const;
    void showJeep();

    // Which way the train last ran, so it can back away from the end of the
    // track where there is no direction left to the target.
    Vector3 heading_;
    // The seat of the glide under way and when its move and turn end (game
    // time), so a train that sets off during the glide can finish it riding.
    Ref<Transform> seat_;
    double moveEnds_ = 0, turnEnds_ = 0;
};

}  // namespace vt
