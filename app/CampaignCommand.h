#pragma once
// `vantorra play --bot --campaign`: the campaign player plays the whole game
// from the data folder's saved progress, printing one JSON line per level
// played and a summary line.

#include "app/PlayCommand.h"

namespace vt {

// 0 when every level was won; 1 when the run stopped (the reason on stderr).
int runCampaign(const RunOptions& run, const PlayOptions& play);

}  // namespace vt
