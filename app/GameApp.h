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
#include "platform/prefs/PrefStore.h"

namespace vt {

struct AppOptions {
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
};

// $XDG_DATA_HOME/vantorra, else ~/.local/share/vantorra.
std::filesystem::path defaultDataDir();

class GameApp {
public:
    // Throws std::runtime_error when the data folder cannot be created.
    explicit GameApp(AppOptions options);
    ~GameApp();

    // Opens build position 0, as the game does at launch. False if it cannot.
    bool openFirstScene();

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
