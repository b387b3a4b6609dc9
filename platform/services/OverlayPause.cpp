/*
 * A static count of holds and one saved time scale decide when the clock stops and resumes.
 */
#include "platform/services/OverlayPause.h"

#include "platform/core/Time.h"

namespace vt {
namespace {

struct PauseState {
    int holds = 0;
    float savedScale = 1;
};

PauseState& pause() {
    static PauseState s;
    return s;
}

}  // namespace

void OverlayPause::hold() {
    PauseState& s = pause();
    // Saving on a nested hold would store the 0 set by the first.
    if (s.holds++ == 0) s.savedScale = Time::timeScale();
    Time::setTimeScale(0);
}

void OverlayPause::release() {
    PauseState& s = pause();
    if (s.holds == 0) return;
    if (--s.holds == 0) Time::setTimeScale(s.savedScale);
}

bool OverlayPause::held() { return pause().holds > 0; }

void OverlayPause::reset() { pause() = PauseState{}; }

}  // namespace vt
