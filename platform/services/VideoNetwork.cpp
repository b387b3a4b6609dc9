#include "platform/services/VideoNetwork.h"

#include <string>

#include "platform/core/Core.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/Reachability.h"

namespace vt {

namespace {

// When the next video is loaded: the run's start loads the first one, the end of each video the next.
struct State {
    float loadStartedAt = 0;  // unscaled time
    bool showing = false;
};

State& state() {
    static State s;
    return s;
}

VideoNetwork::ShowResult resultOf(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Completed: return VideoNetwork::ShowResult::Finished;
        case AdOutcome::Skipped: return VideoNetwork::ShowResult::Skipped;
        case AdOutcome::Failed: return VideoNetwork::ShowResult::Failed;
    }
    return VideoNetwork::ShowResult::Failed;
}

}  // namespace

const char* showResultName(VideoNetwork::ShowResult result) {
    switch (result) {
        case VideoNetwork::ShowResult::Finished: return "Finished";
        case VideoNetwork::ShowResult::Skipped: return "Skipped";
        case VideoNetwork::ShowResult::Failed: return "Failed";
    }
    return "Failed";
}

bool VideoNetwork::isShowing() { return state().showing; }

bool VideoNetwork::isReady(std::string_view) {
    const AdNetworkConfig c = AdNetworks::config(AdNetworkKind::VideoNetwork);
    // Offline, nothing loads.
    return c.fill && !isShowing() && Reachability::isReachable() && Time::unscaledTime() - state().loadStartedAt >= c.latency;
}

void VideoNetwork::show(std::string_view placement, ResultCallback callback) {
    const bool ready = isReady(placement);
    // A configured placement is the account's: the record names only its kind.
    const AdFormat format = placement.empty() ? AdFormat::Interstitial : AdFormat::Rewarded;
    EventLog::record("ads.videonetwork.show",
                     {{"placement", format == AdFormat::Rewarded ? kRewardedPlacement : ""}, {"ready", ready}});
    auto finish = [callback = std::move(callback)](AdOutcome outcome) {
        const ShowResult result = resultOf(outcome);
        EventLog::record("ads.videonetwork.result", {{"result", showResultName(result)}});
        if (callback) callback(result);
    };
    if (!ready) {
        // Not ready: nothing opens and the show fails at the next frame.
        AdNetworks::show(AdNetworkKind::VideoNetwork, format, [finish](AdOutcome) { finish(AdOutcome::Failed); }, false);
        return;
    }
    state().showing = true;
    AdNetworks::show(AdNetworkKind::VideoNetwork, format, [finish](AdOutcome outcome) {
        state().showing = false;
        state().loadStartedAt = Time::unscaledTime();
        finish(outcome);
    });
}

void VideoNetwork::reset() { state() = State{}; }

void registerVideoNetwork() {
    Registry::addResetHook([] { VideoNetwork::reset(); });
}

}  // namespace vt
