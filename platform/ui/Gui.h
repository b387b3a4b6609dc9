#pragma once
// Gui: immediate drawing from onGui(), for controls that draw themselves
// each GUI pass (touch areas and their knobs). What is drawn lands in this
// frame's draw list above every canvas, in call order. Rects are GUI pixels
// from the top-left.

#include <string_view>

#include "platform/math/Math.h"
#include "platform/ui/Font.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextLayout.h"

namespace vt {

class Gui {
public:
    static void drawTexture(const Rect& rect, std::string_view texture, Color color = Color::white());
    // `fontSize` in pixels; the text wraps to the rect's width.
    static void label(const Rect& rect, std::string_view text, float fontSize, Color color = Color::white(),
                      TextAnchor alignment = TextAnchor::UpperLeft);
};

}  // namespace vt
