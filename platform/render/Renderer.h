#pragma once
// Renderer: the engine's drawing module. Without a window it does nothing
// (headless runs keep simulating particles and laying out UI); once a
// window is open it draws every frame:
//
//   render (step 7): the enabled MeshRenderers of the main camera's view
//     (solid ones lit by the sun, its shadow map, ambient light and fog),
//     the sky gradient (or the camera's background) where nothing solid
//     is, the see-through meshes back to front, then the particles.
//   gui (step 7, after the UI's own pass): the UI draw list, a playing
//     movie's title card on top, and the finished frame to the window.
//
// A hidden window's frames are drawn into an offscreen image as large as the
// letterboxed game screen, which is what screenshots read; a shown window's
// go straight to the window, and a screenshot draws the scene as it stands
// once more offscreen.
//
//   Renderer& r = Engine::current().system<Renderer>();
//   r.openWindow({.hidden = true});
//   engine.runFrame();
//   auto shot = r.screenshot("frame.png");

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Window.h"
#include "platform/ui/Picture.h"

namespace vt {

struct ScreenshotResult {
    int width = 0;
    int height = 0;
    std::string error;  // empty on success
    explicit operator bool() const { return error.empty(); }
};

// What the last drawn frame cost.
struct RenderStats {
    int64_t frame = 0;       // engine frame it was drawn in
    int meshesDrawn = 0;
    int meshesCulled = 0;    // outside the camera's view
    int drawCalls = 0;
    int64_t triangles = 0;
    int particles = 0;
    int uiItems = 0;
    float resolutionScale = 1.f;  // of the 3D pass, per side
    int shadowMapSize = 0;        // 0 when no shadows were drawn
};

// How much the 3D pass may cost. The UI is always drawn at the full size of
// the game screen; only the 3D picture under it may be drawn smaller and
// scaled up. Automatic: a shown window starts at full size and lowers the
// 3D pass's resolution (and then the shadow map's) while its frames miss
// the 60 fps budget, raising them again when there is time to spare; a
// hidden window (tests, screenshots) stays at full quality.
enum class ShadowQuality : uint8_t { Automatic, Off, Low, High };

struct RenderQuality {
    float resolutionScale = 0.f;  // 0 automatic, else 0.5 to 1 of the screen's size per side
    ShadowQuality shadows = ShadowQuality::Automatic;
    bool operator==(const RenderQuality&) const = default;
};

// One step of the automatic quality: the 3D pass's scale per side and the
// shadow map's size (-1: no shadows).
struct QualityStep {
    float scale = 1.f;
    int shadowMapSize = 2048;
};

struct RendererImpl;

class Renderer final : public System {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Render;
    // The running engine's. Made on first use, so first reach it outside a
    // frame (the engine must not gain systems while it steps them).
    static Renderer& current();

    Renderer();
    ~Renderer() override;

    // Opens the window (one at a time) and makes its context current.
    // Throws WindowError when there is no display or GL 3.3.
    Window& openWindow(const WindowOptions& options = {});
    void closeWindow();
    Window* window() const;

    // Draws the scene as it stands now, as a frame's step 7 would (the 3D
    // pass, then the UI laid out afresh), without running anything of a
    // frame: no updates, no time. Does nothing without a window. The UI's
    // onGui drawing belongs to the GUI pass and is not part of it.
    void renderNow();

    // Writes the last drawn frame as a PNG (drawing one first if none has
    // been drawn yet). Fails with a clear error when there is no window.
    ScreenshotResult screenshot(const std::filesystem::path& file);
    // The last drawn frame's pixels, RGBA rows from the top; empty without a window.
    RgbaImage readFrame();

    // Waits until the GL has finished every frame handed to it (drivers queue
    // frames; timing a frame means waiting for it).
    void finish();

    // GL errors seen since the window opened (each is logged too).
    int glErrorCount() const;
    const RenderStats& stats() const;

    // A picture for sprites of this name, ahead of assets/ui/<name>.png
    // (downloaded pictures come this way).
    void setImage(const std::string& name, RgbaImage image);

    // Applies from the next frame drawn, until the settings (graphics.*) change.
    void setQuality(const RenderQuality& quality);
    const RenderQuality& quality() const;
    // Where the automatic quality stands, and where it starts in a shown
    // window: the step an earlier run settled at spares a slow machine its
    // first frames at full cost (it still steps up when there is room).
    QualityStep automaticStep() const;
    void startAutomaticAt(QualityStep step);

    RendererImpl& impl() { return *impl_; }

private:
    void render() override;
    void gui() override;
    void drawUi();
    void bindOutput();  // where this frame is drawn: the window's back buffer or the offscreen image
    std::unique_ptr<RendererImpl> impl_;
};

}  // namespace vt
