#pragma once
// DestroyObjectInTime: removes its object `time` seconds (scaled) after it starts.

#include "platform/core/Behaviour.h"

namespace vt {

class DestroyObjectInTime : public Behaviour {
public:
    float time = 0;

    static void reflect(Reflector<DestroyObjectInTime>& r);

private:
    void start() override;
};

}  // namespace vt
