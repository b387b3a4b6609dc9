#pragma once
// The autopilot: plays a level as a person would. It looks for live targets
// with the lookups the game itself uses (active objects tagged "Enemy",
// "TankAi" or "HelicopterAi", and "Head" for head shots), keeps to those on
// the screen and not hidden behind something (a physics ray from the
// camera), turns the turret with a finger on the aim area, holds the fire
// button while the crosshair is on a target, lets the gun reload when the
// counter shows an empty magazine, and takes the launcher against vehicles
// when the weapon button would take a press. It only injects touches and
// keys, and reads only what the screen shows; the level's counters are read
// once the level is over, as the completion page shows them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Core.h"

namespace vt {

struct AutopilotOptions {
    // Never fires: the level is lost to the enemies that shoot unprovoked.
    bool holdFire = false;
    double maxSeconds = 600;  // unscaled seconds from the level's start before it is a "timeout"
};

struct LevelReport {
    int level = 0;
    std::string outcome;  // "won", "lost", "timeout", or "quit" (the window was closed)
    double seconds = 0;   // unscaled time from the level's start to its end page
    int kills = 0;
    int headShots = 0;
    int health = 0;       // what the health bar last showed, 0-100
    int coins = 0;        // the level's reward
    nlohmann::json toJson() const;
};

class Autopilot {
public:
    // Runs one frame; false when the run has to stop (the window was closed).
    using FrameFn = std::function<bool()>;

    Autopilot(FrameFn frame, AutopilotOptions options);
    ~Autopilot();

    // Plays "Level" + level, which is loaded or on its way, to its end.
    // Throws std::runtime_error when the level does not open.
    LevelReport play(int level);

private:
    struct Target {
        Ref<GameObject> object;
        Vector3 point;
        bool vehicle = false;
    };
    struct Skipped {
        Ref<GameObject> object;
        double until = 0;
    };

    void step();
    void trigger();
    void setFire(bool down);
    bool clickButton(const std::string& path);
    bool pickTarget(Target& out);
    bool aimPoint(GameObject& object, bool vehicle, Vector3& point) const;
    bool visible(const GameObject& object, Vector3 point) const;
    bool stillValid(Target& target);
    bool skipped(const GameObject& object) const;
    void engage(Target& target);
    void readHud();
    std::string endOutcome() const;
    double elapsed() const;

    FrameFn frame_;
    AutopilotOptions options_;
    std::string scene_;
    double start_ = 0;
    bool fireDown_ = false;
    int health_ = 100;
    std::vector<Skipped> skipped_;
};

}  // namespace vt
