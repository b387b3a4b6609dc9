#pragma once
// AdNetworks: the stand-ins for the three ad networks a phone build talks to
// (AdMob, the engine maker's video network, the Audience Network). Each has a
// setting ("ads.admob", "ads.videonetwork", "ads.audience") holding
//   {"fill": true, "latency_s": 0.5, "outcome": "completed", "length_s": 5}
// read at every use, so a driver session can change it between two calls.
//
// A load ends after `latency_s` seconds of real time: loaded when the network
// has fill and the device is online, failed otherwise. A show opens a
// full-screen overlay "Ad — <network>" with a close control (a countdown too
// for rewarded videos) and pauses the game under it (time scale 0, restored
// when the last overlay closes). An ad ends by itself after `length_s` with
// the configured outcome (an interstitial too, so unattended runs go on);
// closed early (close control or back key) a rewarded video ends as skipped,
// an interstitial as completed. A show with nothing loaded, or made offline,
// opens nothing and fails at the next frame.
//
// Callbacks come on the game's main loop, once; they are dropped uncalled
// when the engine goes away first. Every call and result goes to the event
// log, with the network's name and never an ad unit or placement id.

#include <functional>
#include <string>

namespace vt {

enum class AdNetworkKind { AdMob = 0, VideoNetwork = 1, AudienceNetwork = 2 };
enum class AdFormat { Interstitial, Rewarded };
enum class AdOutcome { Completed, Skipped, Failed };

struct AdNetworkConfig {
    bool fill = true;
    float latency = 0.5f;  // seconds, real time
    AdOutcome outcome = AdOutcome::Completed;
    float length = 5;  // seconds, real time
};

class AdNetworks {
public:
    using LoadCallback = std::function<void(bool loaded, const std::string& message)>;
    using ShowCallback = std::function<void(AdOutcome outcome)>;

    static const char* name(AdNetworkKind network);  // "AdMob", "Video Network", "Audience Network"
    static AdNetworkConfig config(AdNetworkKind network);

    static void load(AdNetworkKind network, AdFormat format, LoadCallback done);
    // `available` false: the network has nothing loaded, so the show fails whatever the setting says.
    static void show(AdNetworkKind network, AdFormat format, ShowCallback done, bool available = true);

    // Whether an ad overlay is on screen.
    static bool isShowing();
    static bool isShowing(AdNetworkKind network);
    // The overlay's close control, as a tap on it would (false: none open).
    static bool closeShowing();
    // Forgets overlays and the pause they hold (a fresh test or session).
    static void reset();
};

const char* adOutcomeName(AdOutcome outcome);
const char* adFormatName(AdFormat format);

// Called once by the services module.
void registerAdNetworks();

}  // namespace vt
