#include "game/level/TrainMovement.h"

#include <algorithm>

#include "game/level/GameManager.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

namespace vt {

void TrainMovement::reflect(Reflector<TrainMovement>& r) {
    r.field("target", &TrainMovement::target);
    r.field("speed", &TrainMovement::speed);
    r.field("reachTime", &TrainMovement::reachTime);
    r.field("Helicopter", &TrainMovement::Helicopter);
    r.field("jeep", &TrainMovement::jeep);
    r.statics("enemyCount", &enemyCount);
    r.field("allTargetList", &TrainMovement::allTargetList);
    r.field("allPositionsList", &TrainMovement::allPositionsList);
    r.field("allEnemies", &TrainMovement::allEnemies);
    r.field("currentArea", &TrainMovement::currentArea);
    r.field("smoothPosition", &TrainMovement::smoothPosition);
    r.field("smoothRotation", &TrainMovement::smoothRotation);
    r.op("CheckTargets", &TrainMovement::CheckTargets);
    r.op("StartTrain", &TrainMovement::StartTrain);
    r.op("OpenNextTrainArea", &TrainMovement::OpenNextTrainArea);
}

void TrainMovement::start() {
    speed = 0;
    enemyCount = 0;
    currentArea = 1;
    invoke("StartTrain", reachTime);
}

void TrainMovement::StartTrain() {
    GameManager::sendAlert = true;
    speed = 10;
    if (!Helicopter) {
        Log::warn("train '{}' has no Helicopter to carry", gameObject().name);
        return;
    }
    Helicopter->transform().setParent(&transform(), true);  // rides along where it is
    Tween::stop(*Helicopter);
    // A glide to a seat that the start cut short goes on, now riding, for the rest of its time.
    const double now = Time::timeAsDouble();
    if (seat_ && now < std::max(moveEnds_, turnEnds_))
        glideToSeat(static_cast<float>(std::max(0.0, moveEnds_ - now)), static_cast<float>(std::max(0.0, turnEnds_ - now)));
}

// Runs at `speed` towards the end of the track; once there, the speed drops
// by 20, so a train that came at 10 backs away at 10.
void TrainMovement::update() {
    if (!target) return;
    Transform& self = transform();
    const Vector3 goal = target->position();
    const Vector3 here = self.position();
    if (here != goal) heading_ = (goal - here).normalized();
    const float step = speed * Time::deltaTime();
    // Standing on the end there is no direction to the target left to back away along.
    const bool backingOffTheEnd = step < 0 && here == goal;
    const Vector3 cameFrom = heading_ == Vector3::zero() ? self.forward() : heading_;
    self.setPosition(backingOffTheEnd ? here + cameFrom * step : Vector3::moveTowards(here, goal, step));
    if (self.position() == goal && speed > 0) speed -= 20;
}

void TrainMovement::CheckTargets() {
    const size_t index = static_cast<size_t>(currentArea - 1);
    if (index < allTargetList.size())
        Log::info("train area {}: target {}, count {}", currentArea, allTargetList[index], enemyCount);
    // One opening at a time: a second one during the glide would skip an area's enemies.
    const bool opening = isInvoking("OpenNextTrainArea");
    if (!opening && areaTargetMet() && currentArea < static_cast<int>(allEnemies.size())) {
        invoke("OpenNextTrainArea", smoothPosition - 3);
        setEnabled(false);  // the train stops while the vehicle glides
        glideToFiringPosition();
        Log::info("++++++++current area is  {}", currentArea);
        enemyCount = 0;
    }
    if (currentArea == 2) showJeep();
}

bool TrainMovement::areaTargetMet() const {
    const size_t index = static_cast<size_t>(currentArea - 1);
    if (currentArea < 1 || index >= allTargetList.size()) {
        Log::warn("train area {} has no target in allTargetList ({} listed); kill not checked", currentArea,
                  allTargetList.size());
        return false;
    }
    return enemyCount >= allTargetList[index];
}

void TrainMovement::glideToFiringPosition() {
    const size_t index = static_cast<size_t>(currentArea - 1);
    if (!Helicopter || index >= allPositionsList.size() || !allPositionsList[index]) {
        Log::warn("train area {}: no vehicle or firing position to glide to", currentArea);
        return;
    }
    seat_ = allPositionsList[index];
    const double now = Time::timeAsDouble();
    moveEnds_ = now + smoothPosition;
    turnEnds_ = now + smoothRotation;
    glideToSeat(smoothPosition, smoothRotation);
}

bool TrainMovement::carrying() const { return Helicopter && Helicopter->transform().parent() == &transform(); }

// The seat rides on the train, which moves on before the glide is over: a
// glide towards where the seat was would end beside it, or with enemies out
// of the turret's reach. Riding, the glide runs in the train's own frame and
// ends on the seat wherever the train is by then.
void TrainMovement::glideToSeat(float moveSeconds, float turnSeconds) {
    const Transform& seat = *seat_;
    if (carrying()) {
        const Vector3 onTrain = transform().inverseTransformPoint(seat.position());
        const Quaternion facing = Quaternion::inverse(transform().rotation()) * seat.rotation();
        Tween::moveTo(*Helicopter, tweenArgs().position(onTrain).time(moveSeconds).ease("linear").local(true));
        Tween::rotateTo(*Helicopter, tweenArgs().rotation(facing.eulerAngles()).time(turnSeconds).ease("linear").local(true));
        return;
    }
    // The train stands (it has not set off yet): the seat stays where it is until then.
    Tween::moveTo(*Helicopter, tweenArgs().position(seat.position()).time(moveSeconds).ease("linear"));
    Tween::rotateTo(*Helicopter, tweenArgs().rotation(seat.eulerAngles()).time(turnSeconds).ease("linear"));
}

void TrainMovement::showJeep() {
    if (jeep) jeep->setActive(true);
}

void TrainMovement::OpenNextTrainArea() {
    const size_t index = static_cast<size_t>(currentArea);
    if (currentArea >= 0 && index < allEnemies.size() && allEnemies[index]) allEnemies[index]->setActive(true);
    else Log::warn("train area {}: no enemy group in allEnemies to open", currentArea + 1);
    setEnabled(true);
    currentArea += 1;
    GameManager::sendAlert = true;
}

}  // namespace vt
