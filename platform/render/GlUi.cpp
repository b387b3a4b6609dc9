#include "platform/render/GlUi.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"

// The stb implementations stay private to this file (the UI module compiles its own stb_truetype).
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#include <stb_image.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#ifndef VANTORRA_FONT_FILE
#define VANTORRA_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace vt {

namespace {

constexpr int kAtlasSize = 2048;

const char* const kUiVertex = R"(
layout(location = 0) in vec4 aPositionUv;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aFill;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vFill;
void main() {
    vUv = aPositionUv.zw;
    vColor = aColor;
    vLocal = aLocal;
    vFill = aFill;
    gl_Position = vec4(aPositionUv.x / uScreen.x * 2.0 - 1.0, 1.0 - aPositionUv.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vFill;   // radial fill, origin, clockwise, mode (0 picture, 1 glyph)
uniform sampler2D uTexture;
out vec4 fragColor;
const float TAU = 6.2831853;
void main() {
    if (vFill.x < 0.9999) {
        vec2 d = vLocal - vec2(0.5);
        float start = vFill.y < 0.5 ? -0.25 * TAU : vFill.y < 1.5 ? 0.0 : vFill.y < 2.5 ? 0.25 * TAU : 0.5 * TAU;
        float a = atan(d.y, d.x);
        float turned = mod(vFill.z > 0.5 ? start - a : a - start, TAU);
        if (vFill.x <= 0.0 || turned > vFill.x * TAU) discard;
    }
    vec4 t = texture(uTexture, vUv);
    fragColor = vFill.w > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
}
)";

std::vector<unsigned char> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where a sprite name may live on disk, in the order tried.
std::vector<std::filesystem::path> spriteFiles(const std::string& name) {
    const std::filesystem::path n(name);
    if (n.has_extension()) return {n.is_absolute() ? n : Assets::path("ui") / n, Assets::path(n)};
    return {Assets::path("ui") / (name + ".png"), Assets::path("ui") / (name + ".jpg")};
}

void setTextureFiltering() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Uploads rows from the top as a texture whose v runs up from the bottom.
void uploadRgba(GLuint texture, int width, int height, const uint8_t* topDown) {
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(topDown + static_cast<size_t>(height - 1 - y) * row, row, bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    setTextureFiltering();
}

}  // namespace

GlUi::GlUi(ImageSource images)
    : images_(std::move(images)),
      program_("ui", kUiVertex, kUiFragment),
      vao_(gl::makeVertexArray()),
      buffer_(gl::makeBuffer()),
      white_(gl::makeTexture()) {
    const uint8_t white[4] = {255, 255, 255, 255};
    uploadRgba(white_.get(), 1, 1, white);
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const GLint sizes[] = {4, 4, 2, 4};
    const size_t offsets[] = {offsetof(Vertex, x), offsetof(Vertex, r), offsetof(Vertex, localX), offsetof(Vertex, fill)};
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsets[i]));
    }
    glBindVertexArray(0);
    bakeAtlas();
}

GlUi::~GlUi() = default;

void GlUi::bakeAtlas() {
    const std::vector<unsigned char> font = readFile(VANTORRA_FONT_FILE);
    if (font.empty()) {
        Log::error("cannot read the font {}: texts will not be drawn", VANTORRA_FONT_FILE);
        return;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) {
        Log::error("cannot bake the glyph atlas");
        return;
    }
    stbtt_PackSetOversampling(&pack, 2, 2);
    // Printable ASCII and Latin-1, and the punctuation texts tend to carry.
    std::vector<int> codepoints;
    for (int c = 32; c < 127; ++c) codepoints.push_back(c);
    for (int c = 160; c < 256; ++c) codepoints.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122, 0xFFFD}) codepoints.push_back(c);
    std::vector<stbtt_packedchar> packed(codepoints.size());
    stbtt_pack_range range{};
    range.font_size = bakedSize_;
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    const int ok = stbtt_PackFontRanges(&pack, font.data(), 0, &range, 1);
    stbtt_PackEnd(&pack);
    if (!ok) Log::warn("some glyphs did not fit the atlas");
    const float inv = 1.f / static_cast<float>(kAtlasSize);
    for (size_t i = 0; i < codepoints.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        glyphs_[static_cast<uint32_t>(codepoints[i])] = Glyph{p.x0 * inv, p.y0 * inv, p.x1 * inv, p.y1 * inv,
                                                              p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance};
    }
    atlas_ = gl::makeTexture();
    glBindTexture(GL_TEXTURE_2D, atlas_.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    setTextureFiltering();
}

