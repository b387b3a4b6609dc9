#include "platform/render/Renderer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/render/CameraMatrices.h"
#include "platform/render/GlScene.h"
#include "platform/render/GlTarget.h"
#include "platform/render/GlUi.h"
#include "platform/visual/Light.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/MoviePlayer.h"
#include "platform/visual/ParticleSystem.h"
#include "platform/visual/QualitySettings.h"
#include "platform/visual/RenderSettings.h"
#include "platform/render/RendererImpl.h"
#include "platform/ui/Picture.h"
#include "platform/ui/UiSystem.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace vt {

namespace {

void GLAPIENTRY onGlMessage(GLenum, GLenum type, GLuint id, GLenum severity, GLsizei, const GLchar* message, const void*) {
    // Errors are counted through glGetError after each pass; this adds the driver's explanation.
    if (type == GL_DEBUG_TYPE_ERROR) Log::error("GL: {} (id {})", message, id);
    else if (severity == GL_DEBUG_SEVERITY_HIGH) Log::warn("GL: {} (id {})", message, id);
}

SceneView sceneView(const Camera& camera, float aspect, int pixelHeight) {
    const Transform& t = camera.transform();
    SceneView v;
    v.view = viewMatrix(t);
    v.projection = projectionMatrix(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
    v.cameraPosition = t.position();
    v.cameraForward = t.forward();
    v.cameraRight = t.right();
    v.cameraUp = t.up();
    v.pixelsPerMetre = static_cast<float>(pixelHeight) * 0.5f / std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    v.background = camera.backgroundColor;
    v.look = RenderSettings::current();
    if (const Light* sun = Light::main()) {
        v.sun = true;
        v.sunDirection = sun->direction();
        v.sunColor = sun->color * sun->intensity;
        v.sunShadows = sun->shadows;
    }
    return v;
}

template <class T> std::vector<T*> live() {
    std::vector<T*> out = findObjectsOfType<T>();
    std::erase_if(out, [](T* c) { return !c->isActiveAndEnabled(); });
    return out;
}

}  // namespace

// ---- automatic quality -------------------------------------------------------

namespace {

constexpr double kStepDownAbove = 0.0135;  // a 60 fps frame is 16.7 ms; the rest is the game's and the sleep's
constexpr double kStepUpBelow = 0.0105;
constexpr size_t kHoldAfterChange = 6;  // frames of the new step before the next decision
constexpr int kFirstUpHold = 120;
constexpr int kLongestUpHold = 1920;
constexpr int kFullShadows = 2048;
constexpr int kLowShadows = 1024;

int shadowSizeOf(ShadowQuality q) {
    switch (q) {
        case ShadowQuality::Off: return -1;
        case ShadowQuality::Low: return kLowShadows;
        case ShadowQuality::High: return kFullShadows;
        case ShadowQuality::Automatic: break;
    }
    return 0;
}

}  // namespace

void AutoQuality::configure(float fixedScale, int fixedShadows) {
    if (!ladder_.empty() && fixedScale == fixedScale_ && fixedShadows == fixedShadows_) return;
    fixedScale_ = fixedScale;
    fixedShadows_ = fixedShadows;
    // The shadow map goes first (a quarter of its pixels for a softer edge),
    // then the 3D picture in steps of about a fifth of its pixels, and last,
    // where even half the size misses the budget, the shadows.
    static constexpr Step kLadder[] = {{1.f, kFullShadows}, {1.f, kLowShadows}, {0.9f, kLowShadows},
                                       {0.8f, kLowShadows}, {0.7f, kLowShadows}, {0.6f, kLowShadows},
                                       {0.5f, kLowShadows}, {0.5f, -1}};
    ladder_.clear();
    for (Step s : kLadder) {
        if (fixedScale > 0.f) s.scale = fixedScale;
        if (fixedShadows != 0) s.shadowMapSize = fixedShadows;
        if (ladder_.empty() || ladder_.back().scale != s.scale || ladder_.back().shadowMapSize != s.shadowMapSize)
            ladder_.push_back(s);
    }
    reset();
}

void AutoQuality::startAt(const Step& s) {
    start_ = s;
    reset();
}

void AutoQuality::reset() {
    index_ = 0;
    if (start_) {
        const double most = costOf(*start_) + 1e-9;
        while (index_ + 1 < ladder_.size() && costOf(ladder_[index_]) > most) ++index_;
    }
    count_ = 0;
    sinceChange_ = 0;
    upHold_ = kFirstUpHold;
    lastWasUp_ = false;
}

double AutoQuality::costOf(const Step& s) {
    // The 3D pass costs about its pixel count, the shadows a share on top
    // (measured in software GL: about a third at half size).
    const double shadows = s.shadowMapSize >= kFullShadows ? 0.5 : s.shadowMapSize > 0 ? 0.35 : 0.0;
    return static_cast<double>(s.scale * s.scale) * (1.0 + shadows) + 0.15;  // + what does not scale
}

AutoQuality::Step AutoQuality::current() const {
    return ladder_.empty() ? start_.value_or(Step{}) : ladder_[index_];  // no 3D frame yet: where it will start
}

void AutoQuality::addFrame(double seconds) {
    if (ladder_.size() < 2) return;
    recent_[count_++ % recent_.size()] = seconds;
    ++sinceChange_;
    if (count_ < kHoldAfterChange) return;
    // The median of the last frames (up to 15): one slow frame (a scene switching in) moves nothing.
    const size_t n = std::min(count_, recent_.size());
    std::array<double, 15> sorted = recent_;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n / 2), sorted.begin() + static_cast<std::ptrdiff_t>(n));
    const double median = sorted[n / 2];
    const auto change = [&](size_t to, bool up) {
        const Step& s = ladder_[to];
        Log::info("automatic quality: the 3D pass at {:.0f}%, {} (frames took {:.1f} ms)", s.scale * 100,
                  s.shadowMapSize > 0 ? fmt::format("a {}-texel shadow map", s.shadowMapSize) : std::string("no shadows"),
                  median * 1e3);
        index_ = to;
        sinceChange_ = 0;
        count_ = 0;
        lastWasUp_ = up;
    };
    if (median > kStepDownAbove && index_ + 1 < ladder_.size()) {
        if (lastWasUp_) upHold_ = std::min(upHold_ * 2, kLongestUpHold);
        // Far over the budget: straight down to the first step predicted to fit.
        size_t to = index_ + 1;
        while (to + 1 < ladder_.size() && median * costOf(ladder_[to]) / costOf(ladder_[index_]) > kStepDownAbove) ++to;
        change(to, false);
        return;
    }
    if (index_ == 0 || sinceChange_ < upHold_) return;
    const double ratio = costOf(ladder_[index_ - 1]) / costOf(ladder_[index_]);
    if (median * ratio < kStepUpBelow) change(index_ - 1, true);
    else if (lastWasUp_) lastWasUp_ = false;  // it held: the next step up needs no longer wait
}

