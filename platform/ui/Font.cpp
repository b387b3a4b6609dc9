#include "platform/ui/Font.h"

#include <array>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

// stb_truetype's functions stay private to this file, so the renderer may
// compile its own copy without clashing symbols.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#ifndef VANTORRA_FONT_FILE
#define VANTORRA_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace vt {

namespace {
// Stand-in metrics for a missing font, in em.
constexpr float kFallbackAdvance = 0.6f;
constexpr float kFallbackAscent = 0.8f;
constexpr float kFallbackDescent = -0.2f;
constexpr uint32_t kReplacement = 0xFFFD;
constexpr uint32_t kTableSize = 256;  // Latin-1 advances kept ready
}  // namespace

// stb_truetype's info points into data rather than copying it, so data must not be changed or
// reallocated after stbtt_InitFont. Moving a Font is fine, because the Face stays at the same heap
// address.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsPerEm = 1;  // font units per em (scale for 1 px is 1 / this)
    float ascent = 0, descent = 0, lineGap = 0;  // font units
    std::array<float, kTableSize> advances{};    // font units, Latin-1
    std::array<int, kTableSize> glyphs{};

    int glyph(uint32_t cp) const {
        // Code points beyond the table are looked up in the font on each call; one the font lacks
        // gives glyph 0, its missing-glyph shape.
        return cp < kTableSize ? glyphs[cp] : stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    }
    float advanceUnits(uint32_t cp) const {
        if (cp < kTableSize) return advances[cp];
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, glyph(cp), &adv, &lsb);
        return static_cast<float>(adv);
    }
};

// Defaulted here and not in the header, because unique_ptr needs the complete Face type to destroy
// it.
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;
Font::~Font() = default;

Font Font::fromFile(const std::filesystem::path& file) {
    Font font;
    auto face = std::make_unique<Face>();
    if (const auto bytes = Assets::readBytes(file)) face->data.assign(bytes->begin(), bytes->end());
    if (face->data.empty()) {
        font.error_ = "cannot read the font file " + file.string();
    } else {
        const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        // The offset is negative when the data holds no font at index 0, and must be ruled out
        // before stbtt_InitFont reads from it.
        if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset))
            font.error_ = "not a TrueType font: " + file.string();
    }
    if (!font.error_.empty()) {
        Log::error("{}; text is measured with fixed-width stand-in metrics", font.error_);
        // The local face is dropped here, so face_ stays null and error_ says why.
        return font;
    }
    // 1 / unitsPerEm is the scale that maps one em to one pixel.
    face->unitsPerEm = 1.f / stbtt_ScaleForMappingEmToPixels(&face->info, 1.f);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&face->info, &a, &d, &g);
    face->ascent = static_cast<float>(a);
    face->descent = static_cast<float>(d);
    face->lineGap = static_cast<float>(g);
    for (uint32_t cp = 0; cp < kTableSize; ++cp) {
        face->glyphs[cp] = stbtt_FindGlyphIndex(&face->info, static_cast<int>(cp));
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&face->info, face->glyphs[cp], &adv, &lsb);
        face->advances[cp] = static_cast<float>(adv);
    }
    font.face_ = std::move(face);
    return font;
}

const Font& Font::standard() {
    // Initialised on the first call only; a failed load is kept too, and is neither retried nor
    // logged again.
    static const Font font = fromFile(VANTORRA_FONT_FILE);
    return font;
}

float Font::ascent(float size) const {
    return face_ ? face_->ascent * size / face_->unitsPerEm : kFallbackAscent * size;
}

float Font::descent(float size) const {
    return face_ ? face_->descent * size / face_->unitsPerEm : kFallbackDescent * size;
}

float Font::lineHeight(float size) const {
    if (!face_) return (kFallbackAscent - kFallbackDescent) * size;
    return (face_->ascent - face_->descent + face_->lineGap) * size / face_->unitsPerEm;
}

float Font::advance(uint32_t codepoint, float size) const {
    if (!face_) return kFallbackAdvance * size;
    return face_->advanceUnits(codepoint) * size / face_->unitsPerEm;
}

float Font::kerning(uint32_t left, uint32_t right, float size) const {
    if (!face_) return 0;
    const int k = stbtt_GetGlyphKernAdvance(&face_->info, face_->glyph(left), face_->glyph(right));
    return static_cast<float>(k) * size / face_->unitsPerEm;
}

float Font::measure(std::string_view utf8, float size) const {
    float width = 0;
    uint32_t previous = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        const uint32_t cp = nextCodepoint(utf8, pos);
        if (previous) width += kerning(previous, cp, size);
        width += advance(cp, size);
        previous = cp;
    }
    return width;
}

// Needs pos < s.size(), since the lead byte is read unchecked. Each path moves pos forward by at
// least one byte, which is what lets the loop in measure() end.
uint32_t nextCodepoint(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    int extra = 0;
    uint32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++pos;
        return kReplacement;
    }
    // The last continuation byte sits at pos + extra, so that index must lie inside the string.
    // Otherwise the whole remainder becomes a single replacement character.
    if (pos + static_cast<size_t>(extra) >= s.size()) {  // cut off in the middle
        pos = s.size();
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(pos + static_cast<size_t>(i));
        if ((b & 0xC0) != 0x80) {
            // Stops on the offending byte without consuming it, so it is decoded afresh: C3 41 42
            // gives U+FFFD, then A, then B.
            pos += static_cast<size_t>(i);
            return kReplacement;
        }
        // Each continuation byte adds six low bits: for C3 A9, cp starts as 3 and becomes (3 << 6)
        // | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace vt
