/*
 * Runs the simulated video network through its cycle: a video becomes ready after the latency,
 * show() plays it, and the callback gets one result once its length has passed. Each test writes
 * the settings before it steps frames, and time is counted in whole unscaled frames at 60 a
 * second, so pausing the game does not hold a video up. Restarting the game drops a video that is
 * still playing along with its callback.
 */
#include "platform/services/VideoNetwork.h"

#include "support/GameTest.h"

namespace vt::test {
namespace {

using Result = VideoNetwork::ShowResult;

class VideoNetworkTest : public GameTest {
protected:
    VideoNetworkTest() { Settings::set("network_available", true); }
    ~VideoNetworkTest() override { Settings::clear(); }

    // Replaces the whole setting in one go, so a call that leaves out latency or length goes back
    // to 0.5 s and 5 s and keeps nothing from an earlier call.
    void configure(bool fill, const char* outcome, double latency = 0.5, double length = 5) {
        Settings::set("ads.videonetwork", {{"fill", fill}, {"latency_s", latency}, {"outcome", outcome}, {"length_s", length}});
    }
    // Whole frames of unscaled time (the network counts real seconds, not game time).
    void unscaled(double seconds) { frames(static_cast<int64_t>(seconds * 60 + 0.5)); }
};

TEST_F(VideoNetworkTest, AVideoIsReadyAfterTheLatencyAndEndsWithTheConfiguredOutcomeAfterItsLength) {
    struct Case {
        const char* outcome;
        Result expected;
    };
    for (const Case c : {Case{"completed", Result::Finished}, Case{"skipped", Result::Skipped}, Case{"failed", Result::Failed}}) {
        SCOPED_TRACE(c.outcome);
        restart();
        configure(true, c.outcome, 0.5, 5);
        EXPECT_FALSE(VideoNetwork::isReady());
        // 0.6 s is 36 frames, past the 30 of the 0.5 s latency.
        unscaled(0.6);
        ASSERT_TRUE(VideoNetwork::isReady());

        std::vector<Result> results;
        VideoNetwork::show("rewardedVideo", [&](Result r) { results.push_back(r); });
        EXPECT_TRUE(VideoNetwork::isShowing());
        EXPECT_FALSE(VideoNetwork::isReady()) << "one video at a time";
        // 4.8 s is 288 frames, just short of the video's 300; the 24 frames of the next 0.4 s
        // bring it to 312 and past the end.
        unscaled(4.8);
        EXPECT_TRUE(results.empty());
        unscaled(0.4);
        EXPECT_EQ(results, std::vector<Result>{c.expected});
        unscaled(10);
        EXPECT_EQ(results.size(), 1u) << "a result comes once";
        EXPECT_FALSE(VideoNetwork::isShowing());
    }
}

TEST_F(VideoNetworkTest, TheVideoPlaysOnInRealTimeWhileTheGameIsPausedAndAcrossSceneChanges) {
    configure(true, "completed", 0, 2);
    // With zero latency a single frame is enough for the video to become ready.
    frames(1);
    std::vector<Result> results;
    VideoNetwork::show("", [&](Result r) { results.push_back(r); });
    Time::setTimeScale(0);
    ASSERT_TRUE(engine().loadSceneNow("Loading"));
    // 126 frames against the video's 120, all run at time scale 0 and after a scene change.
    unscaled(2.1);
    Time::setTimeScale(1);
    EXPECT_EQ(results, std::vector<Result>{Result::Finished});
}

TEST_F(VideoNetworkTest, WithoutFillOrOfflineNothingIsReadyAndAShowFailsAtOnce) {
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "no fill");
        restart();
        // Exactly one condition is missing in each round: the first has the network but no fill,
        // the second has fill but no network.
        configure(/*fill=*/offline, "completed", 0, 1);
        Settings::set("network_available", !offline);
        unscaled(1);
        EXPECT_FALSE(VideoNetwork::isReady());
        std::vector<Result> results;
        VideoNetwork::show("rewardedVideo", [&](Result r) { results.push_back(r); });
        // Two frames are far fewer than the 60 of the configured 1 s length, so the failure cannot
        // have waited for a video to play out.
        frames(2);
        EXPECT_EQ(results, std::vector<Result>{Result::Failed});
    }
}

TEST_F(VideoNetworkTest, ACallbackStillWaitingWhenTheRunEndsIsDroppedUncalled) {
    configure(true, "completed", 0, 5);
    frames(1);
    int calls = 0;
    VideoNetwork::show("rewardedVideo", [&](Result) { ++calls; });
    restart();
    // Six seconds would outlast the 5 s video, so a callback that had survived the restart would
    // have been called by now.
    unscaled(6);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(VideoNetwork::isShowing());
}

}  // namespace
}  // namespace vt::test
