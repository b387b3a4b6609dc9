// Each stroke moves the finger by the distance that, once the drag's
// reference point has caught up with it, turns the turret by the angle still
// missing (a held finger's drag halves every frame, so a move of D pixels
// turns by 2 D pixels' worth). The turret is left to settle, the aim is
// measured again and the next stroke corrects what the camera's offset from
// the pivot and the moving vehicle changed. A finger that runs into the edge
// of the area lifts and starts again from the middle.

#include "app/AimStroker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/weapons/InputControllerMobile.h"
#include "game/weapons/RotationController.h"
#include "game/weapons/TouchScreenVal.h"
#include "platform/core/Camera.h"
#include "platform/input/Input.h"

namespace vt {

namespace {

constexpr float kReachedDegrees = 0.1f;
constexpr float kSettledPixels = 0.05f;    // drag reference this close to the finger
constexpr float kSettledDegrees = 0.01f;   // turret this close to where its smoothing heads
constexpr float kNothingLeftDegrees = 0.005f;
constexpr float kEdgeMargin = 2;           // pixels kept from the area's border
constexpr float kMinStrokeShare = 0.05f;   // less room than this: lift and start again in the middle

struct Angles {
    float yaw = 0, pitch = 0;
};

class AimStroker {
public:
    AimStroker(InputControllerMobile& input, RotationController& turret, const AimSettings& settings)
        : input_(&input), turret_(&turret), s_(settings) {}
    ~AimStroker() {
        // Whatever happened, the finger does not stay on the screen.
        if (down_) Input::injectTouch(s_.finger, TouchPhase::Ended, toScreen(finger_));
    }

    AimResult run() {
        const Rect room = fingerRoom();
        bool limited = false;
        float error = aimError();
        // The vehicle may still be moving: an aim that slips while the finger
        // lifts goes round again while the budget lasts.
        while ((error > kReachedDegrees || (s_.tracking && s_.tracking())) && budgetLeft() && !limited) {
            press(room.center());
            limited = strokeUntilOnTarget(room);
            release();
            error = aimError();
        }
        return {error <= kReachedDegrees, error, frames_, limited, abandoned_};
    }

private:
    bool budgetLeft() {
        if (frames_ >= s_.maxFrames) return false;
        if (s_.keepGoing && !s_.keepGoing()) abandoned_ = true;
        return !abandoned_;
    }

    // Strokes until the aim is well inside the tolerance; true when the
    // limits stop the turret first.
    bool strokeUntilOnTarget(const Rect& room) {
        bool limited = false;
        while (budgetLeft()) {
            alive();
            if (s_.tracking && s_.tracking()) {
                if (follow(limited, room)) return true;
                continue;
            }
            if (!settled()) {
                frame();
                continue;
            }
            if (aimError() <= kReachedDegrees / 2) return false;
            const Angles want = wanted(limited);
            const float dYaw = want.yaw - turret_->rotationX, dPitch = want.pitch - turret_->rotationY;
            if (std::fabs(dYaw) < kNothingLeftDegrees && std::fabs(dPitch) < kNothingLeftDegrees) {
                if (limited) return true;  // as far as the limits let it turn
                frame();                   // a kick or the vehicle still moving: wait for it
                continue;
            }
            stroke(dYaw, dPitch, room);
        }
        return false;
    }

    // One frame of following a moving target: the finger moves by what the
    // turn already under way (the drag still to come and the smoothing's
    // target) leaves missing. True when the limits stop the turret.
    bool follow(bool& limited, const Rect& room) {
        const Angles want = wanted(limited);
        const RotationController& t = *turret_;
        const TouchScreenVal& area = input_->touchAim;
        const Vector2 pending = area.controllerPositionNext - area.controllerPositionTemp;
        const float yaw = t.rotationXtemp + pending.x * perPixelX(), pitch = t.rotationYtemp - pending.y * perPixelY();
        const float dYaw = want.yaw - yaw, dPitch = want.pitch - pitch;
        if (limited && std::fabs(dYaw) < kNothingLeftDegrees && std::fabs(dPitch) < kNothingLeftDegrees &&
            std::fabs(t.rotationXtemp - t.rotationX) < kSettledDegrees && std::fabs(t.rotationYtemp - t.rotationY) < kSettledDegrees)
            return true;
        if (std::fabs(dYaw) < kNothingLeftDegrees && std::fabs(dPitch) < kNothingLeftDegrees) {
            frame();
            return false;
        }
        stroke(dYaw, dPitch, room);
        return false;
    }

    float perPixelX() const {
        const RotationController& t = *turret_;
        return 2 * input_->TouchSensMult * t.sensitivityX * t.sensitivityXMult;
    }
    float perPixelY() const {
        const RotationController& t = *turret_;
        return 2 * input_->TouchSensMult * t.sensitivityY * t.sensitivityYMult;
    }

    void frame() {
        s_.frame();
        ++frames_;
    }

    void alive() const {
        if (!input_ || !turret_) throw AimError("the scene changed while aiming, after " + std::to_string(frames_) + " frames");
        if (!turret_->isActiveAndEnabled())
            throw AimError("the aim was switched off while aiming, after " + std::to_string(frames_) + " frames");
    }

    static Vector2 toScreen(Vector2 gui) {
        return {gui.x, static_cast<float>(Engine::current().screenHeight()) - gui.y};
    }

