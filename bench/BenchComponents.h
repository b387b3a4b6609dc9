#pragma once
// Components the generated scene and prefab are made of: a typical gameplay
// behaviour and a typical data component, with the field kinds scenes use.

#include <string>
#include <vector>

#include "platform/core/Core.h"

namespace vt::bench {

class BenchUnit final : public Behaviour {
public:
    int health = 0;
    float speed = 1.f;
    std::string label;
    Vector3 offset;
    std::vector<int> route;
    Ref<GameObject> target;
    Ref<BenchUnit> buddy;

    static void reflect(Reflector<BenchUnit>& r) {
        r.field("health", &BenchUnit::health);
        r.field("speed", &BenchUnit::speed);
        r.field("label", &BenchUnit::label);
        r.field("offset", &BenchUnit::offset);
        r.field("route", &BenchUnit::route);
        r.field("target", &BenchUnit::target);
        r.field("buddy", &BenchUnit::buddy);
    }
};

class BenchLook final : public Component {
public:
    Color tint = Color::white();
    bool glow = false;
    float intensity = 1.f;
    std::vector<Ref<GameObject>> anchors;

    static void reflect(Reflector<BenchLook>& r) {
        r.field("tint", &BenchLook::tint);
        r.field("glow", &BenchLook::glow);
        r.field("intensity", &BenchLook::intensity);
        r.field("anchors", &BenchLook::anchors);
    }
};

}  // namespace vt::bench
