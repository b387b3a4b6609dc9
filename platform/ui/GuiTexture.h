#pragma once
// GuiTexture: a screen-space bar or picture drawn at its object's viewport
// position (the Transform's world x and y as 0..1 across the screen, as that
// engine generation placed them) offset by a pixel inset rectangle
// (x, y, width, height; pixels, y up). Floating health bars follow a target
// with Camera::worldToViewportPoint and shrink by narrowing the inset.
//
// The inset is stored exactly as set, negative width included, so callers
// read back what they wrote; it is drawn with width and height of at least
// 0. Transform scale is ignored. Bars draw before every canvas, in
// ascending z of their position. As an AlphaTarget its alpha is the
// colour's alpha.

#include <string>

#include "platform/core/AlphaTarget.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Rect.h"

namespace vt {

class GuiTexture final : public Behaviour, public AlphaTarget {
public:
    std::string texture;  // texture name; empty: a plain colour
    Color color = Color::white();
    Rect pixelInset;

    // Where it is drawn: pixels from the bottom-left, and GUI pixels from the top-left.
    Rect screenRectBottomLeft() const;
    Rect screenRect() const;
    bool hitTest(Vector2 bottomLeftPixels) const;

    float alpha() const override { return color.a; }
    void setAlpha(float a) override { color.a = a; }

    static void reflect(Reflector<GuiTexture>& r);

private:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace vt
