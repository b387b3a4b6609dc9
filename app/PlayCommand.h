#pragma once
// `vantorra play --bot`: the autopilot plays a level, in a window where
// there is one, else headless, and prints one JSON line with the result.

#include <filesystem>
#include <optional>
#include <string>

#include "app/Run.h"

namespace vt {

struct PlayOptions {
    bool bot = false;       // the autopilot plays (the only player this command has)
    bool holdFire = false;  // the autopilot never shoots at a target
    std::optional<std::string> gun;  // --gun G: the shop's gun 0..7, bought and equipped before the level
    bool campaign = false;  // the whole game through its pages (app/CampaignCommand.h)
    std::filesystem::path record;  // --record FILE: write a replay of the run (app/Replay.h)
    std::filesystem::path replay;  // --replay FILE: play a recorded run back and check it
};

// Adds --bot, --hold-fire, --gun and --campaign to the play command.
void addPlayOptions(CLI::App& play, PlayOptions& options);

constexpr double kDefaultPlaySeconds = 600;

// 0 when the level is won, 1 when lost, out of time or the window closed,
// 2 when it cannot start (no such level, a scene that is neither a level nor
// a tutorial, a bad --gun). A tutorial is won when its completion pop-up shows.
int runPlay(const RunOptions& run, const PlayOptions& play);

}  // namespace vt
