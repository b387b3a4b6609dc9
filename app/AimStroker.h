#pragma once
// AimStroker: turns the turret until the main camera looks at a world point,
// by dragging a finger over the aim area exactly as a player would. The
// finger goes through input injection, the aim area's drag reading and the
// turret's smoothing and limits; nothing is set directly. The driver's "aim"
// and the autopilot both aim through it; each says how a frame is run.

#include <cstdint>
#include <functional>
#include <stdexcept>

#include "platform/core/Core.h"

namespace vt {

class InputControllerMobile;
class RotationController;

// The aim cannot go on (the scene changed, the aim was switched off, the
// aim area is off the screen); the finger has been lifted.
class AimError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AimResult {
    bool reached = false;
    float errorDegrees = 0;
    int64_t frames = 0;
    bool limited = false;   // the turret's limits stopped it first
    bool abandoned = false; // keepGoing said stop
};

struct AimSettings {
    std::function<void()> frame;              // runs one frame
    std::function<Vector3()> target;          // where to look, asked again after every frame
    std::function<bool()> keepGoing;          // optional: false stops the aim early
    // Optional: true while the target moves. The finger then follows it
    // every frame (target() says where it will be once the turret has
    // turned) instead of stroking and waiting for the turret to settle,
    // and the aim goes on until the budget or keepGoing ends it.
    std::function<bool()> tracking;
    int64_t maxFrames = 600;
    int finger = 9;                           // a finger of its own: the mouse and other fingers stay free
};

// Finds the scene's aiming input and its turret; throws AimError with the
// reason when the aim cannot turn now.
InputControllerMobile& aimingInput();

AimResult aimAt(InputControllerMobile& input, const AimSettings& settings);

}  // namespace vt
