#pragma once
// BarFillAnimation: fills its object's image from `fromValue` / 10 up to
// `toValue`, 0.015 of the bar per frame (a bar that counts up when a page
// opens).

#include "platform/core/Behaviour.h"

namespace vt {

class BarFillAnimation : public Behaviour {
public:
    float fromValue = 0;
    float toValue = 0;

    static void reflect(Reflector<BarFillAnimation>& r);

private:
    void update() override;
    bool warned_ = false;
};

}  // namespace vt
