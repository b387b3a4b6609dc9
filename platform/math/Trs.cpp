/*
 * Builds position-rotation-scale matrices and applies matrices to points and directions, where a
 * fourth component of 1 picks up the translation column and 0 drops it.
 */
#include "platform/math/Trs.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/math/Glm.h"

namespace vt {

glm::mat4 trs(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    glm::mat4 m = glm::mat4_cast(toGlm(rotation.normalized()));
    // Scaling columns, not rows, makes scale act before rotation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(toGlm(position), 1.0f);
    return m;
}

Vector3 multiplyPoint(const glm::mat4& m, const Vector3& point) {
    const glm::vec4 p = m * glm::vec4(toGlm(point), 1.0f);
    // At w 0 division is impossible, so xyz passes through.
    if (p.w == 0.0f || p.w == 1.0f) {
        return {p.x, p.y, p.z};
    }
    return {p.x / p.w, p.y / p.w, p.z / p.w};
}

Vector3 multiplyVector(const glm::mat4& m, const Vector3& vector) {
    const glm::vec4 v = m * glm::vec4(toGlm(vector), 0.0f);
    return {v.x, v.y, v.z};
}

}  // namespace vt
