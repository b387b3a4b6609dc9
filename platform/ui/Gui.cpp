/*
 * Appends textures and laid-out text to the UI system's immediate list, so call order becomes draw
 * order.
 */
#include "platform/ui/Gui.h"

#include "platform/ui/UiImpl.h"

namespace vt {

void Gui::drawTexture(const Rect& rect, std::string_view texture, Color color) {
    DrawItem item;
    item.rect = rect;
    item.color = color;
    item.sprite = std::string(texture);
    UiSystem::get().impl().immediate.items.push_back(std::move(item));
}

void Gui::label(const Rect& rect, std::string_view text, float fontSize, Color color, TextAnchor alignment) {
    // The negated comparison also rejects a NaN size.
    if (text.empty() || !(fontSize > 0)) return;
    // A negative or NaN width is passed to the layout as 0.
    const TextLayout layout = layoutText(Font::standard(), text, fontSize, rect.width > 0 ? rect.width : 0.f);
    appendText(UiSystem::get().impl().immediate, layout, alignment, rect, {1.f, 1.f}, color, 0, {});
}

}  // namespace vt
