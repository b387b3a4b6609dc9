/*
 * Breaks UTF-8 text into lines of positioned glyphs, then measures and aligns them. layoutText
 * feeds codepoints one by one to a LineBreaker, which appends glyphs and closes a line at a
 * newline or when a letter would pass the wrap width. Lines refer to glyphs by start index and
 * count, so the glyphs of closed lines must stay where they are. The last line is recorded by
 * end(), which has to follow the last codepoint.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/Font.h"

namespace vt {

float TextLayout::width() const {
    float w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    return w;
}

float TextLayout::height() const {
    if (lines.empty()) return 0;
    // The last line counts with its full height and the others with the pitch: three lines of
    // height 20 and pitch 30 make 80.
    return lineHeight + static_cast<float>(lines.size() - 1) * linePitch;
}

namespace {

// A no-break space (0xA0) is not listed, so it counts as ink and offers no place to break.
bool isSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// Builds one line at a time; the glyphs of the current line are the tail of
// `out.glyphs`, from `start_`.
class LineBreaker {
public:
    LineBreaker(const Font& font, float size, float wrapWidth, TextLayout& out)
        : font_(font), size_(size), wrap_(wrapWidth), out_(out) {}

    void add(uint32_t cp) {
        const float x = pen_ + (previous_ ? font_.kerning(previous_, cp, size_) : 0);
        const float adv = font_.advance(cp, size_);
        // Spaces may hang over the edge without forcing a break. Requiring ink means a letter
        // wider than the whole line is still placed, which also ends the recursion below.
        if (wrap_ > 0 && !isSpace(cp) && x + adv > wrap_ && hasInk_) {
            if (breakSpace_ != kNone) {
                breakAtSpace();
                add(cp);  // the moved word fits a line, so at most one more break follows
            } else {
                newLine();  // one word wider than the line: break between letters
                add(cp);
            }
            return;
        }
        out_.glyphs.push_back({cp, x});
        pen_ = x + adv;
        previous_ = cp;
        if (!isSpace(cp)) hasInk_ = true;
        else if (hasInk_) breakSpace_ = out_.glyphs.size() - 1;  // leading spaces are no place to break
    }

    void newLine() {
        finish(out_.glyphs.size());
        start_ = out_.glyphs.size();
        reset();
    }

    void end() { finish(out_.glyphs.size()); }

private:
    // Ends the line before its last space; the spaces there go, and the word
    // after them starts the next line.
    void breakAtSpace() {
        // With advances of 20, no kerning and a wrap width of 100, the third b of "aa bbb" would
        // end at 120. The line is cut at the space with width 40, "bb" moves to 0 and 20, and the
        // third b lands at 40.
        const size_t cut = breakSpace_;
        finish(cut);
        size_t next = cut;
        while (next < out_.glyphs.size() && isSpace(out_.glyphs[next].codepoint)) ++next;
        // Only glyphs of the open line are removed, so the indices of earlier lines stay valid.
        out_.glyphs.erase(out_.glyphs.begin() + static_cast<std::ptrdiff_t>(cut),
                          out_.glyphs.begin() + static_cast<std::ptrdiff_t>(next));
        start_ = cut;
        reset();
        // With no letters after the space, the incoming one simply starts the fresh line.
        if (start_ == out_.glyphs.size()) return;
        const float shift = out_.glyphs[start_].x;
        for (size_t i = start_; i < out_.glyphs.size(); ++i) out_.glyphs[i].x -= shift;
        const LaidGlyph& last = out_.glyphs.back();
        // reset() cleared the pen and the previous letter; both are restored from the moved word
        // so that the next letter is placed and kerned against it.
        pen_ = last.x + font_.advance(last.codepoint, size_);
        previous_ = last.codepoint;
        hasInk_ = true;
    }

    void finish(size_t endIndex) {
        TextLine line{start_, endIndex - start_, 0};
        // Goes back past trailing spaces, so they stay out of the width that alignment uses. An
        // empty line, or one of spaces alone, keeps width 0.
        for (size_t i = endIndex; i > start_; --i) {
            const LaidGlyph& g = out_.glyphs[i - 1];
            if (!isSpace(g.codepoint)) {
                line.width = g.x + font_.advance(g.codepoint, size_);
                break;
            }
        }
        out_.lines.push_back(line);
    }

    void reset() {
        pen_ = 0;
        previous_ = 0;
        hasInk_ = false;
        breakSpace_ = kNone;
    }

    static constexpr size_t kNone = static_cast<size_t>(-1);
    const Font& font_;
    float size_, wrap_;
    TextLayout& out_;
    size_t start_ = 0;
    float pen_ = 0;
    uint32_t previous_ = 0;
    bool hasInk_ = false;
    size_t breakSpace_ = kNone;
};

}  // namespace

TextLayout layoutText(const Font& font, std::string_view utf8, float size, float wrapWidth, float lineSpacing) {
    TextLayout out;
    out.size = size;
    out.ascent = font.ascent(size);
    out.lineHeight = font.lineHeight(size);
    out.linePitch = out.lineHeight * lineSpacing;
    // Empty text has no lines and so no height, whereas a single newline yields two empty lines.
    if (utf8.empty()) return out;
    LineBreaker lines(font, size, wrapWidth, out);
    for (size_t pos = 0; pos < utf8.size();) {
        const uint32_t cp = nextCodepoint(utf8, pos);
        // Carriage returns are dropped, so a CR LF pair breaks the line once.
        if (cp == '\n') lines.newLine();
        else if (cp != '\r') lines.add(cp);
    }
    lines.end();
    return out;
}

// Content wider than its box gives a negative offset: 140 centred in 100 starts at -20 and sticks
// out equally on both sides.
float alignedX(TextAnchor anchor, float box, float content) {
    switch (anchor) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter: return (box - content) * 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: return box - content;
        default: return 0;
    }
}

// Measured down from the top of the box, so the upper anchors take the default of 0.
float alignedY(TextAnchor anchor, float box, float content) {
    switch (anchor) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight: return (box - content) * 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight: return box - content;
        default: return 0;
    }
}

}  // namespace vt
