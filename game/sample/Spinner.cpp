/*
 * Turns its object in proportion to frame time, so the speed does not depend on the frame rate,
 * and logs the heading.
 */
#include "game/sample/Spinner.h"

#include "platform/core/Core.h"

namespace vt {

// The repeat names its method by string, so the name must match the one in reflect.
void Spinner::start() { invokeRepeating("Report", 1.f, 1.f); }

void Spinner::update() { transform().rotate(axis, degreesPerSecond * Time::deltaTime()); }

void Spinner::Report() {
    Log::info("{} faces {:.0f} degrees at {:.1f} s", gameObject().name, transform().eulerAngles().y, Time::time());
}

void Spinner::reflect(Reflector<Spinner>& r) {
    r.field("degreesPerSecond", &Spinner::degreesPerSecond);
    r.field("axis", &Spinner::axis);
    r.op("Report", &Spinner::Report);
}

}  // namespace vt
