#pragma once
// GameApp: the game process around the engine. Sets up the data folder, log
// and event files, settings and the preference store, creates the engine and
// opens the first scene. Both `vantorra` and `vantorra drive` run through it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include <nlohmann/json.hpp>

#include "platform/prefs/PrefStore.h"

namespace vt {

struct AppOptions {
    // Replays: no file at all, the store starts from this export
    // (PrefStore::exportJson) and nothing the run does is kept.
    std::optional<nlohmann::json> memoryPrefs;
    bool headless = true;
    std::filesystem::path dataDir;      // empty: defaultDataDir()
    std::filesystem::path settingsFile; // empty: <dataDir>/settings.json
    std::filesystem::path assetsDir;    // empty: Assets::dir()
    std::optional<uint64_t> seed;
    int width = 1280;
    int height = 800;
    // The mouse stays finger 0 (drag to aim) unless the settings file asks
    // for mouse-look: for the driver, the autopilots and headless runs, which
    // inject touches and must not grab the player's mouse.
    bool touchAim = false;
    // The UI's draw list is built each frame; off where nothing can show it
    // (headless runs other than the driver's, which may open a renderer).
    bool drawUi = true;
};

// $XDG_DATA_HOME/vantorra, else ~/.local/share/vantorra.
std::filesystem::path defaultDataDir();

// SIGTERM and SIGINT ask the run to stop: every loop (headless, window,
// driver, autopilot) checks between frames and ends as it does on quit,
// saving the progress. A blocked read of the driver's input is interrupted.
void installStopSignals();
bool stopRequested();

class GameApp {
public:
    // Throws std::runtime_error when the data folder cannot be created.
    explicit GameApp(AppOptions options);
    ~GameApp();

    // Opens build position 0, as the game does at launch. False if it cannot.
    bool openFirstScene();

    // Commits what is pending, with one more attempt if that fails. False
    // (and logged) when progress of this run could not be written.
    bool saveProgress();
    std::string saveProblem() const;

    Engine& engine() { return *engine_; }
    PrefStore& prefs() { return *prefs_; }
    const AppOptions& options() const { return options_; }

private:
    class PrefsCommitter;
    AppOptions options_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PrefsCommitter> committer_;
};

}  // namespace vt
