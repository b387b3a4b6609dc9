#pragma once
// TriangleMesh: vertices and triangle indices for mesh colliders, with
// builders for the procedural shapes levels are made of. Front faces wind so
// that (b − a) × (c − a) points out of the face; rays from behind a face
// pass through it.

#include <functional>
#include <vector>

#include "platform/math/Math.h"

namespace vt {

struct TriangleMesh {
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle

    size_t triangleCount() const { return indices.size() / 3; }

    // A closed box centred on the origin, faces outward.
    static TriangleMesh box(Vector3 size);
    // A flat grid in the XZ plane centred on the origin, facing +Y.
    static TriangleMesh plane(float width, float depth, int cellsX = 1, int cellsZ = 1);
    // A height-field grid like plane(); heights holds (cellsX + 1) × (cellsZ + 1)
    // values, row by row along X, rows from −Z to +Z. Missing values read 0.
    static TriangleMesh terrainPatch(float width, float depth, int cellsX, int cellsZ, const std::vector<float>& heights);
    static TriangleMesh terrainPatch(float width, float depth, int cellsX, int cellsZ,
                                     const std::function<float(float x, float z)>& height);
};

}  // namespace vt
