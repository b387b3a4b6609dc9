#pragma once
// Tween: animates an object's position, rotation, scale or fade, or any
// float, over time with a named ease, after an optional delay, once or in a
// loop. Tweens run in scaled time after routines (frame step 5), pause while
// their object is inactive, and end with it.
//
//   Tween::moveTo(camera, tweenArgs().position({0, 0, 5.75f}).time(6).local(true));
//   Tween::rotateTo(camera, tweenArgs().rotation({357, 205.46f, 0}).time(2).local(true));
//   Tween::moveFrom(popup, tweenArgs().y(1000).time(0.4f).ease("spring").local(true));
//   Tween::fadeTo(cover, 0, tweenArgs().time(0.5f).ease("linear"));
//   Tween::punchScale(button, {0.1f, 0.1f, 0.1f}, 1.f);
//
// Rules every tween follows:
// - "to" tweens start from the value the object has when the delay is over;
//   "from" tweens jump to the given value at once (even with a delay) and
//   animate back to the value the object had when the tween was made.
// - Only the axes a tween names are animated.
// - Rotations animate Euler angles and take the short way round per axis.
// - When a move, rotate, scale, punch or fade tween begins (its delay over),
//   it ends any running tween of the same kind on the same object; the ended
//   one runs no completion. Value tweens never end each other.
// - Scale and punch work on the local scale; moves and rotations in world
//   space unless local(true).

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/tween/TweenArgs.h"

namespace vt {

class Tween {
public:
    // position() and/or x/y/z; moveBy takes amount() (or position()).
    static void moveTo(GameObject& object, const TweenArgs& args);
    static void moveFrom(GameObject& object, const TweenArgs& args);
    static void moveBy(GameObject& object, const TweenArgs& args);
    // rotation() in Euler degrees and/or x/y/z; rotateBy takes amount() (or
    // rotation()) in degrees and turns the full amount, not the short way.
    static void rotateTo(GameObject& object, const TweenArgs& args);
    static void rotateFrom(GameObject& object, const TweenArgs& args);
    static void rotateBy(GameObject& object, const TweenArgs& args);
    // scale() and/or x/y/z, on the local scale.
    static void scaleTo(GameObject& object, const TweenArgs& args);
    static void scaleFrom(GameObject& object, const TweenArgs& args);
    // A decaying wobble of the local scale by up to `amount` that ends exactly
    // on the scale it started from. The args form takes amount() (or x/y/z),
    // time, delay and loop; its ease is ignored.
    static void punchScale(GameObject& object, Vector3 amount, float time);
    static void punchScale(GameObject& object, const TweenArgs& args);
    // Every AlphaTarget component on the object (and its children, active or
    // not, unless includeChildren(false)) from its own alpha to `alpha`.
    static void fadeTo(GameObject& object, float alpha, const TweenArgs& args = {});
    // Calls onUpdate with the eased value every frame, and with `to` at the
    // end. The tween belongs to `owner`: it pauses, stops and dies with it.
    static void valueTo(GameObject& owner, float from, float to, const TweenArgs& args,
                        std::function<void(float)> onUpdate);

    // Ends every tween of the object where it stands, without completions.
    static void stop(GameObject& object);
    // Tweens of the object that have not ended, delayed ones included.
    static int count(const GameObject& object);
    static bool isTweening(const GameObject& object) { return count(object) > 0; }
};

inline void stopTweens(GameObject& object) { Tween::stop(object); }

}  // namespace vt
