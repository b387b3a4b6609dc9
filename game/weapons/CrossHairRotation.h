#pragma once
// CrossHairRotation: keeps a crosshair upright whatever its parents do, by
// dropping the roll of its world orientation every frame.

#include "platform/core/Behaviour.h"

namespace vt {

class CrossHairRotation : public Behaviour {
public:
    static void reflect(Reflector<CrossHairRotation>& r);

private:
    void update() override;
};

}  // namespace vt