// ---- renderer -------------------------------------------------------------------

RendererImpl::RendererImpl() = default;
RendererImpl::~RendererImpl() { releaseGl(); }

void RendererImpl::releaseGl() {
    if (window) {
        window->makeCurrent();
        if (window->hasDebugOutput()) glDebugMessageCallback(nullptr, nullptr);
    }
    ui.reset();
    scene.reset();
    scene3d.reset();
    target.reset();
    window.reset();
    frameDrawn = false;
}

void RendererImpl::countErrors(const char* where) { glErrors += gl::checkErrors(where); }

Renderer& Renderer::current() { return Engine::current().system<Renderer>(); }

Renderer::Renderer() : impl_(std::make_unique<RendererImpl>()) {}
Renderer::~Renderer() = default;

Window& Renderer::openWindow(const WindowOptions& options) {
    if (impl_->window) throw std::logic_error("the renderer already has a window");
    // Made now, outside the frame: systems must not be created while the engine walks them.
    UiSystem::get();
    // The glyph atlas is CPU work only: baked meanwhile, while the window and its context are made.
    std::future<GlUi::BakedAtlas> atlas;
    try {
        atlas = std::async(std::launch::async, &GlUi::bakeAtlas);
    } catch (const std::system_error&) {
        // No thread to spare: the UI bakes it itself once the context is there.
    }
    impl_->window = std::make_unique<Window>(options);
    try {
        if (impl_->window->hasDebugOutput()) {
            glEnable(GL_DEBUG_OUTPUT);
            glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
            glDebugMessageCallback(onGlMessage, nullptr);
        }
        impl_->target = std::make_unique<GlTarget>();
        impl_->scene3d = std::make_unique<GlTarget>();
        impl_->scene = std::make_unique<GlScene>();
        impl_->ui = std::make_unique<GlUi>([](std::string_view name, uint64_t& generation) -> const RgbaImage* {
            return Pictures::find(name, &generation);
        }, std::move(atlas));
    } catch (const std::exception& e) {
        impl_->releaseGl();
        throw WindowError(std::string("the renderer cannot start: ") + e.what());
    }
    impl_->countErrors("start-up");
    return *impl_->window;
}

