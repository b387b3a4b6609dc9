#pragma once

#include <glm/mat4x4.hpp>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace vt {

// Transform matrices are plain column-major glm::mat4, the form the renderer
// uploads. trs(...) * vec4(p, 1) == position + rotation * scale(scale, p):
// scale first, then rotate, then translate.
glm::mat4 trs(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

// Transforms a point, translation included. A projective w other than 0 or 1
// is divided out so projection matrices work too.
Vector3 multiplyPoint(const glm::mat4& m, const Vector3& point);

// Transforms a direction: translation is ignored.
Vector3 multiplyVector(const glm::mat4& m, const Vector3& vector);

}  // namespace vt
