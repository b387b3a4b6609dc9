#pragma once
// RectTransform: the rectangle of a UI element, relative to its parent's
// rectangle, in the reference pixels of its canvas (y up, as that engine
// generation had it).
//
//   anchorMin, anchorMax  where the corners hang in the parent, 0..1 from its bottom-left
//   pivot                 the point of this rect that anchoredPosition places, 0..1
//   anchoredPosition      the pivot's offset from the anchor point
//   sizeDelta             size beyond the anchors' span (the whole size when both anchors are equal)
//
// The object's Transform also counts: its local position (x, y) adds to
// anchoredPosition and its local scale (x, y) scales the rect and its
// children about the pivot, so move and scale tweens work on UI elements.
// Rotation is passed on to the renderer only; hit-testing ignores it.
//
// Rects are laid out top-down from a root Canvas, which always covers the
// whole screen. An element outside any canvas lays out against the screen
// in plain pixels (and is not drawn).

#include "platform/core/Behaviour.h"
#include "platform/ui/Rect.h"

namespace vt {

class Button;
class Canvas;
class CanvasGroup;
class Graphic;
class Image;
class PointerTrigger;
class Text;
struct UiSystemImpl;

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.f, 100.f};

    // Laid out now from the current hierarchy and screen size.
    // In this rect's own space, pivot at the origin (reference pixels).
    Rect rect() const;
    // On the screen in GUI pixels, from the top-left.
    Rect screenRect() const;
    // On the screen in pixels from the bottom-left, the way touches arrive.
    Rect screenRectBottomLeft() const;
    bool containsScreenPoint(Vector2 bottomLeftPixels) const { return screenRectBottomLeft().contains(bottomLeftPixels); }

    // The root canvas this element is laid out in, if any.
    Canvas* canvas() const;

    // The object's RectTransform, added when it has none.
    static RectTransform& require(GameObject& object);

    static void reflect(Reflector<RectTransform>& r);

private:
    friend struct UiSystemImpl;

    // The UI components beside this one, found again whenever the object's
    // component list changes, so the GUI pass needs no lookups per frame.
    struct Attached {
        Graphic* graphic = nullptr;
        Image* image = nullptr;  // the graphic again, when it is one
        Text* text = nullptr;
        Button* button = nullptr;
        PointerTrigger* trigger = nullptr;
        CanvasGroup* group = nullptr;
        Canvas* canvas = nullptr;
    };
    const Attached& attached() const;
    void forgetAttached() { attachedFor_ = kStale; }

    static constexpr size_t kStale = static_cast<size_t>(-1);
    mutable Attached attached_;
    mutable size_t attachedFor_ = kStale;  // component count they were found for
};

}  // namespace vt
