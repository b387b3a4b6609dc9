#pragma once
// Font: glyph metrics of one TrueType font, through stb_truetype, so text
// widths are the real ones even without a window. Sizes are em sizes in
// pixels (a Text's fontSize). The game's one face, DejaVu Sans, is loaded
// once per process by Font::standard().
//
// A font file that cannot be read is a clear error in the log, and the font
// then measures with fixed-width stand-in metrics (0.6 em per character), so
// layout still works, only less exactly.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vt {

class Font {
public:
    // DejaVu Sans (VANTORRA_FONT_FILE), read on first use.
    static const Font& standard();
    // Reads a font file; on failure logs why and falls back (see above).
    static Font fromFile(const std::filesystem::path& file);

    Font(Font&&) noexcept;
    Font& operator=(Font&&) noexcept;
    ~Font();

    bool usingFallback() const { return !error_.empty(); }
    const std::string& error() const { return error_; }  // why the fallback is in use

    // Vertical metrics at `size`: ascent above the baseline (positive),
    // descent below it (negative), and the baseline-to-baseline distance.
    float ascent(float size) const;
    float descent(float size) const;
    float lineHeight(float size) const;

    // Horizontal pen movement for one character, and the kerning between two.
    float advance(uint32_t codepoint, float size) const;
    float kerning(uint32_t left, uint32_t right, float size) const;
    // Width of one line of UTF-8 text (line breaks are not interpreted).
    float measure(std::string_view utf8, float size) const;

    struct Face;  // the loaded file and stb_truetype's view of it

private:
    Font() = default;
    std::unique_ptr<Face> face_;
    std::string error_;
};

// Decodes one code point from UTF-8 at `pos` and moves `pos` past it; a
// malformed byte reads as U+FFFD so a bad string still lays out.
uint32_t nextCodepoint(std::string_view utf8, size_t& pos);

}  // namespace vt
