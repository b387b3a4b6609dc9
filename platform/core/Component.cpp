/*
 * Decides when a component is live, and gives behaviours their delayed calls and routines.
 * Activation, setEnabled and destruction set their flags first and then call refreshLive, which
 * compares them with live_ and runs onEnable or onDisable only on a real change. Operations and
 * routines given by name are looked up in the type's registered info, then handed to the engine's
 * timers and routine scheduler, which run them during the frame.
 */
#include "platform/core/Component.h"

#include "platform/core/EngineImpl.h"
#include "platform/core/Log.h"

namespace vt {

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::typeName() const { return type_->name; }

bool Component::compareTag(std::string_view tag) const { return gameObject_->tag == tag; }

void Component::onSceneLoaded(const std::string& /*sceneName*/) {
    // Only a component of exactly its registered class speaks for that class.
    if (type_ && type_->type == typeid(*this)) type_->noSceneLoadedHook.store(true, std::memory_order_relaxed);
}

void Component::refreshLive() {
    // The object's own Transform is ruled out, so it never goes live and gets no onEnable, start
    // or per-frame hooks.
    const bool shouldLive = gameObject_->attached_ && gameObject_->activeInHierarchy_ && awoken_ && enabledSelf() &&
                            !destroying_ && this != &gameObject_->transform();
    if (shouldLive == live_) return;
    EngineImpl& e = Engine::current().impl();
    // Set before any hook runs: a hook that causes another refreshLive then compares against the
    // new state and does not run the same hook twice.
    live_ = shouldLive;
    ++e.sceneChanges;
    // Counted while live unless the class is known to leave onSceneLoaded
    // alone; with none counted, a load skips the scene-loaded pass.
    if (shouldLive && type_ && !type_->noSceneLoadedHook.load(std::memory_order_relaxed)) {
        sceneLoadedListener_ = true;
        ++e.sceneLoadedListeners;
    } else if (!shouldLive && sceneLoadedListener_) {
        // The decision rests on this component's own flag, not on the class's: noSceneLoadedHook
        // may have been set since it was counted, and the count must still drop by one.
        sceneLoadedListener_ = false;
        --e.sceneLoadedListeners;
    }
    if (shouldLive) {
        guarded(*this, "onEnable", [&] { onEnable(); });
        if (!live_) return;  // onEnable switched it off again
        if (!started_) {
            // Switching off and on again before the start pass leaves one queue entry, not two.
            // Hook lists wait until start has run.
            if (!pendingStart_) {
                pendingStart_ = true;
                e.pendingStart.push_back(id());
            }
        } else {
            e.addToHookLists(*this);
        }
    } else {
        // Leaves the hook lists before onDisable, so the lists already skip it if that hook throws
        // or switches it on again.
        e.removeFromHookLists(*this);
        guarded(*this, "onDisable", [&] { onDisable(); });
    }
}

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    refreshLive();
}

// ---- delayed calls ----------------------------------------------------------

namespace {
const OperationInfo* lookupOperation(const Behaviour& b, std::string_view name) {
    const OperationInfo* op = b.type().operation(name);
    if (!op) Log::warn("{} on '{}' has no operation '{}' to invoke", b.typeName(), b.gameObject().name, name);
    return op;
}
}  // namespace

void Behaviour::invoke(std::string_view operation, float delaySeconds) {
    if (const OperationInfo* op = lookupOperation(*this, operation)) {
        EngineImpl& e = Engine::current().impl();
        // Due times are in scaled time, so a time scale of 0 holds them back. A negative delay
        // counts as 0: at time 12, a delay of -3 is due at 12.
        e.timers.add(*this, *op, e.time + std::max(0.f, delaySeconds), 0, false);
    }
}

void Behaviour::invokeRepeating(std::string_view operation, float firstDelay, float repeatEvery) {
    if (const OperationInfo* op = lookupOperation(*this, operation)) {
        EngineImpl& e = Engine::current().impl();
        e.timers.add(*this, *op, e.time + std::max(0.f, firstDelay), std::max(0.f, repeatEvery), true);
    }
}

void Behaviour::cancelInvoke(std::string_view operation) {
    // An empty name is ignored here, because the overload below passes an empty name to cancel
    // every call.
    if (!operation.empty()) Engine::current().impl().timers.cancel(*this, operation);
}

void Behaviour::cancelInvoke() { Engine::current().impl().timers.cancel(*this, {}); }

bool Behaviour::isInvoking(std::string_view operation) const {
    return Engine::current().impl().timers.pending(*this, operation);
}

bool Behaviour::isInvoking() const { return !pendingCalls_.empty(); }

// ---- routines ---------------------------------------------------------------

RoutineHandle Behaviour::startRoutine(std::string_view registeredName) {
    const RoutineInfo* info = type().routine(registeredName);
    if (!info) {
        Log::warn("{} on '{}' has no routine '{}'", typeName(), gameObject().name, registeredName);
        return {};
    }
    if (!gameObject().activeInHierarchy()) {
        Log::warn("routine '{}' not started: '{}' is inactive", registeredName, gameObject().name);
        return {};
    }
    return startRoutine(info->make(*this), registeredName);
}

RoutineHandle Behaviour::startRoutine(Routine routine, std::string_view name) {
    if (!gameObject().activeInHierarchy() || beingDestroyed()) {
        Log::warn("routine '{}' not started: '{}' is inactive", name, gameObject().name);
        return {};
    }
    return Engine::current().impl().routines.start(*this, std::move(routine), std::string(name));
}

void Behaviour::stopRoutine(std::string_view name) {
    auto& scheduler = Engine::current().impl().routines;
    // Works on a copy, so the loop stays valid if stopping a routine changes routines_.
    const std::vector<RoutineHandle> mine = routines_;
    for (RoutineHandle h : mine) {
        const std::string* n = scheduler.name(h);
        if (n && *n == name) scheduler.stop(h);
    }
}

void Behaviour::stopRoutine(RoutineHandle handle) {
    // Only a handle this behaviour holds is stopped; another behaviour's handle, or an empty one,
    // does nothing. Returning at once also keeps the loop from going on over a list that stop may
    // have changed.
    for (RoutineHandle h : routines_)
        if (h == handle) {
            Engine::current().impl().routines.stop(h);
            return;
        }
}

void Behaviour::stopAllRoutines() {
    if (routines_.empty()) return;
    auto& scheduler = Engine::current().impl().routines;
    const std::vector<RoutineHandle> mine = routines_;
    for (RoutineHandle h : mine) scheduler.stop(h);
}

bool Behaviour::isRoutineRunning(std::string_view name) const {
    auto& scheduler = Engine::current().impl().routines;
    for (RoutineHandle h : routines_) {
        // The scheduler may have no name for a handle; such a routine matches nothing.
        const std::string* n = scheduler.name(h);
        if (n && *n == name) return true;
    }
    return false;
}

}  // namespace vt
