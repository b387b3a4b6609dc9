#pragma once
// ScrollStrip: a row of content that a finger (or the mouse, finger 0) drags
// sideways. It sits on the element that marks the strip's area and moves its
// `content` element's local x, kept within `minX`..`maxX` (reference pixels).
//
// A press that starts in the area, on nothing or on something inside the
// strip, is watched: while it travels less than `dragThreshold` screen pixels
// it stays a click for the button under it; beyond that it becomes a drag,
// and the button's press is let go, so lifting the finger clicks nothing.
// Let go, the strip glides on at the drag's speed and slows down. Arrow
// buttons can bind ScrollLeft and ScrollRight, which glide by `step`.
// The strip runs on unscaled time, so it scrolls on a paused page too.

#include "platform/core/Behaviour.h"

namespace vt {

class RectTransform;

class ScrollStrip final : public Behaviour {
public:
    Ref<RectTransform> content;
    float minX = 0;
    float maxX = 0;
    float dragThreshold = 12;  // screen pixels
    float step = 600;          // reference pixels per ScrollLeft/ScrollRight
    float deceleration = 0.1f; // share of the glide's speed left after one second

    // Show more of what lies to the left (the content moves right), or to the right.
    void ScrollLeft();
    void ScrollRight();
    // Glides to the content x (clamped to the limits).
    void scrollTo(float x);
    // Puts the content at x at once (clamped), ending any glide.
    void jumpTo(float x);
    float position() const;
    bool isDragging() const { return dragging_; }
    bool isMoving() const { return dragging_ || gliding_ || target_; }

    static void reflect(Reflector<ScrollStrip>& r);

private:
    void start() override;
    void update() override;
    void onDisable() override;
    void watchTouches();
    void glide(float dt);
    void setX(float x);
    float limited(float x) const;
    bool startsHere(Vector2 screenPoint) const;

    int finger_ = -1;  // the finger being watched, -1 none
    Vector2 pressAt_;
    float xAtPress_ = 0;
    bool dragging_ = false;
    float velocity_ = 0;  // reference pixels per second
    bool gliding_ = false;
    bool target_ = false;
    float targetX_ = 0;
};

}  // namespace vt
