#pragma once
// Everything game code needs from the screen-space UI, in one include.
//
//   Canvas         a screen-sized root, laid out in reference pixels
//   RectTransform  an element's rect relative to its parent's
//   Image, Text    what is drawn (Graphic: colour, raycast target, cross-fades)
//   CanvasGroup    alpha and interaction for a whole branch
//   Button         on-click operations; PointerTrigger: held presses (down/up)
//   ScrollStrip    a row of content dragged sideways
//   GuiTexture     screen-space bars at a viewport position with a pixel inset
//   Gui            immediate drawing from onGui
//   UiSystem       the GUI pass: layout, hit-testing, the draw list

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Gui.h"
#include "platform/ui/GuiTexture.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollStrip.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiAction.h"
#include "platform/ui/UiSystem.h"
