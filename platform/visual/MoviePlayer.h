#pragma once
// MoviePlayer: the full-screen movie stand-in. play() shows a title card
// (the title on a dark background, over everything) for `seconds` of real
// time; headless it is only a wait the caller polls with isPlaying(). The
// game keeps running underneath, as it does while a phone plays a movie
// over it. Each play is recorded as a "movie.play" event. The state is
// cleared whenever an engine starts.

#include <string>
#include <string_view>

namespace vt {

class MoviePlayer {
public:
    static void play(std::string_view title, float seconds = 3.f);
    static bool isPlaying();
    static void stop();
    static std::string title();  // of the movie playing, empty when none
};

}  // namespace vt
