#pragma once
// Internals of the tween module; game code includes Tween.h.
//
// TweenState is one tween: its settings, its progress, and (in
// TweenState.cpp) how each kind reads and writes its object.
// TweenSystem is the engine's list of tweens, stepped in frame step 5 before
// animation. Tweens are kept in creation order; ended ones are swept out
// between passes, never during one, so callbacks may start and stop tweens
// freely.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/AlphaTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenArgs.h"

namespace vt {

enum class TweenKind : uint8_t { Move, Rotate, Scale, Punch, Fade, Value };
enum class TweenMethod : uint8_t { To, From, By };
enum class TweenPhase : uint8_t { Waiting, Running, Ended };

inline constexpr uint8_t kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAllAxes = 7;

inline uint64_t tweenKey(ObjectId id) { return (uint64_t{id.index} << 32) | id.generation; }

struct FadeTarget {
    ObjectId component;      // the pointer below is used only while this resolves
    AlphaTarget* target = nullptr;
    float start = 0.f;
};

// What most tweens do without: kept out of line so stepping stays compact,
// and so a running onUpdate stays put when the tween list grows under it.
struct TweenExtras {
    std::string onComplete;
    ObjectId completeTarget;
    nlohmann::json completeArgs = nlohmann::json::array();
    std::function<void(float)> onUpdate;
    std::vector<FadeTarget> fades;
};

struct TweenState {
    ObjectId object;
    uint64_t objectKey = 0;
    TweenKind kind = TweenKind::Move;
    TweenMethod method = TweenMethod::To;
    TweenPhase phase = TweenPhase::Waiting;
    LoopType loop = LoopType::None;
    uint8_t axes = 0;
    bool local = false;
    bool ignoreTimeScale = false;
    bool includeChildren = true;
    bool reversed = false;        // on the way back of a ping-pong
    bool returnsToStart = false;  // the ease ends where it began ("punch")
    bool hasLast = false;
    EaseFunction ease = nullptr;
    int64_t bornFrame = 0;
    int64_t begunFrame = -1;
    double delayLeft = 0;
    double elapsed = 0;
    double carry = 0;             // time left over from the delay in the frame it ran out
    float duration = 1.f;
    float speed = 0.f;            // above 0: sets the duration from the distance
    Vector3 given;                // to / from / by value, punch amount; fades: x = alpha; values: x = from, y = to
    Vector3 origin;               // "from" tweens: where they animate back to
    Vector3 start, end;
    // The Euler angles this tween last wrote and the rotation they made:
    // reading angles back from a rotation folds pitches beyond 90 degrees
    // onto the other axes, so a tween keeps its own while nothing else turns
    // the object.
    Vector3 lastEuler;
    Quaternion lastRotation;
    std::unique_ptr<TweenExtras> extras;

    TweenExtras& extra() {
        if (!extras) extras = std::make_unique<TweenExtras>();
        return *extras;
    }
};

// A "from" tween: remembers the current value and jumps to the given one.
void jumpToFrom(TweenState& s, GameObject& object);
// When the delay is over: captures the start, the end and, for fades, the targets.
void beginTween(TweenState& s, GameObject& object);
// Writes the value at `t` of the run (0 = start, 1 = end; both land exactly).
// Returns the value of a value tween (0 for the others).
float applyTween(TweenState& s, GameObject& object, float t);

// ---- the system -------------------------------------------------------------

class TweenSystem final : public System {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Tweens;

    void add(TweenState state);
    void stop(const GameObject& object);
    int count(const GameObject& object) const;
    // The ease for a name ("" = the default); an unknown one warns once and runs linear.
    EaseType resolveEase(const std::string& name);

    void animate() override;
    void onDestroying(Component& component) override;

private:
    struct Completion {
        ObjectId target;
        std::string operation;
        nlohmann::json args;
    };

    GameObject* live(TweenState& s);
    void beginDue(int64_t frame, float scaledDt, float unscaledDt);
    void advanceRunning(int64_t frame, float scaledDt, float unscaledDt);
    void advance(uint32_t slot, GameObject& object, double dt);
    void endRivals(uint32_t slot);
    void runCompletions();
    void deliver(const Completion& c);
    void sweep();
    void release(uint32_t slot);
    template <class... A> void warnOnce(const std::string& key, fmt::format_string<A...> f, A&&... a) {
        if (warned_.insert(key).second) Log::warn(f, std::forward<A>(a)...);
    }

    std::vector<TweenState> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_;  // slots of the tweens not yet swept, oldest first
    std::unordered_map<uint64_t, std::vector<uint32_t>> byObject_;
    std::vector<Completion> completions_;
    std::unordered_set<std::string> warned_;
    bool dirty_ = false;  // some tween ended since the last sweep
};

}  // namespace vt
