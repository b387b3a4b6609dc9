/*
 * Rescales the pixel rectangles of the GuiTextures found under this object from the reference size
 * to the actual screen. Horizontal and vertical factors are separate, so the bars stretch when the
 * screen's proportions differ from the reference.
 */
#include "game/shell/ScreenResolution.h"

#include "platform/core/Core.h"
#include "platform/ui/GuiTexture.h"
#include "platform/ui/UiCodecs.h"

namespace vt {

void ScreenResolution::reflect(Reflector<ScreenResolution>& r) {
    r.field("ScreenWidth", &ScreenResolution::ScreenWidth);
    r.field("ScreenHeight", &ScreenResolution::ScreenHeight);
    r.field("allTextures", &ScreenResolution::allTextures);
    r.field("DivideX", &ScreenResolution::DivideX);
    r.field("DivideY", &ScreenResolution::DivideY);
    r.field("DivideWidth", &ScreenResolution::DivideWidth);
    r.field("DivideHeight", &ScreenResolution::DivideHeight);
}

void ScreenResolution::start() {
    // Both sizes are divisors below, so zero must not get past this test.
    if (!(ScreenWidth > 0) || !(ScreenHeight > 0)) {
        Log::error("screen scaling on '{}': the reference size {}x{} is not a screen; the bars keep their size",
                   gameObject().path(), ScreenWidth, ScreenHeight);
        return;
    }
    const Engine& engine = Engine::current();
    // A screen 1920 wide over a reference of 1280 gives 1.5, so an inset at x 100 moves to 150.
    DivideX = DivideWidth = static_cast<float>(engine.screenWidth()) / ScreenWidth;
    DivideY = DivideHeight = static_cast<float>(engine.screenHeight()) / ScreenHeight;
    // Hidden bars too: they are drawn at the screen's scale once shown.
    allTextures.clear();
    for (GuiTexture* texture : getComponentsInChildren<GuiTexture>(true)) {
        allTextures.emplace_back(texture);
        Rect& inset = texture->pixelInset;
        // Overwrites the inset in place, so a second run would scale it again.
        inset = {inset.x * DivideX, inset.y * DivideY, inset.width * DivideWidth, inset.height * DivideHeight};
    }
}

}  // namespace vt
