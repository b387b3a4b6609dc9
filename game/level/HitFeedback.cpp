/*
 * Turns combat events into short HUD effects by way of countdowns. The static calls look up the
 * component on the level's HUD and set a timer, a kill also its text; update() runs the timers
 * down by the frame time and derives visibility, height and alpha from what is left. A new event
 * of the same kind therefore restarts its effect instead of queueing a second one. The enemy
 * counter has no timer: it is worked out afresh every frame.
 */
#include "game/level/HitFeedback.h"

#include <cmath>

#include "game/level/GameManager.h"
#include "game/level/HUD.h"
#include "game/level/TrainMovement.h"
#include "platform/core/Camera.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace vt {

void HitFeedback::reflect(Reflector<HitFeedback>& r) {
    r.field("hitMarker", &HitFeedback::hitMarker);
    r.field("popup", &HitFeedback::popup);
    r.field("edgeLeft", &HitFeedback::edgeLeft);
    r.field("edgeRight", &HitFeedback::edgeRight);
    r.field("edgeTop", &HitFeedback::edgeTop);
    r.field("edgeBottom", &HitFeedback::edgeBottom);
    r.field("enemiesLeft", &HitFeedback::enemiesLeft);
    r.field("markerSeconds", &HitFeedback::markerSeconds);
    r.field("popupSeconds", &HitFeedback::popupSeconds);
    r.field("popupRise", &HitFeedback::popupRise);
    r.field("edgeSeconds", &HitFeedback::edgeSeconds);
    r.field("edgeAlpha", &HitFeedback::edgeAlpha);
}

HitFeedback* HitFeedback::ofLevel() {
    HUD* hud = HUD::ofLevel();
    return hud ? hud->getComponent<HitFeedback>() : nullptr;
}

void HitFeedback::Hit() {
    if (HitFeedback* f = ofLevel()) f->markerLeft_ = f->markerSeconds;
}

void HitFeedback::Kill(int coins, bool headShot) {
    HitFeedback* f = ofLevel();
    if (!f || !f->popup) return;
    f->popup->text = headShot ? fmt::format("HEADSHOT +{}", coins) : fmt::format("+{}", coins);
    f->popupLeft_ = f->popupSeconds;
}

void HitFeedback::HurtFrom(Vector3 source) {
    HitFeedback* f = ofLevel();
    const Camera* view = Camera::main();
    if (!f || !view) return;
    // sideOf() yields 0 to 3, which fits the four timers. Rims on different sides run down
    // independently.
    f->edgeLeft_[sideOf(view->transform(), source)] = f->edgeSeconds;
}

int HitFeedback::sideOf(const Transform& view, Vector3 source) {
    // Only the direction across the view counts: a shot from behind on the
    // left still flashes the left rim.
    const Vector3 local = view.inverseTransformDirection(source - view.position());
    // The larger offset picks the rim and a tie goes to the sides: local (-3, 2) gives 0, (1, -4)
    // gives 3.
    if (std::abs(local.x) >= std::abs(local.y)) return local.x < 0 ? 0 : 1;
    return local.y > 0 ? 2 : 3;
}

int HitFeedback::enemiesLeftInArea(const TrainMovement* train) {
    if (train) {
        const int area = train->currentArea;
        if (area < 1 || area > static_cast<int>(train->allTargetList.size())) return -1;
        // Areas count from 1, the list from 0. With targets {5, 8}, area 2 and a count of 6, this
        // gives 8 - 6 = 2; a count past the target gives 0, so -1 keeps its own meaning.
        return std::max(0, train->allTargetList[static_cast<size_t>(area - 1)] - TrainMovement::enemyCount);
    }
    const GameManager* level = GameManager::_instance.get();
    if (!level || level->currentArea < 1 || level->currentArea > static_cast<int>(level->allTargetsList.size())) return -1;
    return std::max(0, level->allTargetsList[static_cast<size_t>(level->currentArea - 1)] - GameManager::EnemyCount);
}

void HitFeedback::start() {
    train_ = findObjectOfType<TrainMovement>();
    // The resting place is read once because update() writes an absolute position from it each
    // frame; building on the current position would make the popup drift.
    if (popup) popupHome_ = popup->rectTransform().anchoredPosition;
}

// The numbering must stay that of sideOf(), since the same number picks the timer in edgeLeft_.
Image* HitFeedback::edge(int side) const {
    switch (side) {
        case 0: return edgeLeft.get();
        case 1: return edgeRight.get();
        case 2: return edgeTop.get();
        default: return edgeBottom.get();
    }
}

void HitFeedback::update() {
    const float dt = Time::deltaTime();
    markerLeft_ = std::max(0.f, markerLeft_ - dt);
    if (hitMarker) hitMarker->setActive(markerLeft_ > 0);

    popupLeft_ = std::max(0.f, popupLeft_ - dt);
    if (popup) {
        const float t = popupSeconds > 0 ? 1 - popupLeft_ / popupSeconds : 1;  // 0 new .. 1 gone
        popup->setEnabled(popupLeft_ > 0);
        popup->rectTransform().anchoredPosition = popupHome_ + Vector2(0, popupRise * t);
        // Opaque for the first 60% of its life, then a linear fade. With 1 second in all and 0.25
        // left, t is 0.75 and alpha 0.25 / 0.4 = 0.625.
        popup->color.a = t < 0.6f ? 1.f : (1 - t) / 0.4f;
    }

    for (int side = 0; side < 4; ++side) {
        edgeLeft_[side] = std::max(0.f, edgeLeft_[side] - dt);
        if (Image* rim = edge(side)) rim->color.a = edgeSeconds > 0 ? edgeAlpha * edgeLeft_[side] / edgeSeconds : 0;
    }

    if (enemiesLeft) {
        const int left = enemiesLeftInArea(train_.get());
        // Hides the counter both when the target is met (0) and outside an area (-1).
        enemiesLeft->setEnabled(left > 0);
        if (left > 0) enemiesLeft->text = fmt::format("ENEMIES LEFT {}", left);
    }
}

}  // namespace vt
