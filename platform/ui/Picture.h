#pragma once
// Pictures made at run time (downloaded house ads and more-games tiles):
// decoded from bytes with strict limits, then kept by the engine's UI under
// a name that any Image or GuiTexture sprite can use, ahead of the shipped
// assets/ui/<name>.png.
//
//   auto decoded = decodePicture(request->body());
//   if (auto* picture = std::get_if<RgbaImage>(&decoded)) Pictures::set("promo/menuad0", std::move(*picture));

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vt {

// An RGBA picture, rows from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width × height × 4
};

struct PictureLimits {
    int maxSide = 2048;  // neither side larger, checked from the header before anything is decoded
};

// Only PNG and JPEG, told by their first bytes (not by a name or a type a
// server gives); the size is read from the header first, so a picture that
// claims 30000×30000 is refused without allocating it. The error says why.
std::variant<RgbaImage, std::string> decodePicture(std::string_view bytes, PictureLimits limits = {});

// The running engine's run-time pictures (kept by its UiSystem).
class Pictures {
public:
    static void set(const std::string& name, RgbaImage picture);
    static void remove(std::string_view name);
    static bool has(std::string_view name);
    // The picture and the generation it was set in (a new set gives a new
    // generation, so a renderer knows to upload it again); null when none.
    static const RgbaImage* find(std::string_view name, uint64_t* generation = nullptr);
};

}  // namespace vt
