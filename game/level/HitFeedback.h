#pragma once
// HitFeedback: what the HUD tells the gunner about the fight beyond the
// health bar. A marker flashes on the crosshair for every shot that lands
// on an enemy; a short text rises from it for a kill ("+100") or a head
// shot ("HEADSHOT +250"); the screen edge on the side an enemy shot came
// from flashes red; and a counter shows how many enemies the current area
// still needs. It sits on the HUD object; the weapons and enemies reach it
// through the static calls, which do nothing without a level HUD.

#include <string>

#include "platform/core/Behaviour.h"

namespace vt {

class Image;
class Text;
class TrainMovement;

class HitFeedback : public Behaviour {
public:
    Ref<GameObject> hitMarker;                         // shown for a moment on each hit
    Ref<Text> popup;                                   // rises and fades
    Ref<Image> edgeLeft, edgeRight, edgeTop, edgeBottom;  // red rims
    Ref<Text> enemiesLeft;                             // "ENEMIES LEFT 3"
    float markerSeconds = 0.15f;
    float popupSeconds = 1.0f;
    float popupRise = 60;          // reference pixels over its life
    float edgeSeconds = 0.6f;
    float edgeAlpha = 0.6f;

    // A shot landed on an enemy.
    static void Hit();
    // A kill worth `coins`; a head shot says so.
    static void Kill(int coins, bool headShot);
    // An enemy at `source` (world) hit the player.
    static void HurtFrom(Vector3 source);

    // The side of the view a world point lies on: 0 left, 1 right, 2 top, 3 bottom.
    static int sideOf(const Transform& view, Vector3 source);
    // Enemies the current area still needs (of the train's areas on a train
    // level), or -1 outside an area.
    static int enemiesLeftInArea(const TrainMovement* train);

    float markerLeft() const { return markerLeft_; }
    float popupLeft() const { return popupLeft_; }
    float edgeLeftSeconds(int side) const { return edgeLeft_[side]; }

    static void reflect(Reflector<HitFeedback>& r);

private:
    static HitFeedback* ofLevel();
    void start() override;
    void update() override;
    Image* edge(int side) const;

    float markerLeft_ = 0, popupLeft_ = 0;
    float edgeLeft_[4] = {0, 0, 0, 0};
    Vector2 popupHome_;
    Ref<TrainMovement> train_;  // looked up once: a train level counts its train's areas
};

}  // namespace vt
