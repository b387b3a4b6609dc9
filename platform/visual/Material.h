#pragma once
// Material: how a mesh surface looks. A colour (its alpha below 1 makes the
// surface see-through, drawn blended after everything solid), an optional
// procedural pattern mixing in a second colour, and an emission that glows
// regardless of light. Materials are values: swapping one in (a burnt hull)
// is an assignment.
//
// In scene files a material is an object
//   {"color": [r, g, b, a], "texture": "checker", "textureColor": [...],
//    "textureScale": 8, "emission": [r, g, b]}
// where every key is optional, or just a colour [r, g, b(, a)].

#include <cstdint>

#include "platform/core/FieldCodecFwd.h"
#include "platform/math/Math.h"

namespace vt {

enum class TextureKind : uint8_t { None, Checker, Noise, Stripes };

struct Material {
    Color color = Color::white();
    TextureKind texture = TextureKind::None;
    Color textureColor = Color(0.5f, 0.5f, 0.5f, 1.f);  // the pattern's second colour
    float textureScale = 4.f;                            // repeats across each face
    Color emission = Color::black();

    bool transparent() const { return color.a < 0.999f; }
    bool operator==(const Material&) const = default;

    static Material ofColor(Color c) {
        Material m;
        m.color = c;
        return m;
    }
};

template <> struct EnumNames<TextureKind> {
    static constexpr const char* typeName = "texture";
    static constexpr const char* what = "a procedural texture";
    static constexpr EnumName<TextureKind> names[] = {{TextureKind::None, "none"},
                                                      {TextureKind::Checker, "checker"},
                                                      {TextureKind::Noise, "noise"},
                                                      {TextureKind::Stripes, "stripes"}};
};

// The codec is in MaterialCodec.h.
template <> struct FieldCodec<Material>;

}  // namespace vt