    // The part of the aim area on the screen, in GUI pixels, a little inside its border.
    Rect fingerRoom() const {
        const Rect a = input_->touchAim.AreaTouch;
        const float W = static_cast<float>(Engine::current().screenWidth());
        const float H = static_cast<float>(Engine::current().screenHeight());
        const float x0 = std::max(a.xMin(), 0.f) + kEdgeMargin, x1 = std::min(a.xMax(), W) - kEdgeMargin;
        const float y0 = std::max(a.yMin(), 0.f) + kEdgeMargin, y1 = std::min(a.yMax(), H) - kEdgeMargin;
        if (!(x1 > x0 && y1 > y0)) throw AimError("the aim area is not on the screen");
        return {x0, y0, x1 - x0, y1 - y0};
    }

    void press(Vector2 at) {
        finger_ = at;
        Input::injectTouch(s_.finger, TouchPhase::Began, toScreen(at));
        down_ = true;
        frame();
    }
    void moveFinger(Vector2 to) {
        finger_ = to;
        Input::injectTouch(s_.finger, TouchPhase::Moved, toScreen(to));
        frame();
    }
    void release() {
        if (!down_) return;
        Input::injectTouch(s_.finger, TouchPhase::Ended, toScreen(finger_));
        down_ = false;
        frame();
    }

    bool settled() const {
        const TouchScreenVal& area = input_->touchAim;
        const RotationController& t = *turret_;
        return Vector2::distance(area.controllerPositionNext, area.controllerPositionTemp) < kSettledPixels &&
               input_->touchAim.IsPressed && t.mouseDirection.sqrMagnitude() < 1e-8f &&
               std::fabs(t.rotationXtemp - t.rotationX) < kSettledDegrees &&
               std::fabs(t.rotationYtemp - t.rotationY) < kSettledDegrees;
    }

    static Camera& camera() {
        Camera* cam = Camera::main();
        if (!cam) throw AimError("no main camera");
        return *cam;
    }

    float aimError() const {
        const Transform& view = camera().transform();
        return Vector3::angle(view.forward(), s_.target() - view.position());
    }

    // The turret angles that point the camera at the target from where it is
    // now, clamped into the limits (`limited` says whether they had to be).
    Angles wanted(bool& limited) const {
        const RotationController& t = *turret_;
        const Transform& turned = t.ObjectToRotate ? *t.ObjectToRotate : t.transform();
        const Quaternion rest = (turned.parent() ? turned.parent()->rotation() : Quaternion::identity()) * t.originalRotation;
        const Vector3 d = Quaternion::inverse(rest) * (s_.target() - camera().transform().position());
        Angles a{std::atan2(d.x, d.z) * Mathf::Rad2Deg, std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg};
        const float yawLo = std::max(t.clamXMin, t.minimumX), yawHi = std::min(t.clamXMax, t.maximumX);
        const float pitchLo = std::max(t.clamYMin, t.minimumY), pitchHi = std::min(t.clamYMax, t.maximumY);
        const Angles clamped{Mathf::clamp(a.yaw, yawLo, yawHi), Mathf::clamp(a.pitch, pitchLo, pitchHi)};
        limited = clamped.yaw != a.yaw || clamped.pitch != a.pitch;
        return clamped;
    }

    void stroke(float dYaw, float dPitch, const Rect& room) {
        const float px = perPixelX(), py = perPixelY();
        if (px == 0 || py == 0 || !std::isfinite(px) || !std::isfinite(py))
            throw AimError("the turret does not turn with a drag (a sensitivity or TouchSensMult is 0)");
        // GUI y runs down while the pitch goes up.
        const Vector2 move(dYaw / px, -dPitch / py);
        const float share = shareInside(finger_, move, room);
        if (share < kMinStrokeShare) {
            release();
            press(room.center());
            return;
        }
        moveFinger(finger_ + move * share);
    }

    // How much of `move` from `from` stays inside `room` (1 when all of it does).
    static float shareInside(Vector2 from, Vector2 move, const Rect& room) {
        float share = 1;
        const auto limit = [&](float start, float delta, float lo, float hi) {
            if (delta > 0) share = std::min(share, (hi - start) / delta);
            else if (delta < 0) share = std::min(share, (lo - start) / delta);
        };
        limit(from.x, move.x, room.xMin(), room.xMax());
        limit(from.y, move.y, room.yMin(), room.yMax());
        return std::max(share, 0.f);
    }

    Ref<InputControllerMobile> input_;
    Ref<RotationController> turret_;
    const AimSettings& s_;
    Vector2 finger_;
    bool down_ = false;
    bool abandoned_ = false;
    int64_t frames_ = 0;
};

}  // namespace

InputControllerMobile& aimingInput() {
    InputControllerMobile* input = findObjectOfType<InputControllerMobile>();
    if (!input) throw AimError("no aiming input (InputControllerMobile) in the running scene");
    RotationController* turret = input->RController.get();
    if (!turret) throw AimError("the aiming input on '" + input->gameObject().path() + "' has no RotationController");
    if (!turret->isActiveAndEnabled())
        throw AimError("the aim is switched off (a tutorial's intro, pause, a help page or the level's end)");
    if (Time::timeScale() <= 0) throw AimError("the time scale is 0: the turret does not turn");
    if (!Camera::main()) throw AimError("no main camera");
    return *input;
}

AimResult aimAt(InputControllerMobile& input, const AimSettings& settings) {
    RotationController* turret = input.RController.get();
    if (!turret) throw AimError("the aiming input has no RotationController");
    return AimStroker(input, *turret, settings).run();
}

}  // namespace vt
