/*
 * Builds triangle meshes for boxes, flat planes and height fields. The plane and both terrain
 * builders share one grid routine and differ only in the height function they hand it, while the
 * box is made face by face from a table of axes. Both routes wind their triangles so that the
 * front points outward or up.
 */
#include "platform/physics/TriangleMesh.h"

#include <algorithm>

namespace vt {

namespace {

// Face axes (u, v) with u × v pointing out along the face normal.
struct Face {
    Vector3 normal, u, v;
};
// Opposite faces swap u and v, since swapping turns the cross product round: Y × Z is +X and Z × Y
// is -X.
constexpr Face kFaces[] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

// Lays vertices row by row along X and asks heightAt by grid index, not by position. Cell counts
// below one are raised to one, so callers that do their own index arithmetic must clamp the same
// way.
TriangleMesh grid(float width, float depth, int cellsX, int cellsZ, const std::function<float(int, int)>& heightAt) {
    cellsX = std::max(1, cellsX);
    cellsZ = std::max(1, cellsZ);
    TriangleMesh m;
    m.vertices.reserve(static_cast<size_t>((cellsX + 1) * (cellsZ + 1)));
    for (int j = 0; j <= cellsZ; ++j)
        for (int i = 0; i <= cellsX; ++i) {
            const float x = (static_cast<float>(i) / static_cast<float>(cellsX) - 0.5f) * width;
            const float z = (static_cast<float>(j) / static_cast<float>(cellsZ) - 0.5f) * depth;
            m.vertices.emplace_back(x, heightAt(i, j), z);
        }
    const int row = cellsX + 1;
    m.indices.reserve(static_cast<size_t>(cellsX * cellsZ * 6));
    for (int j = 0; j < cellsZ; ++j)
        for (int i = 0; i < cellsX; ++i) {
            const int a = j * row + i;  // (x0, z0)
            const int b = a + 1;        // (x1, z0)
            const int c = a + row;      // (x0, z1)
            const int d = c + 1;        // (x1, z1)
            // Going to +Z before +X makes the normal point up. With two cells per row, the first
            // cell gives triangles 0, 3, 4 and 0, 4, 1.
            m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
        }
    return m;
}

}  // namespace

TriangleMesh TriangleMesh::box(Vector3 size) {
    TriangleMesh m;
    const Vector3 h = size * 0.5f;
    for (const Face& f : kFaces) {
        // Faces share no vertices, so a box has 24 vertices and 12 triangles.
        const int base = static_cast<int>(m.vertices.size());
        // The normal may point down its axis, but the distance to the face must be positive.
        const float hn = std::abs(Vector3::dot(f.normal, h));
        const float hu = Vector3::dot(f.u, h), hv = Vector3::dot(f.v, h);
        for (int k = 0; k < 4; ++k) {
            const float su = (k == 1 || k == 2) ? 1.f : -1.f;
            const float sv = (k >= 2) ? 1.f : -1.f;
            m.vertices.push_back(f.normal * hn + f.u * (su * hu) + f.v * (sv * hv));
        }
        // Corners 0 (−,−), 1 (+,−), 2 (+,+), 3 (−,+).
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

TriangleMesh TriangleMesh::plane(float width, float depth, int cellsX, int cellsZ) {
    return grid(width, depth, cellsX, cellsZ, [](int, int) { return 0.f; });
}

TriangleMesh TriangleMesh::terrainPatch(float width, float depth, int cellsX, int cellsZ,
                                        const std::vector<float>& heights) {
    // Must match the row length grid uses after its own clamp, or the heights would shift from row
    // to row.
    const int row = std::max(1, cellsX) + 1;
    return grid(width, depth, cellsX, cellsZ, [&](int i, int j) {
        const size_t k = static_cast<size_t>(j * row + i);
        return k < heights.size() ? heights[k] : 0.f;
    });
}

TriangleMesh TriangleMesh::terrainPatch(float width, float depth, int cellsX, int cellsZ,
                                        const std::function<float(float x, float z)>& height) {
    const int cx = std::max(1, cellsX), cz = std::max(1, cellsZ);
    return grid(width, depth, cx, cz, [&](int i, int j) {
        // Repeats the position grid gives this vertex. With width 10 and 4 cells, i = 1 lies at
        // -2.5.
        const float x = (static_cast<float>(i) / static_cast<float>(cx) - 0.5f) * width;
        const float z = (static_cast<float>(j) / static_cast<float>(cz) - 0.5f) * depth;
        return height(x, z);
    });
}

}  // namespace vt
