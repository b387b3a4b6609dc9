#pragma once
// Rect: an axis-aligned rectangle (x, y, width, height). Which corner x, y
// name depends on the space: GUI rects run from the top-left with y down,
// screen rects from the bottom-left with y up (as input and cameras do).

#include <iosfwd>

#include "platform/core/FieldCodecFwd.h"
#include "platform/math/Math.h"

namespace vt {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, as a finger on the border of a button still presses it.
    constexpr bool contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool empty() const { return !(width > 0 && height > 0); }

    // The same rectangle measured from the other edge of a screen `screenHeight` tall.
    constexpr Rect flippedY(float screenHeight) const { return {x, screenHeight - y - height, width, height}; }
};

// Approximate, like the vectors.
bool operator==(const Rect& a, const Rect& b);
std::ostream& operator<<(std::ostream& os, const Rect& r);

// Read and written as [x, y, width, height] (the codec is in UiCodecs.h).
template <> struct FieldCodec<Rect>;

}  // namespace vt
