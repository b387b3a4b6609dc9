#pragma once
// Canvas: the root of a screen-space UI. It always covers the whole screen
// and is laid out in reference pixels: a design made for
// `referenceResolution` is scaled to the real screen by a factor between the
// width ratio and the height ratio, taken geometrically by
// `matchWidthOrHeight` (0: follow the width, 1: the height, 0.5: halfway),
// as that engine's canvas scaler did. Canvases draw in ascending
// `sortingOrder` (ties in hierarchy order); a canvas inside another canvas is
// laid out as a plain element of it.

#include "platform/core/Behaviour.h"

namespace vt {

class Canvas final : public Behaviour {
public:
    Vector2 referenceResolution{1280.f, 800.f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Screen pixels per reference pixel on the current screen.
    float scaleFactor() const;
    // The screen in reference pixels.
    Vector2 size() const;
    // True unless another canvas encloses this one.
    bool isRootCanvas() const;

    static float scaleFactorFor(Vector2 referenceResolution, float matchWidthOrHeight, float screenWidth,
                                float screenHeight);

    static void reflect(Reflector<Canvas>& r);

private:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace vt
