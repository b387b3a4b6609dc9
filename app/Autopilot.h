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
//
// A moving target (a boat, a train car, a helicopter, a walking soldier) is
// led: its velocity is read from where it was over the last frames, and the
// aim goes ahead of it by the projectile's flight time and the turret's lag,
// relative to the camera's own motion. The intro panels, the level pop-ups
// and the tutorials' helps are passed with their own buttons.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Core.h"

namespace vt {

struct AutopilotOptions {
    // Never fires: the level is lost to the enemies that shoot unprovoked.
    bool holdFire = false;
    double maxSeconds = 600;  // unscaled seconds from the level's start before it is a "timeout"
    // 0..7: before the level opens, the gun shop's state after buying and
    // equipping this gun (see equipGunAsShop); -1 keeps the stored gun.
    int gun = -1;
};

constexpr int kShopGunCount = 8;

// What the gun shop stores when the player buys gun `gun` and presses it:
// its flag in "UnlockedGuns" and "currentGunSelected" (no coins change
// hands). The weapon set reads it when a level opens. Throws
// std::invalid_argument outside 0..7.
void equipGunAsShop(int gun);
// "3" -> 3; nullopt for anything but a shop gun number 0..7.
std::optional<int> parseShopGun(const std::string& text);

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

// The level's end as its pages show it: "won", "lost", else "quit" (some
// other scene opened).
std::string levelOutcomeNow();
// What the HUD's health bar shows (0-100); nothing while it is hidden.
std::optional<int> hudHealthNow();

class Autopilot {
public:
    // Runs one frame; false when the run has to stop (the window was closed).
    using FrameFn = std::function<bool()>;

    Autopilot(FrameFn frame, AutopilotOptions options);
    ~Autopilot();

    // Plays "Level" + level, which is loaded or on its way, to its end.
    // Throws std::runtime_error when the level does not open.
    LevelReport play(int level);
    // Plays "TutorialHelp" + n (1 or 2), loaded or on its way, through its
    // steps to its completion pop-up, and returns "won" with the pop-up
    // showing; its buttons are left to the caller. A tutorial cannot be lost
    // (its enemies do no harm): holding fire ends in "timeout".
    LevelReport playTutorial(int n);

private:
    struct Target {
        Ref<GameObject> object;
        Vector3 point;
        bool vehicle = false;
    };
    struct Sample {
        double time = 0;
        Vector3 target, camera;
    };
    struct Skipped {
        Ref<GameObject> object;
        double until = 0;
    };

    LevelReport run(const std::string& scene, int level);
    bool passScreens();
    bool tutorialDone() const;
    void step();
    void lookAround();
    void track();
    Vector3 velocity(bool camera) const;
    Vector3 leadPoint(const Target& target, double turnLag) const;
    bool onLead() const;
    bool zoomWanted() const;
    static bool onLauncher();
    void trigger();
    void setFire(bool down);
    bool clickButton(const std::string& path);
    bool pickTarget(Target& out);
    bool aimPoint(GameObject& object, bool vehicle, bool bodyFirst, Vector3& point) const;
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
    double lastSeen_ = 0;  // unscaled time a target was last in view
    size_t lookTurn_ = 0;  // the next direction lookAround turns to
    Target* engaged_ = nullptr;     // the target being aimed at, while engage runs
    std::vector<Sample> samples_;   // its recent positions and the camera's, oldest first
    Ref<GameObject> sampled_;       // whose positions they are
    int tutorial_ = 0;
    int heldFrames_ = 0;
    std::string heldCounter_;
};

}  // namespace vt