const GlUi::Glyph* GlUi::glyph(uint32_t codepoint) const {
    if (codepoint < 32) return nullptr;  // control characters take no room and show nothing
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return &it->second;
    if (auto it = glyphs_.find('?'); it != glyphs_.end()) return &it->second;
    return nullptr;
}

float GlUi::measure(std::string_view utf8, float size) const {
    float width = 0;
    for (size_t pos = 0; pos < utf8.size();)
        if (const Glyph* g = glyph(nextCodepoint(utf8, pos))) width += g->advance;
    return width * size / bakedSize_;
}

GLuint GlUi::spriteTexture(const std::string& name) {
    uint64_t generation = 0;
    const RgbaImage* image = images_ ? images_(name, generation) : nullptr;
    auto it = sprites_.find(name);
    if (it != sprites_.end() && (!image || it->second.generation == generation))
        return it->second.missing ? white_.get() : it->second.texture.get();
    Sprite& s = sprites_[name];
    s.generation = generation;
    s.missing = false;
    if (!s.texture) s.texture = gl::makeTexture();
    if (image && image->width > 0 && image->height > 0 &&
        image->pixels.size() >= static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4) {
        uploadRgba(s.texture.get(), image->width, image->height, image->pixels.data());
        return s.texture.get();
    }
    for (const auto& file : spriteFiles(name)) {
        int w = 0, h = 0, channels = 0;
        stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
        if (!data) continue;
        uploadRgba(s.texture.get(), w, h, data);
        stbi_image_free(data);
        return s.texture.get();
    }
    Log::warn("no picture for sprite '{}': drawn as a plain colour", name);
    s.missing = true;
    return white_.get();
}

void GlUi::draw(const DrawList& list, float screenWidth, float screenHeight, RenderStats& stats) {
    screenWidth_ = std::max(1.f, screenWidth);
    screenHeight_ = std::max(1.f, screenHeight);
    drawCalls_ = 0;
    for (const DrawItem& item : list.items) {
        if (item.color.a <= 0.f) continue;
        if (item.kind == DrawKind::Text) addText(item, list);
        else addQuad(item, item.sprite.empty() ? white_.get() : spriteTexture(item.sprite));
    }
    flush();
    stats.uiItems = static_cast<int>(list.items.size());
    stats.drawCalls += drawCalls_;
}

void GlUi::drawTitleCard(std::string_view title, float screenWidth, float screenHeight) {
    DrawList card;
    DrawItem back;
    back.rect = Rect(0, 0, screenWidth, screenHeight);
    back.color = Color(0.04f, 0.04f, 0.06f, 1.f);
    card.items.push_back(back);
    const float size = std::max(12.f, screenHeight / 12.f);
    const float width = measure(title, size);
    DrawItem text;
    text.kind = DrawKind::Text;
    text.rect = Rect(0, 0, screenWidth, screenHeight);
    text.color = Color(0.92f, 0.92f, 0.92f, 1.f);
    text.fontSize = size;
    float pen = (screenWidth - width) * 0.5f;
    const float baseline = screenHeight * 0.5f + size * 0.35f;
    for (size_t pos = 0; pos < title.size();) {
        const uint32_t c = nextCodepoint(title, pos);
        card.glyphs.push_back({c, {pen, baseline}});
        if (const Glyph* g = glyph(c)) pen += g->advance * size / bakedSize_;
    }
    text.glyphCount = static_cast<uint32_t>(card.glyphs.size());
    card.items.push_back(text);
    RenderStats ignored;
    draw(card, screenWidth, screenHeight, ignored);
}

