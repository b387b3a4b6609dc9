// Text metrics from the real font, wrapping, alignment and what the draw
// list receives.

#include <algorithm>

#include "UiTestSupport.h"

namespace vt::test {
namespace {

using TextTest = UiTest;

TEST(FontTest, TheGamesFontLoadsAndMeasuresRealWidths) {
    const Font& font = Font::standard();
    // Has to hold first: the fallback gives each letter the same width, and the comparisons below
    // would say nothing about the real font.
    ASSERT_FALSE(font.usingFallback()) << font.error();
    EXPECT_GT(font.measure("WWW", 20), 2 * font.measure("iii", 20));
    // A sane width for the size: between 0.4 and 0.8 em per letter on average.
    const float hello = font.measure("Hello", 20);
    // For five letters at size 20 that is 40 to 80 pixels.
    EXPECT_GT(hello, 5 * 0.4f * 20);
    EXPECT_LT(hello, 5 * 0.8f * 20);
    EXPECT_FLOAT_EQ(font.measure("Hello", 40), 2 * hello) << "widths scale with the size";
    EXPECT_GT(font.lineHeight(20), 20.f);
    EXPECT_LT(font.lineHeight(20), 30.f);
    EXPECT_GT(font.ascent(20), 0.f);
    // Descent is signed: it lies below the baseline and so is negative, while ascent is positive.
    EXPECT_LT(font.descent(20), 0.f);
    EXPECT_LT(font.measure("AV", 40), font.advance('A', 40) + font.advance('V', 40)) << "kerning pulls A and V together";
}

TEST(FontTest, AMissingFontIsAnErrorAndFallsBackToFixedWidths) {
    Log::setStderrEnabled(false);
    // Taken before the load, so the search below sees just the lines this load writes.
    const uint64_t mark = Log::lastSeq();
    const Font font = Font::fromFile("/nonexistent/NoSuchFont.ttf");
    Log::setStderrEnabled(true);
    EXPECT_TRUE(font.usingFallback());
    EXPECT_NE(font.error().find("/nonexistent/NoSuchFont.ttf"), std::string::npos);
    bool logged = false;
    // One line has to be both an error and name the file; other lines logged in between do no
    // harm.
    for (const auto& l : Log::since(mark)) logged |= l.level == LogLevel::Error && l.text.find("NoSuchFont") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_FLOAT_EQ(font.measure("WWW", 10), font.measure("iii", 10));
    // Three letters at size 10 make 18, so a fallback letter is 0.6 of the font size wide.
    EXPECT_FLOAT_EQ(font.measure("abc", 10), 18.f);
    EXPECT_GT(layoutText(font, "two\nlines", 10).height(), 10.f);
}

TEST(FontTest, Utf8DecodesToCodePointsAndSurvivesBadBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    // A lone bad byte becomes one U+FFFD and the letter after it survives; a sequence cut off
    // after two of its three bytes also becomes a single U+FFFD. The literal with \xFF is split in
    // two because a hex escape would otherwise take the b as another digit.
    const Case cases[] = {
        {"Let\xE2\x80\x99s", {'L', 'e', 't', 0x2019, 's'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
        {"a\xFF" "b", {'a', 0xFFFD, 'b'}},
        {"cut\xE2\x80", {'c', 'u', 't', 0xFFFD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint32_t> got;
        // nextCodepoint moves pos on itself, which is why the loop has no step: it ends only if
        // bad bytes are consumed too.
        for (size_t pos = 0; pos < c.text.size();) got.push_back(nextCodepoint(c.text, pos));
        EXPECT_EQ(got, c.codepoints);
    }
}

// Rebuilds each line's text from the layout. A line is a range of the shared glyph array, starting
// at first and count long.
std::vector<std::string> lineTexts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.lines) {
        std::string s;
        // The narrowing to char is enough for the ASCII texts used here; other code points would
        // be cut.
        for (size_t i = line.first; i < line.first + line.count; ++i) s += static_cast<char>(layout.glyphs[i].codepoint);
        out.push_back(s);
    }
    return out;
}

TEST(TextLayoutTest, LinesBreakAtSpacesThenBetweenLetters) {
    const Font& font = Font::standard();
    const float size = 20;
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // One pixel of slack, so that a line meant to fit exactly does not break on rounding.
    const float w = font.measure("one two", size) + 1;
    // Width 0 means no wrapping, so only newlines break. Two newlines in a row keep an empty line,
    // but an empty text has no lines at all. Eight Ws have no space to break at and split as 3 + 3
    // + 2.
    const Case cases[] = {
        {"one two three", 0, {"one two three"}},
        {"one two three", w, {"one two", "three"}},
        {"one two\nthree", 0, {"one two", "three"}},
        {"a\n\nb", 0, {"a", "", "b"}},
        {"WWWWWWWW", font.measure("WWW", size) + 1, {"WWW", "WWW", "WW"}},
        {"", 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
        const TextLayout layout = layoutText(font, c.text, size, c.width);
        std::vector<std::string> got = lineTexts(layout);
        // For an empty or all-space line find_last_not_of gives npos, and npos + 1 wraps to 0, so
        // the whole string is erased.
        for (auto& s : got) s.erase(s.find_last_not_of(' ') + 1);  // a broken line may keep its space
        EXPECT_EQ(got, c.lines);
        for (const auto& line : layout.lines) {
            // With width 0 there is no limit to hold the lines to.
            if (c.width > 0) {
                EXPECT_LE(line.width, c.width);
            }
        }
        EXPECT_FLOAT_EQ(layout.height(), c.lines.empty() ? 0 : font.lineHeight(size) * static_cast<float>(c.lines.size()));
    }
}

TEST_F(TextTest, TheComponentWrapsToItsRectAndReportsPreferredSizes) {
    auto& t = element(canvas(), "Intro", {}, {200, 100}).addComponent<Text>();
    t.fontSize = 24;
    t.text = "The city is taken over. Show no mercy and kill all.";
    const Font& font = Font::standard();
    // The preferred width is that of the text on one line, whatever the rect's width.
    EXPECT_FLOAT_EQ(t.preferredWidth(), font.measure(t.text, 24));
    const std::vector<float> widths = t.lineWidths();
    // Makes sure the text really wraps; otherwise the checks on width and height would prove
    // little.
    ASSERT_GT(widths.size(), 2u);
    for (float lw : widths) EXPECT_LE(lw, 200.f);
    EXPECT_FLOAT_EQ(t.preferredHeight(), font.lineHeight(24) * static_cast<float>(widths.size()));
    t.wrap = false;
    EXPECT_EQ(t.lineWidths().size(), 1u);
    t.lineSpacing = 2;
    t.text = "a\nb";
    // The newline still breaks with wrap off. Spacing counts between lines and not for the first:
    // 1 + 2 = 3 line heights.
    EXPECT_FLOAT_EQ(t.preferredHeight(), font.lineHeight(24) * 3);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRect) {
    auto& t = element(canvas(), "Label", {}, {400, 200}).addComponent<Text>();  // GUI (440, 300, 400, 200)
    t.text = "Hi there";
    t.fontSize = 30;
    const Font& font = Font::standard();
    const float lineW = font.measure(t.text, 30), lineH = font.lineHeight(30), ascent = font.ascent(30);
    struct Case {
        TextAnchor anchor;
        float x, baseline;
    };
    // GUI y runs down, so a baseline is the line's top plus the ascent. LowerRight measures back
    // from the rect's far corner, 440 + 400 = 840 and 300 + 200 = 500.
    for (const Case c : {Case{TextAnchor::UpperLeft, 440, 300 + ascent},
                         Case{TextAnchor::MiddleCenter, 440 + (400 - lineW) / 2, 300 + (200 - lineH) / 2 + ascent},
                         Case{TextAnchor::LowerRight, 840 - lineW, 500 - lineH + ascent}}) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        t.alignment = c.anchor;
        frames(1);
        const DrawList& list = ui().drawList();
        ASSERT_EQ(list.items.size(), 1u);
        const DrawItem& d = list.items[0];
        EXPECT_EQ(d.kind, DrawKind::Text);
        EXPECT_EQ(d.glyphCount, 7u) << "the space is not drawn";
        EXPECT_FLOAT_EQ(d.fontSize, 30);
        // Items share one glyph array, so an item's glyphs are reached through firstGlyph and not
        // from 0.
        const DrawGlyph& first = list.glyphs[d.firstGlyph];
        EXPECT_EQ(first.codepoint, static_cast<uint32_t>('H'));
        EXPECT_NEAR(first.pen.x, c.x, 1e-3f);
        EXPECT_NEAR(first.pen.y, c.baseline, 1e-3f);
    }
}

TEST_F(TextTest, AnOutlineDrawsTheTextAroundItselfInItsColourFirst) {
    auto& t = element(canvas(), "Counter", {}, {400, 200}).addComponent<Text>();
    t.text = "29/30";
    t.fontSize = 30;
    t.color = Color(1, 1, 1, 0.5f);
    frames(1);
    ASSERT_EQ(ui().drawList().items.size(), 1u) << "no outline by default";
    // A copy, because the next frame changes the list it is read from.
    const Vector2 pen = ui().drawList().glyphs[0].pen;

    t.outlineColor = Color(0, 0, 0, 0.8f);
    t.outlineWidth = 2;
    frames(1);
    const DrawList& list = ui().drawList();
    ASSERT_EQ(list.items.size(), 9u) << "eight copies around, then the text";
    // Each extreme starts beyond any real offset on the wrong side, so the first copy replaces it.
    float left = 1e9f, right = -1e9f, up = 1e9f, down = -1e9f;
    for (size_t i = 0; i < 8; ++i) {
        const DrawItem& rim = list.items[i];
        // The two alphas multiply: 0.8 · 0.5 = 0.4.
        EXPECT_EQ(rim.color, Color(0, 0, 0, 0.4f)) << "the outline fades with the text";
        const Vector2 at = list.glyphs[rim.firstGlyph].pen;
        left = std::min(left, at.x - pen.x);
        right = std::max(right, at.x - pen.x);
        up = std::min(up, at.y - pen.y);
        down = std::max(down, at.y - pen.y);
    }
    // The extremes over all eight copies reach the outline width on each side, so the rim is even.
    EXPECT_NEAR(left, -2, 1e-3f);
    EXPECT_NEAR(right, 2, 1e-3f);
    EXPECT_NEAR(up, -2, 1e-3f);
    EXPECT_NEAR(down, 2, 1e-3f);
    // The text itself comes last, so it covers the copies, and its pen has not moved from where it
    // was without an outline.
    EXPECT_EQ(list.items[8].color, t.color);
    EXPECT_EQ(list.glyphs[list.items[8].firstGlyph].pen, pen);
}

TEST_F(TextTest, AButtonsLabelGoesWithItsButtonsImage) {
    Image& button = image(canvas(), "ZoomButton", {}, {110, 110});
    auto& label = element(button.gameObject(), "Label", {}, {110, 110}).addComponent<Text>();
    label.text = "ZOOM";
    label.hideWithParentImage = true;
    // Reads the current draw list at each call, so it can be used again after each frame.
    const auto texts = [&] {
        size_t n = 0;
        for (const DrawItem& d : ui().drawList().items) n += d.kind == DrawKind::Text ? 1 : 0;
        return n;
    };
    frames(1);
    EXPECT_EQ(texts(), 1u);
    // Switches off the image component only; the label and its object stay as they are.
    button.setEnabled(false);
    frames(1);
    EXPECT_EQ(texts(), 0u) << "the switched-off button leaves no caption";
    // The image is still off, so the label's return is due to the flag alone.
    label.hideWithParentImage = false;
    frames(1);
    EXPECT_EQ(texts(), 1u) << "an ordinary text stays";
}

TEST_F(TextTest, TextScalesWithTheCanvas) {
    // Half the reference size, so the canvas scale is 0.5 and font size 30 is drawn at 15.
    restart(640, 400);
    auto& t = element(canvas(), "Label", {}, {400, 200}).addComponent<Text>();
    t.text = "Score";
    t.fontSize = 30;
    frames(1);
    const DrawList& list = ui().drawList();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_FLOAT_EQ(list.items[0].fontSize, 15);
    // From the pen of the first letter to that of the fifth, so the width of the last letter is
    // not in it; the expected value takes off the advance of 'e' for that reason.
    const float drawnWidth = list.glyphs[list.items[0].firstGlyph + 4].pen.x - list.glyphs[list.items[0].firstGlyph].pen.x;
    const Font& font = Font::standard();
    EXPECT_NEAR(drawnWidth, (font.measure("Score", 30) - font.advance('e', 30)) / 2, 1e-3f);
}

class Hud : public Behaviour {
    void onGui() override {
        Gui::drawTexture({10, 20, 30, 40}, "knob");
        Gui::label({0, 0, 300, 50}, "Aim", 20, Color::cyan());
    }
};

// Two frames with the same count of three show that what onGui draws replaces the last frame's
// items and does not pile up.
TEST_F(TextTest, OnGuiDrawingLandsAboveTheCanvasesEveryFrame) {
    image(canvas(), "Back");
    engine().createObject("Controls").addComponent<Hud>();
    for (int frame = 0; frame < 2; ++frame) {
        frames(1);
        const DrawList& list = ui().drawList();
        ASSERT_EQ(list.items.size(), 3u);
        EXPECT_EQ(list.items[0].sprite, "");
        EXPECT_EQ(list.items[1].sprite, "knob");
        // The rect arrives just as onGui passed it.
        EXPECT_EQ(list.items[1].rect, Rect(10, 20, 30, 40));
        EXPECT_EQ(list.items[2].kind, DrawKind::Text);
        EXPECT_EQ(list.items[2].glyphCount, 3u);
        EXPECT_EQ(list.glyphs[list.items[2].firstGlyph].codepoint, static_cast<uint32_t>('A'));
        EXPECT_EQ(list.items[2].color, Color::cyan());
    }
}

}  // namespace
}  // namespace vt::test
