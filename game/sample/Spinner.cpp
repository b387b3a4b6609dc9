#include "game/sample/Spinner.h"

namespace vt {

void Spinner::start() { invokeRepeating("Report", 1.f, 1.f); }

void Spinner::update() { transform().rotate(axis, degreesPerSecond * Time::deltaTime()); }

void Spinner::Report() {
    Log::info("{} faces {:.0f} degrees at {:.1f} s", gameObject().name, transform().eulerAngles().y, Time::time());
}

}  // namespace vt
