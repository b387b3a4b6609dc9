#pragma once
// Running the game: the options shared by `vantorra` and `vantorra drive`,
// the headless frame loop and the driver session.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace vt {

struct RunOptions {
    bool headless = false;
    std::filesystem::path dataDir;
    std::filesystem::path settingsFile;
    std::optional<uint64_t> seed;
    std::string scene;
    int level = 0;  // > 0: play level N (selects it and opens "Level" + N)
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::string size;  // "WxH"
    std::filesystem::path screenshot;  // PNG written when the run ends
    bool frameReport = false;          // in a window: frame times and where they went, at the end
};

void addRunOptions(CLI::App& app, RunOptions& options);

struct AppOptions;
// The app's options for a run; throws std::runtime_error on a bad --size.
AppOptions appOptions(const RunOptions& run, bool headless);
// Opens the scene the command line asks for after the first scene (a level
// is selected first, as the level selection page would). False, logged,
// when there is no such scene.
bool queueStartScene(const RunOptions& run);
// Whether there is a display to open a window on.
bool haveDisplay();

// The game: a window where there is one, else headless until the bound, a
// quit, or SIGINT/SIGTERM. Returns the exit code.
int runGame(const RunOptions& options);
// `vantorra drive` on stdin/stdout.
int runDriver(const RunOptions& options);

}  // namespace vt
