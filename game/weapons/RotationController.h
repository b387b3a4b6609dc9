#pragma once
// RotationController: the gun turret, which is the player's view. Each frame
// it turns by the aim input (InputControllerMobile's drag, or Aim() from
// other callers), smoothed by delayMouse and kept inside the yaw and pitch
// limits. The level switches it on and off (intro, pause, quit, level end);
// switched off, the view stays where it is.

#include <optional>

#include "game/level/PlayerControls.h"
#include "platform/core/Behaviour.h"

namespace vt {

class RotationController : public Behaviour, public SwipeAiming {
public:
    Vector2 mouseDirection;         // the aim input of this frame
    Ref<Transform> ObjectToRotate;  // unset: this object
    float sensitivityXMult = 1, sensitivityYMult = 1;
    float sensitivityX = 15, sensitivityY = 15;
    float minimumX = -360, maximumX = 360;  // minimumX is forced to kYawFloor at start
    float minimumY = -60, maximumY = 60;
    float delayMouse = 3;
    float noiseX = 0.1f, noiseY = 0.1f;
    bool Noise = false;
    float rotationX = 0, rotationY = 0;          // degrees: yaw, pitch (up positive)
    float rotationXtemp = 0, rotationYtemp = 0;  // where the smoothing is heading
    Quaternion originalRotation;                 // the rest orientation
    float noisedeltaX = 0, noisedeltaY = 0;
    float stunY = 0;  // kick, dies away
    float breathHolderValtarget = 1, breathHolderVal = 1;
    Vector3 direction;
    Quaternion rotationDif;
    Vector3 positionDif;
    Quaternion lastRotation;
    Vector3 localCameraPositionTemp;
    Quaternion localCameraRotationTemp;
    Vector3 localCameraRotationOffset;  // eased to zero; does not turn the view
    // Scene limits. clamXMin is forced to kYawFloor at start. A pitch below
    // clamYMin snaps to minimumY and one above clamYMax to maximumY.
    float clamXMin = -360, clamXMax = 360;
    float clamYMin = -60, clamYMax = 60;

    static constexpr float kYawFloor = -15;

    void Aim(Vector2 aimDirection) { mouseDirection = aimDirection; }
    void Stun(float value) { stunY = value; }
    void Holdbreath(float value) { breathHolderValtarget = value; }
    void CameraForceRotation(Vector3 offset) { localCameraRotationOffset = offset; }
    void switchControl(bool on) override { setEnabled(on); }

    // The turret sensitivity for the stored "sensitivity" setting; none for
    // values the settings page never writes (the scene's value stays).
    static std::optional<float> sensitivityForSetting(float stored);

    static void reflect(Reflector<RotationController>& r);

private:
    void start() override;
    void update() override;
    Transform& turned();
    void applySensitivitySetting();
    void clampYaw();
    float clampPitch(float pitch) const;
};

}  // namespace vt
