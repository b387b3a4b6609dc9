#pragma once
// UI internals shared by the module's own source files. Not for game code.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Font.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"

namespace vt {

class Canvas;
class GuiTexture;
class Image;
class Text;

// Where one element sits: its pivot's position and the scale it is drawn
// at, both in its root canvas's reference pixels from the canvas's
// bottom-left, plus its own unscaled size.
struct LayoutFrame {
    Vector2 origin;
    Vector2 scale{1.f, 1.f};
    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};
    float rotation = 0;       // degrees, summed down the hierarchy
    float pixelsPerUnit = 1;  // the canvas's scale factor
    float screenHeight = 0;

    Rect canvasRect() const;  // reference pixels, y up
    Rect screenRectBottomLeft() const;
    Rect guiRect() const { return screenRectBottomLeft().flippedY(screenHeight); }
    Rect localRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
};

// The whole screen for a root canvas (null: plain pixels).
LayoutFrame rootFrame(const Canvas* canvas);
// A child laid out in its parent's frame; without a RectTransform a child
// stretches over its parent.
LayoutFrame childFrame(const LayoutFrame& parent, const GameObject& child, const RectTransform* rect);
// Laid out on demand, walking up to the root canvas.
LayoutFrame frameOf(const GameObject& object);
// The object's root canvas component when it is one.
Canvas* rootCanvasOn(const GameObject& object);
// The root canvas the object is laid out in, if any.
Canvas* rootCanvasAbove(const GameObject& object);

struct UiSystemImpl {
    struct Candidate {
        Graphic* graphic;
        Rect gui;
    };
    struct Press {
        int finger;
        Ref<GameObject> handler;
        Ref<PointerTrigger> trigger;  // whose down ran, so its up runs too
    };
    // What flows down the hierarchy from canvas groups.
    struct GroupState {
        float alpha = 1;
        bool blocksRaycasts = true;
    };

    std::vector<Canvas*> canvases;
    std::vector<GuiTexture*> guiTextures;
    std::vector<Graphic*> fading;
    std::vector<Press> presses;
    std::vector<Candidate> candidates;  // in drawing order, bottom first
    bool candidatesStale = false;       // a graphic in them went away
    DrawList drawList;
    bool drawing = true;  // build the draw list (see UiSystem::setDrawing)
    DrawList immediate;  // Gui calls since the last pass
    Ref<Button> lastClicked;
    uint64_t clicks = 0;
    struct StoredPicture {
        RgbaImage image;
        uint64_t generation = 0;
    };
    std::map<std::string, StoredPicture, std::less<>> pictures;  // see Pictures
    uint64_t nextPictureGeneration = 1;
    Ref<Button> focused;      // the menu focus, moved by the "menu ..." buttons
    bool focusShown = false;  // since a menu button moved it, until a finger lands

    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    void addGuiTexture(GuiTexture& t);
    void removeGuiTexture(GuiTexture& t);
    void startFade(Graphic& g);
    void forget(Component& c);

    // Layout, draw list and hit areas, from scratch.
    void build();
    void stepFades();
    // Runs what this frame's touches reach; true if anything ran.
    bool dispatch(const std::vector<Touch>& touches);
    // The menu focus: moves it or presses the focused button; true if a click ran.
    bool navigate();  // true when the draw list needs building again
    bool stepFocus();
    // The focus frame on the draw list.
    void drawFocus();
    // Drops the finger's press (its trigger's up runs); false if it had none.
    bool release(int finger);
    UiHit pick(Vector2 gui) const;

private:
    void buildGuiTextures();
    void buildCanvas(Canvas& canvas);
    void visit(GameObject& object, const RectTransform* rect, const LayoutFrame& frame, GroupState groups);
    void drawImage(const Image& image, const LayoutFrame& frame, Rect gui, float alpha);
    void drawText(const Text& text, const LayoutFrame& frame, const Rect& gui, float alpha);
};

// Appends a laid-out text to a draw list: `box` in GUI pixels, `pixels` per layout unit.
void appendText(DrawList& out, const TextLayout& layout, TextAnchor alignment, const Rect& box, Vector2 pixels,
                Color color, float rotation, ObjectId source);
// The same text in several boxes of one size (an outline, then the text): `copies` boxes and colours.
void appendTextCopies(DrawList& out, const TextLayout& layout, TextAnchor alignment, const Rect* boxes,
                      const Color* colors, size_t copies, Vector2 pixels, float rotation, ObjectId source);

}  // namespace vt
