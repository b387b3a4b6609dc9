/*
 * Finds the main camera and converts points between world, viewport and pixel space. The
 * conversions meet in viewport coordinates: the screen variants only scale by the screen size
 * before or after calling the viewport ones. That size comes from the running Engine, so the
 * conversions need one, while main() returns null without it.
 */
#include "platform/core/Camera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/EngineImpl.h"
#include "platform/core/Registry.h"

namespace vt {

Camera* Camera::main() {
    // Asked per enemy per frame: the answer is kept until something that
    // could change it happens (see EngineImpl::sceneChanges).
    Engine* engine = Engine::tryCurrent();
    if (!engine) return nullptr;
    EngineImpl& e = engine->impl();
    // A null result is kept too, so a scene without a main camera is not searched again until the
    // counter moves. Tag indexing and refreshLive both advance it.
    if (e.mainCameraAt == e.sceneChanges) return e.mainCamera;
    Camera* found = nullptr;
    for (GameObject* g : detail::activeWithTag("MainCamera")) {
        for (Camera* c : g->getComponents<Camera>())
            if (c->isActiveAndEnabled()) {
                found = c;
                break;
            }
        if (found) break;
    }
    e.mainCamera = found;
    e.mainCameraAt = e.sceneChanges;
    return found;
}

int Camera::pixelWidth() const { return Engine::current().screenWidth(); }
int Camera::pixelHeight() const { return Engine::current().screenHeight(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

namespace {
// Half the view's height at distance 1: a field of view of 60 degrees gives tan(30°), about 0.577.
float halfHeightAtUnit(const Camera& c) { return std::tan(c.fieldOfView * 0.5f * Mathf::Deg2Rad); }
}  // namespace

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    const Vector3 local = Quaternion::inverse(transform().rotation()) * (world - transform().position());
    const float h = halfHeightAtUnit(*this);
    // A point level with the camera has no projection; the centre is returned instead of dividing
    // by almost zero.
    if (std::abs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
    const float x = local.x / (local.z * h * aspect());
    const float y = local.y / (local.z * h);
    // Maps -1..1 to 0..1. Behind the camera the negative z mirrors x and y, so callers must check
    // the sign of z.
    return {(x + 1.f) * 0.5f, (y + 1.f) * 0.5f, local.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    const Vector3 v = worldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::viewportToWorldPoint(Vector3 viewport) const {
    const float h = halfHeightAtUnit(*this);
    const Vector3 local((viewport.x * 2.f - 1.f) * h * aspect() * viewport.z, (viewport.y * 2.f - 1.f) * h * viewport.z,
                        viewport.z);
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::screenToWorldPoint(Vector3 screen) const {
    return viewportToWorldPoint(
        {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::viewportPointToRay(Vector3 viewport) const {
    const float h = halfHeightAtUnit(*this);
    // Depth is 1 along the forward axis, so scaling by nearClipPlane below reaches the near plane
    // at the corners as well as the centre. The viewport's own z plays no part.
    const Vector3 local((viewport.x * 2.f - 1.f) * h * aspect(), (viewport.y * 2.f - 1.f) * h, 1.f);
    const Vector3 dir = transform().rotation() * local;
    // Rays start on the near plane, as a click "on the glass" would.
    return Ray(transform().position() + dir * nearClipPlane, dir);
}

Ray Camera::screenPointToRay(Vector3 screen) const {
    return viewportPointToRay(
        {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), 0.f});
}

void Camera::reflect(Reflector<Camera>& r) {
    r.field("fieldOfView", &Camera::fieldOfView);
    r.field("nearClipPlane", &Camera::nearClipPlane);
    r.field("farClipPlane", &Camera::farClipPlane);
    r.field("depth", &Camera::depth);
    r.field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace vt
