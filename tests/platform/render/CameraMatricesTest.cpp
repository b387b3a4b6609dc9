// The view and projection a camera draws with, in the left-handed frame:
// checked against where things must land on screen, and against the core
// camera's own worldToViewportPoint (which input and UI code rely on).

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/math/Trs.h"
#include "platform/render/CameraMatrices.h"

namespace vt::test {
namespace {

struct Pose {
    const char* name;
    Vector3 position;
    Vector3 euler;
};

const Pose kPoses[] = {
    {"origin", {0, 0, 0}, {0, 0, 0}},
    {"yawed", {3, 1, -2}, {0, 90, 0}},
    {"pitched down", {0, 10, 0}, {30, 0, 0}},
    {"rolled", {0, 0, 5}, {0, 180, 20}},
    {"everything", {-4, 2, 7}, {-15, 225, 5}},
};

class Projection : public RenderTest, public ::testing::WithParamInterface<Pose> {
protected:
    // Normalised device coordinates of a point at `local` in the camera's own frame.
    Vector3 ndcOf(const Camera& cam, Vector3 local, float* w = nullptr) {
        const Vector3 world = cam.transform().position() + cam.transform().rotation() * local;
        const glm::vec4 clip = viewProjection(cam, cam.aspect()) * glm::vec4(world.x, world.y, world.z, 1.f);
        if (w) *w = clip.w;
        return {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
    }
};

TEST_P(Projection, InFrontRightAndAboveLandWhereTheyShould) {
    const Pose& p = GetParam();
    const Camera& cam = *camera(p.position, p.euler).getComponent<Camera>();
    const Vector3 centre = ndcOf(cam, {0, 0, 10});
    EXPECT_NEAR(centre.x, 0, 1e-4f);
    EXPECT_NEAR(centre.y, 0, 1e-4f);
    EXPECT_GT(centre.z, -1);
    EXPECT_LT(centre.z, 1);
    EXPECT_GT(ndcOf(cam, {2, 0, 10}).x, 0.1f) << "the camera's right is the screen's right";
    EXPECT_GT(ndcOf(cam, {0, 2, 10}).y, 0.1f) << "the camera's up is the screen's up";
    EXPECT_LT(ndcOf(cam, {-2, -2, 10}).x, -0.1f);
    float w = 0;
    ndcOf(cam, {0, 0, -10}, &w);
    EXPECT_LT(w, 0) << "behind the camera is clipped";
    // Depth grows with distance, from -1 at the near plane to 1 at the far plane.
    EXPECT_NEAR(ndcOf(cam, {0, 0, cam.nearClipPlane}).z, -1, 1e-3f);
    EXPECT_NEAR(ndcOf(cam, {0, 0, cam.farClipPlane}).z, 1, 1e-3f);
    EXPECT_LT(ndcOf(cam, {0, 0, 5}).z, ndcOf(cam, {0, 0, 50}).z);
}

TEST_P(Projection, AgreesWithTheCamerasViewportMapping) {
    const Pose& p = GetParam();
    const Camera& cam = *camera(p.position, p.euler, 45).getComponent<Camera>();
    for (const Vector3 local : {Vector3(1, 2, 8), Vector3(-3, 0.5f, 20), Vector3(4, -3, 6)}) {
        const Vector3 world = cam.transform().position() + cam.transform().rotation() * local;
        const Vector3 ndc = ndcOf(cam, local);
        const Vector3 viewport = cam.worldToViewportPoint(world);
        EXPECT_NEAR((ndc.x + 1) * 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f, viewport.y, 1e-4f);
        EXPECT_NEAR(viewport.z, local.z, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Poses, Projection, ::testing::ValuesIn(kPoses), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (c == ' ') c = '_';
    return n;
});

}  // namespace
}  // namespace vt::test
