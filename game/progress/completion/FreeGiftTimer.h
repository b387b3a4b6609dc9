#pragma once
// FreeGiftTimer: the free-gift countdown that runs for the whole app run.
// Each time it runs out a gift waits (FreeGiftWon), and the next completion
// page offers it 2.5 s after it opens (at once-plus-2.5 s when it runs out
// on that page). The one object lives on from the first scene; a copy (the
// first scene opened again) removes itself, so the countdown never doubles.

#include <string>

#include "platform/core/Behaviour.h"

namespace vt {

class Text;
class LevelComplete;

class FreeGiftTimer : public Behaviour {
public:
    static inline bool FreeGiftWon = false;  // a gift is waiting

    float Minutes = 10;  // remaining time; after each gift it starts again at 10:00
    float Seconds = 0;
    // The remaining time, shown on the completion page; unset elsewhere.
    Ref<Text> TimerGui;
    // The object on the completion page that TimerGui is looked up on.
    std::string timerGuiPath = "PageCanvas/FreeGiftLine/Time";

    void ShowFreeGift();
    void ShowPopUp();
    void Tick();

    void onSceneLoaded(const std::string& sceneName) override;

    static void reflect(Reflector<FreeGiftTimer>& r);

private:
    void awake() override;
    void start() override;
    void showTime() const;

    static inline Ref<FreeGiftTimer> live_;  // the one timer of the run
    Ref<LevelComplete> page_;  // the page a pending ShowPopUp is for
};

}  // namespace vt
