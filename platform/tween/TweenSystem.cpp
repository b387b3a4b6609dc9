#include "platform/tween/TweenImpl.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace vt {

namespace {
// Frame times are sums of floats; a run this close to its end has ended.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

void TweenSystem::add(TweenState state) {
    const uint64_t key = state.objectKey;
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
        slots_[slot] = std::move(state);
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back(std::move(state));
    }
    order_.push_back(slot);
    byObject_[key].push_back(slot);
}

void TweenSystem::stop(const GameObject& object) {
    const auto it = byObject_.find(tweenKey(object.id()));
    if (it == byObject_.end()) return;
    for (uint32_t slot : it->second) slots_[slot].phase = TweenPhase::Ended;
    dirty_ = true;
}

int TweenSystem::count(const GameObject& object) const {
    const auto it = byObject_.find(tweenKey(object.id()));
    if (it == byObject_.end()) return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [&](uint32_t slot) { return slots_[slot].phase != TweenPhase::Ended; }));
}

EaseType TweenSystem::resolveEase(const std::string& name) {
    if (name.empty()) return Ease::kDefault;
    if (auto type = Ease::byName(name)) return *type;
    warnOnce("ease:" + name, "unknown ease '{}'; tweening linearly", name);
    return EaseType::Linear;
}

void TweenSystem::onDestroying(Component& component) {
    // Only the object going away matters (its Transform goes with it); a
    // faded component that goes alone is skipped when its id stops resolving.
    if (byObject_.empty()) return;
    GameObject& object = component.gameObject();
    if (&component != &object.transform()) return;
    stop(object);
}

GameObject* TweenSystem::live(TweenState& s) {
    if (Object* o = Object::resolve(s.object)) return static_cast<GameObject*>(o);
    s.phase = TweenPhase::Ended;
    dirty_ = true;
    return nullptr;
}

void TweenSystem::animate() {
    sweep();
    const int64_t frame = Time::frameCount();
    const float scaledDt = Time::deltaTime();
    const float unscaledDt = Time::unscaledDeltaTime();
    // All tweens that begin this frame do so before any moves, so one that
    // replaces another of its kind takes over from where that one stood.
    beginDue(frame, scaledDt, unscaledDt);
    advanceRunning(frame, scaledDt, unscaledDt);
    runCompletions();
    sweep();
}

void TweenSystem::beginDue(int64_t frame, float scaledDt, float unscaledDt) {
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = order_[i];
        TweenState& s = slots_[slot];
        if (s.phase != TweenPhase::Waiting) continue;
        GameObject* object = live(s);
        // A tween made during this frame counts time from the next one, as
        // a delayed call does.
        if (!object || !object->activeInHierarchy() || s.bornFrame == frame) continue;
        s.delayLeft -= s.ignoreTimeScale ? unscaledDt : scaledDt;
        if (s.delayLeft > kTimeEpsilon) continue;
        s.carry = std::max(0.0, -s.delayLeft);
        s.phase = TweenPhase::Running;
        s.begunFrame = frame;
        beginTween(s, *object);
        endRivals(slot);
    }
}

void TweenSystem::endRivals(uint32_t slot) {
    const TweenState& s = slots_[slot];
    if (s.kind == TweenKind::Value) return;
    for (uint32_t other : byObject_[s.objectKey]) {
        TweenState& o = slots_[other];
        if (other != slot && o.kind == s.kind && o.phase == TweenPhase::Running) {
            o.phase = TweenPhase::Ended;
            dirty_ = true;
        }
    }
}

void TweenSystem::advanceRunning(int64_t frame, float scaledDt, float unscaledDt) {
    // Callbacks may add tweens (and move slots_); those wait for the next frame.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = order_[i];
        TweenState& s = slots_[slot];
        if (s.phase != TweenPhase::Running) continue;
        GameObject* object = live(s);
        if (!object || !object->activeInHierarchy()) continue;
        const double dt = s.begunFrame == frame ? s.carry : (s.ignoreTimeScale ? unscaledDt : scaledDt);
        advance(slot, *object, dt);
    }
}

void TweenSystem::advance(uint32_t slot, GameObject& object, double dt) {
    TweenState& s = slots_[slot];
    s.elapsed += dt;
    bool finished = false;
    bool runEnded = false;
    if (s.duration <= 0.f || s.elapsed >= s.duration - kTimeEpsilon) {
        runEnded = true;
        if (s.loop == LoopType::None || s.duration <= 0.f) {
            finished = true;
            s.elapsed = s.duration;
        } else {
            // Keep the overshoot so a loop keeps its period.
            const double runs = std::max(1.0, std::floor((s.elapsed + kTimeEpsilon) / s.duration));
            s.elapsed = std::max(0.0, s.elapsed - runs * s.duration);
            if (s.loop == LoopType::PingPong && std::fmod(runs, 2.0) == 1.0) s.reversed = !s.reversed;
        }
    }
    const float progress = finished ? 1.f : static_cast<float>(s.elapsed / s.duration);
    const float value = applyTween(s, object, s.reversed ? 1.f - progress : progress);
    if (finished) {
        s.phase = TweenPhase::Ended;
        dirty_ = true;
    }
    if (runEnded && s.extras && !s.extras->onComplete.empty())
        completions_.push_back({s.extras->completeTarget, s.extras->onComplete, s.extras->completeArgs});
    if (s.kind == TweenKind::Value && s.extras && s.extras->onUpdate) {
        // Last: the callback may add tweens, which can move `s`; the function
        // itself lives in the extras and stays put.
        const auto& onUpdate = s.extras->onUpdate;
        try {
            onUpdate(value);
        } catch (const std::exception& e) {
            Log::error("valueTo update on '{}': {}", object.path(), e.what());
        }
    }
}

void TweenSystem::runCompletions() {
    const std::vector<Completion> batch = std::move(completions_);
    completions_.clear();
    for (const Completion& c : batch) deliver(c);
}

void TweenSystem::deliver(const Completion& c) {
    auto* target = static_cast<GameObject*>(Object::resolve(c.target));
    if (!target) return;  // gone before the tween ended: nobody to tell
    // Ids, not pointers: an operation may destroy the components after it.
    std::vector<ObjectId> receivers;
    for (Component* comp : target->getComponents<Component>())
        if (comp->type().operation(c.operation)) receivers.push_back(comp->id());
    if (receivers.empty()) {
        warnOnce("op:" + c.operation, "tween completion '{}': no component of '{}' has that operation", c.operation,
                 target->path());
        return;
    }
    for (ObjectId id : receivers) {
        auto* comp = static_cast<Component*>(Object::resolve(id));
        if (!comp) continue;
        try {
            comp->type().operation(c.operation)->call(*comp, c.args);
        } catch (const std::exception& e) {
            Log::error("tween completion '{}' in {} on '{}': {}", c.operation, comp->typeName(),
                       comp->gameObject().path(), e.what());
        }
    }
}

void TweenSystem::sweep() {
    if (!dirty_) return;
    dirty_ = false;
    size_t kept = 0;
    for (const uint32_t slot : order_) {
        if (slots_[slot].phase == TweenPhase::Ended) release(slot);
        else order_[kept++] = slot;
    }
    order_.resize(kept);
}

void TweenSystem::release(uint32_t slot) {
    TweenState& s = slots_[slot];
    if (const auto it = byObject_.find(s.objectKey); it != byObject_.end()) {
        std::erase(it->second, slot);
        if (it->second.empty()) byObject_.erase(it);
    }
    s.extras.reset();
    free_.push_back(slot);
}

}  // namespace vt
