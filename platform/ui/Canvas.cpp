/*
 * Converts between the real screen and the canvas's reference pixels, and keeps the canvas
 * registered with the UI system between onEnable() and onDisable(). scaleFactor() and size() read
 * the engine's screen size on each call, so nothing cached here has to be refreshed when it
 * changes.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "platform/ui/UiImpl.h"

namespace vt {

float Canvas::scaleFactorFor(Vector2 reference, float match, float screenWidth, float screenHeight) {
    // Written as a negated test so that NaN fails it as well as zero and negative sizes, none of
    // which may reach the logarithms.
    if (!(reference.x > 0 && reference.y > 0 && screenWidth > 0 && screenHeight > 0)) return 1.f;
    // Interpolating the logarithms keeps a 2× wider and 2× shorter screen at
    // scale 1 when matching halfway, which a plain average would not.
    const float logW = std::log2(screenWidth / reference.x);
    const float logH = std::log2(screenHeight / reference.y);
    const float t = std::clamp(match, 0.f, 1.f);
    // With a reference of 1280 x 800, a 2560 x 800 screen and t = 0.5, logW is 1 and logH is 0, so
    // the scale is 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * t);
}

float Canvas::scaleFactor() const {
    const Engine& e = Engine::current();
    return scaleFactorFor(referenceResolution, matchWidthOrHeight, static_cast<float>(e.screenWidth()),
                          static_cast<float>(e.screenHeight()));
}

Vector2 Canvas::size() const {
    const Engine& e = Engine::current();
    const float s = scaleFactor();
    return {static_cast<float>(e.screenWidth()) / s, static_cast<float>(e.screenHeight()) / s};
}

bool Canvas::isRootCanvas() const { return rootCanvasOn(gameObject()) == this; }

void Canvas::onEnable() { UiSystem::get().impl().addCanvas(*this); }

void Canvas::onDisable() { UiSystem::get().impl().removeCanvas(*this); }

void Canvas::reflect(Reflector<Canvas>& r) {
    r.field("referenceResolution", &Canvas::referenceResolution);
    r.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    r.field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace vt
