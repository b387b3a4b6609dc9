/*
 * Plays ads out as short-lived engine objects instead of calling a real network. Each load or show
 * reads the network's setting, copies what it needs onto a new object that survives scene changes,
 * and leaves that object to finish the job: log the result, destroy itself, then call back. A show
 * branches to a full-screen overlay or to an object that only reports failure. The overlay shares
 * one pause with the rest of the game, taken when it opens and given back once when it ends.
 * Routines and the close button are reached by registered name, so registerAdNetworks() must run
 * first.
 */
#include "platform/services/AdNetworks.h"

#include <array>
#include <cmath>

#include "platform/core/Core.h"
#include "platform/input/BackKeyHandler.h"
#include "platform/input/Input.h"
#include "platform/services/OverlayParts.h"
#include "platform/services/OverlayPause.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Ui.h"

namespace vt {

namespace {

// The same values as AdNetworkConfig's own initialisers, which config() falls back to field by
// field; change both together.
nlohmann::json adNetworkDefaults() { return {{"fill", true}, {"latency_s", 0.5}, {"outcome", "completed"}, {"length_s", 5}}; }

constexpr const char* kHelp = "fill (bool), latency_s, outcome (completed, skipped or failed), length_s";

// Indexed by the value of AdNetworkKind, like kNetworkNames, so the order here must follow the
// enum: 0 AdMob, 1 Video Network, 2 Audience Network.
const std::array<Setting<nlohmann::json>, 3> kNetworkSettings{
    Setting<nlohmann::json>("ads.admob", adNetworkDefaults(), std::string("the simulated AdMob network: ") + kHelp),
    Setting<nlohmann::json>("ads.videonetwork", adNetworkDefaults(), std::string("the simulated video ad network: ") + kHelp),
    Setting<nlohmann::json>("ads.audience", adNetworkDefaults(), std::string("the simulated Audience Network: ") + kHelp),
};

constexpr std::array<const char*, 3> kNetworkNames{"AdMob", "Video Network", "Audience Network"};

// The match is exact: "Completed" with a capital is logged as a warning and counts as Failed,
// while "failed" gets there silently. The key is only used in the warning.
AdOutcome adOutcomeOf(const std::string& text, const std::string& key) {
    if (text == "completed") return AdOutcome::Completed;
    if (text == "skipped") return AdOutcome::Skipped;
    if (text != "failed") Log::warn("{} outcome '{}' is not completed, skipped or failed; failing", key, text);
    return AdOutcome::Failed;
}

// A negative or absurd time from a setting would stall or never end an ad.
float settingSeconds(const nlohmann::json& j, const char* field, float fallback) {
    // contains() has to come first, because operator[] on a const json must not be given a missing
    // key.
    if (!j.contains(field) || !j[field].is_number()) return fallback;
    const double v = j[field].get<double>();
    // With a fallback of 5, a setting of 7200 gives 3600, while -1 or a text value gives 5.
    return std::isfinite(v) && v >= 0 ? static_cast<float>(std::min(v, 3600.0)) : fallback;
}

nlohmann::json adEventData(AdNetworkKind network, AdFormat format) {
    return {{"network", AdNetworks::name(network)}, {"format", adFormatName(format)}};
}

}  // namespace

const char* adOutcomeName(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Completed: return "completed";
        case AdOutcome::Skipped: return "skipped";
        case AdOutcome::Failed: return "failed";
    }
    // Reached only by a value outside the enum.
    return "failed";
}

const char* adFormatName(AdFormat format) { return format == AdFormat::Rewarded ? "rewarded" : "interstitial"; }

// One load in flight: answers after the latency on an object that outlives scene changes.
class SimulatedAdLoad : public Behaviour {
public:
    AdNetworkKind network = AdNetworkKind::AdMob;
    AdFormat format = AdFormat::Interstitial;
    AdNetworks::LoadCallback done;
    float latency = 0;
    bool loaded = false;

