#pragma once
// UiSystem: the UI's work in the frame. In the GUI pass (frame step 7, once
// per frame, headless too) it lays out every canvas, hit-tests this frame's
// touches against what is drawn, runs the buttons and pointer triggers they
// reach, and leaves a draw list for the renderer. Alpha cross-fades step
// with the tweens (frame step 5).
//
// Hit-testing follows drawing order: what is drawn later (deeper or later in
// the hierarchy, on a canvas of higher sort order) is on top, and the top
// graphic under a finger takes it, whether or not anything above it in the
// hierarchy answers. Only graphics that are active, enabled, raycast
// targets, visible (alpha above 0, non-empty rect) and not under a canvas
// group that lets rays through take hits. From the hit graphic the event
// goes to the nearest Button or PointerTrigger on it or above it. A click is
// a press and a release of the same finger over the same button, which must
// be interactable at the release.
//
// Menus work without a pointer too: the virtual buttons "menu up", "menu
// down", "menu left" and "menu right" move a focus frame to the nearest
// clickable button that way, and "menu press" clicks it, through the same
// checks a click passes. Not while the pointer is captured (play).
//
// A renderer that draws the UI steps its gui() after this one (a later SystemSlot).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/DrawList.h"

namespace vt {

class Button;
class Graphic;
class PointerTrigger;
struct UiSystemImpl;

// What a press at a screen point reaches.
struct UiHit {
    Graphic* graphic = nullptr;     // the top graphic there, if any
    GameObject* handler = nullptr;  // the object of the Button or PointerTrigger it goes to
    Button* button = nullptr;
    PointerTrigger* trigger = nullptr;
};

// Whether a click on a button would land, and where.
struct UiClickCheck {
    bool ok = false;
    std::string why;   // when not
    Vector2 point;     // the button's centre, pixels from the bottom-left
};

class UiSystem final : public System {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Ui;
    static UiSystem& get();  // the running engine's

    UiSystem();
    ~UiSystem() override;

    // Complete after the GUI pass; layoutNow() rebuilds it without onGui drawing.
    const DrawList& drawList() const;
    // Lays out every canvas and rebuilds the draw list and hit areas now,
    // for code that probes the UI between frames.
    void layoutNow();
    // Off where nothing can show the UI (a headless run with no renderer):
    // layouts and hit areas are still worked out, every click lands as
    // before, but no draw list is built (it stays empty). On by default.
    void setDrawing(bool on);
    bool drawing() const;
    // At the last layout (laid out again if a graphic went away since).
    UiHit pick(Vector2 bottomLeftPixels);
    // Lays out, then checks that the button is active, interactable, on
    // screen and on top at its centre.
    UiClickCheck checkClickable(const Button& button);

    // A press that turned into something else (a drag of a scroll strip)
    // lets go: its pointer trigger's up runs now, and its release clicks
    // nothing. False when the finger holds no press.
    bool releasePress(int finger);

    // The button the menu focus is on (D-pad / arrow keys move it, A / Enter
    // press it), while its frame shows; null otherwise.
    Button* focusedButton() const;

    // The last button clicked and how many clicks there have been.
    Button* lastClicked() const;
    uint64_t clickCount() const;

    UiSystemImpl& impl() { return *impl_; }

private:
    void animate() override;
    void gui() override;
    void onDestroying(Component& c) override;
    std::unique_ptr<UiSystemImpl> impl_;
};

}  // namespace vt
