/*
 * Shapes the stick and merges it with the captured mouse into one drag per frame. Mouse motion is
 * already a distance, while the stick is a rate and is multiplied by dt. Settings that are not
 * finite fall back to fixed values, so they cannot reach the turret's angles.
 */
#include "game/weapons/LookInput.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"

namespace vt::look {


Vector2 shapeStick(Vector2 raw, float deadZone, float curve) {
    deadZone = std::clamp(std::isfinite(deadZone) ? deadZone : 0.15f, 0.f, 0.9f);
    curve = std::clamp(std::isfinite(curve) ? curve : 1.f, 0.2f, 5.f);
    // Radial: a stick pushed diagonally is not cut to an axis.
    const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    // Written as a negation so a NaN length also gives zero; it keeps the division by length below
    // from meeting 0.
    if (!(length > deadZone)) return Vector2::zero();
    // With a dead zone of 0.15, a length of 0.575 gives (0.575 - 0.15) / 0.85 = 0.5.
    const float travel = std::min(1.f, (length - deadZone) / (1 - deadZone));
    const float scale = std::pow(travel, curve) / length;
    return {std::clamp(raw.x * scale, -1.f, 1.f), std::clamp(raw.y * scale, -1.f, 1.f)};
}

Vector2 frameDrag(bool zoomed, float dt) {
    Vector2 drag;
    if (Input::pointerCaptured()) drag = Input::mouseMotion();
    const Vector2 stick = shapeStick({Input::padAxis("pad rightx"), Input::padAxis("pad righty")}, kPadDeadZone.get(),
                                     kPadCurve.get());
    const float speed = kPadSpeed.get();
    drag = drag + stick * ((std::isfinite(speed) ? std::max(0.f, speed) : 0.f) * dt);
    if (zoomed) {
        const float share = kZoomedSensitivity.get();
        drag = drag * (std::isfinite(share) ? std::clamp(share, 0.f, 4.f) : 0.5f);
    }
    if (kInvertY.get()) drag.y = -drag.y;
    return drag;
}

}  // namespace vt::look