    // startRoutine("Answer") finds the routine by this text, so the two must stay the same.
    static void reflect(Reflector<SimulatedAdLoad>& r) { r.routine("Answer", &SimulatedAdLoad::answer); }

    Routine answer() {
        // Real time keeps running while an overlay holds the game paused, so a load started under
        // an ad still answers.
        co_await waitRealtime(latency);
        nlohmann::json data = adEventData(network, format);
        const std::string message = loaded ? "" : Reachability::isReachable() ? "No fill" : "Network error";
        if (!loaded) data["message"] = message;
        EventLog::record(loaded ? "ads.loaded" : "ads.loadFailed", data);
        // The callback is moved to a local before the object is destroyed, and runs last, so it no
        // longer depends on this object and may start another load.
        auto callback = std::move(done);
        done = nullptr;
        destroy(gameObject());
        if (callback) callback(loaded, message);
    }
};

// The full-screen ad. The close control and the back key both end it; the
// end runs in lateUpdate, so the back key press that closes it is still
// claimed by it when the page's back handling asks in the same frame.
class AdOverlay : public Behaviour, public BackKeyHandler {
public:
    static constexpr int kBackKeyPriority = 1000;  // over every pop-up and the web view

    AdNetworkKind network = AdNetworkKind::AdMob;
    AdFormat format = AdFormat::Interstitial;
    // Reported only when the ad runs its full length; closing it early ignores this value.
    AdOutcome outcome = AdOutcome::Completed;
    float length = 5;
    AdNetworks::ShowCallback done;
    Ref<Text> countdown;

    static void reflect(Reflector<AdOverlay>& r) {
        r.op("Close", &AdOverlay::Close);
        r.field("elapsed", &AdOverlay::elapsed_);
    }

    // Only notes the request; lateUpdate() does the ending.
    void Close() { closeBy_ = "closeControl"; }
    bool OnBackKey() override {
        // Once the ad has ended the key is left for whatever else handles it.
        if (ended_) return false;
        closeBy_ = "backKey";
        return true;
    }
    int backKeyPriority() const override { return kBackKeyPriority; }
    bool ended() const { return ended_; }

    // The one way an ad reports a result, whether it ran out or was closed. ended_ is set before
    // anything else, so a second call does nothing, onDestroy() does not release the pause again,
    // and a callback asking isShowing() no longer finds this ad.
    void end(AdOutcome result, const char* how) {
        if (ended_) return;
        ended_ = true;
        nlohmann::json data = adEventData(network, format);
        data["outcome"] = adOutcomeName(result);
        data["endedBy"] = how;
        EventLog::record("ads.result", data);
        // Gives back the hold taken in show(), before the callback runs, so a callback that opens
        // another ad takes a fresh one.
        OverlayPause::release();
        auto callback = std::move(done);
        done = nullptr;
        destroy(gameObject());
        if (callback) callback(result);
    }

private:
    void update() override {
        if (ended_) return;
        // A close already asked for keeps its reason.
        if (Input::getKeyDown("back") && !closeBy_) closeBy_ = "backKey";
        // Unscaled, because the pause this overlay holds sets the time scale to 0.
        elapsed_ += Time::unscaledDeltaTime();
        if (countdown) {
            // Rounded up: with length 5 and 4.2 seconds elapsed, 0.8 remains and the label says 1.
            // It reaches 0 only when the time is up.
            const int left = static_cast<int>(std::ceil(std::max(0.f, length - elapsed_)));
            countdown->text = "Reward in " + std::to_string(left) + " s";
        }
        // The small margin absorbs rounding in the summed frame times: 4.99995 of 5 seconds ends
        // now instead of a frame later. Since this runs before lateUpdate(), an ad that runs out
        // in the frame it is closed counts as finished by itself.
        if (elapsed_ + 1e-4f >= length) end(outcome, "itself");
    }
    void lateUpdate() override {
        if (ended_ || !closeBy_) return;
        // A rewarded video closed before its end pays nothing.
        end(format == AdFormat::Rewarded ? AdOutcome::Skipped : AdOutcome::Completed, closeBy_);
    }
    void onDestroy() override {
        // Gone with the engine or a reset: the pause it held goes too, the callback is dropped.
        if (!ended_) OverlayPause::release();
        // Turns any later update, back key or end() into a no-op.
        ended_ = true;
    }

