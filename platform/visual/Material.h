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

#include "platform/core/FieldCodec.h"
#include "platform/math/Math.h"
#include "platform/core/EnumCodec.h"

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

template <> struct FieldCodec<TextureKind> : detail::NamedEnumCodec<TextureKind, 4> {
    static constexpr Names kNames{{{TextureKind::None, "none"},
                                   {TextureKind::Checker, "checker"},
                                   {TextureKind::Noise, "noise"},
                                   {TextureKind::Stripes, "stripes"}}};
    static const char* typeName() { return "texture"; }
    static nlohmann::json toJson(TextureKind v) { return write(v, kNames); }
    static void fromJson(const nlohmann::json& j, TextureKind& v, const ResolveContext&) {
        read(j, v, kNames, "a procedural texture");
    }
};

template <> struct FieldCodec<Material> {
    static const char* typeName() { return "material"; }
    static nlohmann::json toJson(const Material& m);
    static void fromJson(const nlohmann::json& j, Material& m, const ResolveContext& ctx);
};

}  // namespace vt
