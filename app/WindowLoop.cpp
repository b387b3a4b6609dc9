#include "app/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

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

int runWindowed(GameApp& app, const WindowRunOptions& o) {
    Engine& engine = app.engine();
    Renderer& renderer = engine.system<Renderer>();
    Window* window = nullptr;
    try {
        WindowOptions wo;
        wo.title = o.title;
        wo.hidden = o.hidden;
        window = &renderer.openWindow(wo);
    } catch (const WindowError& e) {
        Log::error("{}", e.what());
        return 1;
    }
    // Headless runs keep the silent backend; a window plays sound where a device opens.
    AudioSystem::get().setBackend(SdlAudioBackend::openOrSilent());

    const auto frameBudget = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(1, o.maxFps)));
    int64_t frames = 0;
    auto last = Clock::now() - frameBudget;  // the first frame counts as one of average length
    while (!boundReached(o, frames)) {
        window->pumpEvents();
        if (window->closeRequested() || engine.quitRequested()) break;
        if (!window->focused()) {
            window->waitForEvent(kPausedPollMs);
            last = Clock::now() - frameBudget;  // the pause does not count as game time
            continue;
        }
        const auto start = Clock::now();
        engine.setFrameDelta(std::chrono::duration<float>(start - last).count());
        last = start;
        engine.runFrame();
        ++frames;
        std::this_thread::sleep_until(start + frameBudget);
    }
    Log::info("window run: {} frames, {:.2f} s", frames, Time::unscaledTime());

    int code = 0;
    if (!o.screenshot.empty()) {
        const ScreenshotResult shot = renderer.screenshot(o.screenshot);
        if (!shot) {
            Log::error("screenshot: {}", shot.error);
            code = 1;
        }
    }
    renderer.closeWindow();
    return code;
}

}  // namespace vt
