#pragma once
// `vantorra play --bot`: the autopilot plays a level, in a window where
// there is one, else headless, and prints one JSON line with the result.

#include "app/Run.h"

namespace vt {

struct PlayOptions {
    bool bot = false;       // the autopilot plays (the only player this command has)
    bool holdFire = false;  // the autopilot never shoots at a target
    bool campaign = false;  // the whole game through its pages (app/CampaignCommand.h)
};

constexpr double kDefaultPlaySeconds = 600;

// 0 when the level is won, 1 when lost, out of time or the window closed,
// 2 when it cannot start (no such level, a scene that is not a level).
int runPlay(const RunOptions& run, const PlayOptions& play);

}  // namespace vt
