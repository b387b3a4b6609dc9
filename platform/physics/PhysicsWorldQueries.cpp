// The query half of the physics world: rays and spheres against the
// colliders, through Bullet's broad phase and the exact shape tests.

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvertImpl.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Physics.h"

namespace vt::physics_detail {

// Raycast and overlapSphere first bring the world up to date when autoSyncTransforms is set and
// turn away unusable input. The broad phase then hands candidate objects to a local Collect
// callback, which filters by layer and passes each collider to the exact test, testRay or
// touchesSphere. The raw results are put in a repeatable order before they are returned, and
// collider serials serve for that. The single-collider ray goes straight to testRay, with no broad
// phase and no layer mask.
struct PhysicsWorld::Hit {
    RaycastHit hit;
    uint64_t serial = 0;
};

// An attached collider's frame is relative to its body's centre of mass, so the body's pose is
// applied first; a standalone collider's frame is already in world space.
Pose PhysicsWorld::worldFrame(const ColliderRec& rec) const { return rec.body ? rec.body->pose * rec.frame : rec.frame; }

namespace {

struct MeshRay final : btCollisionWorld::ClosestRayResultCallback {
    MeshRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
        // Triangles facing away from the ray are skipped, so a ray that starts inside a closed
        // mesh passes out through it without a hit.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet reports a triangle only if it is nearer than the last one accepted, so the index
        // left here at the end belongs to the closest hit.
        if (r.m_localShapeInfo) triangle = r.m_localShapeInfo->m_triangleIndex;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int triangle = -1;
};

}  // namespace

// Appends at most one hit, the nearest on this collider. dir must have unit length, because
// distances are measured along it.
void PhysicsWorld::testRay(const ColliderRec& rec, Vector3 origin, Vector3 dir, float length,
                           std::vector<Hit>& out) const {
    const Pose frame = worldFrame(rec);
    float distance = 0.f;
    Vector3 normal;
    int triangle = -1;
    if (rec.dims.kind == ColliderShape::Mesh) {
        if (!rec.mesh || !rec.mesh->bvh) return;
        const btVector3 from = bt(origin), to = bt(origin + dir * length);
        MeshRay cb(from, to);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), &rec.mesh->probe,
                                        rec.mesh->bvh.get(), bt(frame), cb);
        if (!cb.hasHit()) return;
        // Bullet gives the hit as a fraction of the segment: 0.25 on a ray of length 40 is a
        // distance of 10.
        distance = cb.m_closestHitFraction * length;
        normal = vt(cb.m_hitNormalWorld).normalized();
        triangle = cb.triangle;
    } else {
        const auto r = raycastPrimitive(rec.dims, frame, origin, dir, length);
        if (!r) return;
        distance = r->distance;
        normal = r->normal;
    }
    Hit h;
    h.serial = rec.serial;
    h.hit.distance = distance;
    h.hit.point = origin + dir * distance;
    h.hit.normal = normal;
    h.hit.collider = rec.collider;
    h.hit.triangleIndex = triangle;
    // A hit on an attached collider reports the body's transform, not that of the collider's own
    // object.
    if (rec.body) {
        h.hit.rigidbody = rec.body->rb;
        h.hit.transform = &rec.body->rb->transform();
    } else {
        h.hit.transform = &rec.collider->transform();
    }
    out.push_back(std::move(h));
}

// Gives a length no collider in the broad phase can lie beyond: the distance to the farthest
// corner of its overall bounds, plus a margin of 1. With bounds from -10 to 10 on each axis and an
// origin at (30, 0, 0), the farther sides are 40, 10 and 10 away, which gives about 43.4.
float PhysicsWorld::reach(Vector3 origin) const {
    btVector3 lo, hi;
    broadphase_.getBroadphaseAabb(lo, hi);
    const Vector3 far(std::max(std::fabs(lo.x() - origin.x), std::fabs(hi.x() - origin.x)),
                      std::max(std::fabs(lo.y() - origin.y), std::fabs(hi.y() - origin.y)),
                      std::max(std::fabs(lo.z() - origin.z), std::fabs(hi.z() - origin.z)));
    return far.magnitude() + 1.f;
}

