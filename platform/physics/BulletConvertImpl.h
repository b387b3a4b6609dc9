/*
 * Translates between the engine's math types and Bullet's, with bt() going in and vt() coming
 * back, and adds small tests on values, layers and user pointers.
 */
#pragma once
// Small conversions and comparisons shared by the physics module's Bullet
// sources. Internal to platform/physics.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>

#include "platform/physics/PhysicsWorldImpl.h"

namespace vt::physics_detail {

inline btVector3 bt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform bt(const Pose& p) { return btTransform(bt(p.rotation), bt(p.position)); }
inline Vector3 vt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Normalised so that rounding on Bullet's side does not reach callers as a non-unit rotation.
inline Quaternion vt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()).normalized(); }
inline Pose vt(const btTransform& t) { return {vt(t.getOrigin()), vt(t.getRotation())}; }

// Exact comparisons: the point is to notice any edit, however small.
inline bool same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
inline bool same(const Pose& a, const Pose& b) { return same(a.position, b.position) && same(a.rotation, b.rotation); }
inline bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Layer 3 with mask 8 is a match. The range test must come first, since shifting by 32 or more is
// undefined.
inline bool inMask(int layer, int32_t mask) {
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0;
}

// The cast is unchecked, so a user pointer must be an Owner or null.
inline Owner* ownerOf(const btCollisionObject* obj) { return obj ? static_cast<Owner*>(obj->getUserPointer()) : nullptr; }

}  // namespace vt::physics_detail
