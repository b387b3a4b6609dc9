#pragma once
// VictoryAnimations: the victory overlay. When it is first shown the two
// bars slide in from the sides and the title shrinks in.

#include "platform/core/Behaviour.h"

namespace vt {

class VictoryAnimations : public Behaviour {
public:
    Ref<GameObject> imageTop;
    Ref<GameObject> imageBottom;
    Ref<GameObject> victoryTitle;

    static void reflect(Reflector<VictoryAnimations>& r);

private:
    void start() override;
};

}  // namespace vt
