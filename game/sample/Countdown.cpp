/*
 * Runs one routine from start: a count of one number a second, then flares at random points within
 * 2 units of the object, then a named call to Finish.
 */
#include "game/sample/Countdown.h"

#include "platform/core/Core.h"

namespace vt {

void Countdown::start() { startRoutine("Count"); }

Routine Countdown::count() {
    for (int i = from; i > 0; --i) {
        Log::info("countdown {}", i);
        co_await wait(1.f);
    }
    Log::info("lift-off");
    while (launched < flares) {
        const Vector3 at = transform().position() + Random::insideUnitSphere() * 2.f;
        GameObject& f = instantiate(flare, at, Quaternion::identity());
        // Each flare lives 1.5 s, so at an interval of 0.5 s about three burn at once.
        destroy(f, 1.5f);
        ++launched;
        co_await wait(interval);
    }
    // Longer than a flare's 1.5 s, so the last one is out before the closing message.
    invoke("Finish", 2.f);
}

void Countdown::Finish() { Log::info("sample finished: {} flares launched and burnt out", launched); }

void Countdown::reflect(Reflector<Countdown>& r) {
    r.field("from", &Countdown::from);
    r.field("flares", &Countdown::flares);
    r.field("interval", &Countdown::interval);
    r.field("flare", &Countdown::flare);
    r.field("launched", &Countdown::launched);
    r.op("Finish", &Countdown::Finish);
    r.routine("Count", &Countdown::count);
}

}  // namespace vt
