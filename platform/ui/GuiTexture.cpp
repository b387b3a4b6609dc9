/*
 * Places a texture by adding its pixel inset to a viewport position, and keeps it registered with
 * the UI system between onEnable() and onDisable(). screenRect() and hitTest() both start from
 * screenRectBottomLeft(), so the two agree on where it is.
 */
#include "platform/ui/GuiTexture.h"

#include <algorithm>

#include "platform/core/Registry.h"
#include "platform/ui/UiCodecs.h"
#include "platform/ui/UiImpl.h"

namespace vt {

Rect GuiTexture::screenRectBottomLeft() const {
    const Engine& e = Engine::current();
    const Vector3 p = transform().position();
    // On a 1280 pixel wide screen, p.x = 0.5 with an inset x of -50 puts the left edge at 640 - 50
    // = 590.
    return {p.x * static_cast<float>(e.screenWidth()) + pixelInset.x,
            p.y * static_cast<float>(e.screenHeight()) + pixelInset.y, std::max(0.f, pixelInset.width),
            std::max(0.f, pixelInset.height)};
}

Rect GuiTexture::screenRect() const {
    return screenRectBottomLeft().flippedY(static_cast<float>(Engine::current().screenHeight()));
}

bool GuiTexture::hitTest(Vector2 point) const {
    const Rect r = screenRectBottomLeft();
    return !r.empty() && r.contains(point);
}

void GuiTexture::onEnable() { UiSystem::get().impl().addGuiTexture(*this); }

void GuiTexture::onDisable() { UiSystem::get().impl().removeGuiTexture(*this); }

void GuiTexture::reflect(Reflector<GuiTexture>& r) {
    r.field("texture", &GuiTexture::texture);
    r.field("color", &GuiTexture::color);
    r.field("pixelInset", &GuiTexture::pixelInset);
}

}  // namespace vt
