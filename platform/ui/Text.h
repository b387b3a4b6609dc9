#pragma once
// Text: a block of text in DejaVu Sans, laid out in its rect: wrapped at
// spaces to the rect's width (unless `wrap` is off), aligned horizontally
// per line and vertically as a block. Lines that do not fit the rect's
// height still draw (overflow). Sizes are reference pixels of the canvas.
//
// The metrics come from the real font even headless, so tests and the
// driver can ask how wide a text is.

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace vt {

class Text final : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool wrap = true;
    // A dark rim around each letter keeps a text readable on any backdrop
    // (bright lights, sky): the text drawn at `outlineWidth` reference pixels
    // around itself in this colour first. Alpha 0 (the default) draws none.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 2;
    // A button's label: drawn only while the Image on its parent object is
    // enabled, so a switched-off button leaves no caption behind.
    bool hideWithParentImage = false;

    // The layout for the rect's current width (reference pixels).
    const TextLayout& layout() const;
    std::vector<float> lineWidths() const;
    // The width the text needs without wrapping, and the height it needs
    // wrapped to the current width.
    float preferredWidth() const;
    float preferredHeight() const;

    static void reflect(Reflector<Text>& r);

private:
    friend struct UiSystemImpl;
    // Laid out again only when what it depends on changes.
    struct Cache {
        bool valid = false;
        std::string text;
        float size = 0, wrapWidth = 0, lineSpacing = 0;
        TextLayout layout;
    };
    const TextLayout& layoutFor(float wrapWidth) const;
    mutable Cache cache_;
};

}  // namespace vt
