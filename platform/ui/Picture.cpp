/*
 * Turns PNG or JPEG bytes into RGBA pixels and keeps finished pictures by name in the UI system.
 * Decoding runs from cheap checks to costly ones: leading bytes, length, the size in the header,
 * then the pixels. decodePicture stores nothing itself; its caller passes the image on to
 * Pictures::set, and find later hands out a pointer to the stored copy.
 */
#include "platform/ui/Picture.h"

#include <fmt/format.h>

#include "platform/ui/UiImpl.h"
#include "platform/ui/UiSystem.h"

// A private copy of the decoder, limited to the two formats pictures may have.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_SIMD  // its SSE code does not build at -O0 against the shared precompiled header; pictures are small
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace vt {

namespace {

// substr clamps its count, so input shorter than the magic compares unequal instead of being read
// past its end.
bool startsWith(std::string_view bytes, std::string_view magic) { return bytes.substr(0, magic.size()) == magic; }

}  // namespace

std::variant<RgbaImage, std::string> decodePicture(std::string_view bytes, PictureLimits limits) {
    const bool png = startsWith(bytes, "\x89PNG\r\n\x1a\n");
    const bool jpeg = startsWith(bytes, "\xff\xd8\xff");
    if (!png && !jpeg) return std::string("not a PNG or JPEG picture");
    // The decoder takes its length as an int, so the cast below needs this bound.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return std::string("picture too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    const auto overLimit = [&](uint64_t w, uint64_t h) {
        return w > static_cast<uint64_t>(limits.maxSide) || h > static_cast<uint64_t>(limits.maxSide);
    };
    const auto refusal = [&](uint64_t w, uint64_t h) {
        return fmt::format("picture of {}x{} is over the {}x{} limit", w, h, limits.maxSide, limits.maxSide);
    };
    // A PNG's size stands at a fixed place in its first chunk: read it there,
    // so the refusal names it whatever the decoder would make of the rest.
    if (png && bytes.size() >= 24 && bytes.substr(12, 4) == "IHDR") {
        // Big-endian: bytes 00 00 08 00 give 2048. The cast to uint8_t keeps bytes from 0x80 up
        // from being sign-extended.
        const auto be32 = [&](size_t at) {
            uint64_t v = 0;
            for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
            return v;
        };
        if (overLimit(be32(16), be32(20))) return refusal(be32(16), be32(20));
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels))
        return fmt::format("unreadable {} header", png ? "PNG" : "JPEG");
    if (w <= 0 || h <= 0 || overLimit(static_cast<uint64_t>(w), static_cast<uint64_t>(h))) return refusal(static_cast<uint64_t>(w), static_cast<uint64_t>(h));
    // The 4 asks for RGBA whatever the file holds, hence four bytes per pixel in the copy below;
    // channels receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) return fmt::format("undecodable {}: {}", png ? "PNG" : "JPEG", stbi_failure_reason());
    RgbaImage image{w, h, std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
    stbi_image_free(pixels);
    return image;
}

void Pictures::set(const std::string& name, RgbaImage picture) {
    UiSystemImpl& ui = UiSystem::get().impl();
    // The counter is shared by all names, so removing a name and setting it again still gives a
    // new generation.
    ui.pictures[name] = {std::move(picture), ui.nextPictureGeneration++};
}

void Pictures::remove(std::string_view name) {
    UiSystemImpl& ui = UiSystem::get().impl();
    if (auto it = ui.pictures.find(name); it != ui.pictures.end()) ui.pictures.erase(it);
}

bool Pictures::has(std::string_view name) { return find(name) != nullptr; }

// The pointer leads into the stored entry, so don't keep it past a remove of that name. On a miss
// *generation is left untouched.
const RgbaImage* Pictures::find(std::string_view name, uint64_t* generation) {
    UiSystemImpl& ui = UiSystem::get().impl();
    auto it = ui.pictures.find(name);
    if (it == ui.pictures.end()) return nullptr;
    if (generation) *generation = it->second.generation;
    return &it->second.image;
}

}  // namespace vt
