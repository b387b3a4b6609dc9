#include "app/Run.h"

#include <atomic>
#include <cmath>
#include <csignal>
#include <iostream>
#include <regex>

#include <CLI/CLI.hpp>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "app/PlayCommand.h"
#include "app/WindowLoop.h"
#include "platform/core/Core.h"

namespace vt {

namespace {

std::atomic<bool> g_stop{false};

void onSignal(int) { g_stop = true; }

}  // namespace

AppOptions appOptions(const RunOptions& run, bool headless) {
    AppOptions ao;
    ao.headless = headless;
    ao.dataDir = run.dataDir;
    ao.settingsFile = run.settingsFile;
    ao.seed = run.seed;
    if (!run.size.empty()) {
        static const std::regex form(R"((\d{2,5})x(\d{2,5}))");
        std::smatch m;
        if (!std::regex_match(run.size, m, form)) throw std::runtime_error("--size must look like 1280x800");
        ao.width = std::stoi(m[1]);
        ao.height = std::stoi(m[2]);
    }
    return ao;
}

// Opens the scene the command line asks for after the first scene. A level
// (by --level N, or a "Level" + N scene by name) is also selected, as the
// level selection page would, so the level sets itself up as level N.
bool queueStartScene(const RunOptions& run) {
    std::string scene = run.scene;
    int level = run.level;
    static const std::regex levelScene(R"(Level([1-9][0-9]?))");
    std::smatch m;
    if (level > 0) scene = "Level" + std::to_string(level);
    else if (std::regex_match(scene, m, levelScene)) level = std::stoi(m[1]);
    if (scene.empty()) return true;
    if (!SceneManager::sceneExists(scene)) {
        Log::error("{} {}: no such scene", run.level > 0 ? "--level" : "--scene", run.level > 0 ? std::to_string(level) : scene);
        return false;
    }
    if (level > 0) {
        const TypeInfo* selection = Registry::find("LevelSelection");
        const StaticInfo* selected = selection ? selection->staticField("selectedLevel") : nullptr;
        if (!selected) {
            Log::error("--level: this build has no level selection");
            return false;
        }
        selected->set(level, liveScene());
    }
    SceneManager::loadScene(scene);
    return true;
}

// Here rather than beside runPlay: the command-line library is slow to
// compile, and this file has it already.
void addPlayOptions(CLI::App& play, PlayOptions& o) {
    play.add_flag("--bot", o.bot, "the autopilot plays (required)")->required();
    play.add_flag("--hold-fire", o.holdFire, "the autopilot never fires (the level is lost)");
    play.add_option("--gun", o.gun, "buy and equip the gun shop's gun G (0 to 7) before the level");
    play.add_flag("--campaign", o.campaign, "play the whole game through its pages, level after level, from the saved progress");
}

void addRunOptions(CLI::App& app, RunOptions& o) {
    app.add_flag("--headless", o.headless, "no window or sound: fixed 1/60 s steps, as fast as the machine runs");
    app.add_option("--data-dir", o.dataDir, "data folder for saved progress, logs and events (default: $XDG_DATA_HOME/vantorra)");
    app.add_option("--settings", o.settingsFile, "settings file (default: settings.json in the data folder)");
    app.add_option("--seed", o.seed, "seed of the random generator (default: from the clock)");
    auto* scene = app.add_option("--scene", o.scene, "open this scene after the first one");
    app.add_option("--level", o.level, "play level N (selects it and opens \"Level\" + N)")
        ->check(CLI::Range(1, 99))
        ->excludes(scene);
    auto* frames = app.add_option("--frames", o.frames, "headless: stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", o.seconds, "headless: stop after this many seconds of unscaled time")
        ->check(CLI::NonNegativeNumber)
        ->excludes(frames);
    app.add_option("--size", o.size, "screen size WxH (default 1280x800)");
    app.add_option("--screenshot", o.screenshot, "in a window: write a PNG of the last frame when the run ends");
    app.add_flag("--frame-report", o.frameReport, "in a window: print frame times (p50/p95/p99/max) and where they went at the end");
}

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int runGame(const RunOptions& run) {
    bool headless = run.headless;
    std::optional<int64_t> limit = run.frames;
    if (run.seconds) limit = static_cast<int64_t>(std::ceil(*run.seconds * 60.0));
    if (!headless && haveDisplay()) {
        GameApp app(appOptions(run, false));
        if (!app.openFirstScene()) return 1;
        if (!queueStartScene(run)) return 2;
        WindowRunOptions wo;
        wo.frames = run.frames;
        wo.seconds = run.seconds;
        wo.screenshot = run.screenshot;
        wo.frameReport = run.frameReport;
        return runWindowed(app, wo);
    }
    if (!headless) {
        // Nowhere to open a window: show what the game does, headless.
        std::cerr << "vantorra: no display found; running the headless demo for 20 seconds\n";
        headless = true;
        if (!limit) limit = 20 * 60;
    }
    if (!run.screenshot.empty()) std::cerr << "vantorra: --screenshot needs a window; ignored headless\n";
    GameApp app(appOptions(run, headless));
    if (!app.openFirstScene()) return 1;
    if (!queueStartScene(run)) return 2;

    g_stop = false;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    int64_t n = 0;
    Engine& engine = app.engine();
    while (!g_stop && !engine.quitRequested() && (!limit || n < *limit)) {
        engine.runFrame();
        ++n;
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::cout << "vantorra: " << n << " frames, " << Time::unscaledTime() << " s, scene '"
              << SceneManager::activeSceneName() << "', seed " << engine.seed() << '\n';
    return 0;
}

int runDriver(const RunOptions& run) {
    // Answers go to stdout and nothing else may: logs stay on stderr.
    GameApp app(appOptions(run, true));
    if (!app.openFirstScene()) return 1;
    if (!queueStartScene(run)) return 2;
    Driver driver(app);
    return driver.serve(std::cin, std::cout);
}

}  // namespace vt
