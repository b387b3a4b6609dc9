#pragma once
// Camera: a perspective view of the scene. The main camera is the first
// enabled one on an object tagged "MainCamera". Screen points are pixels from
// the bottom-left; viewport points run 0..1 across the screen.

#include "platform/core/Behaviour.h"

namespace vt {

class Camera : public Behaviour {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;          // cameras draw in ascending depth
    Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 1.f);

    static Camera* main();
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // z of the result is the distance in front of the camera along its forward axis.
    Vector3 worldToViewportPoint(Vector3 world) const;
    Vector3 worldToScreenPoint(Vector3 world) const;
    Vector3 viewportToWorldPoint(Vector3 viewport) const;  // z: distance in front
    Vector3 screenToWorldPoint(Vector3 screen) const;
    Ray viewportPointToRay(Vector3 viewport) const;
    Ray screenPointToRay(Vector3 screen) const;

    static void reflect(Reflector<Camera>& r);
};

}  // namespace vt