std::vector<RaycastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                                              bool nearestOnly) {
    if (Physics::autoSyncTransforms) syncForQuery();
    const Vector3 dir = direction.normalized();
    // Written as a negated comparison so that a NaN distance is turned away along with negative
    // ones.
    if (dir.sqrMagnitude() == 0.f || !(maxDistance >= 0.f) || !finite(origin)) return {};
    // An endless ray only needs to reach past the farthest collider.
    const float length = std::min(maxDistance, reach(origin));

    struct Collect final : btBroadphaseRayCallback {
        const PhysicsWorld& w;
        Vector3 origin, dir;
        float length;
        int32_t mask;
        std::vector<Hit>& out;
        Collect(const PhysicsWorld& world, Vector3 o, Vector3 d, float len, int32_t m, std::vector<Hit>& hits)
            : w(world), origin(o), dir(d), length(len), mask(m), out(hits) {
            for (int i = 0; i < 3; ++i) {
                // The box test multiplies by the inverse direction, so an axis the ray does not
                // move along gets a huge value instead of a division by zero.
                m_rayDirectionInverse[i] = d[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / d[i];
                m_signs[i] = m_rayDirectionInverse[i] < 0.f;
            }
            m_lambda_max = len;
        }
        void test(const ColliderRec& rec) {
            if (inMask(rec.collider->gameObject().layer, mask)) w.testRay(rec, origin, dir, length, out);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            Owner* o = ownerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!o) return true;
            if (!o->isBody) {
                test(*static_cast<ColliderRec*>(o));
            } else {
                // A body is one object in the broad phase, with a box around its whole compound,
                // so each solid collider on it has to be tested. Testing triggers here too would
                // report them twice.
                for (const ColliderRec* c : static_cast<BodyRec*>(o)->colliders)
                    if (!c->trigger()) test(*c);  // triggers have boxes of their own
            }
            return true;
        }
    };
    std::vector<Hit> hits;
    // The broad phase compares strictly; a shape ending exactly at the ray's
    // end must still be handed to the exact test.
    const float padded = length * (1.f + 1e-5f) + 1e-3f;
    Collect collect(*this, origin, dir, length, layerMask, hits);
    // Only the candidate search is padded, from 10 to about 10.0011 for instance; testRay still
    // gets the unpadded length, so no hit beyond it is added.
    collect.m_lambda_max = padded;
    broadphase_.rayTest(bt(origin), bt(origin + dir * padded), collect);

    // Equal distances fall back to the serial, so the result does not depend on the order in which
    // the broad phase visits objects.
    auto nearer = [](const Hit& a, const Hit& b) {
        return a.hit.distance != b.hit.distance ? a.hit.distance < b.hit.distance : a.serial < b.serial;
    };
    std::vector<RaycastHit> out;
    if (nearestOnly) {
        if (!hits.empty()) out.push_back(std::min_element(hits.begin(), hits.end(), nearer)->hit);
        return out;
    }
    std::sort(hits.begin(), hits.end(), nearer);
    out.reserve(hits.size());
    for (Hit& h : hits) out.push_back(std::move(h.hit));
    return out;
}

std::optional<RaycastHit> PhysicsWorld::raycastCollider(const Collider& c, Vector3 origin, Vector3 direction,
                                                         float maxDistance) {
    if (Physics::autoSyncTransforms) syncForQuery();
    const ColliderRec* rec = c.rec_;
    const Vector3 dir = direction.normalized();
    // A collider without a record is not in the world and cannot be hit.
    if (!rec || dir.sqrMagnitude() == 0.f || !(maxDistance >= 0.f)) return std::nullopt;
    std::vector<Hit> hits;
    testRay(*rec, origin, dir, std::min(maxDistance, reach(origin)), hits);
    if (hits.empty()) return std::nullopt;
    return hits.front().hit;
}

bool PhysicsWorld::touchesSphere(const ColliderRec& rec, Vector3 centre, float radius) const {
    const Pose frame = worldFrame(rec);
    if (rec.dims.kind != ColliderShape::Mesh) return sphereOverlapsPrimitive(rec.dims, frame, centre, radius);
    if (!rec.mesh || !rec.mesh->bvh) return false;
    struct Near final : btTriangleCallback {
        Vector3 c;
        float r2;
        bool found = false;
        void processTriangle(btVector3* t, int, int) override {
            // Compares squared distances, and a triangle exactly at the radius counts: with radius
            // 2, a point 2 away gives 4 <= 4. After the first match the remaining triangles skip
            // the costly part.
            if (!found) found = (closestPointOnTriangle(c, vt(t[0]), vt(t[1]), vt(t[2])) - c).sqrMagnitude() <= r2;
        }
    } near;
    // The sphere is moved into the mesh's frame rather than the triangles out of it. The vertices
    // already include the scale, so the radius can be used as it is.
    near.c = frame.applyInverse(centre);
    near.r2 = radius * radius;
    const Vector3 r = Vector3::one() * radius;
    rec.mesh->bvh->processAllTriangles(&near, bt(near.c - r), bt(near.c + r));
    return near.found;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vector3 centre, float radius, int32_t layerMask) {
    if (Physics::autoSyncTransforms) syncForQuery();
    // A radius of zero is allowed and acts as a point test; negative and NaN radii give an empty
    // result.
    if (!(radius >= 0.f) || !finite(centre)) return {};
    struct Collect final : btBroadphaseAabbCallback {
        const PhysicsWorld& w;
        Vector3 c;
        float r;
        int32_t mask;
        std::vector<const ColliderRec*> found;
        Collect(const PhysicsWorld& world, Vector3 centre, float radius, int32_t m) : w(world), c(centre), r(radius), mask(m) {}
        void test(const ColliderRec& rec) {
            if (inMask(rec.collider->gameObject().layer, mask) && w.touchesSphere(rec, c, r)) found.push_back(&rec);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            Owner* o = ownerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!o) return true;
            if (!o->isBody) test(*static_cast<ColliderRec*>(o));
            else
                for (const ColliderRec* rec : static_cast<BodyRec*>(o)->colliders)
                    if (!rec->trigger() && rec->collisionShape()) test(*rec);
            return true;
        }
    } collect(*this, centre, radius, layerMask);
    const Vector3 r = Vector3::one() * radius;
    // The box search also finds colliders near the cube's corners, up to 1.73 radii from the
    // centre; touchesSphere drops those.
    broadphase_.aabbTest(bt(centre - r), bt(centre + r), collect);
    std::sort(collect.found.begin(), collect.found.end(),
              [](const ColliderRec* a, const ColliderRec* b) { return a->serial < b->serial; });
    std::vector<Collider*> out;
    out.reserve(collect.found.size());
    for (const ColliderRec* rec : collect.found) out.push_back(rec->collider);
    return out;
}

}  // namespace vt::physics_detail
