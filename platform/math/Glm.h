#pragma once
// Conversions between the engine's value types and glm, for the files that
// hand values to glm (matrices, the renderer). The value-type headers stay
// free of glm because every component header includes them.

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace vt {

inline glm::vec2 toGlm(const Vector2& v) { return {v.x, v.y}; }
inline glm::vec3 toGlm(const Vector3& v) { return {v.x, v.y, v.z}; }
inline glm::vec4 toGlm(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
inline glm::vec4 toGlm(const Color& c) { return {c.r, c.g, c.b, c.a}; }
// glm stores x, y, z, w too but its constructor takes w first.
inline glm::quat toGlm(const Quaternion& q) { return glm::quat(q.w, q.x, q.y, q.z); }

inline Vector2 toVector2(const glm::vec2& v) { return {v.x, v.y}; }
inline Vector3 toVector3(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline Vector4 toVector4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
inline Color toColor(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
inline Quaternion toQuaternion(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace vt
