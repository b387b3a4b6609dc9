/*
 * Moves its object upwards each frame and logs where it starts and ends.
 */
#include "game/sample/Flare.h"

#include "platform/core/Core.h"

namespace vt {

void Flare::start() {
    const Vector3 p = transform().position();
    Log::info("flare up at ({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z);
}

// World space keeps a tilted flare rising straight; 3 units a second for 1.5 s make 4.5.
void Flare::update() { transform().translate(Vector3::up() * riseSpeed * Time::deltaTime(), Space::World); }

void Flare::onDestroy() { Log::info("flare out at height {:.1f}", transform().position().y); }

void Flare::reflect(Reflector<Flare>& r) { r.field("riseSpeed", &Flare::riseSpeed); }

}  // namespace vt
