#include "platform/services/VideoNetwork.h"

#include <string>

#include "platform/core/Core.h"
#include "platform/services/Reachability.h"

namespace vt {

namespace {

struct NetworkSetting {
    bool fill = true;
    float latency = 0.5f;
    std::string outcome = "completed";
    float length = 5;
};

const Setting<nlohmann::json> videoNetworkSetting(
    "ads.videonetwork", nlohmann::json{{"fill", true}, {"latency_s", 0.5}, {"outcome", "completed"}, {"length_s", 5}},
    "the simulated video ad network: fill (bool), latency_s, outcome (completed, skipped or failed), length_s");

NetworkSetting readSetting() {
    NetworkSetting s;
    const nlohmann::json j = videoNetworkSetting.get();
    if (!j.is_object()) return s;
    if (j.contains("fill") && j["fill"].is_boolean()) s.fill = j["fill"].get<bool>();
    if (j.contains("latency_s") && j["latency_s"].is_number()) s.latency = j["latency_s"].get<float>();
    if (j.contains("length_s") && j["length_s"].is_number()) s.length = j["length_s"].get<float>();
    if (j.contains("outcome") && j["outcome"].is_string()) s.outcome = j["outcome"].get<std::string>();
    return s;
}

VideoNetwork::ShowResult outcomeOf(const std::string& outcome) {
    if (outcome == "completed") return VideoNetwork::ShowResult::Finished;
    if (outcome == "skipped") return VideoNetwork::ShowResult::Skipped;
    if (outcome != "failed") Log::warn("ads.videonetwork outcome '{}' is not completed, skipped or failed; failing", outcome);
    return VideoNetwork::ShowResult::Failed;
}

// The network's state in this run: when the next video is loaded, and the
// object that plays the current one.
struct State {
    float loadStartedAt = 0;  // unscaled time; the run's start loads the first video
    Ref<GameObject> playing;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

// Plays one video on an object that outlives scene changes, so the result
// arrives whatever page the player is on; it goes with the engine.
class VideoNetworkPlayback : public Behaviour {
public:
    VideoNetwork::ResultCallback callback;
    VideoNetwork::ShowResult result = VideoNetwork::ShowResult::Failed;
    float length = 0;

    static void reflect(Reflector<VideoNetworkPlayback>& r) { r.routine("Play", &VideoNetworkPlayback::play); }

    Routine play() {
        co_await waitRealtime(length);
        finish();
    }

    void finish() {
        EventLog::record("ads.videonetwork.result", {{"result", showResultName(result)}});
        state().loadStartedAt = Time::unscaledTime();
        auto done = std::move(callback);
        callback = nullptr;
        destroy(gameObject());
        if (done) done(result);
    }
};

const char* showResultName(VideoNetwork::ShowResult result) {
    switch (result) {
        case VideoNetwork::ShowResult::Finished: return "Finished";
        case VideoNetwork::ShowResult::Skipped: return "Skipped";
        case VideoNetwork::ShowResult::Failed: return "Failed";
    }
    return "Failed";
}

bool VideoNetwork::isShowing() { return static_cast<bool>(state().playing); }

bool VideoNetwork::isReady(std::string_view) {
    const NetworkSetting s = readSetting();
    // Offline, nothing loads.
    return s.fill && !isShowing() && Reachability::isReachable() &&
           Time::unscaledTime() - state().loadStartedAt >= s.latency;
}

void VideoNetwork::show(std::string_view placement, ResultCallback callback) {
    const bool ready = isReady(placement);
    EventLog::record("ads.videonetwork.show", {{"placement", std::string(placement)}, {"ready", ready}});
    GameObject& object = Engine::current().createObject("VideoNetworkAd");
    dontDestroyOnLoad(object);
    auto& playback = object.addComponent<VideoNetworkPlayback>();
    playback.callback = std::move(callback);
    if (!ready) {
        playback.result = ShowResult::Failed;
        playback.length = 0;
    } else {
        const NetworkSetting s = readSetting();
        playback.result = outcomeOf(s.outcome);
        playback.length = s.length;
        state().playing = &object;
    }
    playback.startRoutine("Play");
}

void VideoNetwork::reset() { state() = State{}; }

void registerVideoNetwork() {
    Registry::add<VideoNetworkPlayback>("VideoNetworkPlayback");
    Registry::addResetHook([] { VideoNetwork::reset(); });
}

}  // namespace vt
