/*
 * Builds a camera's view and projection matrices and multiplies them so that a world point meets
 * the view first.
 */
#include "platform/render/CameraMatrices.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/Trs.h"

namespace vt {

glm::mat4 viewMatrix(const Transform& camera) {
    // Unit scale keeps a scaled camera object from resizing the world.
    return glm::inverse(trs(camera.position(), camera.rotation(), Vector3::one()));
}

glm::mat4 projectionMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

glm::mat4 viewProjection(const Camera& camera, float aspect) {
    return projectionMatrix(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane) *
           viewMatrix(camera.transform());
}

}  // namespace vt
