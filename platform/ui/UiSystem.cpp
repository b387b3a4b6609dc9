/*
 * Lays out the canvases, builds the draw list and the hit areas, and turns touches into clicks and
 * held presses. build() fills both lists in one walk, bottom first, and pick() searches the hit
 * areas from the end, so what is drawn last is hit first. gui() sets the order of a frame: build,
 * dispatch touches, move the focus, rebuild where handlers ran, then append the immediate drawing.
 * A press is kept from touch down to lift, which pairs a trigger's down with its up. Components
 * are held by raw pointer, so forget() has to run before one is destroyed.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GuiTexture.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImpl.h"

namespace vt {

// ---- the system -------------------------------------------------------------

UiSystem& UiSystem::get() { return Engine::current().system<UiSystem>(); }

UiSystem::UiSystem() : impl_(std::make_unique<UiSystemImpl>()) {}
// Defined here because deleting through the unique_ptr needs the complete UiSystemImpl, which the
// header does not have.
UiSystem::~UiSystem() = default;

const DrawList& UiSystem::drawList() const { return impl_->drawList; }

void UiSystem::layoutNow() { impl_->build(); }

// With drawing off a build still collects the hit areas, so touches and clicks go on working.
void UiSystem::setDrawing(bool on) {
    impl_->drawing = on;
    impl_->build();  // the list matches the switch at once
}

bool UiSystem::drawing() const { return impl_->drawing; }

// `p` has y running up from the bottom of the screen, while the hit areas have it running down: on
// a screen 1000 high, y 900 becomes 100.
UiHit UiSystem::pick(Vector2 p) {
    if (impl_->candidatesStale) impl_->build();
    return impl_->pick({p.x, static_cast<float>(Engine::current().screenHeight()) - p.y});
}

bool UiSystem::releasePress(int finger) { return impl_->release(finger); }

// The focus is remembered while it is hidden, but callers get null until it shows again.
Button* UiSystem::focusedButton() const { return impl_->focusShown ? impl_->focused.get() : nullptr; }

Button* UiSystem::lastClicked() const { return impl_->lastClicked.get(); }
uint64_t UiSystem::clickCount() const { return impl_->clicks; }

void UiSystem::animate() { impl_->stepFades(); }

void UiSystem::gui() {
    UiSystemImpl& ui = *impl_;
    ui.build();
    // What the handlers changed shows in this frame's drawing.
    if (ui.dispatch(Input::touches())) ui.build();
    if (ui.navigate()) ui.build();
    if (!ui.drawing) {
        // Dropped even though nothing is drawn; otherwise the calls of each frame would pile up
        // until drawing is switched on.
        ui.immediate.clear();
        return;
    }
    // Immediate items count their glyphs from the start of their own list. With 200 glyphs already
    // in the draw list, a first glyph of 5 becomes 205. The glyphs themselves are appended after
    // the loop, because the shift is the list's size before they join it.
    for (DrawItem item : ui.immediate.items) {
        if (item.kind == DrawKind::Text) item.firstGlyph += static_cast<uint32_t>(ui.drawList.glyphs.size());
        ui.drawList.items.push_back(std::move(item));
    }
    ui.drawList.glyphs.insert(ui.drawList.glyphs.end(), ui.immediate.glyphs.begin(), ui.immediate.glyphs.end());
    ui.immediate.clear();
}

void UiSystem::onDestroying(Component& c) { impl_->forget(c); }

// Goes through the conditions for a click in turn and reports the first that fails. The last ones
// use the same hit test as a real touch, at the centre of the button's rect.
UiClickCheck UiSystem::checkClickable(const Button& button) {
    UiClickCheck out;
    const GameObject& g = button.gameObject();
    const std::string path = "'" + g.path() + "'";
    if (!g.activeInHierarchy()) {
        out.why = path + " is not active";
        return out;
    }
    if (!button.isInteractable()) {
        out.why = path + " is not interactable";
        return out;
    }
    if (!rootCanvasAbove(g)) {
        out.why = path + " is not on a canvas";
        return out;
    }
    // Objects may have moved since the last build, and the hit test below reads the hit areas that
    // it left.
    impl_->build();
    const Rect r = frameOf(g).guiRect();
    const auto w = static_cast<float>(Engine::current().screenWidth());
    const auto h = static_cast<float>(Engine::current().screenHeight());
    const Vector2 centre = r.center();
    if (r.empty() || !Rect(0, 0, w, h).contains(centre)) {
        out.why = path + " is not on the screen";
        return out;
    }
    const UiHit hit = impl_->pick(centre);
    if (!hit.graphic) {
        out.why = "nothing at the centre of " + path + " takes clicks (it needs a raycast-target graphic)";
        return out;
    }
    // Compares the handler and not the graphic, since a label or icon below the button in the
    // hierarchy also passes its clicks up to it.
    if (hit.handler != &g) {
        out.why = path + " is covered by '" + hit.graphic->gameObject().path() + "'";
        return out;
    }
    out.ok = true;
    // Turned back to y up, the form UiSystem::pick takes.
    out.point = {centre.x, h - centre.y};
    return out;
}

// ---- registration -----------------------------------------------------------

void UiSystemImpl::addCanvas(Canvas& c) {
    // A canvas listed twice would be drawn twice and add its hit areas twice, so adding it again
    // does nothing.
    if (std::find(canvases.begin(), canvases.end(), &c) == canvases.end()) canvases.push_back(&c);
}
void UiSystemImpl::removeCanvas(Canvas& c) { std::erase(canvases, &c); }

void UiSystemImpl::addGuiTexture(GuiTexture& t) {
    if (std::find(guiTextures.begin(), guiTextures.end(), &t) == guiTextures.end()) guiTextures.push_back(&t);
}
void UiSystemImpl::removeGuiTexture(GuiTexture& t) { std::erase(guiTextures, &t); }

void UiSystemImpl::startFade(Graphic& g) {
    if (std::find(fading.begin(), fading.end(), &g) == fading.end()) fading.push_back(&g);
}

void UiSystemImpl::forget(Component& c) {
    std::erase_if(canvases, [&](Canvas* x) { return static_cast<Component*>(x) == &c; });
    std::erase_if(guiTextures, [&](GuiTexture* x) { return static_cast<Component*>(x) == &c; });
    std::erase_if(fading, [&](Graphic* x) { return static_cast<Component*>(x) == &c; });
    if (dynamic_cast<Graphic*>(&c)) {
        // The hit areas point at graphics; rebuilt when next asked for.
        candidates.clear();
        // The list is also emptied at once, because UiSystemImpl::pick reads it without looking at
        // this flag.
        candidatesStale = true;
    }
    // visit() takes an object's graphic and group from this cache, which may still point at `c`.
    if (auto* rt = c.gameObject().getComponent<RectTransform>()) rt->forgetAttached();
}

void UiSystemImpl::stepFades() {
    const int64_t frame = Time::frameCount();
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    // Returning true takes the graphic off the list: its fade was stopped, or stepFade reported
    // that no more steps are needed.
    std::erase_if(fading, [&](Graphic* g) {
        if (!g->fade_.running) return true;
        if (g->fade_.startFrame == frame) return false;  // the call made this frame's step
        return !g->stepFade(scaled, unscaled);
    });
}

// ---- layout and drawing -----------------------------------------------------

namespace {

// Sibling positions from the root: sorts objects in hierarchy order.
std::vector<size_t> hierarchyKey(const GameObject& g) {
    // An object with sibling index 1 under the root at position 2 gets {2, 1}. Vectors compare
    // element by element and a shorter prefix comes first, so a parent sorts before its children.
    std::vector<size_t> key;
    const Transform* t = &g.transform();
    for (; t->parent(); t = t->parent()) key.push_back(static_cast<size_t>(t->siblingIndex()));
    const auto& roots = Engine::current().rootObjects();
    key.push_back(static_cast<size_t>(std::find(roots.begin(), roots.end(), &t->gameObject()) - roots.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

// Such characters move the pen in the layout but put no glyph in the draw list.
bool isSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// RectTransform is final, so its registry entry identifies it exactly; this
// spares the layout a dynamic_cast per element and frame.
const RectTransform* rectTransformOf(const GameObject& g) {
    static const TypeInfo* const type = &Registry::ensure<RectTransform>();
    for (const auto& c : g.components())
        if (&c->type() == type) return static_cast<const RectTransform*>(c.get());
    return nullptr;
}

}  // namespace

void appendText(DrawList& out, const TextLayout& layout, TextAnchor alignment, const Rect& box, Vector2 pixels,
                Color color, float rotation, ObjectId source) {
    appendTextCopies(out, layout, alignment, &box, &color, 1, pixels, rotation, source);
}

void appendTextCopies(DrawList& out, const TextLayout& layout, TextAnchor alignment, const Rect* boxes,
                      const Color* colors, size_t copies, Vector2 pixels, float rotation, ObjectId source) {
    // Written as a negated test so that a NaN scale is turned away along with zero, which the
    // divisions below could not take.
    if (copies == 0 || layout.lines.empty() || !(pixels.x > 0 && pixels.y > 0)) return;
    // The boxes differ only in their corner, so each glyph's offset from it is
    // worked out once (outlined text is drawn nine times a frame).
    const Rect& first = boxes[0];
    // Alignment is worked out in layout units, so the box is brought into them: 300 pixels at 2
    // pixels per unit are 150 units. The offsets are scaled back to pixels below.
    const float boxW = first.width / pixels.x, boxH = first.height / pixels.y;
    const float top = alignedY(alignment, boxH, layout.height());
    // Keeps its memory from call to call, so it has to be cleared before each use.
    thread_local std::vector<DrawGlyph> offsets;
    offsets.clear();
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        const float left = alignedX(alignment, boxW, line.width);
        const float down = (top + layout.baseline(i)) * pixels.y;
        for (size_t k = line.first; k < line.first + line.count; ++k) {
            const LaidGlyph& g = layout.glyphs[k];
            if (!isSpace(g.codepoint)) offsets.push_back({g.codepoint, {(left + g.x) * pixels.x, down}});
        }
    }
    // A text of nothing but spaces adds no item.
    if (offsets.empty()) return;
    for (size_t c = 0; c < copies; ++c) {
        const Rect& box = boxes[c];
        DrawItem item;
        item.kind = DrawKind::Text;
        item.rect = box;
        item.color = colors[c];
        item.rotation = rotation;
        item.fontSize = layout.size * pixels.y;
        const size_t at = out.glyphs.size();
        item.firstGlyph = static_cast<uint32_t>(at);
        item.source = source;
        // Growing the list may move it in memory, so the write pointer is taken after the resize.
        out.glyphs.resize(at + offsets.size());
        DrawGlyph* to = out.glyphs.data() + at;
        for (const DrawGlyph& o : offsets) *to++ = {o.codepoint, {box.x + o.pen.x, box.y + o.pen.y}};
        item.glyphCount = static_cast<uint32_t>(offsets.size());
        out.items.push_back(std::move(item));
    }
}

void UiSystemImpl::build() {
    drawList.clear();
    candidates.clear();
    candidatesStale = false;
    // Added before the canvases, so these textures lie beneath them; they add no hit areas.
    if (drawing) buildGuiTextures();
    struct Root {
        Canvas* canvas;
        std::vector<size_t> key;
    };
    std::vector<Root> roots;
    // A canvas nested in another is left out here, because the walk from its root canvas reaches
    // it. Listing it as well would draw it twice.
    for (Canvas* c : canvases)
        if (c->isActiveAndEnabled() && rootCanvasOn(c->gameObject()) == c) roots.push_back({c, hierarchyKey(c->gameObject())});
    // The sorting order decides first and the place in the hierarchy breaks ties; later canvases
    // cover earlier ones. The keys are worked out beforehand, so the sort does not climb the
    // hierarchy for each comparison.
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.key < b.key;
    });
    for (const Root& r : roots) buildCanvas(*r.canvas);
    if (drawing) drawFocus();  // over every canvas, and in any rebuild between frames too
}

void UiSystemImpl::buildGuiTextures() {
    std::vector<GuiTexture*> order;
    for (GuiTexture* t : guiTextures)
        if (t->isActiveAndEnabled()) order.push_back(t);
    // Larger z is drawn later and so on top. Equal z keeps the order in which the textures were
    // added.
    std::stable_sort(order.begin(), order.end(),
                     [](GuiTexture* a, GuiTexture* b) { return a->transform().position().z < b->transform().position().z; });
    for (GuiTexture* t : order) {
        const Rect r = t->screenRect();
        if (r.empty()) continue;
        DrawItem item;
        item.rect = r;
        item.color = t->color;
        item.sprite = t->texture;
        item.source = t->id();
        drawList.items.push_back(std::move(item));
    }
}

void UiSystemImpl::buildCanvas(Canvas& canvas) {
    GameObject& g = canvas.gameObject();
    visit(g, rectTransformOf(g), rootFrame(&canvas), {});
}

// Handles the object before its children, so children are drawn over it. `groups` is passed by
// value: what a group changes reaches its own branch and not its siblings.
void UiSystemImpl::visit(GameObject& object, const RectTransform* rt, const LayoutFrame& frame, GroupState groups) {
    RectTransform::Attached lookedUp;
    // Without a RectTransform there is no cache of attached components, so they are looked up on
    // each visit.
    if (!rt) {
        Graphic* graphic = object.getComponent<Graphic>();
        lookedUp = {graphic, dynamic_cast<Image*>(graphic), dynamic_cast<Text*>(graphic), nullptr, nullptr,
                    object.getComponent<CanvasGroup>(), nullptr};
    }
    const RectTransform::Attached& here = rt ? rt->attached() : lookedUp;
    if (const CanvasGroup* group = here.group; group && group->isActiveAndEnabled()) {
        // The reset comes before the group's own values are applied. A group of alpha 0.5 under
        // another of 0.5 draws at 0.25, or at 0.5 when it ignores its parents.
        if (group->ignoreParentGroups) groups = {};
        groups.alpha *= group->alpha();
        groups.blocksRaycasts = groups.blocksRaycasts && group->blocksRaycasts;
    }
    if (Graphic* graphic = here.graphic; graphic && graphic->isActiveAndEnabled()) {
        const float alpha = groups.alpha * graphic->renderAlpha();
        const Rect gui = frame.guiRect();
        // An empty rect skips this graphic alone; the children are still visited, as they may have
        // a size of their own.
        if (!gui.empty()) {
            if (drawing && here.image) drawImage(*here.image, frame, gui, alpha);
            else if (drawing && here.text) drawText(*here.text, frame, gui, alpha);
            // A graphic faded to nothing takes no touches, so they reach what lies beneath it.
            // This does not depend on `drawing`.
            if (graphic->raycastTarget && groups.blocksRaycasts && graphic->color.a * alpha > 0)
                candidates.push_back({graphic, gui});
        }
    }
    for (Transform* child : object.transform().children()) {
        GameObject& c = child->gameObject();
        if (!c.activeInHierarchy()) continue;
        const RectTransform* childRect = rectTransformOf(c);
        visit(c, childRect, childFrame(frame, c, childRect), groups);
    }
}

void UiSystemImpl::drawImage(const Image& image, const LayoutFrame& frame, Rect r, float alpha) {
    const float fill = image.fillAmount();
    if (fill <= 0) return;
    DrawItem& item = drawList.items.emplace_back();
    item.color = image.color;
    item.color.a *= alpha;
    item.sprite = image.sprite;
    item.rotation = frame.rotation;
    item.pivot = frame.pivot;
    item.source = image.id();
    item.shape = image.shape;
    // Taken before a fill cuts `r`, so the shape is still that of the whole image.
    item.shapeRect = r;
    // Radius and thickness are reference pixels like the rect's size; under
    // an uneven scale the smaller factor keeps a radius within the shorter side.
    const float pixels = frame.pixelsPerUnit * std::min(std::abs(frame.scale.x), std::abs(frame.scale.y));
    const auto length = [&](float v) { return v > 0 ? v * pixels : 0.f; };  // NaN and negatives: none
    item.cornerRadius = length(image.cornerRadius);
    item.thickness = length(image.thickness);
    // A horizontal or vertical fill cuts the shape with a straight edge and
    // leaves the cut square: on a rounded health bar that edge is the level
    // mark, while a re-rounded part would read as a shorter full bar (and
    // the last few per cent as a round blob).
    if (fill < 1) {
        switch (image.fillMethod) {
            case FillMethod::Horizontal: {
                const float w = r.width * fill;
                // A rect 200 wide with fill 0.25 keeps 50 pixels. Origin 1 keeps the right end,
                // moving x by 150 and uv.x to 0.75 so that the picture is cut and not squeezed.
                if (image.fillOrigin == 1) {
                    r.x += r.width - w;
                    item.uv.x = 1 - fill;
                }
                r.width = w;
                item.uv.width = fill;
                break;
            }
            case FillMethod::Vertical: {
                // GUI y runs down: the bottom of the rect is its larger y.
                const float h = r.height * fill;
                // Origin 1 keeps the top part: the rect's y stays, and uv.y moves instead because
                // uv runs up while GUI y runs down. Otherwise the bottom part stays and the rect's
                // top edge moves down.
                if (image.fillOrigin == 1) {
                    item.uv.y = 1 - fill;
                } else {
                    r.y += r.height - h;
                }
                r.height = h;
                item.uv.height = fill;
                break;
            }
            // The rect and uv stay whole here; the item carries the fill, its start and its
            // direction for the drawing side to apply.
            case FillMethod::Radial360:
                item.radialFill = fill;
                item.radialOrigin = std::clamp(image.fillOrigin, 0, 3);
                item.radialClockwise = image.fillClockwise;
                break;
        }
    }
    item.rect = r;
}

void UiSystemImpl::drawText(const Text& text, const LayoutFrame& frame, const Rect& gui, float alpha) {
    if (text.text.empty()) return;
    // Hides the text just when the direct parent has an Image that is disabled. Without a parent
    // or an Image the text is drawn.
    if (text.hideWithParentImage) {
        const Transform* parent = text.transform().parent();
        const Image* button = parent ? parent->gameObject().getComponent<Image>() : nullptr;
        if (button && !button->enabled()) return;
    }
    const Vector2 pixels(frame.pixelsPerUnit * std::abs(frame.scale.x), frame.pixelsPerUnit * std::abs(frame.scale.y));
    // The width is the element's unscaled size, in the units of the layout, so scaling an element
    // does not change where its lines break. Zero means no wrapping.
    const float wrapWidth = text.wrap && frame.size.x > 0 ? frame.size.x : 0.f;
    Color color = text.color;
    color.a *= alpha;
    const TextLayout& layout = text.layoutFor(wrapWidth);
    // The outline is the text drawn eight times around, under the text itself.
    Rect boxes[9];
    Color colors[9];
    size_t n = 0;
    if (text.outlineColor.a > 0 && text.outlineWidth > 0) {
        Color rim = text.outlineColor;
        rim.a *= color.a;  // fades with the text, whichever alpha fades it
        const float w = text.outlineWidth;
        // The diagonals use 0.7 because a step of (0.7, 0.7) is about 0.99 long, which keeps the
        // rim nearly the same width all round.
        static constexpr float kAround[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}};
        for (const auto& d : kAround) {
            Rect shifted = gui;
            shifted.x += d[0] * w * pixels.x;
            shifted.y += d[1] * w * pixels.y;
            boxes[n] = shifted;
            colors[n++] = rim;
        }
    }
    // Put last, because the copies are drawn in array order and the text must cover its outline.
    boxes[n] = gui;
    colors[n++] = color;
    appendTextCopies(drawList, layout, text.alignment, boxes, colors, n, pixels, frame.rotation, text.id());
}

// ---- hits -------------------------------------------------------------------

UiHit UiSystemImpl::pick(Vector2 gui) const {
    UiHit hit;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (!it->gui.contains(gui)) continue;
        // The topmost graphic settles the hit. If nothing at or above it answers, the touch stops
        // there and does not fall through to graphics beneath.
        hit.graphic = it->graphic;
        break;
    }
    if (!hit.graphic) return hit;
    // The event goes to the nearest object at or above the graphic that answers it.
    for (Transform* t = &hit.graphic->transform(); t; t = t->parent()) {
        GameObject& g = t->gameObject();
        Button* button = g.getComponent<Button>();
        PointerTrigger* trigger = g.getComponent<PointerTrigger>();
        // A disabled button or trigger is passed over and the search goes on upwards. One that is
        // merely not interactable still takes the hit, so a press on it does not reach a handler
        // further up.
        if (button && !button->isActiveAndEnabled()) button = nullptr;
        if (trigger && !trigger->isActiveAndEnabled()) trigger = nullptr;
        if (button || trigger) {
            hit.handler = &g;
            hit.button = button;
            hit.trigger = trigger;
            break;
        }
    }
    return hit;
}

bool UiSystemImpl::release(int finger) {
    const auto held = std::find_if(presses.begin(), presses.end(), [&](const Press& p) { return p.finger == finger; });
    if (held == presses.end()) return false;
    // Copied and erased before the up runs, since the handler may change `presses` and a second
    // release of the finger must find nothing.
    const Press gone = *held;
    presses.erase(held);
    if (PointerTrigger* t = gone.trigger.get()) t->fireUp();
    return true;
}

bool UiSystemImpl::dispatch(const std::vector<Touch>& touches) {
    const auto h = static_cast<float>(Engine::current().screenHeight());
    const uint64_t before = clicks;
    bool ran = false;
    // A finger that went away without ending (input reset, lost focus) lets go.
    for (size_t i = 0; i < presses.size();) {
        const int finger = presses[i].finger;
        const bool present =
            std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == finger; });
        if (present) {
            ++i;
            continue;
        }
        const Press gone = presses[i];
        presses.erase(presses.begin() + static_cast<std::ptrdiff_t>(i));
        if (PointerTrigger* t = gone.trigger.get()) {
            t->fireUp();
            ran = true;
        }
    }
    for (const Touch& touch : touches) {
        if (ran) build();  // the last handler may have changed what is where
        const Vector2 gui(touch.position.x, h - touch.position.y);
        const auto held = std::find_if(presses.begin(), presses.end(), [&](const Press& p) { return p.finger == touch.fingerId; });
        if (touch.phase == TouchPhase::Began) {
            if (held != presses.end()) {  // a press we never saw end
                const Press old = *held;
                presses.erase(held);
                if (PointerTrigger* t = old.trigger.get()) {
                    t->fireUp();
                    ran = true;
                }
            }
            const UiHit hit = pick(gui);
            // A touch that lands on no handler leaves no press, so lifting it later over a button
            // does not click.
            if (!hit.handler) continue;
            Press p{touch.fingerId, Ref<GameObject>(hit.handler), {}};
            // When groups forbid interaction the trigger gets neither down nor up. The press is
            // still recorded, because a button on the same object is judged when the finger lifts.
            if (hit.trigger && CanvasGroup::allowsInteraction(*hit.handler)) p.trigger = Ref<PointerTrigger>(hit.trigger);
            // Recorded before the down runs, so a handler that releases this finger finds its
            // press.
            presses.push_back(p);
            if (PointerTrigger* t = p.trigger.get()) {
                t->fireDown();
                ran = true;
            }
        } else if ((touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) && held != presses.end()) {
            const Press p = *held;
            presses.erase(held);
            // Where the finger lifted is judged before the up handlers move anything.
            const UiHit hit = touch.phase == TouchPhase::Ended ? pick(gui) : UiHit{};
            if (PointerTrigger* t = p.trigger.get()) {
                t->fireUp();
                ran = true;
            }
            // A click needs the finger to lift over the handler it went down on; sliding off and
            // back again still counts. A cancelled touch has an empty hit, so its trigger's up
            // runs but no click follows.
            if (hit.button && hit.handler == p.handler.get() && hit.button->isInteractable()) {
                lastClicked = Ref<Button>(hit.button);
                ++clicks;
                hit.button->fireClick();
                ran = true;
            }
        }
    }
    return ran || clicks != before;
}

}  // namespace vt
