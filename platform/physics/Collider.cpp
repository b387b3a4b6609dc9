/*
 * Connects colliders to the physics world and answers questions about a single shape. Enabling and
 * disabling join and leave the world, and rec_ tells whether the collider is in it. Bounds and
 * closest points are computed from the component and its transform, while ray casts go through the
 * world.
 */
#include "platform/physics/Collider.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeQueriesImpl.h"

namespace vt {

namespace {

physics_detail::PhysicsWorld& world() { return Engine::current().system<PhysicsSystem>().world(); }

// Mesh triangles in world space, straight from the component.
template <class F> void forEachWorldTriangle(const MeshCollider& m, F&& f) {
    const Transform& t = m.transform();
    const size_t n = m.vertices.size();
    // Adding 2 to i avoids the unsigned wrap that size() - 2 would give on an empty list. Seven
    // indices make two triangles and the last is ignored.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const int a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        // Negative indices are ruled out before the casts to size_t; a triangle with a bad index
        // is skipped.
        if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= n || static_cast<size_t>(b) >= n ||
            static_cast<size_t>(c) >= n)
            continue;
        f(t.transformPoint(m.vertices[static_cast<size_t>(a)] + m.center),
          t.transformPoint(m.vertices[static_cast<size_t>(b)] + m.center),
          t.transformPoint(m.vertices[static_cast<size_t>(c)] + m.center));
    }
}

}  // namespace

void Collider::onEnable() { world().add(*this); }

void Collider::onDisable() {
    if (rec_) world().remove(*this);
}

// Outside the world there is no record to ask, so the hierarchy is searched instead.
Rigidbody* Collider::attachedRigidbody() const {
    if (rec_) return world().bodyOf(*this);
    return getComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    if (shape() != ColliderShape::Mesh)
        return physics_detail::boundsOfPrimitive(physics_detail::dimsOf(*this, transform().lossyScale()),
                                                 physics_detail::frameOf(*this));
    bool any = false;
    // What a mesh without a usable triangle returns: an empty box at the frame's position.
    Bounds out(physics_detail::frameOf(*this).position, Vector3::zero());
    forEachWorldTriangle(static_cast<const MeshCollider&>(*this), [&](Vector3 a, Vector3 b, Vector3 c) {
        // The first triangle replaces that fallback, which would otherwise stretch the box to the
        // object's position.
        if (!any) out = Bounds(a, Vector3::zero());
        any = true;
        out.encapsulate(a);
        out.encapsulate(b);
        out.encapsulate(c);
    });
    return out;
}

Vector3 Collider::closestPoint(Vector3 position) const {
    if (shape() != ColliderShape::Mesh)
        return physics_detail::closestPointOnPrimitive(physics_detail::dimsOf(*this, transform().lossyScale()),
                                                       physics_detail::frameOf(*this), position);
    Vector3 best = physics_detail::frameOf(*this).position;
    float bestDistance = std::numeric_limits<float>::infinity();
    forEachWorldTriangle(static_cast<const MeshCollider&>(*this), [&](Vector3 a, Vector3 b, Vector3 c) {
        const Vector3 p = physics_detail::closestPointOnTriangle(position, a, b, c);
        // Squared distance orders the candidates just as well without a root; on a tie the earlier
        // triangle wins.
        const float d = (p - position).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    });
    return best;
}

// On a miss hit keeps its old contents.
bool Collider::raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!rec_) return false;
    auto found = world().raycastCollider(*this, ray.origin, ray.direction, maxDistance);
    if (!found) return false;
    hit = std::move(*found);
    return true;
}

void Collider::reflect(Reflector<Collider>& r) {
    r.field("isTrigger", &Collider::isTrigger);
    r.field("center", &Collider::center);
    r.field("isTerrain", &Collider::isTerrain);
}

}  // namespace vt
