#include "game/progress/pages/Timer.h"

#include <cmath>

#include "platform/core/Core.h"
#include "platform/ui/Text.h"

namespace vt {

void Timer::reflect(Reflector<Timer>& r) {
    r.field("timerTxt", &Timer::timerTxt);
    r.statics("Minutes", &Minutes);
    r.statics("Seconds", &Seconds);
    r.op("StopTimer", &Timer::StopTimer);
    r.op("Tick", &Timer::Tick);
}

std::string Timer::timeText(float minutes, float seconds) {
    const long m = std::lround(minutes);
    const long s = std::lround(seconds);
    return std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void Timer::start() {
    Minutes = 0;
    Seconds = 0;
    // Scaled time: the clock stands still while the level is paused.
    invokeRepeating("Tick", 0, 1);
}

void Timer::Tick() {
    // The text shows the count before this tick adds its second, so the
    // first one reads 0:00.
    if (timerTxt) timerTxt->text = timeText(Minutes, Seconds);
    Seconds += 1;
    if (Seconds >= 60) {
        Seconds = 0;
        Minutes += 1;
    }
}

void Timer::StopTimer() {
    Minutes = 0;
    Seconds = 0;
}

}  // namespace vt