namespace {

// Turns GUI point p about pivot by `degrees` counter-clockwise as seen on screen (GUI y runs down).
void rotateAbout(float& x, float& y, float px, float py, float c, float s) {
    const float dx = x - px, dy = y - py;
    x = px + dx * c + dy * s;
    y = py - dx * s + dy * c;
}

}  // namespace

void GlUi::addQuad(const DrawItem& item, GLuint texture) {
    const Rect& r = item.rect;
    if (r.width <= 0 || r.height <= 0) return;
    const float u0 = item.uv.x, u1 = item.uv.x + item.uv.width, v0 = item.uv.y, v1 = item.uv.y + item.uv.height;
    const float fill = std::clamp(item.radialFill, 0.f, 1.f);
    const float origin = static_cast<float>(item.radialOrigin), cw = item.radialClockwise ? 1.f : 0.f;
    const Color& c = item.color;
    Vertex v[4] = {
        {r.x, r.y, u0, v1, c.r, c.g, c.b, c.a, 0, 1, fill, origin, cw, 0},
        {r.x + r.width, r.y, u1, v1, c.r, c.g, c.b, c.a, 1, 1, fill, origin, cw, 0},
        {r.x + r.width, r.y + r.height, u1, v0, c.r, c.g, c.b, c.a, 1, 0, fill, origin, cw, 0},
        {r.x, r.y + r.height, u0, v0, c.r, c.g, c.b, c.a, 0, 0, fill, origin, cw, 0},
    };
    if (item.rotation != 0.f) {
        const float a = item.rotation * Mathf::Deg2Rad;
        const float px = r.x + item.pivot.x * r.width, py = r.y + (1.f - item.pivot.y) * r.height;
        for (Vertex& x : v) rotateAbout(x.x, x.y, px, py, std::cos(a), std::sin(a));
    }
    push(texture, v);
}

void GlUi::addText(const DrawItem& item, const DrawList& list) {
    if (!atlas_ || item.fontSize <= 0) return;
    const float scale = item.fontSize / bakedSize_;
    const size_t end = std::min<size_t>(list.glyphs.size(), size_t{item.firstGlyph} + item.glyphCount);
    for (size_t i = item.firstGlyph; i < end; ++i) {
        const DrawGlyph& dg = list.glyphs[i];
        const Glyph* g = glyph(dg.codepoint);
        if (!g || g->x1 <= g->x0) continue;  // spaces have nothing to draw
        addGlyphQuad(item, *g, dg.pen.x, dg.pen.y, scale);
    }
}

void GlUi::addGlyphQuad(const DrawItem& item, const Glyph& g, float penX, float penY, float scale) {
    const Color& c = item.color;
    const float x0 = penX + g.x0 * scale, x1 = penX + g.x1 * scale, y0 = penY + g.y0 * scale, y1 = penY + g.y1 * scale;
    Vertex v[4] = {
        {x0, y0, g.u0, g.v0, c.r, c.g, c.b, c.a, 0, 1, 1, 0, 0, 1},
        {x1, y0, g.u1, g.v0, c.r, c.g, c.b, c.a, 1, 1, 1, 0, 0, 1},
        {x1, y1, g.u1, g.v1, c.r, c.g, c.b, c.a, 1, 0, 1, 0, 0, 1},
        {x0, y1, g.u0, g.v1, c.r, c.g, c.b, c.a, 0, 0, 1, 0, 0, 1},
    };
    if (item.rotation != 0.f) {
        const Rect& r = item.rect;
        const float a = item.rotation * Mathf::Deg2Rad;
        const float px = r.x + item.pivot.x * r.width, py = r.y + (1.f - item.pivot.y) * r.height;
        for (Vertex& x : v) rotateAbout(x.x, x.y, px, py, std::cos(a), std::sin(a));
    }
    push(atlas_.get(), v);
}

void GlUi::push(GLuint texture, const Vertex (&c)[4]) {
    if (texture != batchTexture_) flush();
    batchTexture_ = texture;
    vertices_.insert(vertices_.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
}

void GlUi::flush() {
    if (vertices_.empty()) return;
    program_.use();
    glUniform2f(program_.uniform("uScreen"), screenWidth_, screenHeight_);
    glUniform1i(program_.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    ++drawCalls_;
    vertices_.clear();
}

}  // namespace vt