void Renderer::closeWindow() { impl_->releaseGl(); }

Window* Renderer::window() const { return impl_->window.get(); }

void Renderer::finish() {
    if (!impl_->window) return;
    impl_->window->makeCurrent();
    glFinish();
}

int Renderer::glErrorCount() const { return impl_->glErrors; }

const RenderStats& Renderer::stats() const { return impl_->stats; }

namespace {

RenderQuality qualityFromSettings() {
    RenderQuality q;
    q.resolutionScale = quality::kResolutionScale.get();
    const std::string shadows = quality::kShadows.get();
    if (shadows == "off") q.shadows = ShadowQuality::Off;
    else if (shadows == "low") q.shadows = ShadowQuality::Low;
    else if (shadows == "high") q.shadows = ShadowQuality::High;
    else if (shadows != "auto") Log::warn("{}: '{}' is not auto, high, low or off; automatic", quality::kShadows.key(), shadows);
    return q;
}

}  // namespace

void Renderer::setQuality(const RenderQuality& quality) {
    impl_->qualityGeneration = Settings::generation();  // until the settings change again
    RenderQuality q = quality;
    if (!(q.resolutionScale > 0.f)) q.resolutionScale = 0.f;  // NaN and below zero: automatic
    else q.resolutionScale = std::clamp(q.resolutionScale, 0.5f, 1.f);
    impl_->quality = q;
}

const RenderQuality& Renderer::quality() const { return impl_->quality; }

QualityStep Renderer::automaticStep() const { return impl_->autoQuality.current(); }

void Renderer::startAutomaticAt(QualityStep step) { impl_->autoQuality.startAt(step); }

void Renderer::setImage(const std::string& name, RgbaImage image) { Pictures::set(name, std::move(image)); }

void Renderer::render() {
    RendererImpl& r = *impl_;
    if (!r.window) return;
    r.window->makeCurrent();
    r.stats = RenderStats{};
    r.stats.frame = Time::frameCount();
    r.renderStart = std::chrono::steady_clock::now();
    const ViewportRect vp = r.window->viewport();
    // A shown window's frame goes straight to its back buffer (the 3D pass
    // copied in once, the UI drawn over it): a software GL pays for every
    // full-screen copy. Hidden windows and screenshots draw offscreen.
    r.toWindow = !r.window->hidden() && !r.offscreenOnly;
    if (r.toWindow) {
        const bool letterboxed = vp.x != 0 || vp.y != 0 || vp.width != r.window->drawableWidth() ||
                                 vp.height != r.window->drawableHeight();
        if (letterboxed) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, r.window->drawableWidth(), r.window->drawableHeight());
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    } else {
        r.target->bind(vp.width, vp.height);
    }
    if (Camera* camera = Camera::main()) {
        if (Settings::generation() != r.qualityGeneration) {
            setQuality(qualityFromSettings());
        }
        // A hidden window's frames are compared and kept: always the full picture unless the player chose less.
        r.autoQuality.configure(r.quality.resolutionScale, shadowSizeOf(r.quality.shadows));
        AutoQuality::Step step = r.autoQuality.current();
        if (r.window->hidden()) {
            if (r.quality.resolutionScale == 0.f) step.scale = 1.f;
            if (r.quality.shadows == ShadowQuality::Automatic) step.shadowMapSize = kFullShadows;
        }
        const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(vp.width) * step.scale)));
        const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(vp.height) * step.scale)));
        const bool scaled = w < vp.width || h < vp.height;
        // The window has no depth buffer: its 3D pass is drawn offscreen too.
        const bool separate = scaled || r.toWindow;
        if (separate) r.scene3d->bind(w, h);
        const float aspect = static_cast<float>(r.window->logicalWidth()) / static_cast<float>(r.window->logicalHeight());
        SceneView view = sceneView(*camera, aspect, h);
        view.shadowMapSize = std::max(0, step.shadowMapSize);
        // Below full quality the shadow map is redrawn every other frame (what it
        // shadows is drawn with the matrix it was made with, so it stays in place).
        view.shadowEveryOtherFrame = r.toWindow && step.shadowMapSize != kFullShadows;
        r.scene->draw(view, live<MeshRenderer>(), live<ParticleSystem>(), r.stats);
        r.stats.resolutionScale = scaled ? static_cast<float>(h) / static_cast<float>(vp.height) : 1.f;
        if (r.toWindow) {
            r.scene3d->copyToWindow(vp, r.window->drawableHeight());
            // Starts the copy's rasterising now, alongside the UI's layout, instead of at the swap.
            glFlush();
        } else if (scaled) {
            r.scene3d->copyTo(*r.target);
        }
    } else {
        bindOutput();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    r.countErrors("the 3D pass");
}

