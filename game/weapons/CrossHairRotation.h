#pragma once
// CrossHairRotation: keeps a crosshair upright whatever its parents do, by
// dropping the roll of its world orientation every frame.

#include "platform/core/Core.h"

namespace vt {

class CrossHairRotation : public Behaviour {
public:
    static void reflect(Reflector<CrossHairRotation>&) {}

private:
    void update() override;
};

}  // namespace vt
