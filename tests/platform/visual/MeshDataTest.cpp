// The procedural meshes: right size, closed the right way round (the
// renderer culls back faces, so an inward triangle would be a hole), and
// terrain that is fixed by its seed.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/visual/MeshData.h"

namespace vt {
namespace {

struct ShapeCase {
    const char* name;
    MeshShape shape;
    Vector3 min, max;
};

const ShapeCase kShapes[] = {
    {"box", {MeshKind::Box, {2, 4, 6}}, {-1, -2, -3}, {1, 2, 3}},
    {"sphere", {MeshKind::Sphere, {2, 2, 2}}, {-1, -1, -1}, {1, 1, 1}},
    {"ellipsoid", {MeshKind::Sphere, {4, 2, 1}}, {-2, -1, -0.5f}, {2, 1, 0.5f}},
    {"cylinder", {MeshKind::Cylinder, {1, 3, 1}}, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
    {"capsule", {MeshKind::Capsule, {1, 3, 1}}, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
    {"cone", {MeshKind::Cone, {2, 1, 2}}, {-1, -0.5f, -1}, {1, 0.5f, 1}},
    {"plane", {MeshKind::Plane, {10, 1, 4}}, {-5, 0, -2}, {5, 0, 2}},
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, FillsItsSizeBox) {
    const ShapeCase& c = GetParam();
    const MeshData m = buildMesh(c.shape);
    ASSERT_FALSE(m.indices.empty());
    // Round shapes only touch their box at a few vertices: allow for the tessellation.
    EXPECT_NEAR(m.boundsMin.x, c.min.x, 0.02f);
    EXPECT_NEAR(m.boundsMin.y, c.min.y, 0.02f);
    EXPECT_NEAR(m.boundsMin.z, c.min.z, 0.02f);
    EXPECT_NEAR(m.boundsMax.x, c.max.x, 0.02f);
    EXPECT_NEAR(m.boundsMax.y, c.max.y, 0.02f);
    EXPECT_NEAR(m.boundsMax.z, c.max.z, 0.02f);
}

TEST_P(ShapeTest, TrianglesFaceOutwardAndIndicesAreValid) {
    const MeshData m = buildMesh(GetParam().shape);
    const Vector3 centre = (m.boundsMin + m.boundsMax) * 0.5f;
    int inward = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) ASSERT_LT(m.indices[i + k], m.vertices.size());
        const Vector3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                      c = m.vertices[m.indices[i + 2]].position;
        const Vector3 face = Vector3::cross(b - a, c - a);
        if (face.sqrMagnitude() < 1e-12f) continue;  // the poles' slivers
        // Convex shapes: a face's normal points away from the centre (a plane's points up).
        const Vector3 out = GetParam().shape.kind == MeshKind::Plane ? Vector3::up() : (a + b + c) / 3.f - centre;
        if (Vector3::dot(face, out) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
}

TEST_P(ShapeTest, NormalsAreUnitLength) {
    for (const MeshVertex& v : buildMesh(GetParam().shape).vertices) ASSERT_NEAR(v.normal.magnitude(), 1.f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShapeTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshData, SegmentsSetTheTessellation) {
    const MeshData coarse = buildMesh({MeshKind::Sphere, Vector3::one(), 8});
    const MeshData fine = buildMesh({MeshKind::Sphere, Vector3::one(), 32});
    EXPECT_LT(coarse.triangleCount() * 4, fine.triangleCount() + 1);
    // Out-of-range requests are limited rather than exploding memory.
    EXPECT_EQ((MeshShape{MeshKind::Sphere, Vector3::one(), 100000}).effectiveSegments(), 256);
    EXPECT_EQ((MeshShape{MeshKind::Cylinder, Vector3::one(), -3}).effectiveSegments(), 24);
}

TEST(Terrain, SeedFixesTheHills) {
    const MeshShape a{MeshKind::Terrain, {100, 10, 100}, 16, 7};
    MeshShape b = a;
    b.seed = 8;
    const MeshData ma = buildMesh(a), ma2 = buildMesh(a), mb = buildMesh(b);
    ASSERT_EQ(ma.vertices.size(), size_t{17 * 17});
    bool differs = false;
    for (size_t i = 0; i < ma.vertices.size(); ++i) {
        ASSERT_EQ(ma.vertices[i].position.y, ma2.vertices[i].position.y);
        differs |= std::abs(ma.vertices[i].position.y - mb.vertices[i].position.y) > 0.01f;
    }
    EXPECT_TRUE(differs);
    EXPECT_GE(ma.boundsMin.y, 0.f);
    EXPECT_LE(ma.boundsMax.y, 10.f);
    EXPECT_GT(ma.boundsMax.y - ma.boundsMin.y, 1.f) << "hills, not a flat patch";
}

TEST(Terrain, HeightAtFollowsTheTriangles) {
    const MeshShape s{MeshKind::Terrain, {64, 8, 32}, 8, 3};
    const MeshData m = buildMesh(s);
    // At every grid point it is the vertex height...
    for (const MeshVertex& v : m.vertices) ASSERT_NEAR(terrainHeightAt(s, v.position.x, v.position.z), v.position.y, 1e-4f);
    // ...between them it lies on the triangle, here checked at cell centres on the shared diagonal.
    for (size_t i = 0; i < m.indices.size(); i += 6) {
        const Vector3 a = m.vertices[m.indices[i]].position, e = m.vertices[m.indices[i + 2]].position;
        const Vector3 mid = (a + e) * 0.5f;
        if (std::abs(a.x - e.x) < 1e-3f || std::abs(a.z - e.z) < 1e-3f) continue;
        ASSERT_NEAR(terrainHeightAt(s, mid.x, mid.z), mid.y, 1e-3f);
    }
    EXPECT_EQ(terrainHeightAt(s, 40, 0), 0.f) << "outside the patch";
    EXPECT_EQ(terrainHeightAt({MeshKind::Box}, 0, 0), 0.f);
}

}  // namespace
}  // namespace vt
