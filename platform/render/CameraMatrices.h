#pragma once
// The matrices a camera draws with, in the engine's left-handed frame (X
// right, Y up, Z forward): the view looks down the camera's +Z, and the
// projection maps it to GL clip space (x right, y up, depth -1 at the near
// plane to 1 at the far plane) without any mirroring, so what is to the
// camera's right lands right of the screen centre.

#include <glm/mat4x4.hpp>

#include "platform/core/Camera.h"
#include "platform/core/Transform.h"

namespace vt {

// World to camera space: the inverse of the camera's position and rotation (scale ignored).
glm::mat4 viewMatrix(const Transform& camera);
// Vertical field of view in degrees.
glm::mat4 projectionMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane);
glm::mat4 viewProjection(const Camera& camera, float aspect);

}  // namespace vt
