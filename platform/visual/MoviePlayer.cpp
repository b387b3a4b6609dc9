#include "platform/visual/MoviePlayer.h"

#include <algorithm>

#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace vt {

namespace {

constexpr double kTimeEpsilon = 1e-5;  // unscaled time is a sum of frame times

struct Playing {
    std::string title;
    double endsAt = -1;  // unscaled time
};

// A named static like the game's own, stopped when an engine starts (see
// VisualModule.cpp; an engine System would be made lazily, possibly in the
// middle of the engine walking its systems).
Playing g_playing;

}  // namespace

void MoviePlayer::play(std::string_view title, float seconds) {
    g_playing.title = std::string(title);
    g_playing.endsAt = static_cast<double>(Time::unscaledTime()) + std::max(0.f, seconds);
    Log::info("movie '{}' for {} s", g_playing.title, seconds);
    EventLog::record("movie.play", {{"title", g_playing.title}, {"seconds", seconds}});
}

bool MoviePlayer::isPlaying() {
    return !g_playing.title.empty() && static_cast<double>(Time::unscaledTime()) + kTimeEpsilon < g_playing.endsAt;
}

void MoviePlayer::stop() { g_playing = {}; }

std::string MoviePlayer::title() { return isPlaying() ? g_playing.title : std::string(); }

}  // namespace vt
