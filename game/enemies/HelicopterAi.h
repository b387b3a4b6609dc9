#pragma once
// HelicopterAi: the enemy helicopter's behaviour. For now only what the
// helicopter's blow-up reaches: the live flag, and the behaviour itself,
// which the blow-up switches off. The approach, hover and attack cycle come
// with the enemy vehicles.

#include "platform/core/Core.h"

namespace vt {

class HelicopterAi : public Behaviour {
public:
    bool isActive = true;  // true until the helicopter blows up

    static void reflect(Reflector<HelicopterAi>& r);

private:
    void start() override;
};

}  // namespace vt
