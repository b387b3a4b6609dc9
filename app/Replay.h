#pragma once
// Replays of a level run: `vantorra play --record FILE` writes what a run
// needs to happen again (the seed, the level, the gun, the screen size, the
// saved progress and settings it started from) and every input per frame;
// `vantorra play --replay FILE` starts from the same state, feeds the same
// inputs at the same frames and checks that the run goes the same way.
//
// The file is JSON lines: a header
//   {"format":"vantorra-replay","version":1,"level":1,"seed":7,"gun":-1,
//    "width":1280,"height":800,"player":"autopilot","prefs":{...},"settings":{...}}
// then one line per frame that received input (and one every second
// without), with the state after that frame as a short check,
//   {"frame":312,"input":[["touch",1,"began",640,200],["key","fire",true],["pointer",3,4]],"check":"9f0c..."}
// and an end line with the result, as the autopilot prints it:
//   {"end":true,"frame":4616,"outcome":"won","kills":11,"head_shots":10,"health":78,"coins":2700,"seconds":76.9}
// Every frame is 1/60 s of game time, in a window too, so a run replays the
// same headless or in a window. Frames are counted from the engine's start.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autopilot.h"
#include "app/Run.h"

namespace vt {

class GameApp;

constexpr const char* kReplayFormat = "vantorra-replay";
constexpr int kReplayVersion = 1;

// Follows a level as its screens show it, frame by frame: when it opened,
// the health bar, how it ended. The recorder and the replay both use it, so
// the two reports are made the same way.
class LevelWatch {
public:
    explicit LevelWatch(int level);
    void afterFrame();
    bool over() const { return over_; }
    LevelReport report() const;  // outcome "timeout" while the level is on

private:
    int level_;
    std::string scene_;
    bool opened_ = false, over_ = false;
    double start_ = 0, end_ = 0;
    int health_ = 100;
    std::string outcome_;
};

// A digest of the state after a frame: the counters, the health bar, the
// camera and the fingers down. Equal runs give equal checks.
std::string replayCheck();

class ReplayRecorder {
public:
    // Writes the header; `prefs` and `settings` are the state the run starts
    // from (taken before the first scene opens). Throws std::runtime_error
    // when the file cannot be written.
    ReplayRecorder(const std::filesystem::path& file, nlohmann::json header);
    ~ReplayRecorder();
    // Starts taking the injected input (the engine must be running).
    void attach();
    // After each frame: writes its input and check.
    void afterFrame();
    // The end line; false (logged) when the file could not be written whole.
    bool finish(const LevelReport& report);

private:
    void write(const nlohmann::json& line);
    std::filesystem::path file_;
    std::ofstream out_;
    nlohmann::json input_ = nlohmann::json::array();
    int64_t lastLine_ = 0;
    bool attached_ = false;
};

// The header of a run about to start: what --record stores before the first scene.
nlohmann::json replayHeader(GameApp& app, int level, int gun, bool autopilot);

// `vantorra play --replay FILE`: 0 when the run went as recorded, 1 when it
// differed (the first differing frame on stderr), 2 when the file cannot
// be read or is not a replay this build plays.
int runReplay(const RunOptions& run, const std::filesystem::path& file);

}  // namespace vt
