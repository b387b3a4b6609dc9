#pragma once
// Component: a piece of behaviour or data attached to a GameObject.
// Behaviour: a component that can be switched on and off and that owns
// delayed calls (invoke) and routines (C++20 coroutines).
//
// Lifecycle hooks are private virtuals the engine calls in the frame order:
// awake, onEnable, start, fixedUpdate, update, lateUpdate, onGui, onDisable,
// onDestroy. Override only what you need; hooks a class leaves alone cost
// nothing after the first frame (onSceneLoaded: after the first load).

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace vt {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;
class Engine;

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const TypeInfo& type() const { return *type_; }
    const TypeInfo* typeInfoOrNull() const { return type_; }  // null until attached to an object
    const std::string& typeName() const;

    // True when the object is active in the hierarchy and, for behaviours, enabled.
    bool isActiveAndEnabled() const { return live_; }

    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    bool compareTag(std::string_view tag) const;

    // Physics and scene callbacks; public so the modules that deliver them can.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(Collision&) {}
    virtual void onCollisionExit(Collision&) {}
    // The default notes that the class leaves it alone, so later loads skip
    // components of that class. An override must not call this one.
    virtual void onSceneLoaded(const std::string& sceneName);

protected:
    Component() = default;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() { unusedHooks_ |= kUpdate; }
    virtual void lateUpdate() { unusedHooks_ |= kLateUpdate; }
    virtual void fixedUpdate() { unusedHooks_ |= kFixedUpdate; }
    virtual void onGui() { unusedHooks_ |= kOnGui; }
    virtual void onDestroy() {}

    bool beingDestroyed() const { return destroying_; }
    // Whether a behaviour is switched on; plain components always are.
    virtual bool enabledSelf() const { return true; }
    void refreshLive();  // re-evaluates live_ and runs onEnable/onDisable

private:
    friend class Engine;
    friend struct EngineImpl;
    friend class GameObject;
    friend class SceneBuilder;

    enum : uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kOnGui = 8 };
    static constexpr int kHookLists = 4;

    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;            // onEnable ran and onDisable has not
    bool pendingStart_ = false;
    bool destroying_ = false;
    bool sceneLoadedListener_ = false;  // counted in the engine's live listeners
    uint8_t unusedHooks_ = 0;
    int listIndex_[kHookLists] = {-1, -1, -1, -1};
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // Delayed calls of registered operations, in scaled time. They keep
    // running while this behaviour is disabled or its object inactive, and end
    // when it is destroyed.
    void invoke(std::string_view operation, float delaySeconds);
    void invokeRepeating(std::string_view operation, float firstDelay, float repeatEvery);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;
    bool isInvoking() const;

    // Routines stop when the object becomes inactive or this behaviour is
    // destroyed, not when it is merely disabled.
    RoutineHandle startRoutine(std::string_view registeredName);
    RoutineHandle startRoutine(Routine routine, std::string_view name = {});
    void stopRoutine(std::string_view name);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

protected:
    bool enabledSelf() const override { return enabled_; }

private:
    friend class Engine;
    friend struct EngineImpl;
    friend class Timers;
    friend class RoutineScheduler;
    friend class SceneBuilder;
    bool enabled_ = true;
    std::vector<uint32_t> pendingCalls_;      // indices into the engine's call pool
    std::vector<RoutineHandle> routines_;
};

}  // namespace vt
