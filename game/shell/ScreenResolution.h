#pragma once
// ScreenResolution: scales the screen-space bar textures on its object and
// below it, laid out for a ScreenWidth × ScreenHeight screen, to the actual
// screen: x and width by the width ratio, y and height by the height ratio.

#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class GuiTexture;

class ScreenResolution : public Behaviour {
public:
    float ScreenWidth = 1280;
    float ScreenHeight = 800;
    std::vector<Ref<GuiTexture>> allTextures;  // collected at start
    float DivideX = 1, DivideY = 1, DivideWidth = 1, DivideHeight = 1;

    static void reflect(Reflector<ScreenResolution>& r);

private:
    void start() override;
};

}  // namespace vt
