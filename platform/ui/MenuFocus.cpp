// The menu focus of UiSystem: pages driven by a gamepad's D-pad and A, or the
// arrow keys and Enter, with a frame round the button that has the focus.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImpl.h"

namespace vt {

namespace {

constexpr float kFrameThickness = 4;
const Color kFrameColor{1.f, 0.85f, 0.1f, 1.f};

struct Target {
    Button* button;
    Rect gui;
};

// Buttons a click would reach now: on top at their centre, interactable.
std::vector<Target> clickable(const UiSystemImpl& ui) {
    std::vector<Target> out;
    for (const auto& c : ui.candidates) {
        const UiHit hit = ui.pick(c.gui.center());
        if (!hit.button || !hit.button->isInteractable()) continue;
        if (std::any_of(out.begin(), out.end(), [&](const Target& t) { return t.button == hit.button; })) continue;
        const Rect r = frameOf(hit.button->gameObject()).guiRect();
        if (r.empty() || ui.pick(r.center()).button != hit.button) continue;
        out.push_back({hit.button, r});
    }
    return out;
}

// The nearest button whose centre lies that way, within 45 degrees of it
// (GUI y grows down); nearer and more in line wins.
Button* nearestToward(const std::vector<Target>& targets, const Rect& from, Vector2 way) {
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    const Vector2 origin = from.center();
    for (const Target& t : targets) {
        const Vector2 d = t.gui.center() - origin;
        const float along = d.x * way.x + d.y * way.y;
        const float across = std::fabs(d.x * way.y - d.y * way.x);
        if (along <= 1 || across > along) continue;
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = t.button;
        }
    }
    return best;
}

// Where focus starts: the first button in reading order.
Button* firstInReadingOrder(const std::vector<Target>& targets) {
    const Target* first = nullptr;
    for (const Target& t : targets)
        if (!first || t.gui.y + 1 < first->gui.y || (std::fabs(t.gui.y - first->gui.y) <= 1 && t.gui.x < first->gui.x))
            first = &t;
    return first ? first->button : nullptr;
}

}  // namespace

bool UiSystemImpl::navigate() {
    const Ref<Button> before = focused;
    const bool shownBefore = focusShown;
    const bool clicked = stepFocus();
    // The draw list is rebuilt when the frame moved, came or went.
    return clicked || focused.get() != before.get() || focusShown != shownBefore;
}

bool UiSystemImpl::stepFocus() {
    if (!Input::touches().empty()) focusShown = false;  // a finger or the mouse took over
    if (Input::pointerCaptured()) {
        focusShown = false;
        return false;
    }
    struct Way {
        const char* button;
        Vector2 way;
    };
    static constexpr Way kWays[] = {{"menu up", {0, -1}}, {"menu down", {0, 1}}, {"menu left", {-1, 0}}, {"menu right", {1, 0}}};
    const Way* pressed = nullptr;
    for (const Way& w : kWays)
        if (Input::getKeyDown(w.button)) pressed = &w;
    const bool press = Input::getKeyDown("menu press");
    if (!pressed && !press) return false;

    const std::vector<Target> targets = clickable(*this);
    const auto current = std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.button == focused.get(); });
    if (current == targets.end()) {
        // No focus yet, or its button went away: the first press only shows where it starts.
        focused = Ref<Button>(firstInReadingOrder(targets));
        focusShown = focused.get() != nullptr;
        return false;
    }
    if (!focusShown) {
        focusShown = true;  // shown again where it was
        return false;
    }
    if (pressed) {
        if (Button* next = nearestToward(targets, current->gui, pressed->way)) focused = Ref<Button>(next);
        return false;
    }
    Button* target = current->button;
    lastClicked = Ref<Button>(target);
    ++clicks;
    target->fireClick();
    return true;
}

void UiSystemImpl::drawFocus() {
    Button* b = focused.get();
    if (!focusShown || !b || !b->isInteractable()) return;
    const Rect r = frameOf(b->gameObject()).guiRect();
    if (r.empty()) return;
    const float t = kFrameThickness;
    const Rect sides[] = {{r.x - t, r.y - t, r.width + 2 * t, t},
                          {r.x - t, r.yMax(), r.width + 2 * t, t},
                          {r.x - t, r.y, t, r.height},
                          {r.xMax(), r.y, t, r.height}};
    for (const Rect& side : sides) {
        DrawItem item;
        item.rect = side;
        item.color = kFrameColor;
        item.source = b->id();
        drawList.items.push_back(item);
    }
}

}  // namespace vt
