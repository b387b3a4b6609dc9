/*
 * Registers the UI's component types under the names that name lookups use.
 */
#include "platform/ui/UiModule.h"

#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GuiTexture.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollStrip.h"
#include "platform/ui/Text.h"

namespace vt {

// The "component" key of an action in a scene file must match one of the registered names, so
// changing a string here breaks the scenes that use it.
void registerUiModule() {
    Registry::add<Button>("Button");
    Registry::add<Canvas>("Canvas");
    Registry::add<CanvasGroup>("CanvasGroup");
    Registry::add<GuiTexture>("GuiTexture");
    Registry::add<Image>("Image");
    Registry::add<PointerTrigger>("PointerTrigger");
    Registry::add<RectTransform>("RectTransform");
    Registry::add<ScrollStrip>("ScrollStrip");
    Registry::add<Text>("Text");
}

}  // namespace vt
