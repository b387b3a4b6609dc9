/*
 * Works out where UI elements lie by going down the hierarchy, turning each parent's frame into
 * its child's. frameOf gathers the ancestors, starts with rootFrame at the topmost canvas and
 * applies childFrame level by level; the rect functions are different readings of the frame that
 * results. No layout is stored, so each call repeats the walk and sees the hierarchy as it stands.
 * What is cached is the set of neighbouring components in attached().
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImpl.h"

namespace vt {

// ---- frames -----------------------------------------------------------------

Rect LayoutFrame::canvasRect() const {
    // The origin is where the pivot lands, so the corner lies pivot × size back from it. With
    // origin 100, pivot 0.5, size 40 and scale -1, w is -40, x is 120 and x + w is 80: the rect
    // runs from 80 to 120.
    const float w = size.x * scale.x, h = size.y * scale.y;
    const float x = origin.x - pivot.x * w, y = origin.y - pivot.y * h;
    // A negative scale mirrors the rect; its extent stays the same.
    return {std::min(x, x + w), std::min(y, y + h), std::max(0.f, std::abs(w)), std::max(0.f, std::abs(h))};
}

Rect LayoutFrame::screenRectBottomLeft() const {
    const Rect r = canvasRect();
    return {r.x * pixelsPerUnit, r.y * pixelsPerUnit, r.width * pixelsPerUnit, r.height * pixelsPerUnit};
}

LayoutFrame rootFrame(const Canvas* canvas) {
    const Engine& e = Engine::current();
    const auto w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    LayoutFrame f;
    f.pixelsPerUnit = canvas ? canvas->scaleFactor() : 1.f;
    // A 1920×1080 screen at scale factor 2 gives a root of 960×540 units with its origin at (480,
    // 270). The factor is a divisor here and must not be zero.
    f.size = {w / f.pixelsPerUnit, h / f.pixelsPerUnit};
    f.origin = f.size * 0.5f;
    f.screenHeight = h;
    return f;
}

namespace {
float zRotation(const Transform& t) {
    const Quaternion q = t.localRotation();
    if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
    return q.eulerAngles().z;
}
}  // namespace

LayoutFrame childFrame(const LayoutFrame& parent, const GameObject& child, const RectTransform* rect) {
    const Transform& t = child.transform();
    const Vector3 local = t.localPosition();
    const Vector3 localScale = t.localScale();
    const Vector2 parentMin(-parent.pivot.x * parent.size.x, -parent.pivot.y * parent.size.y);
    // The copy carries over the screen values and, for an object without a RectTransform, the
    // parent's size and pivot too, so such an object spans its parent's whole rectangle.
    LayoutFrame f = parent;
    Vector2 pivotAt;
    if (rect) {
        // lo and hi are the anchor points measured from the parent's pivot. In a parent 200 wide
        // with pivot 0.5, anchors 0 and 1 give -100 and 100, and a sizeDelta of -20 makes the
        // child 180 wide. Equal anchors leave sizeDelta as the whole size.
        const Vector2 lo = parentMin + Vector2::scale(rect->anchorMin, parent.size);
        const Vector2 hi = parentMin + Vector2::scale(rect->anchorMax, parent.size);
        f.size = hi - lo + rect->sizeDelta;
        f.pivot = rect->pivot;
        pivotAt = lo + Vector2::scale(hi - lo, rect->pivot) + rect->anchoredPosition;
    } else {
        pivotAt = parentMin + Vector2::scale(parent.size, parent.pivot);  // stretched: pivot where the parent's is
    }
    pivotAt += Vector2(local.x, local.y);
    // The offset takes the parent's scale but not the child's own, which acts about the pivot and
    // so cannot move it. The parent's rotation does not turn the offset either; angles are just
    // summed below.
    f.origin = parent.origin + Vector2::scale(parent.scale, pivotAt);
    f.scale = Vector2::scale(parent.scale, {localScale.x, localScale.y});
    f.rotation = parent.rotation + zRotation(t);
    return f;
}

// Null for a nested canvas as well as for an object without one; rootCanvasAbove instead accepts
// an object anywhere below the root.
Canvas* rootCanvasOn(const GameObject& object) {
    Canvas* c = object.getComponent<Canvas>();
    if (!c) return nullptr;
    for (const Transform* p = object.transform().parent(); p; p = p->parent())
        if (p->gameObject().getComponent<Canvas>()) return nullptr;
    return c;
}

LayoutFrame frameOf(const GameObject& object) {
    // The chain from the object up; the topmost canvas on it is the root.
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    size_t rootAt = 0;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        // The walk goes on after a match, so a higher canvas replaces a lower one.
        if (const Canvas* c = t->gameObject().getComponent<Canvas>()) {
            canvas = c;
            rootAt = chain.size() - 1;
        }
    }
    LayoutFrame f = rootFrame(canvas);
    // The chain runs from the object upwards, so it is applied backwards. For label, panel, canvas
    // rootAt is 2 and the loop handles panel, then label; the canvas's own object is skipped
    // because rootFrame stands for it. Without a canvas the topmost object is laid out as well.
    for (size_t i = canvas ? rootAt : chain.size(); i-- > 0;)
        f = childFrame(f, *chain[i], chain[i]->getComponent<RectTransform>());
    return f;
}

// ---- the component ----------------------------------------------------------

Rect RectTransform::rect() const { return frameOf(gameObject()).localRect(); }

Rect RectTransform::screenRect() const { return frameOf(gameObject()).guiRect(); }

Rect RectTransform::screenRectBottomLeft() const { return frameOf(gameObject()).screenRectBottomLeft(); }

Canvas* rootCanvasAbove(const GameObject& object) {
    Canvas* found = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().getComponent<Canvas>()) found = c;
    return found;
}

Canvas* RectTransform::canvas() const { return rootCanvasAbove(gameObject()); }

RectTransform& RectTransform::require(GameObject& object) {
    if (auto* r = object.getComponent<RectTransform>()) return *r;
    return object.addComponent<RectTransform>();
}

const RectTransform::Attached& RectTransform::attached() const {
    const size_t count = gameObject().components().size();
    // The component count is the cache's key, so a change that leaves the count equal needs
    // forgetAttached() to be noticed.
    if (attachedFor_ != count) {
        const GameObject& g = gameObject();
        Graphic* graphic = g.getComponent<Graphic>();
        // Casting a null graphic gives null, so image and text need no check of their own.
        attached_ = {graphic,
                  dynamic_cast<Image*>(graphic),
                  dynamic_cast<Text*>(graphic),
                  g.getComponent<Button>(),
                  g.getComponent<PointerTrigger>(),
                  g.getComponent<CanvasGroup>(),
                  g.getComponent<Canvas>()};
        attachedFor_ = count;
    }
    return attached_;
}

void RectTransform::reflect(Reflector<RectTransform>& r) {
    r.field("anchorMin", &RectTransform::anchorMin);
    r.field("anchorMax", &RectTransform::anchorMax);
    r.field("pivot", &RectTransform::pivot);
    r.field("anchoredPosition", &RectTransform::anchoredPosition);
    r.field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace vt
