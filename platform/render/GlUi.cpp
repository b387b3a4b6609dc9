/*
 * Turns a UI draw list into textured triangles for OpenGL. draw() walks the items in order; quads
 * and glyphs become four corner vertices each, push() gathers them while texture and shader
 * variant stay the same, and flush() uploads and draws the gathered batch. Shader variants are
 * compiled on first use and sprite textures cached by name, so later frames mostly reuse what is
 * there. The glyph atlas is baked on the CPU first and uploaded by the constructor. Apart from
 * baking, measuring and building vertices, the work needs the GL context current.
 */
#include "platform/render/GlUi.h"

#include <cmath>
#include <filesystem>
#include <iterator>
#include <variant>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Picture.h"

// The stb implementation stays private to this file (the UI module compiles its own stb_truetype).
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#ifndef VANTORRA_FONT_FILE
// Used unless the build defines a path of its own. If the file cannot be read, texts are left out
// but the rest of the UI still draws.
#define VANTORRA_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace vt {

namespace {

// Maps GUI pixels (y down) to clip space (y up): on an 800 x 600 screen the point (400, 0) becomes
// (0, 1), the middle of the top edge. The five inputs follow the groups of four floats in Vertex.
const char* const kUiVertex = R"(
layout(location = 0) in vec4 aPositionUv;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aLocal;
layout(location = 3) in vec4 aFill;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocal;
flat out vec4 vFill;
flat out vec4 vShape;
void main() {
    vUv = aPositionUv.zw;
    vColor = aColor;
    vLocal = aLocal;
    vFill = aFill;
    vShape = aShape;
    gl_Position = vec4(aPositionUv.x / uScreen.x * 2.0 - 1.0, 1.0 - aPositionUv.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Compiled once per kind of quad (GLYPH, RADIAL_FILL and SHAPE defined
// ahead of it): a software rasteriser runs every branch of a shader for
// every pixel, so one shader for all would pay for every shape everywhere.
//
// Shapes are signed distances (negative inside) in the quad's own GUI pixels,
// measured from the shape's centre with y up. The quad's rotation moves the
// pixels, not this space, so the shape turns with it; a stretched rect keeps
// round corners round, and dividing by the size of a screen pixel in this
// space gives a one-pixel soft edge at any size.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vLocal;       // pixels from the shape's centre, y up; the shape's half size
flat in vec4 vFill;   // radial fill, origin, clockwise, mode (0 picture, 1 glyph)
flat in vec4 vShape;  // shape (as ImageShape), corner radius, thickness
uniform sampler2D uTexture;
out vec4 fragColor;
const float TAU = 6.2831853;

vec2 V[10];  // the polygon that polygon() measures

float polygon(vec2 p, int n) {
    float d = dot(p - V[0], p - V[0]);
    float s = 1.0;
    for (int i = 0, j = n - 1; i < n; j = i, i++) {
        vec2 e = V[j] - V[i];
        vec2 w = p - V[i];
        vec2 b = w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
        d = min(d, dot(b, b));
        bvec3 c = bvec3(p.y >= V[i].y, p.y < V[j].y, e.x * w.y > e.y * w.x);
        if (all(c) || all(not(c))) s = -s;
    }
    return s * sqrt(d);
}

float roundedBox(vec2 p, vec2 b, float r) {
    r = clamp(r, 0.0, min(b.x, b.y));
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// Exact for a circle; for an ellipse the first-order estimate, good near the edge, which is all the soft edge needs.
float ellipse(vec2 p, vec2 b) {
    if (abs(b.x - b.y) < 0.001) return length(p) - b.x;
    float k1 = length(p / b);
    float k2 = length(p / (b * b));
    return k2 > 0.0 ? k1 * (k1 - 1.0) / k2 : -min(b.x, b.y);
}

// Five points, one up, inner radius 0.41 of the outer; its bounding box fills the rect.
float star(vec2 p, vec2 h) {
    const float yc = 0.0954915;  // (1 - cos 36°) / 2: the box's centre above the star's
    vec2 k = h / vec2(0.9510565, 0.9045085);
    for (int i = 0; i < 10; i++) {
        float a = 1.5707963 + float(i) * 0.6283185;
        float r = (i % 2 == 0) ? 1.0 : 0.41;
        V[i] = vec2(cos(a) * r, sin(a) * r - yc) * k;
    }
    return polygon(p, 10);
}

// A padlock kept to its proportions (0.8 wide to 1 high), centred: a rounded
// body over the lower 60% with a keyhole, the shackle's arch above.
float lock(vec2 p, vec2 h) {
    float s = min(h.x / 0.8, h.y);
    vec2 q = p / s;
    float body = roundedBox(q - vec2(0.0, -0.4), vec2(0.8, 0.6), 0.16);
    float hole = min(length(q - vec2(0.0, -0.27)) - 0.15, roundedBox(q - vec2(0.0, -0.5), vec2(0.065, 0.2), 0.04));
    vec2 c = vec2(0.0, 0.48);
    float arc = q.y > c.y ? abs(length(q - c) - 0.43) : abs(abs(q.x) - 0.43);
    float shackle = max(arc - 0.09, -q.y);
    return min(max(body, -hole), shackle) * s;
}

// A zig-zag bolt kept to its proportions (0.62 wide to 1 high), centred.
float bolt(vec2 p, vec2 h) {
    float s = min(h.x / 0.62, h.y);
    vec2 k = vec2(1.24, 2.0) * s;
    V[0] = (vec2(0.30, 1.00) - 0.5) * k;
    V[1] = (vec2(0.85, 1.00) - 0.5) * k;
    V[2] = (vec2(0.58, 0.62) - 0.5) * k;
    V[3] = (vec2(0.95, 0.62) - 0.5) * k;
    V[4] = (vec2(0.25, 0.00) - 0.5) * k;
    V[5] = (vec2(0.42, 0.45) - 0.5) * k;
    V[6] = (vec2(0.05, 0.45) - 0.5) * k;
    return polygon(p, 7);
}

// Pointing right across the rect, its arms `t` wide and cut square to the left edge.
float chevron(vec2 p, vec2 h, float t) {
    float len = length(vec2(2.0 * h.x, h.y));
    float sinA = h.y / len, cosA = 2.0 * h.x / len;  // the arms' slope
    t = clamp(t, 0.0, 2.0 * h.x * h.y / len);       // at most: the arms meet and it is a triangle
    V[0] = vec2(-h.x, h.y);
    V[1] = vec2(h.x, 0.0);
    V[2] = vec2(-h.x, -h.y);
    V[3] = vec2(-h.x, -h.y + t / cosA);
    V[4] = vec2(h.x - t / sinA, 0.0);
    V[5] = vec2(-h.x, h.y - t / cosA);
    return polygon(p, 6);
}

float shapeDistance(int kind, vec2 p, vec2 h, float radius, float thickness) {
    if (kind == 1) return roundedBox(p, h, radius);
    if (kind == 2) return ellipse(p, h);
    if (kind == 3) {
        vec2 inner = h - vec2(thickness);
        float outer = ellipse(p, h);
        return inner.x > 0.0 && inner.y > 0.0 ? max(outer, -ellipse(p, inner)) : outer;
    }
    if (kind == 4) return star(p, h);
    if (kind == 5) return lock(p, h);
    if (kind == 6) return bolt(p, h);
    if (kind == 7) {
        V[0] = vec2(-h.x, h.y);
        V[1] = vec2(h.x, 0.0);
        V[2] = vec2(-h.x, -h.y);
        return polygon(p, 3);
    }
    if (kind == 8) return chevron(p, h, thickness);
    return -1.0;
}

void main() {
#if GLYPH
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
#else
#if RADIAL_FILL
    vec2 d = vLocal.xy / max(2.0 * vLocal.zw, vec2(1e-4));
    float start = vFill.y < 0.5 ? -0.25 * TAU : vFill.y < 1.5 ? 0.0 : vFill.y < 2.5 ? 0.25 * TAU : 0.5 * TAU;
    float a = atan(d.y, d.x);
    float turned = mod(vFill.z > 0.5 ? start - a : a - start, TAU);
    if (vFill.x <= 0.0 || turned > vFill.x * TAU) discard;
#endif
    vec4 t = texture(uTexture, vUv);
    float mask = 1.0;
#if SHAPE != 0
    // The size of a screen pixel in the shape's space (rotation keeps it the same both ways).
    float pixel = max(length(vec2(dFdx(vLocal.x), dFdy(vLocal.x))), 1e-4);
    mask = clamp(0.5 - shapeDistance(SHAPE, vLocal.xy, vLocal.zw, vShape.y, vShape.z) / pixel, 0.0, 1.0);
#endif
    fragColor = t * vColor * vec4(1.0, 1.0, 1.0, mask);
#endif
}
)";

// Where a sprite name may live on disk, in the order tried.
std::vector<std::filesystem::path> spriteFiles(const std::string& name) {
    // A dot in the name decides: "icon" is looked for as icon.png and then icon.jpg, while "v1.5"
    // counts as having the extension ".5" and is tried only as it stands.
    const std::filesystem::path n(name);
    if (n.has_extension()) return {n.is_absolute() ? n : Assets::path("ui") / n, Assets::path(n)};
    return {Assets::path("ui") / (name + ".png"), Assets::path("ui") / (name + ".jpg")};
}

// Works on whichever texture is bound. GL's default minifying filter expects mipmaps, and with
// none uploaded the texture would be incomplete; clamping keeps linear filtering from mixing in
// the opposite edge.
void setTextureFiltering() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Uploads rows from the top as a texture whose v runs up from the bottom.
void uploadRgba(GLuint texture, int width, int height, const uint8_t* topDown) {
    // GL takes the first row it is given as v = 0, so the rows are turned over here: with a height
    // of 3, row 0 of the copy is row 2 of the source. The caller must supply width * height * 4
    // bytes.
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

// The context must be current here. Fetching a bake under way blocks until it is done and rethrows
// whatever it threw.
GlUi::GlUi(ImageSource images, std::future<BakedAtlas> atlas)
    : images_(std::move(images)),
      vao_(gl::makeVertexArray()),
      buffer_(gl::makeBuffer()),
      white_(gl::makeTexture()) {
    // One white texel lets quads without a sprite use the same shaders: the sample is 1
    // everywhere, so the item's colour comes out unchanged. It also replaces sprites that have no
    // picture.
    const uint8_t white[4] = {255, 255, 255, 255};
    uploadRgba(white_.get(), 1, 1, white);
    glBindVertexArray(vao_.get());
    // The buffer has to be bound before the attribute pointers are set, as each pointer records
    // the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // The index in this list is the shader's input location, and each entry starts a group of four
    // floats. A change to Vertex must keep such groups and be matched in the vertex shader.
    const size_t offsets[] = {offsetof(Vertex, x), offsetof(Vertex, r), offsetof(Vertex, localX), offsetof(Vertex, fill),
                              offsetof(Vertex, shape)};
    for (GLuint i = 0; i < std::size(offsets); ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsets[i]));
    }
    glBindVertexArray(0);
    // The common ones now, not in the middle of play: text, plain and rounded rects.
    for (int variant : {0, 1, 3}) program(variant);
    // Last, so a bake on another thread has had the shaders' time to finish.
    uploadAtlas(atlas.valid() ? atlas.get() : bakeAtlas());
}

GlUi::~GlUi() = default;

// Every failure returns with `pixels` still empty, which uploadAtlas takes as having no atlas: no
// glyphs are stored, hasFont() stays false and addText draws nothing.
GlUi::BakedAtlas GlUi::bakeAtlas() {
    BakedAtlas out;
    const std::string font = Assets::readBytes(VANTORRA_FONT_FILE).value_or(std::string());
    if (font.empty()) {
        Log::error("cannot read the font {}: texts will not be drawn", VANTORRA_FONT_FILE);
        return out;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows. The one texel of padding keeps linear filtering from
    // picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) {
        Log::error("cannot bake the glyph atlas");
        return out;
    }
    // Must come before the packing. Glyphs are rasterised at twice the size each way while their
    // offsets stay in baked pixels, so one 20 pixels wide takes about 40 texels and stays sharp
    // when drawn larger.
    stbtt_PackSetOversampling(&pack, 2, 2);
    // Printable ASCII and Latin-1, and the punctuation texts tend to carry.
    std::vector<int> codepoints;
    // 127 to 159 are left out as control codes, which have no picture.
    for (int c = 32; c < 127; ++c) codepoints.push_back(c);
    for (int c = 160; c < 256; ++c) codepoints.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122, 0xFFFD}) codepoints.push_back(c);
    // Entry i belongs to codepoints[i]. The range below keeps raw pointers into both vectors, so
    // neither may grow until the packing is done.
    std::vector<stbtt_packedchar> packed(codepoints.size());
    stbtt_pack_range range{};
    range.font_size = kBakedSize;
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    // A failure here is only warned about, as the glyphs that did fit are still usable. One that
    // did not keeps its zeroed entry, so it has no width and addText passes over it.
    const int ok = stbtt_PackFontRanges(&pack, reinterpret_cast<const unsigned char*>(font.data()), 0, &range, 1);
    stbtt_PackEnd(&pack);
    if (!ok) Log::warn("some glyphs did not fit the atlas");
    // Turns texel positions into texture coordinates: texel 512 of 2048 becomes 0.25. The offsets
    // and the advance are not scaled by it and stay in pixels at the baked size.
    const float inv = 1.f / static_cast<float>(kAtlasSize);
    for (size_t i = 0; i < codepoints.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        out.glyphs[static_cast<uint32_t>(codepoints[i])] = Glyph{p.x0 * inv, p.y0 * inv, p.x1 * inv, p.y1 * inv,
                                                                 p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance};
    }
    out.pixels = std::move(pixels);
    return out;
}

void GlUi::uploadAtlas(BakedAtlas baked) {
    if (baked.pixels.size() != static_cast<size_t>(kAtlasSize) * kAtlasSize) return;  // said so when baking
    glyphs_ = std::move(baked.glyphs);
    atlas_ = gl::makeTexture();
    glBindTexture(GL_TEXTURE_2D, atlas_.get());
    // At 2048 bytes a row the default alignment of 4 would fit too; 1 keeps this right for any
    // atlas size.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The rows go up as baked, top row first, so v grows downwards in the atlas, the reverse of
    // sprites. addGlyphQuad relies on this when it puts v0 on the top edge.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, baked.pixels.data());
    setTextureFiltering();
}

// A character outside the atlas is shown as '?', and null comes back when there is no font at all.
// The pointer leads into glyphs_, which is filled once at construction and not changed after that.
const GlUi::Glyph* GlUi::glyph(uint32_t codepoint) const {
    if (codepoint < 32) return nullptr;  // control characters take no room and show nothing
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return &it->second;
    if (auto it = glyphs_.find('?'); it != glyphs_.end()) return &it->second;
    return nullptr;
}

// nextCodepoint moves `pos` on, which is why the loop has no step of its own. Advances are summed
// at the baked size of 48 and scaled at the end: a sum of 96 at size 24 gives 48. There is no
// kerning.
float GlUi::measure(std::string_view utf8, float size) const {
    float width = 0;
    for (size_t pos = 0; pos < utf8.size();)
        if (const Glyph* g = glyph(nextCodepoint(utf8, pos))) width += g->advance;
    return width * size / bakedSize_;
}

// The image source is asked on every call, so a picture replaced there shows up at the next draw.
// Files are read only when the cached entry cannot be used.
GLuint GlUi::spriteTexture(const std::string& name) {
    uint64_t generation = 0;
    const RgbaImage* image = images_ ? images_(name, generation) : nullptr;
    auto it = sprites_.find(name);
    // A cached entry serves while its generation matches, or when the source has no picture of
    // that name. The second case is what keeps sprites loaded from files, and those found missing,
    // from going back to disk each frame.
    if (it != sprites_.end() && (!image || it->second.generation == generation))
        return it->second.missing ? white_.get() : it->second.texture.get();
    Sprite& s = sprites_[name];
    s.generation = generation;
    s.missing = false;
    // A new picture is loaded into the texture object already there, so its GL name stays the
    // same.
    if (!s.texture) s.texture = gl::makeTexture();
    // uploadRgba trusts the sizes it is given, so a buffer that is too short must not reach it: 2
    // x 2 pixels need 16 bytes. Such a picture falls through to the files.
    if (image && image->width > 0 && image->height > 0 &&
        image->pixels.size() >= static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4) {
        uploadRgba(s.texture.get(), image->width, image->height, image->pixels.data());
        return s.texture.get();
    }
    for (const auto& file : spriteFiles(name)) {
        const auto bytes = Assets::readBytes(file);
        if (!bytes) continue;
        auto decoded = decodePicture(*bytes, {.maxSide = 8192});
        const auto* picture = std::get_if<RgbaImage>(&decoded);
        if (!picture) {
            Log::warn("sprite '{}': {}: {}", name, file.string(), std::get<std::string>(decoded));
            // A file that exists but does not decode does not end the search; the next candidate
            // may still do.
            continue;
        }
        uploadRgba(s.texture.get(), picture->width, picture->height, picture->pixels.data());
        return s.texture.get();
    }
    Log::warn("no picture for sprite '{}': drawn as a plain colour", name);
    // Remembered so that later calls return white at once, without searching the disk and warning
    // again.
    s.missing = true;
    return white_.get();
}

// List order is stacking order: there is no depth test, so later items cover earlier ones.
void GlUi::draw(const DrawList& list, float screenWidth, float screenHeight, RenderStats& stats) {
    // At least 1, because the vertex shader divides by both. flush() reads these members, so they
    // are set before anything is pushed.
    screenWidth_ = std::max(1.f, screenWidth);
    screenHeight_ = std::max(1.f, screenHeight);
    drawCalls_ = 0;
    for (const DrawItem& item : list.items) {
        if (item.color.a <= 0.f) continue;
        if (item.kind == DrawKind::Text) addText(item, list);
        else addQuad(item, item.sprite.empty() ? white_.get() : spriteTexture(item.sprite));
    }
    // push() draws a batch only when the next one differs, so the last is still waiting here.
    // Without this it would turn up at the start of the next draw.
    flush();
    // Counts the whole list, including items skipped as transparent. Draw calls are added rather
    // than assigned because the 3D pass is handed the same stats.
    stats.uiItems = static_cast<int>(list.items.size());
    stats.drawCalls += drawCalls_;
}

void GlUi::drawTitleCard(std::string_view title, float screenWidth, float screenHeight) {
    DrawList card;
    DrawItem back;
    back.rect = Rect(0, 0, screenWidth, screenHeight);
    back.color = Color(0.04f, 0.04f, 0.06f, 1.f);
    card.items.push_back(back);
    // A twelfth of the height but no less than 12: 720 gives 60, while 120 would give 10 and is
    // raised to 12.
    const float size = std::max(12.f, screenHeight / 12.f);
    const float width = measure(title, size);
    DrawItem text;
    text.kind = DrawKind::Text;
    text.rect = Rect(0, 0, screenWidth, screenHeight);
    text.color = Color(0.92f, 0.92f, 0.92f, 1.f);
    text.fontSize = size;
    // A title wider than the screen gives a negative start and runs over both sides equally; it is
    // neither wrapped nor shrunk.
    float pen = (screenWidth - width) * 0.5f;
    // Glyphs rise from the baseline and y runs down, so the baseline goes a little below the
    // middle: at height 720 and size 60 it is 360 + 21 = 381.
    const float baseline = screenHeight * 0.5f + size * 0.35f;
    for (size_t pos = 0; pos < title.size();) {
        const uint32_t c = nextCodepoint(title, pos);
        card.glyphs.push_back({c, {pen, baseline}});
        // The same advances that measure() sums, so the line ends up exactly as wide as the
        // centring assumed.
        if (const Glyph* g = glyph(c)) pen += g->advance * size / bakedSize_;
    }
    // Set before the item is pushed, since the list takes a copy.
    text.glyphCount = static_cast<uint32_t>(card.glyphs.size());
    card.items.push_back(text);
    // Thrown away, so the card does not overwrite the item count of the UI drawn before it.
    RenderStats ignored;
    draw(card, screenWidth, screenHeight, ignored);
}

namespace {

// Turns GUI point p about pivot by `degrees` counter-clockwise as seen on screen (GUI y runs down).
void rotateAbout(float& x, float& y, float px, float py, float c, float s) {
    // Both differences are taken before x and y are overwritten. At 90 degrees (c = 0, s = 1) a
    // point 10 to the right of the pivot ends up 10 above it, at py - 10.
    const float dx = x - px, dy = y - py;
    x = px + dx * c + dy * s;
    y = py - dx * s + dy * c;
}

}  // namespace

void GlUi::addQuad(const DrawItem& item, GLuint texture) {
    const Rect& r = item.rect;
    if (r.width <= 0 || r.height <= 0) return;
    // The shape is laid out over the whole rect; a fill's cut rect shows part of it.
    const Rect& whole = item.shapeRect.empty() ? r : item.shapeRect;
    const float hw = whole.width * 0.5f, hh = whole.height * 0.5f;
    const float cx = whole.x + hw, cy = whole.y + hh;
    const float u0 = item.uv.x, u1 = item.uv.x + item.uv.width, v0 = item.uv.y, v1 = item.uv.y + item.uv.height;
    const float fill = std::clamp(item.radialFill, 0.f, 1.f);
    const float origin = static_cast<float>(item.radialOrigin), cw = item.radialClockwise ? 1.f : 0.f;
    const float shape = static_cast<float>(item.shape);
    const Color& c = item.color;
    // Positions in the shape's space, with y flipped to run up: for a whole rect of 100 x 40 at
    // the origin the top left corner is (-50, 20). If only its left half is shown, local x runs
    // from -50 to 0, so the outline is cut and not squeezed.
    const auto corner = [&](float x, float y, float u, float v) {
        return Vertex{x, y, u, v, c.r, c.g, c.b, c.a, x - cx, cy - y, hw, hh, fill, origin, cw, 0,
                      shape, item.cornerRadius, item.thickness, 0};
    };
    // Clockwise from the top left, the order push() splits into triangles. The larger v goes to
    // the top edge because sprite textures have v running up.
    Vertex v[4] = {corner(r.x, r.y, u0, v1), corner(r.x + r.width, r.y, u1, v1),
                   corner(r.x + r.width, r.y + r.height, u1, v0), corner(r.x, r.y + r.height, u0, v0)};
    if (item.rotation != 0.f) {
        const float a = item.rotation * Mathf::Deg2Rad;
        // The pivot is a fraction of the whole rect with y up, so (0.5, 0) is the middle of the
        // bottom edge. Using the whole rect keeps a partly filled bar turning about the same point
        // as a full one.
        const float px = whole.x + item.pivot.x * whole.width, py = whole.y + (1.f - item.pivot.y) * whole.height;
        for (Vertex& x : v) rotateAbout(x.x, x.y, px, py, std::cos(a), std::sin(a));
    }
    push(texture, v);
}

void GlUi::addText(const DrawItem& item, const DrawList& list) {
    if (!atlas_ || item.fontSize <= 0) return;
    const float scale = item.fontSize / bakedSize_;
    // Added as size_t so the sum cannot wrap at 32 bits, then cut to the list: a range that runs
    // past the end draws the glyphs that exist.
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
    // The pen stands on the baseline and y0 is usually negative: -36 at the baked size and a scale
    // of 0.5 puts the top edge 18 pixels above it.
    const float x0 = penX + g.x0 * scale, x1 = penX + g.x1 * scale, y0 = penY + g.y0 * scale, y1 = penY + g.y1 * scale;
    // The values follow Vertex's field order. The 1 in the fourth group's last place is `mode`, by
    // which variantOf knows a glyph; the first 1 is a full fill, and the shape fields go unused.
    Vertex v[4] = {
        {x0, y0, g.u0, g.v0, c.r, c.g, c.b, c.a, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0},
        {x1, y0, g.u1, g.v0, c.r, c.g, c.b, c.a, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0},
        {x1, y1, g.u1, g.v1, c.r, c.g, c.b, c.a, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0},
        {x0, y1, g.u0, g.v1, c.r, c.g, c.b, c.a, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0},
    };
    if (item.rotation != 0.f) {
        // The pivot comes from the text's rect, so all its glyphs turn together as one block
        // instead of each about itself.
        const Rect& r = item.rect;
        const float a = item.rotation * Mathf::Deg2Rad;
        const float px = r.x + item.pivot.x * r.width, py = r.y + (1.f - item.pivot.y) * r.height;
        for (Vertex& x : v) rotateAbout(x.x, x.y, px, py, std::cos(a), std::sin(a));
    }
    push(atlas_.get(), v);
}

int GlUi::variantOf(const Vertex& v) {
    if (v.mode > 0.5f) return 0;
    // The clamp keeps the result inside programs_: the highest is 1 + 8 * 2 + 1 = 18, the last of
    // 19 slots.
    const int shape = std::clamp(static_cast<int>(v.shape + 0.5f), 0, kShapeKinds - 1);
    // A plain rect gives 1, shape 1 gives 3, and shape 1 with half a radial fill gives 4. Fills
    // within a hair of 1 count as full and avoid the costlier radial shader.
    return 1 + shape * 2 + (v.fill < 0.9999f ? 1 : 0);
}

const gl::Program& GlUi::program(int variant) {
    auto& slot = programs_[static_cast<size_t>(variant)];
    if (!slot) {
        // Undoes variantOf's numbering, so the two must change together: variant 4 gives shape (4
        // - 1) / 2 = 1 and fill 3 % 2 = 1.
        const int glyph = variant == 0 ? 1 : 0, shape = variant == 0 ? 0 : (variant - 1) / 2, fill = variant == 0 ? 0 : (variant - 1) % 2;
        const std::string defines = "#define GLYPH " + std::to_string(glyph) + "\n#define SHAPE " + std::to_string(shape) +
                                    "\n#define RADIAL_FILL " + std::to_string(fill) + "\n";
        slot = std::make_unique<gl::Program>("ui", kUiVertex, defines + kUiFragment);
    }
    return *slot;
}

void GlUi::push(GLuint texture, const Vertex (&c)[4]) {
    const int variant = variantOf(c[0]);
    // The old batch has to go out before the two members below change, as flush() draws with them.
    // Nothing is sorted, so sprites in the order A, B, A cost three draw calls but keep their
    // stacking.
    if (texture != batchTexture_ || variant != batchVariant_) flush();
    batchTexture_ = texture;
    batchVariant_ = variant;
    // Two triangles sharing the diagonal from corner 0 to corner 2, six vertices a quad, as there
    // is no index buffer.
    vertices_.insert(vertices_.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
}

void GlUi::flush() {
    // Also covers the very first push, when no texture has been chosen yet.
    if (vertices_.empty()) return;
    const gl::Program& p = program(batchVariant_);
    p.use();
    // Set for every batch, since uniforms belong to the program in use and the screen size may
    // have changed since it last ran.
    glUniform2f(p.uniform("uScreen"), screenWidth_, screenHeight_);
    glUniform1i(p.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Ordinary blending for the colour, but the alpha already in the framebuffer is kept: a frame
    // cleared to alpha 1 stays at 1 under half-transparent UI.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
    // The data is given whole each time, so the driver can hand out new storage instead of waiting
    // for an earlier draw that still reads the old.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    // Only blending is put back; the depth test and face culling stay off for whatever draws next.
    glDisable(GL_BLEND);
    ++drawCalls_;
    // Empties the batch but keeps its memory, so later batches seldom allocate.
    vertices_.clear();
}

}  // namespace vt
