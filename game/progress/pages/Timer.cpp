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
    showTime();
    // Scaled time: the clock stands still while the level is paused.
    invokeRepeating("Tick", 1, 1);
}

// The count is the whole seconds that have passed: a count one ahead of the
// text, as counting after writing would keep it, would cost a player who
// wins at 1:59 the star for finishing within the minute.
void Timer::Tick() {
    Seconds += 1;
    if (Seconds >= 60) {
        Seconds = 0;
        Minutes += 1;
    }
    showTime();
}

void Timer::showTime() {
    if (timerTxt) timerTxt->text = timeText(Minutes, Seconds);
}

void Timer::StopTimer() {
    Minutes = 0;
    Seconds = 0;
}

}  // namespace vt
