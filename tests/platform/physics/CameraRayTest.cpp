// Camera rays: a screen point's ray and the screen point of what lies on it
// agree, for cameras placed and turned in different ways.

#include "platform/core/Camera.h"

#include "PhysicsTestSupport.h"

namespace vt::test {
namespace {

using CameraRayTest = PhysicsTest;

TEST_F(CameraRayTest, ScreenPointsRoundTripThroughRays) {
    struct Pose {
        Vector3 position, euler;
        float fov;
    };
    const Pose cameras[] = {
        {{0, 0, 0}, {0, 0, 0}, 60.f},
        {{1, 2, -10}, {10, 20, 0}, 45.f},
        {{-30, 15, 4}, {35, 200, 12}, 75.f},
    };
    const Vector2 screen[] = {{640, 400}, {0, 0}, {1280, 800}, {100, 700}, {1000, 50}, {1279.5f, 0.5f}};
    const float depths[] = {0.5f, 7.5f, 40.f, 900.f};
    for (const Pose& p : cameras) {
        GameObject& g = object("Cam", p.position);
        g.transform().setEulerAngles(p.euler);
        auto& cam = g.addComponent<Camera>();
        cam.fieldOfView = p.fov;
        for (Vector2 s : screen) {
            const Ray ray = cam.screenPointToRay(Vector3(s, 0));
            // The ray starts on the near plane and heads away from the camera.
            const Vector3 start = cam.worldToScreenPoint(ray.origin);
            EXPECT_NEAR(start.z, cam.nearClipPlane, 1e-4f);
            EXPECT_GT(Vector3::dot(ray.direction, g.transform().forward()), 0.f);
            for (float d : depths) {
                const Vector3 world = ray.getPoint(d);
                const Vector3 back = cam.worldToScreenPoint(world);
                const float tolerance = 2e-3f * (1.f + d / 100.f);
                EXPECT_NEAR(back.x, s.x, tolerance) << "camera at " << p.position << " depth " << d;
                EXPECT_NEAR(back.y, s.y, tolerance) << "camera at " << p.position << " depth " << d;
                EXPECT_GT(back.z, cam.nearClipPlane);
                // The same point through the viewport: pixels over the screen size.
                const Vector3 vp = cam.worldToViewportPoint(world);
                EXPECT_NEAR(vp.x * 1280.f, back.x, 1e-2f);
                EXPECT_NEAR(vp.y * 800.f, back.y, 1e-2f);
            }
            // And back: the world point at that screen point and depth lies on the ray.
            const Vector3 onRay = cam.screenToWorldPoint(Vector3(s, 12.f));
            const Vector3 rel = onRay - ray.origin;
            EXPECT_LT((rel - ray.direction * Vector3::dot(rel, ray.direction)).magnitude(), 1e-3f);
        }
        destroy(g);
        frames(1);
    }
}

TEST_F(CameraRayTest, RayFromTheScreenCentreHitsWhatTheCameraFaces) {
    GameObject& g = object("Cam", {0, 10, -10});
    g.transform().lookAt({0, 0, 0});
    auto& cam = g.addComponent<Camera>();
    box("Target", {0, 0, 0});
    const Ray ray = cam.screenPointToRay({640, 400, 0});
    const auto hit = Physics::raycast(ray.origin, ray.direction);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name, "Target");
    const Vector3 s = cam.worldToScreenPoint(hit->point);
    EXPECT_NEAR(s.x, 640.f, 1e-2f);
    EXPECT_NEAR(s.y, 400.f, 1e-2f);
}

}  // namespace
}  // namespace vt::test
