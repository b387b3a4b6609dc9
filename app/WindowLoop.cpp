#include "app/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/FrameReport.h"
#include "app/GameApp.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Core.h"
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

}  // namespace

WindowSession::WindowSession(GameApp& app, const WindowRunOptions& o) : app_(app), options_(o) {
    Renderer& renderer = app.engine().system<Renderer>();
    try {
        WindowOptions wo;
        wo.title = o.title;
        wo.hidden = o.hidden;
        window_ = &renderer.openWindow(wo);
    } catch (const WindowError& e) {
        Log::error("{}", e.what());
        return;
    }
    // Headless runs keep the silent backend; a window plays sound where a device opens.
    AudioSystem::get().setBackend(SdlAudioBackend::openOrSilent());
    budget_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(1, o.maxFps)));
    if (o.frameReport) {
        report_ = std::make_unique<FrameReport>();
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
        if (window_->closeRequested() || engine.quitRequested()) return false;
        if (window_->focused()) break;
        window_->waitForEvent(kPausedPollMs);
        last_ = Clock::now() - budget_;  // the pause does not count as game time
    }
    const auto start = Clock::now();
    engine.setFrameDelta(options_.fixedStep ? 1.f / 60.f : std::chrono::duration<float>(start - last_).count());
    last_ = start;
    engine.runFrame();
    ++frames_;
    if (report_) {
        // A paused stretch starts the count again: it is no frame the player waited for.
        const double interval = lastStart_ == Clock::time_point{} || start - lastStart_ > std::chrono::seconds(1)
                                    ? engine.lastFramePhases().total
                                    : std::chrono::duration<double>(start - lastStart_).count();
        report_->add(interval, engine.lastFramePhases());
        lastStart_ = start;
    }
    if (!options_.fixedStep) std::this_thread::sleep_until(start + budget_);
    return true;
}

int WindowSession::finish() {
    if (!window_ || finished_) return 1;
    finished_ = true;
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
