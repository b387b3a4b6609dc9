#pragma once
// PhysicsSystem: the engine's physics module. It owns the Bullet world that
// colliders and rigid bodies join while they are enabled, steps it at the
// fixed step, delivers trigger and collision callbacks after each step, and
// turns pointer presses on colliders into PointerHandler calls.
//
// Reached as Engine::current().system<PhysicsSystem>(); every engine makes
// one as it starts (see Physics.cpp). Game code uses the Physics queries.

#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace vt {

namespace physics_detail {
class PhysicsWorld;
}

class PhysicsSystem final : public System {
public:
    // After the input system (-100), so pointer presses are already sampled.
    static constexpr SystemSlot kSlot = SystemSlot::Physics;

    PhysicsSystem();
    ~PhysicsSystem() override;

    size_t colliderCount() const;
    size_t bodyCount() const;

    // The module's own sources reach the world through here.
    physics_detail::PhysicsWorld& world() { return *world_; }

    void sampleInput() override;
    void physicsStep(float fixedDt) override;
    void onDestroying(Component& component) override;

private:
    void pointerDown();
    void pointerUp();

    std::unique_ptr<physics_detail::PhysicsWorld> world_;
    std::vector<ObjectId> pressed_;  // handlers that took the current press
};

}  // namespace vt
