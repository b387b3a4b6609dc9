/*
 * Provides one component that turns lifecycle hooks into trace entries and another that carries
 * reflected data for the loader and the registry to fill, read and call. Tests compare against the
 * names and defaults set here, so a change to either changes what they must expect.
 */
#pragma once
// Small components the core tests put into scenes.

#include "CoreTestSupport.h"

namespace vt::test {

// Writes "<object>:<hook>" into the trace for every lifecycle hook.
class Recorder : public Behaviour {
public:
    void Ping() { rec("Ping"); }
    void rec(const std::string& what) { trace().push_back(gameObject().name + ":" + what); }
    static void reflect(Reflector<Recorder>& r) { r.op("Ping", &Recorder::Ping); }

protected:
    void awake() override { rec("awake"); }
    void onEnable() override { rec("onEnable"); }
    void onDisable() override { rec("onDisable"); }
    void start() override { rec("start"); }
    void update() override { rec("update"); }
    void onDestroy() override { rec("onDestroy"); }
};

// Fields of every kind the scene format supports.
class Holder : public Behaviour {
public:
    int count = 0;
    float speed = 1.5f;
    bool flag = false;
    std::string label = "none";
    Vector3 offset;
    Color tint = Color::white();
    std::vector<int> targets;
    Ref<GameObject> target;
    Ref<Holder> peer;
    std::vector<Ref<GameObject>> group;
    PrefabRef spawn;
    static inline int Counter = 7;
    static inline std::string Banner = "hello";
    // A Ref instead of a raw pointer, so it reads null once the scene holding its target is
    // unloaded.
    static inline Ref<Holder> _instance;

    // Adding count ties the result to one instance, so a call on the wrong object gives a
    // different sum.
    int Add(int a, int b) { return a + b + count; }
    void Bump() { ++count; }

    // These strings are the names that scene files and registry lookups must use; an unlisted
    // field is reported as unknown.
    static void reflect(Reflector<Holder>& r) {
        r.field("count", &Holder::count);
        r.field("speed", &Holder::speed);
        r.field("flag", &Holder::flag);
        r.field("label", &Holder::label);
        r.field("offset", &Holder::offset);
        r.field("tint", &Holder::tint);
        r.field("targets", &Holder::targets);
        r.field("target", &Holder::target);
        r.field("peer", &Holder::peer);
        r.field("group", &Holder::group);
        r.field("spawn", &Holder::spawn);
        r.op("Add", &Holder::Add);
        r.op("Bump", &Holder::Bump);
        r.statics("Counter", &Counter);
        r.statics("Banner", &Banner);
        r.statics("_instance", &_instance);
    }
};

}  // namespace vt::test
