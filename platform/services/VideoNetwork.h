#pragma once
// VideoNetwork: the stand-in for the engine maker's video ad service. Its
// rewarded placement is ready `latency_s` seconds (unscaled) after the run
// starts and after each video, when the setting says the network has fill
// and a network is reachable;
// a shown video opens the ad overlay of AdNetworks (pausing the game), runs
// `length_s` seconds and ends with the configured outcome, or as skipped
// when closed early. The setting "ads.videonetwork" holds
//   {"fill": true, "latency_s": 0.5, "outcome": "completed", "length_s": 5}
// and can be changed during a run. Every call and result goes to the event log.
//
//   if (VideoNetwork::isReady("rewardedVideo"))
//       VideoNetwork::show("", [](VideoNetwork::ShowResult r) { ... });

#include <functional>
#include <string_view>

namespace vt {

class VideoNetwork {
public:
    enum class ShowResult { Finished, Skipped, Failed };
    using ResultCallback = std::function<void(ShowResult)>;

    static constexpr std::string_view kRewardedPlacement = "rewardedVideo";

    // True when a video of the placement can be shown now (not while one shows).
    static bool isReady(std::string_view placement = kRewardedPlacement);
    // Shows a video of the placement (empty: the network's default one). The
    // callback gets the result when it ends, once, on the game's main loop;
    // a show while not ready ends at once as Failed. The callback belongs to
    // the run: it is dropped, never called, when the engine goes away first.
    static void show(std::string_view placement, ResultCallback callback);
    static bool isShowing();
    // Forgets a video in progress and its callback (a fresh test or session).
    static void reset();
};

const char* showResultName(VideoNetwork::ShowResult result);

// Called once by the services module: the playback component and the reset.
void registerVideoNetwork();

}  // namespace vt
