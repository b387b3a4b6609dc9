/*
 * Lays out a text on demand and answers questions about its size. layout() takes the wrapping
 * width from the rect, and layoutFor keeps the latest result until one of its inputs differs.
 * preferredWidth makes a separate unwrapped layout, so it leaves the cached one alone.
 */
#include "platform/ui/Text.h"

#include "platform/core/Registry.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"

namespace vt {

// The reference leads into the cache, so a later call with other inputs changes what it shows. The
// font is not compared because it is always the standard one.
const TextLayout& Text::layoutFor(float wrapWidth) const {
    const auto size = static_cast<float>(fontSize);
    Cache& c = cache_;
    if (!c.valid || c.size != size || c.wrapWidth != wrapWidth || c.lineSpacing != lineSpacing || c.text != text) {
        c.layout = layoutText(Font::standard(), text, size, wrapWidth, lineSpacing);
        c.text = text;
        c.size = size;
        c.wrapWidth = wrapWidth;
        c.lineSpacing = lineSpacing;
        c.valid = true;
    }
    return c.layout;
}

const TextLayout& Text::layout() const {
    // A rect of no width wraps nothing rather than putting every letter on its own line.
    const float width = wrap ? rectTransform().rect().width : 0.f;
    return layoutFor(width > 0 ? width : 0.f);
}

std::vector<float> Text::lineWidths() const {
    std::vector<float> out;
    for (const auto& line : layout().lines) out.push_back(line.width);
    return out;
}

float Text::preferredWidth() const {
    // A wrap width of 0 turns wrapping off, so the widest line is set by the text's own newlines.
    return layoutText(Font::standard(), text, static_cast<float>(fontSize), 0, lineSpacing).width();
}

float Text::preferredHeight() const { return layout().height(); }

void Text::reflect(Reflector<Text>& r) {
    r.base<Graphic>();
    r.field("text", &Text::text);
    r.field("fontSize", &Text::fontSize);
    r.field("alignment", &Text::alignment);
    r.field("lineSpacing", &Text::lineSpacing);
    r.field("wrap", &Text::wrap);
    r.field("outlineColor", &Text::outlineColor);
    r.field("outlineWidth", &Text::outlineWidth);
    r.field("hideWithParentImage", &Text::hideWithParentImage);
}

}  // namespace vt
