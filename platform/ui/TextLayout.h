#pragma once
// Text layout: breaks UTF-8 text into lines (at line breaks, and at spaces
// when a wrap width is given; a word longer than the width breaks between
// letters) and places each character on its line with the font's advances
// and kerning. Units are whatever the font size is in (reference pixels for
// UI texts).

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/FieldCodecFwd.h"

namespace vt {

class Font;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct LaidGlyph {
    uint32_t codepoint = 0;
    float x = 0;  // pen position from the start of its line
};

struct TextLine {
    size_t first = 0;  // index into TextLayout::glyphs
    size_t count = 0;
    float width = 0;   // trailing spaces not counted
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    std::vector<TextLine> lines;
    float size = 0;
    float ascent = 0;      // of the first line above its baseline
    float lineHeight = 0;  // of one line
    float linePitch = 0;   // baseline to baseline: lineHeight × line spacing

    float width() const;   // the widest line
    float height() const;  // first line's height plus the pitch of every further line
    float baseline(size_t line) const { return ascent + static_cast<float>(line) * linePitch; }
};

// `wrapWidth` <= 0: lines break only at line breaks.
TextLayout layoutText(const Font& font, std::string_view utf8, float size, float wrapWidth = 0, float lineSpacing = 1);

// Where a block `content` wide/tall sits in a box `box` wide/tall, from the
// box's left or top edge.
float alignedX(TextAnchor anchor, float box, float content);
float alignedY(TextAnchor anchor, float box, float content);

template <> struct EnumNames<TextAnchor> {
    static constexpr const char* typeName = "textAnchor";
    static constexpr const char* what = "a text alignment";
    static constexpr EnumName<TextAnchor> names[] = {{TextAnchor::UpperLeft, "upperLeft"},
                                                     {TextAnchor::UpperCenter, "upperCenter"},
                                                     {TextAnchor::UpperRight, "upperRight"},
                                                     {TextAnchor::MiddleLeft, "middleLeft"},
                                                     {TextAnchor::MiddleCenter, "middleCenter"},
                                                     {TextAnchor::MiddleRight, "middleRight"},
                                                     {TextAnchor::LowerLeft, "lowerLeft"},
                                                     {TextAnchor::LowerCenter, "lowerCenter"},
                                                     {TextAnchor::LowerRight, "lowerRight"}};
};

}  // namespace vt
