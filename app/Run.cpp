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
#include "platform/input/Input.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace vt {

namespace {

// Longer runs than this are a slip of the keyboard (or not a number at all:
// "nan" passes a plain non-negative check).
constexpr double kMaxRunSeconds = 1e7;

std::string checkRunSeconds(const std::string& text) {
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(d) || d < 0 || d > kMaxRunSeconds)
        return "--seconds must be a number of seconds from 0 to " + std::to_string(static_cast<int64_t>(kMaxRunSeconds)) +
               ", got '" + text.substr(0, 40) + "'";
    return {};
}

}  // namespace

AppOptions appOptions(const RunOptions& run, bool headless) {
    AppOptions ao;
    ao.headless = headless;
    ao.drawUi = !headless;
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
    // "--scene 3": a build position is no scene name; the load refuses it.
    if (!SceneManager::pendingScene()) {
        Log::error("--scene {}: cannot be loaded", scene);
        return false;
    }
    return true;
}

bool startSceneFailed(const RunOptions& run) {
    const std::string wanted = run.level > 0 ? "Level" + std::to_string(run.level) : run.scene;
    if (wanted.empty() || SceneManager::pendingScene()) return false;
    if (SceneManager::activeSceneName() == wanted) return false;
    Log::error("the scene '{}' named on the command line did not load", wanted);
    return true;
}

// Here rather than beside runPlay: the command-line library is slow to
// compile, and this file has it already.
void addPlayOptions(CLI::App& play, PlayOptions& o) {
    play.add_flag("--bot", o.bot, "the autopilot plays (required, except to record the player or replay)");
    play.add_option("--record", o.record, "write a replay of the run to FILE (the autopilot's, or the player's in a window)");
    play.add_option("--replay", o.replay, "play the replay FILE back, frame for frame, and check it ends as recorded")
        ->check(CLI::ExistingFile);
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
        ->check(CLI::Validator(checkRunSeconds, "SECONDS"))
        ->excludes(frames);
    app.add_option("--size", o.size, "screen size WxH (default 1280x800)");
    app.add_option("--screenshot", o.screenshot, "in a window: write a PNG of the last frame when the run ends");
    app.add_flag("--frame-report", o.frameReport, "in a window: print frame times (p50/p95/p99/max) and where they went at the end");
}

// The headless demo of a level presses each intro panel's continue button
// as a player would once it shows (through the UI's hit-testing), so the
// run goes on to the flight and the fights instead of idling on the intro.
class DemoPresser {
public:
    void step() {
        if (held_) {
            Input::injectTouch(kFinger, TouchPhase::Ended, at_);
            held_ = false;
            return;
        }
        for (const char* path : kContinueButtons) {
            GameObject* g = GameObject::find(path);
            Button* button = g ? g->getComponent<Button>() : nullptr;
            if (!button) continue;
            const UiClickCheck check = UiSystem::get().checkClickable(*button);
            if (!check.ok) continue;
            std::cerr << "vantorra: pressing " << path << " at " << Time::unscaledTime() << " s\n";
            at_ = check.point;
            Input::injectTouch(kFinger, TouchPhase::Began, at_);
            held_ = true;
            return;
        }
    }

private:
    static constexpr int kFinger = 0;
    static constexpr const char* kContinueButtons[] = {"IntroCanvas/LevelIntroObjects/ContinueButton",
                                                       "IntroCanvas/LevelIntroObjects2/ContinueButton2",
                                                       "IntroCanvas/Level4Popup/ContinueButton"};
    bool held_ = false;
    Vector2 at_;
};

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
        // Started first: the driver loads while the first scene is built.
        GlDriverPreload driver;
        GameApp app(appOptions(run, false));
        if (!app.openFirstScene()) return 1;
        if (!queueStartScene(run)) return 2;
        WindowRunOptions wo;
        wo.frames = run.frames;
        wo.seconds = run.seconds;
        wo.screenshot = run.screenshot;
        wo.frameReport = run.frameReport;
        wo.waitForFocus = !run.frames && !run.seconds;
        const int code = runWindowed(app, wo);
        if (!app.saveProgress()) return 1;
        return code;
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

    int64_t n = 0;
    Engine& engine = app.engine();
    const bool demo = run.level > 0 || run.scene.starts_with("Level");
    DemoPresser presser;
    bool checkedStart = false;
    while (!stopRequested() && !engine.quitRequested() && (!limit || n < *limit)) {
        engine.runFrame();
        if (demo) presser.step();
        ++n;
        if (!checkedStart && !SceneManager::pendingScene()) {
            checkedStart = true;
            if (startSceneFailed(run)) {
                app.saveProgress();
                return 2;
            }
        }
    }
    std::cout << "vantorra: " << n << " frames, " << Time::unscaledTime() << " s, scene '"
              << SceneManager::activeSceneName() << "', seed " << engine.seed() << '\n';
    if (!app.saveProgress()) {
        std::cerr << "vantorra: the progress of this run could not be saved: " << app.saveProblem() << '\n';
        return 1;
    }
    return 0;
}

int runDriver(const RunOptions& run) {
    // Answers go to stdout and nothing else may: logs stay on stderr.
    AppOptions ao = appOptions(run, true);
    ao.drawUi = true;  // a screenshot may open a renderer at any time
    GameApp app(ao);
    if (!app.openFirstScene()) return 1;
    if (!queueStartScene(run)) return 2;
    Driver driver(app);
    return driver.serve(std::cin, std::cout);
}

}  // namespace vt
