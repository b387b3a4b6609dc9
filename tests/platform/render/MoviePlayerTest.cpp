// The movie stand-in headless: a wait of the movie's length that the caller
// polls, with its event recorded.

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/visual/MoviePlayer.h"

namespace vt::test {
namespace {

class Movie : public RenderTest {};

TEST_F(Movie, PlaysForItsLengthInRealTime) {
    struct Case {
        float seconds;
        int frames;
    };
    for (const Case c : {Case{3, 180}, Case{0.5f, 30}, Case{0, 0}}) {
        const uint64_t before = EventLog::lastSeq();
        MoviePlayer::play("SplashVideo.mp4", c.seconds);
        const auto events = EventLog::since(before);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, "movie.play");
        EXPECT_EQ(events[0].data["title"], "SplashVideo.mp4");
        Time::setTimeScale(0);  // the game's clock stopping does not stop the movie
        for (int f = 0; f < c.frames; ++f) {
            ASSERT_TRUE(MoviePlayer::isPlaying()) << "frame " << f << " of " << c.seconds << " s";
            engine().runFrame();
        }
        EXPECT_FALSE(MoviePlayer::isPlaying());
        EXPECT_EQ(MoviePlayer::title(), "");
        Time::setTimeScale(1);
    }
}

TEST_F(Movie, StopsEarlyAndIsForgottenByTheNextEngine) {
    MoviePlayer::play("Intro", 3);
    engine().runFrames(10);
    EXPECT_EQ(MoviePlayer::title(), "Intro");
    MoviePlayer::stop();
    EXPECT_FALSE(MoviePlayer::isPlaying());
    MoviePlayer::play("Intro", 100);
    restart();
    EXPECT_FALSE(MoviePlayer::isPlaying());
}

}  // namespace
}  // namespace vt::test
