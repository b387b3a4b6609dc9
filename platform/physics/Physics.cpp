/*
 * Gives game code static queries on the running engine's physics world. The overloads unpack their
 * arguments and end in the world's own ray cast, overlap or sync call.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace vt {

namespace {

// Looked up on each call, so no reference outlives an engine.
physics_detail::PhysicsWorld& world() { return Engine::current().system<PhysicsSystem>().world(); }

}  // namespace

// Passes true where raycastAll passes false, and keeps only the front hit; an empty list becomes
// nullopt.
std::optional<RaycastHit> Physics::raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask) {
    auto hits = world().raycast(origin, direction, maxDistance, layerMask, true);
    if (hits.empty()) return std::nullopt;
    return std::move(hits.front());
}

// Writes hit only on success, so a miss leaves the caller's value as it was.
bool Physics::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int32_t layerMask) {
    auto found = raycast(origin, direction, maxDistance, layerMask);
    if (!found) return false;
    hit = std::move(*found);
    return true;
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask) {
    return raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::raycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask) {
    return world().raycast(origin, direction, maxDistance, layerMask, false);
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, int32_t layerMask) {
    return raycastAll(ray.origin, ray.direction, maxDistance, layerMask);
}

std::vector<Collider*> Physics::overlapSphere(Vector3 centre, float radius, int32_t layerMask) {
    return world().overlapSphere(centre, radius, layerMask);
}

void Physics::syncTransforms() { world().sync(); }

}  // namespace vt
