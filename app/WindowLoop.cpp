#include "app/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/FrameReport.h"
#include "app/GameApp.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Core.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlAudioBackend.h"

namespace vt {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPausedPollMs = 100;
constexpr double kTimeEpsilon = 1e-6;

bool boundReached(const WindowRunOptions& o, int64_t frames) {
    if (o.frames && frames >= *o.frames) return true;
    return o.seconds && static_cast<double>(Time::unscaledTime()) + kTimeEpsilon >= *o.seconds;
}

// Where the window was left, and the automatic quality it had settled at.
constexpr const char* kGeometryFile = "window.json";
constexpr auto kGeometrySaveEvery = std::chrono::seconds(1);

// Where the player left the window last time: its size and place when not
// fullscreen, and whether it was. Anything unreadable is ignored (logged).
void readGeometry(const std::filesystem::path& file, WindowOptions& wo) {
    std::ifstream in(file);
    if (!in) return;
    try {
        const nlohmann::json g = nlohmann::json::parse(in);
        const auto number = [&](const char* key) -> std::optional<int> {
            if (!g.contains(key) || !g[key].is_number_integer()) return std::nullopt;
            return g[key].get<int>();
        };
        const auto w = number("width"), h = number("height");
        if (w && h && *w >= 160 && *h >= 100 && *w <= 16384 && *h <= 16384) {
            wo.width = *w;
            wo.height = *h;
        }
        wo.x = number("x");
        wo.y = number("y");
        // The setting, when the settings file gives it, decides.
        if (g.contains("fullscreen") && g["fullscreen"].is_boolean() && !Settings::raw("window.fullscreen"))
            wo.fullscreen = g["fullscreen"].get<bool>();
    } catch (const std::exception& e) {
        Log::warn("{} is not readable ({}); the window opens at its default size", file.string(), e.what());
    }
}

// The automatic quality a shown window settled at last time (see saveGeometry).
std::optional<QualityStep> readSettledQuality(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    try {
        const nlohmann::json g = nlohmann::json::parse(in);
        if (!g.contains("quality") || !g["quality"].is_object()) return std::nullopt;
        const nlohmann::json& q = g["quality"];
        if (!q.contains("scale") || !q["scale"].is_number() || !q.contains("shadows") || !q["shadows"].is_number_integer())
            return std::nullopt;
        const auto scale = q["scale"].get<double>();
        const int shadows = q["shadows"].get<int>();
        if (!(scale >= 0.5 && scale <= 1.0) || shadows < -1 || shadows > 16384) return std::nullopt;
        return QualityStep{static_cast<float>(scale), shadows};
    } catch (const std::exception&) {
        return std::nullopt;  // readGeometry has said so
    }
}

}  // namespace

void WindowSession::saveGeometry() {
    if (!window_ || options_.hidden) return;
    const std::filesystem::path file = app_.options().dataDir / kGeometryFile;
    nlohmann::json g = nlohmann::json::object();
    if (std::ifstream in(file); in) {
        try {
            g = nlohmann::json::parse(in);
        } catch (const std::exception&) {
            g = nlohmann::json::object();  // rewritten whole below
        }
        if (!g.is_object()) g = nlohmann::json::object();
    }
    g["fullscreen"] = window_->fullscreen();
    const QualityStep step = app_.engine().system<Renderer>().automaticStep();
    g["quality"] = {{"scale", step.scale}, {"shadows", step.shadowMapSize}};
    // A fullscreen window's size is the screen's: keep the windowed one for when it comes back.
    if (!window_->fullscreen()) {
        g["width"] = window_->width();
        g["height"] = window_->height();
        g["x"] = window_->x();
        g["y"] = window_->y();
    }
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << g.dump(2) << '\n';
        if (!out) {
            Log::warn("cannot write {}; the window's size and place are not remembered", tmp.string());
            return;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) Log::warn("cannot write {} ({}); the window's size and place are not remembered", file.string(), ec.message());
    lastGeometrySave_ = Clock::now();
}

void WindowSession::setMuted(bool muted) {
    if (auto* sdl = dynamic_cast<SdlAudioBackend*>(&AudioSystem::get().backend())) sdl->setMuted(muted);
}

WindowSession::WindowSession(GameApp& app, const WindowRunOptions& o) : app_(app), options_(o) {
    Renderer& renderer = app.engine().system<Renderer>();
    const double engineReady = secondsSinceProcessStart();
    double windowOpen = 0;
    try {
        WindowOptions wo;
        wo.title = o.title;
        wo.hidden = o.hidden;
        // Tests' hidden windows keep their given size: what the player left applies to real windows only.
        if (!o.hidden) readGeometry(app.options().dataDir / kGeometryFile, wo);
        window_ = &renderer.openWindow(wo);
        if (!o.hidden) {
            if (const auto step = readSettledQuality(app.options().dataDir / kGeometryFile)) renderer.startAutomaticAt(*step);
        }
        windowOpen = secondsSinceProcessStart();
    } catch (const WindowError& e) {
        Log::error("{}", e.what());
        return;
    }
    budget_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(1, o.maxFps)));
    if (o.frameReport) {
        report_ = std::make_unique<FrameReport>();
        report_->markStartup("first scene built", engineReady);
        report_->markStartup("window open", windowOpen);
        app.engine().setTimingFrames(true);
    }
    last_ = Clock::now() - budget_;  // the first frame counts as one of average length
}

