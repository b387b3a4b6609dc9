/*
 * Steps the active animated components once per frame and caches the animation files they use.
 * Components join and leave a list through onEnable and onDisable, each holding its own index in
 * slot_. Leaving only blanks the entry, so animate can walk the list while events enable, disable
 * or destroy objects; compact closes the gaps later. controller and clip load a file on first
 * request and hand out shared read-only data.
 */
#include "platform/anim/AnimationSystem.h"

namespace vt {

void AnimatedBehaviour::onEnable() { Engine::current().system<AnimationSystem>().add(*this); }

void AnimatedBehaviour::onDisable() {
    if (slot_ < 0) return;
    // Uses tryCurrent because a component may be disabled when no engine is current.
    if (Engine* e = Engine::tryCurrent()) e->system<AnimationSystem>().remove(*this);
}

void AnimationSystem::add(AnimatedBehaviour& a) {
    // A slot of 0 or more means it has already joined; a second entry would step it twice per
    // frame.
    if (a.slot_ >= 0) return;
    a.slot_ = static_cast<int>(animated_.size());
    animated_.push_back(&a);
}

void AnimationSystem::remove(AnimatedBehaviour& a) {
    const int slot = a.slot_;
    // Checks that the entry really is this component, so a stale index cannot blank another one.
    if (slot < 0 || static_cast<size_t>(slot) >= animated_.size() || animated_[static_cast<size_t>(slot)] != &a) return;
    animated_[static_cast<size_t>(slot)] = nullptr;
    a.slot_ = -1;
    ++holes_;
    // Waits until a quarter of the list is holes, such as 2 of 8, so removal stays cheap. During a
    // step entries must not move, or animate would skip some.
    if (!stepping_ && holes_ * 4 >= animated_.size()) compact();
}

void AnimationSystem::compact() {
    size_t out = 0;
    for (AnimatedBehaviour* a : animated_)
        if (a) {
            a->slot_ = static_cast<int>(out);
            // Keeps the order; `out` never passes the entry being read, so nothing unread is
            // overwritten.
            animated_[out++] = a;
        }
    animated_.resize(out);
    holes_ = 0;
}

size_t AnimationSystem::animatedCount() const { return animated_.size() - holes_; }

void AnimationSystem::onDestroying(Component& c) {
    if (auto* a = dynamic_cast<AnimatedBehaviour*>(&c)) remove(*a);
}

void AnimationSystem::animate() {
    const float seconds = Time::deltaTime();
    stepping_ = true;
    // What joins during the step (an event enabling an object) starts next frame.
    const size_t n = animated_.size();
    for (size_t i = 0; i < n; ++i) {
        // Read by index each time, since a component joining during the step can reallocate the
        // vector.
        AnimatedBehaviour* a = animated_[i];
        if (!a) continue;
        // An exception from one component is logged and the rest are still stepped.
        try {
            a->advance(seconds);
        } catch (const std::exception& e) {
            Log::error("animation of {} on '{}': {}", a->typeName(), a->gameObject().path(), e.what());
        }
    }
    stepping_ = false;
    if (holes_ > 0 && holes_ * 4 >= animated_.size()) compact();
}

// Never returns null: an empty name or a failed load gives a controller with no states. That
// result is cached too, so the error is logged once and not on each request.
std::shared_ptr<const ControllerData> AnimationSystem::controller(const std::string& name) {
    if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
    auto made = std::make_shared<ControllerData>();
    made->name = name;
    if (!name.empty()) {
        try {
            *made = loadControllerFile(Assets::path("anims/" + name + ".json"), name);
        } catch (const AnimDataError& e) {
            Log::error("animation state machine '{}' not loaded, using one with no states: {}", name, e.what());
        }
    }
    controllers_.emplace(name, made);
    return made;
}

std::shared_ptr<const ClipData> AnimationSystem::clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::shared_ptr<const ClipData> made;
    try {
        made = std::make_shared<const ClipData>(loadClipFile(Assets::path("anims/clips/" + name + ".json"), name));
    } catch (const AnimDataError& e) {
        Log::error("animation clip '{}' not loaded: {}", name, e.what());
    }
    // A failed load is cached as null, so callers must check the result; later requests return
    // null without reading the file again.
    clips_.emplace(name, made);
    return made;
}

}  // namespace vt
