/*
 * Turns the drag in mouseDirection into a smoothed, limited rotation. Each update adds the scaled
 * drag to the target angles rotationXtemp and rotationYtemp, moves rotationX and rotationY part of
 * the way there, clamps them, and applies them on top of the local rotation captured in start().
 * start() therefore has to run first; it also loads the stored sensitivity and makes delayMouse
 * usable as a divisor. update() reads mouseDirection without clearing it, so whoever writes it
 * must refresh it every frame or the turret keeps turning.
 */
#include "game/weapons/RotationController.h"

#include <cmath>

#include "game/progress/PrefKeys.h"
#include "platform/core/Core.h"
#include "platform/physics/Rigidbody.h"

namespace vt {

void RotationController::reflect(Reflector<RotationController>& r) {
    r.field("mouseDirection", &RotationController::mouseDirection);
    r.field("ObjectToRotate", &RotationController::ObjectToRotate);
    r.field("sensitivityXMult", &RotationController::sensitivityXMult);
    r.field("sensitivityYMult", &RotationController::sensitivityYMult);
    r.field("sensitivityX", &RotationController::sensitivityX);
    r.field("sensitivityY", &RotationController::sensitivityY);
    r.field("minimumX", &RotationController::minimumX);
    r.field("maximumX", &RotationController::maximumX);
    r.field("minimumY", &RotationController::minimumY);
    r.field("maximumY", &RotationController::maximumY);
    r.field("delayMouse", &RotationController::delayMouse);
    r.field("noiseX", &RotationController::noiseX);
    r.field("noiseY", &RotationController::noiseY);
    r.field("Noise", &RotationController::Noise);
    r.field("rotationX", &RotationController::rotationX);
    r.field("rotationY", &RotationController::rotationY);
    r.field("rotationXtemp", &RotationController::rotationXtemp);
    r.field("rotationYtemp", &RotationController::rotationYtemp);
    r.field("originalRotation", &RotationController::originalRotation);
    r.field("noisedeltaX", &RotationController::noisedeltaX);
    r.field("noisedeltaY", &RotationController::noisedeltaY);
    r.field("stunY", &RotationController::stunY);
    r.field("breathHolderValtarget", &RotationController::breathHolderValtarget);
    r.field("breathHolderVal", &RotationController::breathHolderVal);
    r.field("direction", &RotationController::direction);
    r.field("rotationDif", &RotationController::rotationDif);
    r.field("positionDif", &RotationController::positionDif);
    r.field("lastRotation", &RotationController::lastRotation);
    r.field("localCameraPositionTemp", &RotationController::localCameraPositionTemp);
    r.field("localCameraRotationTemp", &RotationController::localCameraRotationTemp);
    r.field("localCameraRotationOffset", &RotationController::localCameraRotationOffset);
    r.field("clamXMin", &RotationController::clamXMin);
    r.field("clamXMax", &RotationController::clamXMax);
    r.field("clamYMin", &RotationController::clamYMin);
    r.field("clamYMax", &RotationController::clamYMax);
    r.op("Aim", &RotationController::Aim);
    r.op("Stun", &RotationController::Stun);
    r.op("Holdbreath", &RotationController::Holdbreath);
    r.op("CameraForceRotation", &RotationController::CameraForceRotation);
}

// Matches the stored value exactly, without interpolation: 3 gives 1.2, while 1.5 gives nullopt
// and the caller keeps the sensitivity it had.
std::optional<float> RotationController::sensitivityForSetting(float stored) {
    struct Step {
        float stored, turret;
    };
    // 0 is also what an absent key reads as: a player who never chose gets 1.2.
    static constexpr Step kTable[] = {{0, 1.2f}, {0.1f, 0.3f}, {1, 0.5f}, {2, 0.7f},
                                      {3, 1.2f}, {4, 2},       {5, 3},    {6, 4}};
    for (const Step& s : kTable)
        if (stored == s.stored) return s.turret;
    return std::nullopt;
}

Transform& RotationController::turned() { return ObjectToRotate ? *ObjectToRotate : transform(); }

void RotationController::start() {
    // Keeps physics from turning the body as well and competing with the rotation that update()
    // sets.
    if (auto* body = getComponent<Rigidbody>()) body->freezeRotation = true;
    // Every later pose is built from this one, not from the previous frame's, so the angles are
    // offsets from the starting pose and rounding does not pile up in the transform.
    originalRotation = turned().localRotation();
    applySensitivitySetting();
    // Both lower yaw limits are replaced here, whatever values they held before start().
    minimumX = kYawFloor;
    clamXMin = kYawFloor;
    // The negated test catches NaN as well as zero and negative values.
    if (!(delayMouse > 0)) {
        // A zero or negative delay turns the smoothing into a division by zero.
        Log::error("RotationController on '{}': delayMouse {} must be above 0; using 3", gameObject().path(), delayMouse);
        delayMouse = 3;
    }
    if (clamYMin > minimumY || clamYMax < maximumY)
        Log::warn("RotationController on '{}': a pitch past clamYMin {} / clamYMax {} snaps to minimumY {} / maximumY {}",
                  gameObject().path(), clamYMin, clamYMax, minimumY, maximumY);
}

void RotationController::applySensitivitySetting() {
    const float stored = keys::sensitivity.get();
    if (const auto turret = sensitivityForSetting(stored)) {
        sensitivityX = *turret;
        sensitivityY = *turret;
        return;
    }
    Log::warn("stored \"sensitivity\" {} is not one of the settings; the turret keeps {} / {}", stored, sensitivityX,
              sensitivityY);
}

void RotationController::update() {
    const float dt = Time::deltaTime();
    // Loses a twentieth per frame, whatever the frame's length: 10 becomes 9.5, then 9.025.
    stunY = stunY * 19 / 20;

    if (Noise) {
        const float t = Time::time();
        const float rx = static_cast<float>(Random::range(-10, 10));
        const float ry = static_cast<float>(Random::range(-10, 10));
        // The offset drifts slowly toward a random target that swings with time, so the sway
        // wanders instead of jumping; turning Noise off drops it to 0 at once.
        noisedeltaX += dt * (noiseX * std::cos(t) * rx / 5 - noisedeltaX) / 100;
        noisedeltaY += dt * (noiseY * std::sin(t) * ry / 5 - noisedeltaY) / 100;
    } else {
        noisedeltaX = 0;
        noisedeltaY = 0;
    }

    // The drag is already this frame's movement and takes no dt; the noise is a rate and does.
    // breathHolderVal scales only the noise, so holding it near 0 steadies the aim without slowing
    // the drag.
    rotationXtemp += mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal * dt;
    rotationYtemp += mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal * dt;
    // With delayMouse 3 and time scale 1, a target of 9 is approached as 3, 5, 6.33. A time scale
    // of 0 stops the approach.
    rotationX += (rotationXtemp - rotationX) / delayMouse * Time::timeScale();
    rotationY += (rotationYtemp - rotationY) / delayMouse * Time::timeScale();

    clampYaw();
    rotationY = clampPitch(rotationY);
    // The target is limited too; otherwise a drag past the limit would pile up and have to be
    // unwound before the pitch came back.
    rotationYtemp = clampPitch(rotationYtemp);

    // Yaw comes first, so pitch tilts about the already turned sideways axis and adds no roll.
    // stunY is added after the clamp, so it can carry the view past the pitch limits while
    // rotationY stays within them.
    turned().setLocalRotation(originalRotation * Quaternion::angleAxis(rotationX, Vector3::up()) *
                              Quaternion::angleAxis(rotationY + stunY, Vector3::left()));

    // Closes a tenth of the gap per frame: from 1 toward 0 it goes 0.9, then 0.81.
    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10;
    localCameraRotationOffset = localCameraRotationOffset - localCameraRotationOffset / 10;
}

// Reaching a yaw limit also pulls the smoothing target back onto it, so a
// drag the other way turns back at once instead of first unwinding.
void RotationController::clampYaw() {
    if (rotationX >= clamXMax) {
        rotationX = clamXMax;
        rotationXtemp = clamXMax;
    }
    if (rotationX <= clamXMin) {
        rotationX = clamXMin;
        rotationXtemp = clamXMin;
    }
    rotationX = Mathf::clamp(rotationX, clamXMin, clamXMax);
    // Applied last, so minimumX and maximumX decide wherever they are tighter than the clamX pair.
    rotationX = Mathf::clamp(rotationX, minimumX, maximumX);
}

// Outside the clamY pair the pitch jumps to the limit instead of stopping where it is: with
// clamYMin -20 and minimumY -30, a pitch of -21 becomes -30. When the clamY pair lies at or beyond
// the limits, this is a plain clamp.
float RotationController::clampPitch(float pitch) const {
    if (pitch < clamYMin) return minimumY;
    if (pitch > clamYMax) return maximumY;
    return Mathf::clamp(pitch, minimumY, maximumY);
}

}  // namespace vt