WindowSession::~WindowSession() {
    if (report_) app_.engine().setTimingFrames(false);
    if (window_ && !finished_) app_.engine().system<Renderer>().closeWindow();
}

bool WindowSession::frame() {
    if (!window_ || finished_) return false;
    Engine& engine = app_.engine();
    for (;;) {
        window_->pumpEvents();
        if (window_->closeRequested() || engine.quitRequested() || stopRequested()) return false;
        if (window_->takeGeometryChanged()) geometryDirty_ = true;
        if (geometryDirty_ && Clock::now() - lastGeometrySave_ >= kGeometrySaveEvery) {
            saveGeometry();
            geometryDirty_ = false;
        }
        if (window_->focused()) {
            if (muted_) setMuted(muted_ = false);
            break;
        }
        if (!options_.waitForFocus) break;
        // Away from the window: silent, and after one more frame (in which the
        // game sees the focus go and pauses itself) nothing steps.
        if (!muted_) {
            setMuted(muted_ = true);
            break;
        }
        window_->waitForEvent(kPausedPollMs);
        last_ = Clock::now() - budget_;  // the pause does not count as game time
    }
    const auto start = Clock::now();
    if (options_.beforeFrame) options_.beforeFrame();
    engine.setFrameDelta(options_.fixedStep || options_.steadyStep ? 1.f / 60.f
                                                                   : std::chrono::duration<float>(start - last_).count());
    last_ = start;
    // The scene this frame draws: a scene asked for switches in at the frame's
    // end, so the one active after it has not been drawn yet.
    const std::string drawnScene = SceneManager::activeSceneName();
    engine.runFrame();
    ++frames_;
    if (report_) {
        // A paused stretch starts the count again: it is no frame the player waited for.
        const double interval = lastStart_ == Clock::time_point{} || start - lastStart_ > std::chrono::seconds(1)
                                    ? engine.lastFramePhases().total
                                    : std::chrono::duration<double>(start - lastStart_).count();
        report_->add(interval, engine.lastFramePhases());
        lastStart_ = start;
        // The first frame drawn of each of the first few scenes: the start-up figures.
        if (drawnScene != reportedScene_ && startupScenes_ < kStartupScenes) {
            report_->markStartup("first frame of '" + drawnScene + "'", secondsSinceProcessStart());
            reportedScene_ = drawnScene;
            ++startupScenes_;
        }
    }
    if (!soundOpened_ && SceneManager::activeSceneName() == drawnScene) {
        // Headless runs keep the silent backend; a window plays sound where a
        // device opens. Opened once the first frame is up, and of the scene
        // the start goes to when it goes straight on to another (--scene):
        // finding the device can take a tenth of a second, and the voices
        // already playing move over to it.
        soundOpened_ = true;
        AudioSystem::get().setBackend(SdlAudioBackend::openOrSilent());
        if (muted_) setMuted(true);
        if (report_) report_->markStartup("sound open", secondsSinceProcessStart());
    }
    if (!options_.fixedStep) {
        // Frames are due on a grid of the budget, so a late wake-up is taken
        // off the next sleep rather than added to every frame (which held
        // 59 fps, not 60). A frame far behind the grid starts it afresh
        // instead of rushing the ones after it.
        nextStart_ = start - nextStart_ > budget_ ? start + budget_ : nextStart_ + budget_;
        std::this_thread::sleep_until(nextStart_);
    }
    return true;
}

int WindowSession::finish() {
    if (!window_ || finished_) return 1;
    finished_ = true;
    saveGeometry();
    if (muted_) setMuted(false);
    Log::info("window run: {} frames, {:.2f} s", frames_, Time::unscaledTime());
    if (report_) std::cerr << report_->text() << std::flush;
    Renderer& renderer = app_.engine().system<Renderer>();
    int code = 0;
    if (!options_.screenshot.empty()) {
        const ScreenshotResult shot = renderer.screenshot(options_.screenshot);
        if (!shot) {
            Log::error("screenshot: {}", shot.error);
            code = 1;
        }
    }
    renderer.closeWindow();
    return code;
}

int runWindowed(GameApp& app, const WindowRunOptions& o) {
    WindowSession session(app, o);
    if (!session.ok()) return 1;
    while (!boundReached(o, session.frames()) && session.frame()) {
    }
    return session.finish();
}

int playFrames(GameApp& app, bool headless, const WindowRunOptions& options,
               const std::function<void(const FrameFn&)>& play) {
    if (headless) {
        Engine& engine = app.engine();
        play([&engine] {
            if (stopRequested()) return false;
            engine.runFrame();
            return !engine.quitRequested();
        });
        return 0;
    }
    WindowSession session(app, options);
    if (!session.ok()) return 1;
    play([&session] { return session.frame(); });
    return session.finish();
}

}  // namespace vt
