#pragma once
// Timer: the level clock. Runs from the level scene's start, one tick a
// second, and keeps its count in statics so that the completion page can
// read the final time after the level scene is gone.

#include <string>

#include "platform/core/Behaviour.h"

namespace vt {

class Text;

class Timer : public Behaviour {
public:
    // Whole numbers: the whole seconds since the level started, as minutes
    // and seconds; the text shows the same.
    static inline float Minutes = 0;
    static inline float Seconds = 0;
    Ref<Text> timerTxt;

    void StopTimer();
    void Tick();  // named: repeats every second

    // "0:07", "2:45": minutes, a colon, two-digit seconds.
    static std::string timeText(float minutes, float seconds);

    static void reflect(Reflector<Timer>& r);

private:
    void start() override;
    void showTime();
};

}  // namespace vt