void Renderer::bindOutput() {
    RendererImpl& r = *impl_;
    const ViewportRect vp = r.window->viewport();
    if (!r.toWindow) {
        r.target->bind(vp.width, vp.height);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(vp.x, r.window->drawableHeight() - vp.y - vp.height, vp.width, vp.height);
}

void Renderer::drawUi() {
    RendererImpl& r = *impl_;
    bindOutput();
    const auto w = static_cast<float>(r.window->logicalWidth()), h = static_cast<float>(r.window->logicalHeight());
    r.ui->draw(UiSystem::get().drawList(), w, h, r.stats);
    if (MoviePlayer::isPlaying()) r.ui->drawTitleCard(MoviePlayer::title(), w, h);
    r.countErrors("the UI pass");
}

void Renderer::gui() {
    RendererImpl& r = *impl_;
    if (!r.window) return;
    r.window->makeCurrent();
    drawUi();
    // Nobody can see a hidden window: its frames are only read back.
    if (!r.window->hidden()) {
        const auto start = std::chrono::steady_clock::now();
        if (!r.toWindow) r.target->present(r.window->viewport(), r.window->drawableWidth(), r.window->drawableHeight());
        r.window->swap();
        const auto end = std::chrono::steady_clock::now();
        Engine::current().addPresentTime(std::chrono::duration<double>(end - start).count());
        // The swap waits for the rasteriser, so this is what the frame's drawing cost.
        if (r.renderStart != std::chrono::steady_clock::time_point{})
            r.autoQuality.addFrame(std::chrono::duration<double>(end - r.renderStart).count());
        r.renderStart = {};
    } else {
        glFlush();
    }
    r.countErrors("presenting the frame");
    r.frameDrawn = true;
}

void Renderer::renderNow() {
    RendererImpl& r = *impl_;
    if (!r.window) return;
    r.window->makeCurrent();
    render();
    UiSystem::get().layoutNow();
    drawUi();
    glFlush();
    r.frameDrawn = true;
}

RgbaImage Renderer::readFrame() {
    RendererImpl& r = *impl_;
    if (!r.window) return {};
    r.window->makeCurrent();
    // A shown window's frames went to the window: this one is drawn again offscreen, as it stands.
    if (!r.frameDrawn || !r.window->hidden()) {
        r.offscreenOnly = true;
        render();
        UiSystem::get().layoutNow();
        drawUi();
        r.offscreenOnly = false;
        r.toWindow = false;
        r.frameDrawn = true;
    }
    RgbaImage image{r.target->width(), r.target->height(), r.target->read()};
    r.countErrors("reading the frame");
    return image;
}

namespace {

// Every write and the close checked (a full disk shows at the flush or the
// close); a file left half-written is removed. Empty when all went well.
std::string writeWholeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return std::strerror(errno);
    std::string why;
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fflush(f) != 0) why = std::strerror(errno);
    if (std::fclose(f) != 0 && why.empty()) why = std::strerror(errno);
    if (!why.empty()) {
        // Only a file of our own making: never a device such as /dev/full.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
    }
    return why;
}

}  // namespace

ScreenshotResult Renderer::screenshot(const std::filesystem::path& file) {
    ScreenshotResult result;
    if (!impl_->window) {
        result.error = "no window to take a screenshot of (open one with Renderer::openWindow; a hidden one will do)";
        return result;
    }
    const RgbaImage image = readFrame();
    std::string png;
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        result.error = "cannot encode the screenshot as PNG";
        return result;
    }
    if (const std::string why = writeWholeFile(file, png); !why.empty()) {
        result.error = "cannot write " + file.string() + ": " + why;
        return result;
    }
    result.width = image.width;
    result.height = image.height;
    Log::info("screenshot {}x{} written to {}", image.width, image.height, file.string());
    return result;
}

}  // namespace vt
