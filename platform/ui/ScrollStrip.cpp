/*
 * Moves a content element sideways in three ways: following a finger, gliding freely on the speed
 * of a drag, or closing in on a target set by scrollTo. The content's own local x is the one
 * record of the position, and setX, which clamps, is the one place that writes it. A new press
 * cancels both glides, and scrollTo cancels the free one. While a drag lasts neither glide runs.
 */
#include "platform/ui/ScrollStrip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace vt {

namespace {

constexpr float kStopSpeed = 20;       // reference pixels per second: a glide below this has ended
constexpr float kVelocityKeep = 0.6f;  // smoothing of the drag's speed from frame to frame
constexpr float kSettleRate = 10;      // per second: how fast an arrow's glide closes in
constexpr float kSettled = 0.5f;       // reference pixels from the target counts as there

// The transform counts as being under itself, so a graphic on the strip's own object passes too.
bool isUnder(const Transform& t, const Transform& ancestor) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

}  // namespace

void ScrollStrip::reflect(Reflector<ScrollStrip>& r) {
    r.field("content", &ScrollStrip::content);
    r.field("minX", &ScrollStrip::minX);
    r.field("maxX", &ScrollStrip::maxX);
    r.field("dragThreshold", &ScrollStrip::dragThreshold);
    r.field("step", &ScrollStrip::step);
    r.field("deceleration", &ScrollStrip::deceleration);
    r.op("ScrollLeft", &ScrollStrip::ScrollLeft);
    r.op("ScrollRight", &ScrollStrip::ScrollRight);
    r.op("scrollTo", &ScrollStrip::scrollTo);
}

void ScrollStrip::start() {
    if (!content) Log::warn("ScrollStrip on '{}' has no content to move", gameObject().path());
    if (minX > maxX) {
        Log::warn("ScrollStrip on '{}': minX {} is above maxX {}; the limits are swapped", gameObject().path(), minX, maxX);
        std::swap(minX, maxX);
    }
    // A position from elsewhere (a stored one) is brought within the limits.
    setX(position());
}

float ScrollStrip::position() const { return content ? content->transform().localPosition().x : 0.f; }

// std::clamp needs its bounds in order, and the public limits may change after start() has sorted
// them.
float ScrollStrip::limited(float x) const { return std::clamp(x, std::min(minX, maxX), std::max(minX, maxX)); }

void ScrollStrip::setX(float x) {
    if (!content) return;
    Vector3 p = content->transform().localPosition();
    p.x = limited(x);
    content->transform().setLocalPosition(p);
}

// Counts from the pending target rather than the present position, so quick presses add up: from 0
// with a step of 600, two ScrollRight calls aim at -1200, if the limits allow it.
void ScrollStrip::ScrollLeft() { scrollTo((target_ ? targetX_ : position()) + step); }
void ScrollStrip::ScrollRight() { scrollTo((target_ ? targetX_ : position()) - step); }

void ScrollStrip::scrollTo(float x) {
    gliding_ = false;
    velocity_ = 0;
    target_ = true;
    targetX_ = limited(x);
}

void ScrollStrip::jumpTo(float x) {
    gliding_ = target_ = false;
    velocity_ = 0;
    setX(x);
}

void ScrollStrip::onDisable() {
    // A finger still down when the strip is enabled again is not picked up, since watching starts
    // with a Began touch.
    finger_ = -1;
    dragging_ = gliding_ = false;
    velocity_ = 0;
}

bool ScrollStrip::startsHere(Vector2 screenPoint) const {
    const RectTransform* area = getComponent<RectTransform>();
    if (!area || !area->containsScreenPoint(screenPoint)) return false;
    // Something drawn over the strip (a pop-up) keeps the press for itself.
    const UiHit hit = UiSystem::get().pick(screenPoint);
    return !hit.graphic || isUnder(hit.graphic->transform(), transform());
}

void ScrollStrip::update() {
    const float dt = Time::unscaledDeltaTime();
    // Touches come first, so a press stops a glide, and a release starts one, within the same
    // frame.
    watchTouches();
    if (!dragging_) glide(dt);
}

void ScrollStrip::watchTouches() {
    const auto& touches = Input::touches();
    if (finger_ >= 0 && std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == finger_; })) {
        finger_ = -1;  // the finger went away without ending (lost focus)
        dragging_ = false;
    }
    for (const Touch& touch : touches) {
        // One finger is watched at a time; others that land meanwhile are passed over.
        if (finger_ < 0 && touch.phase == TouchPhase::Began) {
            if (!startsHere(touch.position)) continue;
            finger_ = touch.fingerId;
            pressAt_ = touch.position;
            xAtPress_ = position();
            // Any motion stops at the press, even if it turns out to be a click.
            dragging_ = gliding_ = target_ = false;
            velocity_ = 0;
            continue;
        }
        if (touch.fingerId != finger_) continue;
        const float travelled = touch.position.x - pressAt_.x;
        // Once begun, the drag goes on even if the finger returns to within the threshold.
        if (!dragging_ && std::abs(travelled) >= dragThreshold) {
            dragging_ = true;
            UiSystem::get().releasePress(finger_);
        }
        if (dragging_) {
            const Canvas* canvas = content ? content->canvas() : nullptr;
            // Converts screen pixels to reference pixels: at scale factor 2, 30 pixels of travel
            // move the content by 15.
            const float perPixel = canvas && canvas->scaleFactor() > 0 ? 1.f / canvas->scaleFactor() : 1.f;
            const float before = position();
            // Measured from the press rather than added frame by frame, so clamping at a limit
            // causes no drift between finger and content.
            setX(xAtPress_ + travelled * perPixel);
            const float dt = Time::unscaledDeltaTime();
            // Uses the distance really moved, so pushing against a limit lets the speed fade. From
            // 100, a move of 10 in 0.02 s (500 per second) gives 0.6 × 100 + 0.4 × 500 = 260.
            if (dt > 0) velocity_ = kVelocityKeep * velocity_ + (1 - kVelocityKeep) * (position() - before) / dt;
        }
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            finger_ = -1;
            // Must read dragging_ before it is cleared; a mere click leaves it false and starts no
            // glide.
            gliding_ = dragging_ && std::abs(velocity_) >= kStopSpeed;
            dragging_ = false;
        }
    }
}

void ScrollStrip::glide(float dt) {
    if (target_) {
        const float x = position();
        // Covers a share of the remaining way that depends on elapsed time, not on frame count:
        // about 63% in 0.1 s. It would never quite arrive, hence the snap within kSettled.
        const float next = x + (targetX_ - x) * (1 - std::exp(-kSettleRate * dt));
        const bool there = std::abs(targetX_ - next) < kSettled;
        setX(there ? targetX_ : next);
        if (there) target_ = false;
        return;
    }
    if (!gliding_) return;
    const float before = position();
    setX(before + velocity_ * dt);
    // The power spreads the per-second share over the frame: with 0.1, a speed of 1000 is about
    // 316 after half a second. The clamp keeps the glide from speeding up or the power from
    // getting a negative base.
    velocity_ *= std::pow(std::clamp(deceleration, 0.f, 1.f), dt);
    // Against a limit, or slowed to a crawl, the glide is over.
    if (std::abs(velocity_) < kStopSpeed || position() == before) {
        gliding_ = false;
        velocity_ = 0;
    }
}

}  // namespace vt
