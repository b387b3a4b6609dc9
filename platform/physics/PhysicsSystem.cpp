/*
 * Passes the engine's step, input and component-destruction hooks on to the physics world, and
 * turns presses of button 0 into PointerHandler calls. A press casts a ray from the main camera
 * and calls the enabled handlers on the first hit's object, keeping their ids in pressed_. The
 * release goes to those same handlers, wherever the pointer is by then.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/PointerHandler.h"

namespace vt {

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<physics_detail::PhysicsWorld>()) {}

PhysicsSystem::~PhysicsSystem() = default;

size_t PhysicsSystem::colliderCount() const { return world_->colliderCount(); }
size_t PhysicsSystem::bodyCount() const { return world_->bodyCount(); }

void PhysicsSystem::physicsStep(float fixedDt) { world_->step(fixedDt); }

void PhysicsSystem::onDestroying(Component& component) { world_->forget(component); }

void PhysicsSystem::sampleInput() {
    // Release first: a frame carries at most one change of finger 0.
    if (Input::getMouseButtonUp(0)) pointerUp();
    if (Input::getMouseButtonDown(0)) pointerDown();
}

namespace {
// Logs a standard exception and carries on, so one failing handler does not keep the others from
// being called.
template <class F> void callHandler(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::error("{} in {} on '{}': {}", hook, c.typeName(), c.gameObject().path(), e.what());
    }
}
}  // namespace

void PhysicsSystem::pointerDown() {
    pressed_.clear();
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Ray ray = cam->screenPointToRay(Input::mousePosition());
    const auto hits = world_->raycast(ray.origin, ray.direction, cam->farClipPlane, Physics::DefaultRaycastLayers, true);
    if (hits.empty() || !hits.front().collider) return;
    for (Component* c : hits.front().collider->gameObject().getComponents<Component>()) {
        auto* handler = dynamic_cast<PointerHandler*>(c);
        if (!handler || !c->isActiveAndEnabled()) continue;
        // Noted before the call, so a handler that throws here still gets its release.
        pressed_.push_back(c->id());
        callHandler(*c, "onPointerDown", [&] { handler->onPointerDown(); });
    }
}

void PhysicsSystem::pointerUp() {
    // Handlers may have been destroyed since the press, so ids are kept and looked up again; one
    // that no longer resolves is skipped.
    const std::vector<ObjectId> pressed = std::move(pressed_);
    pressed_.clear();
    for (ObjectId id : pressed) {
        auto* c = dynamic_cast<Component*>(Object::resolve(id));
        auto* handler = dynamic_cast<PointerHandler*>(c);
        if (handler) callHandler(*c, "onPointerUp", [&] { handler->onPointerUp(); });
    }
}

}  // namespace vt