    float elapsed_ = 0;
    // Null until a close is asked for; it points only at string literals, so nothing has to own
    // the text.
    const char* closeBy_ = nullptr;
    bool ended_ = false;
};

// A failed show: nothing opens; the answer comes at the next frame, never
// inside the caller's own show call.
class SimulatedAdFailure : public Behaviour {
public:
    AdNetworks::ShowCallback done;
    static void reflect(Reflector<SimulatedAdFailure>& r) { r.routine("Answer", &SimulatedAdFailure::answer); }
    Routine answer() {
        co_await nextFrame();
        auto callback = std::move(done);
        done = nullptr;
        destroy(gameObject());
        if (callback) callback(AdOutcome::Failed);
    }
};

namespace {

// Builds the overlay but neither pauses the game nor sets outcome, length or callback; show() does
// that right after.
AdOverlay& buildOverlay(AdNetworkKind network, AdFormat format) {
    Engine& engine = Engine::current();
    GameObject& root = engine.createObject(std::string("AdOverlay ") + AdNetworks::name(network));
    dontDestroyOnLoad(root);
    Canvas& canvas = root.addComponent<Canvas>();
    canvas.sortingOrder = 10000;  // over every page and pop-up

    // The backdrop takes every tap, so nothing under the ad can be pressed.
    GameObject& backdrop = overlay::child(engine, "Backdrop", root.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    backdrop.addComponent<Image>().color = Color{0.05f, 0.06f, 0.1f, 1};
    GameObject& card = overlay::child(engine, "Card", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {760, 420});
    Image& cardFace = card.addComponent<Image>();
    cardFace.color = format == AdFormat::Rewarded ? Color{0.16f, 0.3f, 0.5f, 1} : Color{0.45f, 0.22f, 0.16f, 1};
    cardFace.shape = ImageShape::RoundedRect;
    cardFace.raycastTarget = false;
    overlay::label(overlay::child(engine, "Title", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {740, 110}),
          std::string("Ad \u2014 ") + AdNetworks::name(network), 64, Color::white());
    overlay::label(overlay::child(engine, "Kind", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {740, 60}),
          format == AdFormat::Rewarded ? "Rewarded video" : "Interstitial", 32, Color{0.85f, 0.88f, 0.95f, 1});

    // Sits on the root because the close button's action targets the root and end() destroys the
    // object it belongs to.
    AdOverlay& overlay = root.addComponent<AdOverlay>();
    overlay.network = network;
    overlay.format = format;
    // An interstitial leaves countdown empty, which update() checks for.
    if (format == AdFormat::Rewarded)
        overlay.countdown = &overlay::label(overlay::child(engine, "Countdown", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100},
                                           {740, 60}),
                                   "", 36, Color{1, 0.85f, 0.3f, 1});

    GameObject& close = overlay::child(engine, "Close", root.transform(), {1, 1}, {1, 1}, {-60, -60}, {80, 80});
    Image& closeFace = close.addComponent<Image>();
    closeFace.color = Color{0.9f, 0.9f, 0.92f, 1};
    closeFace.shape = ImageShape::Circle;
    Button& button = close.addComponent<Button>();
    // The type and operation are looked up by name: they must match the name given to
    // Registry::add and the one in AdOverlay::reflect().
    button.onClick.push_back(UiAction{Ref<GameObject>(&root), "AdOverlay", "Close", {}});
    overlay::label(overlay::child(engine, "X", close.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "X", 44, Color{0.1f, 0.1f, 0.12f, 1});
    return overlay;
}

// Leaves out overlays whose end() has already run, even if their object can still be found.
std::vector<Ref<AdOverlay>> openOverlays() {
    std::vector<Ref<AdOverlay>> out;
    for (AdOverlay* overlay : findObjectsOfType<AdOverlay>())
        if (!overlay->ended()) out.emplace_back(overlay);
    return out;
}

}  // namespace

const char* AdNetworks::name(AdNetworkKind network) { return kNetworkNames.at(static_cast<size_t>(network)); }

AdNetworkConfig AdNetworks::config(AdNetworkKind network) {
    const Setting<nlohmann::json>& setting = kNetworkSettings.at(static_cast<size_t>(network));
    AdNetworkConfig c;
    const nlohmann::json j = setting.get();
    if (!j.is_object()) return c;
    // Each field is checked for its type, since get() throws on a mismatch; a bad field keeps its
    // default and the others still apply.
    if (j.contains("fill") && j["fill"].is_boolean()) c.fill = j["fill"].get<bool>();
    c.latency = settingSeconds(j, "latency_s", c.latency);
    c.length = settingSeconds(j, "length_s", c.length);
    if (j.contains("outcome") && j["outcome"].is_string()) c.outcome = adOutcomeOf(j["outcome"].get<std::string>(), setting.key());
    return c;
}

void AdNetworks::load(AdNetworkKind network, AdFormat format, LoadCallback done) {
    const AdNetworkConfig c = config(network);
    EventLog::record("ads.load", adEventData(network, format));
    GameObject& object = Engine::current().createObject("AdLoad");
    dontDestroyOnLoad(object);
    auto& load = object.addComponent<SimulatedAdLoad>();
    load.network = network;
    load.format = format;
    load.done = std::move(done);
    load.latency = c.latency;
    // Reachability counts when the request goes out, as a real request's would.
    load.loaded = c.fill && Reachability::isReachable();
    load.startRoutine("Answer");
}

void AdNetworks::show(AdNetworkKind network, AdFormat format, ShowCallback done, bool available) {
    const AdNetworkConfig c = config(network);
    // The fill setting plays no part here, and a configured "failed" still opens the ad: a
    // rewarded one of 5 seconds reports Failed at the end, but Skipped if closed after 2.
    const bool opens = available && Reachability::isReachable();
    nlohmann::json data = adEventData(network, format);
    data["opens"] = opens;
    EventLog::record("ads.show", data);
    if (!opens) {
        GameObject& object = Engine::current().createObject("AdShowFailed");
        dontDestroyOnLoad(object);
        auto& failure = object.addComponent<SimulatedAdFailure>();
        // Wraps the caller's callback so that a show that never opened also logs an "ads.result",
        // before the caller hears of it.
        failure.done = [network, format, done = std::move(done)](AdOutcome o) {
            nlohmann::json result = adEventData(network, format);
            result["outcome"] = adOutcomeName(o);
            result["endedBy"] = "failure";
            EventLog::record("ads.result", result);
            if (done) done(o);
        };
        failure.startRoutine("Answer");
        return;
    }
    AdOverlay& overlay = buildOverlay(network, format);
    overlay.outcome = c.outcome;
    overlay.length = c.length;
    overlay.done = std::move(done);
    OverlayPause::hold();
}

bool AdNetworks::isShowing() { return !openOverlays().empty(); }

bool AdNetworks::isShowing(AdNetworkKind network) {
    for (const Ref<AdOverlay>& overlay : openOverlays())
        if (overlay->network == network) return true;
    return false;
}

bool AdNetworks::closeShowing() {
    const auto open = openOverlays();
    if (open.empty()) return false;
    // The overlay ends in its next lateUpdate(), so isShowing() stays true and the callback has
    // not run when this returns.
    open.back()->Close();
    return true;
}

void AdNetworks::reset() { OverlayPause::reset(); }

void registerAdNetworks() {
    Registry::add<SimulatedAdLoad>("SimulatedAdLoad");
    Registry::add<SimulatedAdFailure>("SimulatedAdFailure");
    Registry::add<AdOverlay>("AdOverlay");
    Registry::addResetHook([] { AdNetworks::reset(); });
}

}  // namespace vt
