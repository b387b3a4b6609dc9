#pragma once
// Internal to the renderer: draws the UI's draw list (quads with sprites,
// fills, rotation and shapes cut out by signed distances in the fragment
// shader; text from a glyph atlas of DejaVu Sans baked once with
// stb_truetype) over the 3D frame, and the movie title card.

#include <array>
#include <cstdint>
#include <memory>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/GlObjects.h"
#include "platform/render/Renderer.h"
#include "platform/ui/DrawList.h"

namespace vt {

class GlUi {
public:
    // Where sprite pictures come from, before assets/ui/ is tried.
    using ImageSource = std::function<const RgbaImage*(std::string_view name, uint64_t& generation)>;

    struct Glyph {
        float u0, v0, u1, v1;      // in the atlas
        float x0, y0, x1, y1;      // quad from the pen at the baked size, y down
        float advance;
    };
    // The glyph atlas as the CPU bakes it: no GL, so it may be made on any
    // thread (it is, while the window and its context are being created).
    struct BakedAtlas {
        std::vector<unsigned char> pixels;  // one byte a texel, kAtlasSize square; empty when the font is missing
        std::unordered_map<uint32_t, Glyph> glyphs;
    };
    static constexpr int kAtlasSize = 2048;
    static constexpr float kBakedSize = 48.f;
    static BakedAtlas bakeAtlas();

    // `atlas`: a bake already under way; without one the atlas is baked here.
    explicit GlUi(ImageSource images, std::future<BakedAtlas> atlas = {});
    ~GlUi();
    GlUi(const GlUi&) = delete;
    GlUi& operator=(const GlUi&) = delete;

    // Draws over the bound framebuffer; the list is in GUI pixels of a screen
    // `screenWidth` x `screenHeight`, mapped onto the whole viewport.
    void draw(const DrawList& list, float screenWidth, float screenHeight, RenderStats& stats);
    // Text on a dark background across the whole screen.
    void drawTitleCard(std::string_view title, float screenWidth, float screenHeight);

    bool hasFont() const { return !glyphs_.empty(); }
    // Width of one line at `size` pixels per em, from the atlas's advances.
    float measure(std::string_view utf8, float size) const;

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float localX, localY, halfWidth, halfHeight;  // GUI pixels from the shape's centre, y up; its half size
        float fill, origin, clockwise, mode;
        float shape, radius, thickness, spare;        // ImageShape; its sizes in GUI pixels
    };
    struct Sprite {
        gl::Texture texture;
        uint64_t generation = 0;
        bool missing = false;
    };

    void uploadAtlas(BakedAtlas atlas);
    GLuint spriteTexture(const std::string& name);
    const Glyph* glyph(uint32_t codepoint) const;
    void addQuad(const DrawItem& item, GLuint texture);
    void addText(const DrawItem& item, const DrawList& list);
    void addGlyphQuad(const DrawItem& item, const Glyph& g, float penX, float penY, float scale);
    void push(GLuint texture, const Vertex (&corners)[4]);
    // Which compiled shader a quad needs: 0 glyphs, then per shape kind without and with a radial fill.
    static int variantOf(const Vertex& v);
    const gl::Program& program(int variant);
    void flush();

    ImageSource images_;
    static constexpr int kShapeKinds = 9;  // ImageShape's kinds
    std::array<std::unique_ptr<gl::Program>, 1 + kShapeKinds * 2> programs_;
    gl::VertexArray vao_;
    gl::Buffer buffer_;
    gl::Texture white_, atlas_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    float bakedSize_ = kBakedSize;
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::vector<Vertex> vertices_;
    GLuint batchTexture_ = 0;
    int batchVariant_ = 0;
    float screenWidth_ = 1, screenHeight_ = 1;
    int drawCalls_ = 0;
};

}  // namespace vt
