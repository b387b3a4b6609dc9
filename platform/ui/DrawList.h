#pragma once
// DrawList: what the GUI pass laid out this frame, back to front, for the
// renderer: screen-space bar textures first (by their z), then the canvases
// (by sort order, each in hierarchy order), then what onGui code drew with
// Gui. All rects are GUI pixels from the top-left of the screen.
//
// An image's shape reaches the renderer as data only: hit-testing (UiSystem)
// never looks at it, so a star or a circle takes clicks over its whole rect.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"

namespace vt {

enum class DrawKind : uint8_t { Quad, Text };

struct DrawGlyph {
    uint32_t codepoint = 0;
    Vector2 pen;  // where the glyph's origin sits on its baseline, GUI pixels
};

struct DrawItem {
    DrawKind kind = DrawKind::Quad;
    Rect rect;           // where it lands (a horizontal or vertical fill is already cut out of it)
    Color color;         // the colour with every alpha above it multiplied in
    float rotation = 0;  // degrees about the pivot, counter-clockwise; hit-testing ignores it
    Vector2 pivot{0.5f, 0.5f};  // in the whole rect (shapeRect, if set), 0..1 from the bottom-left

    // Quads.
    std::string sprite;               // texture name; empty: a plain colour
    Rect uv{0, 0, 1, 1};              // the region of the sprite shown, from its bottom-left
    float radialFill = 1;             // < 1: draw only this fraction of a full turn
    int radialOrigin = 0;             // 0 bottom, 1 right, 2 top, 3 left
    bool radialClockwise = true;
    // The shape is laid out in `shapeRect`, the element's whole rect before
    // a fill cut `rect` out of it (empty: `rect`), so the fill cuts the shape
    // and its rotation turns both about one point.
    ImageShape shape = ImageShape::Rect;
    Rect shapeRect{0, 0, 0, 0};
    float cornerRadius = 0;           // screen pixels, for roundedRect
    float thickness = 0;              // screen pixels, for ring and chevron

    // Texts.
    float fontSize = 0;               // pixels per em
    uint32_t firstGlyph = 0;          // into DrawList::glyphs
    uint32_t glyphCount = 0;

    ObjectId source;                  // the component that asked for it
};

struct DrawList {
    std::vector<DrawItem> items;
    std::vector<DrawGlyph> glyphs;
    void clear() {
        items.clear();
        glyphs.clear();
    }
};

}  // namespace vt
