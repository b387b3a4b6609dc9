#pragma once
// DontDestroy: keeps its object through every later scene load.

#include "platform/core/Behaviour.h"

namespace vt {

class DontDestroy : public Behaviour {
public:
    static void reflect(Reflector<DontDestroy>& r);

private:
    void awake() override;
};

}  // namespace vt
