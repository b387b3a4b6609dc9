#pragma once
// ToastView: draws the newest toast near the bottom of the screen for a
// couple of seconds of real time (toasts come while the game is paused too).

#include "platform/core/Behaviour.h"

namespace vt {

class GameObject;
class Text;

class ToastView : public Behaviour {
public:
    Ref<Text> Label;
    Ref<GameObject> Panel;
    float showSeconds = 2;

    static void reflect(Reflector<ToastView>& r);

private:
    void update() override;

    uint64_t seen_ = 0;
    float left_ = 0;
};

}  // namespace vt
