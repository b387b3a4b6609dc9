/*
 * Turns materials into JSON and back, leaving each colour, texture name and number to its own
 * field codec. Writing puts out all five keys. Reading fills a fresh default Material and assigns
 * it at the end, so a key left out gets its default, not the target's old value, and an error
 * midway leaves the target untouched.
 */
#include "platform/visual/Material.h"

#include <algorithm>
#include <iterator>

#include "platform/visual/MaterialCodec.h"

namespace vt {

nlohmann::json FieldCodec<Material>::toJson(const Material& m) {
    return {{"color", FieldCodec<Color>::toJson(m.color)},
            {"texture", FieldCodec<TextureKind>::toJson(m.texture)},
            {"textureColor", FieldCodec<Color>::toJson(m.textureColor)},
            {"textureScale", m.textureScale},
            {"emission", FieldCodec<Color>::toJson(m.emission)}};
}

void FieldCodec<Material>::fromJson(const nlohmann::json& j, Material& m, const ResolveContext& ctx) {
    // A bare array replaces the whole material: [1, 0, 0] also puts texture and emission back to
    // their defaults.
    if (j.is_array()) {
        Material out;
        FieldCodec<Color>::fromJson(j, out.color, ctx);
        m = out;
        return;
    }
    if (!j.is_object()) detail::wrongType("a material {\"color\": [r, g, b], ...} or a colour", j);
    Material out;
    static const char* const keys[] = {"color", "texture", "textureColor", "textureScale", "emission"};
    for (const auto& [key, value] : j.items()) {
        if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys))
            throw FieldError("a material has no key '" + key + "'");
        try {
            if (key == "color") FieldCodec<Color>::fromJson(value, out.color, ctx);
            else if (key == "texture") FieldCodec<TextureKind>::fromJson(value, out.texture, ctx);
            else if (key == "textureColor") FieldCodec<Color>::fromJson(value, out.textureColor, ctx);
            else if (key == "textureScale") FieldCodec<float>::fromJson(value, out.textureScale, ctx);
            else FieldCodec<Color>::fromJson(value, out.emission, ctx);
        } catch (const FieldError& e) {
            // Puts the key in front, so the message tells which of the fields was wrong.
            throw FieldError(key + ": " + e.what());
        }
    }
    m = out;
}

}  // namespace vt
